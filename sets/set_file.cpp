// SPDX-License-Identifier: GPL-3.0-or-later
#include "sets/set_file.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace pad {

namespace {

namespace fs = std::filesystem;

// Qt reads the bytes as UTF-8 here and toStdString gives UTF-8 back, so a UTF-8 path with accented
// letters survives the round trip.
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A whole number within the bounds, else nothing: 50.5, "50" and 1e9 are all damage.
std::optional<int> wholeNumber(const QJsonValue& value, int low, int high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range test comes first because converting a double that int cannot hold is undefined.
    // The cast there and back then exposes a fraction: 50.5 becomes 50, which differs, while 50.0
    // passes.
    if (number < low || number > high || number != static_cast<double>(static_cast<int>(number)))
        return std::nullopt;
    return static_cast<int>(number);
}

// A stored path: a string without a NUL (the file system could not name such a file).
std::optional<std::string> storedPath(const QJsonValue& value)
{
    // A missing key arrives as an undefined value and is refused here too. An empty string passes:
    // it means a pad without a sample.
    if (!value.isString())
        return std::nullopt;
    std::string text = value.toString().toStdString();
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

// The fields of the tempo, quantisation and Link, kept as read. When their owner wires them in, this is where each
// is checked and turned into its own type.
void readTiming(const QJsonObject& root, SetTiming& timing)
{
    const auto keep = [&root](const char* key, std::optional<std::string>& into) {
        if (!root.contains(key))
            return;
        const QJsonValue value = root.value(key);
        // QJsonDocument takes only an array or an object at its top, so a bare value is wrapped
        // first: 120 becomes "[120]", five bytes, of which mid(1, 3) keeps "120".
        QJsonArray wrapper{value};
        QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
        into = text.mid(1, text.size() - 2).toStdString();  // the value without the wrapper's brackets
    };
    keep("tempo", timing.tempo);
    keep("quantise", timing.quantise);
    keep("link", timing.link);
}

void writeTiming(const SetTiming& timing, QJsonObject& root)
{
    const auto put = [&root](const char* key, const std::optional<std::string>& from) {
        if (!from)
            return;
        // The brackets go back on for the parser: "120" is read as [120] and element 0 goes under
        // the key. Text that does not parse, or that holds more or less than one value, is left
        // out.
        const QJsonDocument wrapper = QJsonDocument::fromJson("[" + QByteArray::fromStdString(*from) + "]");
        if (wrapper.isArray() && wrapper.array().size() == 1)
            root.insert(key, wrapper.array().at(0));
    };
    put("tempo", timing.tempo);
    put("quantise", timing.quantise);
    put("link", timing.link);
}

SetReading refused(std::string why)
{
    return SetReading{std::nullopt, std::move(why)};
}

// Compares component by component, not as text, so "/gigs/live2/a.wav" is not inside "/gigs/live".
// Both paths must come in normalised, since ".." is compared like any other name. The folder
// itself does not count as inside: the file must have a component left over.
bool lexicallyInside(const fs::path& file, const fs::path& folder)
{
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        // A folder written "/gigs/" ends in an empty component, which would match nothing in
        // "/gigs/kick.wav".
        if (d->empty() && std::next(d) == folder.end())
            break;  // a trailing separator
        if (f == file.end() || *f != *d)
            return false;
    }
    return f != file.end();
}

}  // namespace

std::string storedSamplePath(const std::string& sample, const std::string& folder)
{
    if (sample.empty())
        return {};
    // Normalised before the comparison: "/gigs/live/../kick.wav" begins with the components of
    // "/gigs/live" but lies outside it.
    const fs::path file = fs::path(sample).lexically_normal();
    const fs::path base = fs::path(folder).lexically_normal();
    // For the folder "/gigs/live", "/gigs/live/drums/kick.wav" is stored as "drums/kick.wav", with
    // "/" as the separator on every platform.
    if (file.is_absolute() && lexicallyInside(file, base))
        return file.lexically_relative(base).generic_string();
    return file.string();
}

std::string resolvedSamplePath(const std::string& stored, const std::string& folder)
{
    // Kept empty: joined to the folder, an empty path would name the folder itself, and a pad
    // without a sample would be told as having a missing one.
    if (stored.empty())
        return {};
    const fs::path path(stored);
    if (path.is_absolute())
        return path.lexically_normal().string();
    // A stored path may climb out of the folder: "../kits/kick.wav" for "/gigs/live" gives
    // "/gigs/kits/kick.wav".
    return (fs::path(folder) / path).lexically_normal().string();
}

