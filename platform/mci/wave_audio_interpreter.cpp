// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/wave_audio_interpreter.h"

#include "platform/mci/command_words.h"
#include "platform/mci/wave_audio_device.h"

namespace pad {

// Turns text commands into calls on recording devices kept by alias. send takes the lock, splits
// the command into words and hands them to run, which passes open and close to their handlers and
// looks up the device for the other verbs. Each command yields a result code, and only status
// fills the reply. The code and detail of the latest failure stay behind for errorText. run and
// its handlers rely on the lock that send already holds.
WaveAudioInterpreter::WaveAudioInterpreter() : WaveAudioInterpreter(WaveAudioOptions::defaults()) {}

WaveAudioInterpreter::WaveAudioInterpreter(WaveAudioOptions options) : m_options(std::move(options)) {}

// Devices still open are destroyed with the map, and each then stops its recording and deletes its
// take unless that was kept.
WaveAudioInterpreter::~WaveAudioInterpreter() = default;

MciError WaveAudioInterpreter::send(std::string_view command, std::string& reply)
{
    std::lock_guard guard(m_lock);
    // Cleared up front, so a command that fails or has no answer does not leave the caller's old
    // text in place.
    reply.clear();
    CommandWords words(command);
    std::string detail;
    MciError result = run(words, reply, detail);
    // The last failure's detail outlives the commands that succeed after it: the recorder's failure report
    // stops and closes the device before it asks for the text.
    if (result != MciOk) {
        // Both are replaced together, even by an empty detail, so a detail is not paired with the
        // code of another failure.
        m_lastError = result;
        m_lastDetail = std::move(detail);
    }
    return result;
}

std::string WaveAudioInterpreter::errorText(MciError code)
{
    std::lock_guard guard(m_lock);
    std::string text = mciResultText(code);
    // The detail belongs to one failure, so it is added only when the caller asks about that same
    // code.
    if (code == m_lastError && !m_lastDetail.empty())
        text += " " + m_lastDetail;
    return text;
}

MciError WaveAudioInterpreter::run(const CommandWords& words, std::string& reply, std::string& detail)
{
    // open and close come before the alias lookup, because open names an alias that must not exist
    // yet and close also accepts "all".
    if (words.is(0, "open"))
        return open(words, detail);
    if (words.is(0, "close"))
        return close(words);
    if (words.size() < 2)
        return MciErrMalformedCommand;
    // The verb is checked before the alias, so an unknown verb counts as malformed even when the
    // alias is unknown too.
    bool known = words.is(0, "set") || words.is(0, "record") || words.is(0, "stop") || words.is(0, "save") ||
                 words.is(0, "status");
    if (!known)
        return MciErrMalformedCommand;
    auto found = m_devices.find(aliasKey(words[1]));
    if (found == m_devices.end())
        return MciErrUnknownAlias;
    WaveAudioDevice& device = *found->second;
    // No detail is copied for a refused set, since the device fails it with an empty text.
    if (words.is(0, "set"))
        return set(device, words);
    if (words.is(0, "status"))
        return status(device, words, reply);
    // A file name with spaces takes up several words, so save has no upper limit; record and stop
    // take the alias and nothing more.
    bool shaped = words.is(0, "save") ? words.size() >= 3 : words.size() == 2;
    if (!shaped)
        return MciErrMalformedCommand;
    MciError result = words.is(0, "save")     ? device.save(words.restAfter(1))
                      : words.is(0, "record") ? device.record()
                                              : device.stop();
    if (result != MciOk)
        detail = device.detail();
    return result;
}

MciError WaveAudioInterpreter::open(const CommandWords& words, std::string& detail)
{
    // The accepted form is "open new type waveaudio alias rec". The alias "all" is refused because
    // close takes that word to mean every device.
    bool shaped = words.size() == 6 && words.is(1, "new") && words.is(2, "type") && words.is(4, "alias") &&
                  !words.is(5, "all");
    if (!shaped)
        return MciErrMalformedCommand;
    if (!words.is(3, "waveaudio"))
        return MciErrUnsupportedType;
    std::string key = aliasKey(words[5]);
    // Checked before the device is made, since opening it may wait for the input until the connect
    // timeout.
    if (m_devices.count(key))
        return MciErrAliasInUse;
    auto device = std::make_unique<WaveAudioDevice>(m_options);
    // The device enters the map only once its input has answered. On failure it is destroyed on
    // return, so its detail is copied out first.
    if (MciError result = device->open(); result != MciOk) {
        detail = device->detail();
        return result;
    }
    m_devices.emplace(key, std::move(device));
    return MciOk;
}

MciError WaveAudioInterpreter::close(const CommandWords& words)
{
    if (words.size() != 2)
        return MciErrMalformedCommand;
    // Succeeds even when no device is open, unlike closing an alias that is not there.
    if (words.is(1, "all")) {
        m_devices.clear();
        return MciOk;
    }
    // The device closes (and discards an unsaved take) as it is erased.
    return m_devices.erase(aliasKey(words[1])) ? MciOk : MciErrUnknownAlias;
}

MciError WaveAudioInterpreter::set(WaveAudioDevice& device, const CommandWords& words)
{
    // Keys and values come in pairs after the verb and alias, so the count is even: "set rec
    // channels 2" has 4 words, and the loop starts at word 2.
    if (words.size() < 4 || words.size() % 2 != 0)
        return MciErrMalformedCommand;
    // Filled completely before the device sees it, so a bad pair late in the command changes no
    // setting. For a repeated key the last value counts.
    FormatRequest request;
    for (std::size_t i = 2; i < words.size(); i += 2) {
        std::optional<std::uint32_t> value = words.number(i + 1);
        if (!value)
            return MciErrMalformedCommand;
        if (words.is(i, "alignment"))
            request.alignment = value;
        else if (words.is(i, "bitspersample"))
            request.bitsPerSample = value;
        else if (words.is(i, "samplespersec"))
            request.samplesPerSec = value;
        else if (words.is(i, "channels"))
            request.channels = value;
        else if (words.is(i, "bytespersec"))
            request.bytesPerSec = value;
        else
            return MciErrMalformedCommand;
    }
    return device.set(request);
}

MciError WaveAudioInterpreter::status(WaveAudioDevice& device, const CommandWords& words, std::string& reply)
{
    if (words.size() != 3)
        return MciErrMalformedCommand;
    if (words.is(2, "frames"))
        reply = std::to_string(device.capturedFrames());
    else if (words.is(2, "dropped"))
        reply = std::to_string(device.droppedFrames());
    else if (words.is(2, "take"))
        reply = device.takePath();
    else if (words.is(2, "mode"))
        reply = device.mode();
    else
        return MciErrMalformedCommand;
    return MciOk;
}

}  // namespace pad