// Checks from the outside in: size, JSON, format name, version, then the fields. The first failure
// returns and drops the set built so far, so the caller gets a whole set or none. Required keys
// need no separate test for presence: Qt returns an undefined value for a missing one, and that
// fails the check of its type or content.
SetReading parseSet(const std::string& text, const std::string& folder)
{
    if (text.empty())
        return refused("the file is empty");
    if (text.size() > SetFileMaxBytes)
        return refused("the file is too large to be a set");
    QJsonParseError failure{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &failure);
    if (failure.error != QJsonParseError::NoError)
        return refused("the file is damaged: " + failure.errorString().toStdString() + " at byte " +
                       std::to_string(failure.offset));
    if (!document.isObject())
        return refused("the file is not a set");
    const QJsonObject root = document.object();
    if (root.value("format").toString() != SetFormatName)
        return refused("the file is not a set");
    const auto version = wholeNumber(root.value("version"), 1, 1 << 30);
    if (!version)
        return refused("the file is damaged: its version is not a whole number from 1");
    // Tested before the other fields, so that a version 2 file with a different layout is reported
    // as newer and not as damaged.
    if (*version > SetFormatVersion)
        return refused("the set was saved by a newer version of the program (set version " + std::to_string(*version) +
                       ", this program reads up to " + std::to_string(SetFormatVersion) + ")");

    PadSet set;
    const QJsonArray pads = root.value("pads").toArray();
    if (!root.value("pads").isArray() || pads.size() != 16)
        return refused("the file is damaged: it does not hold sixteen pads");
    for (int i = 0; i < 16; ++i) {
        const std::string which = "pad " + std::to_string(i + 1);
        if (!pads.at(i).isObject())
            return refused("the file is damaged: " + which + " is not a record");
        const QJsonObject pad = pads.at(i).toObject();
        const auto sample = storedPath(pad.value("sample"));
        const auto volume = wholeNumber(pad.value("volume"), 0, 100);
        const auto balance = wholeNumber(pad.value("balance"), -100, 100);
        const QJsonValue loop = pad.value("loop");
        if (!sample)
            return refused("the file is damaged: " + which + " has no sample path");
        if (!volume)
            return refused("the file is damaged: " + which + "'s volume is not a whole number from 0 to 100");
        // applySet reaches the balance by pressing buttons that move it in steps. With a value
        // between two steps, such as 35, it would swing between 30 and 40 until its presses ran
        // out. The remainder works for negative values too: -30 leaves 0, -35 leaves -5.
        if (!balance || *balance % 10 != 0)
            return refused("the file is damaged: " + which + "'s balance is not a step of 10 from -100 to 100");
        if (!loop.isBool())
            return refused("the file is damaged: " + which + "'s loop flag is not true or false");
        set.pads[i] = SetPad{resolvedSamplePath(*sample, folder), *volume, *balance, loop.toBool()};
    }
    const QJsonArray background = root.value("background").toArray();
    if (!root.value("background").isArray() || background.size() != 2)
        return refused("the file is damaged: it does not hold two background pads");
    for (int i = 0; i < 2; ++i) {
        // toObject() turns an entry that is not an object into an empty one, which then has no
        // sample and is refused with the same message.
        const auto sample = storedPath(background.at(i).toObject().value("sample"));
        if (!sample)
            return refused("the file is damaged: background pad " + std::to_string(i + 1) + " has no sample path");
        set.background[i] = resolvedSamplePath(*sample, folder);
    }
    const QString source = root.value("recordSource").toString();
    if (source == "pads")
        set.recordPadMix = true;
    else if (source != "input")
        return refused("the file is damaged: its record source is neither \"input\" nor \"pads\"");
    // Without the key set.notes stays empty, and applySet then resets the notes instead of setting
    // them.
    if (root.contains("notes")) {
        const QJsonArray notes = root.value("notes").toArray();
        if (!root.value("notes").isArray() || notes.size() != 16)
            return refused("the file is damaged: it does not hold sixteen MIDI notes");
        std::array<int, 16> read{};
        std::set<int> seen;
        for (int i = 0; i < 16; ++i) {
            // null: a pad whose note another pad has learnt.
            if (notes.at(i).isNull()) {
                // Does not go into seen, so several pads may be without a note.
                read[i] = NoNote;
                continue;
            }
            const auto note = wholeNumber(notes.at(i), 0, 127);
            // insert reports false for a note already in the set: with 36 on pads 1 and 3, the
            // file is refused at pad 3.
            if (!note || !seen.insert(*note).second)
                return refused("the file is damaged: pad " + std::to_string(i + 1) +
                               "'s MIDI note is not one of 0 to 127 that no other pad has");
            read[i] = *note;
        }
        set.notes = read;
    }
    readTiming(root, set.timing);
    return SetReading{std::move(set), {}};
}

SetReading readSetFile(const std::string& path)
{
    std::error_code failure;
    // status() follows links, so a link to an ordinary file is accepted.
    const fs::file_status status = fs::status(path, failure);
    if (failure || !fs::exists(status))
        return refused("there is no such file");
    // Tested before the file is opened: opening a named pipe could hold the thread until something
    // wrote to it.
    if (!fs::is_regular_file(status))
        return refused("it is not a file");
    // A size that cannot be had is no refusal, because the read below has its own limit.
    const auto size = fs::file_size(path, failure);
    if (!failure && size > SetFileMaxBytes)
        return refused("the file is too large to be a set");
    QFile file(q(path));
    if (!file.open(QIODevice::ReadOnly))
        return refused("it cannot be read: " + file.errorString().toStdString());
    // One byte past the limit is enough for parseSet to refuse a file that grew after the size
    // check, without loading the rest of it.
    const QByteArray bytes = file.read(static_cast<qint64>(SetFileMaxBytes) + 1);
    const fs::path absolute = fs::absolute(fs::path(path), failure);
    return parseSet(bytes.toStdString(), (failure ? fs::path(path) : absolute).parent_path().string());
}

std::string formatSet(const PadSet& set, const std::string& folder)
{
    QJsonObject root;
    root.insert("format", SetFormatName);
    root.insert("version", SetFormatVersion);
    QJsonArray pads;
    for (const SetPad& pad : set.pads) {
        QJsonObject entry;
        entry.insert("sample", q(storedSamplePath(pad.sample, folder)));
        entry.insert("volume", pad.volume);
        entry.insert("balance", pad.balance);
        entry.insert("loop", pad.loop);
        pads.append(entry);
    }
    root.insert("pads", pads);
    QJsonArray background;
    for (const std::string& sample : set.background)
        background.append(QJsonObject{{"sample", q(storedSamplePath(sample, folder))}});
    root.insert("background", background);
    root.insert("recordSource", set.recordPadMix ? "pads" : "input");
    // Written only when present: a missing key brings back the default layout, whereas sixteen
    // nulls would leave the pads without notes.
    if (set.notes) {
        QJsonArray notes;
        // The reader takes null or 0 to 127, so a plain -1 would make it refuse the whole file.
        for (int note : *set.notes)
            notes.append(note == NoNote ? QJsonValue(QJsonValue::Null) : QJsonValue(note));
        root.insert("notes", notes);
    }
    writeTiming(set.timing, root);
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

bool writeSetFile(const PadSet& set, const std::string& path, std::string& error)
{
    std::error_code failure;
    // Made absolute because its folder decides which samples are stored relative; the parent of a
    // bare "live.padset" would be empty.
    const fs::path absolute = fs::absolute(fs::path(path), failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    const QByteArray text = QByteArray::fromStdString(formatSet(set, absolute.parent_path().string()));
    // QSaveFile writes beside the target and leaves the old set alone until commit(). A return
    // before that discards the temporary file.
    QSaveFile file(q(absolute.string()));
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString().toStdString();
        return false;
    }
    // A full disk can show as a short count or only at the flush, which pushes Qt's buffer out, so
    // both are checked before the old set is replaced.
    if (file.write(text) != text.size() || !file.flush()) {
        error = file.errorString().toStdString();
        file.cancelWriting();
        return false;
    }
    // For the tests of an interrupted save: the program stops itself with the new set written to its temporary
    // file and the old one not yet replaced, so that a test can kill it there.
    if (std::getenv("PADSAMPLER_TEST_STOP_BEFORE_RENAME"))
        std::raise(SIGSTOP);
    // commit() syncs the temporary file to disk before it renames it over the old set.
    if (!file.commit()) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}

std::vector<std::string> missingSamples(const PadSet& set)
{
    std::vector<std::string> missing;
    std::set<std::string> told;
    const auto check = [&](const std::string& sample) {
        std::error_code failure;
        // The order matters: a path enters told only once it has been found missing, so a sample
        // missing from pad 2 and a background pad is listed once. With an error code
        // is_regular_file answers false instead of throwing, so a path that cannot be examined is
        // listed as well.
        if (sample.empty() || fs::is_regular_file(sample, failure) || !told.insert(sample).second)
            return;
        missing.push_back(sample);
    };
    for (const SetPad& pad : set.pads)
        check(pad.sample);
    for (const std::string& sample : set.background)
        check(sample);
    return missing;
}

}  // namespace pad
