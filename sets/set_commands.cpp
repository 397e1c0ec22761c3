// SPDX-License-Identifier: GPL-3.0-or-later
#include "sets/set_commands.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "instrument/pad_notes.h"
#include "panel/form1.h"
#include "platform/toolkit/program_services.h"
#include "sets/panel_set.h"

namespace pad {

namespace fs = std::filesystem;

// Holds references only, so the form, the notes and the program services must outlive this object.
// The three fields of m_timing start empty, so a save before the first open writes no tempo,
// quantise or link.
SetCommands::SetCommands(Form1& form, PadNotes& notes, ProgramServices& program)
    : m_form(form),
      m_notes(notes),
      m_program(program)
{
}

void SetCommands::tell(const std::string& message)
{
    std::fprintf(stderr, "padsampler: %s\n", message.c_str());
    m_program.msgBox(message);
}

bool SetCommands::open(const std::string& path)
{
    // The whole file is read and checked before applySet runs, so a refusal returns with the panel
    // and m_timing untouched.
    const SetReading reading = readSetFile(path);
    if (!reading.set) {
        tell("The set \"" + path + "\" was not opened: " + reading.error + ".");
        return false;
    }
    applySet(m_form, m_notes, *reading.set);
    // Replaced whole, even by empty fields: otherwise the tempo of the set opened before would be
    // written into this one at its next save.
    m_timing = reading.set->timing;
    const std::vector<std::string> missing = missingSamples(*reading.set);
    if (!missing.empty()) {
        std::string list;
        for (const std::string& sample : missing)
            list += "\n" + sample;
        tell("The set \"" + path +
             "\" names samples that cannot be found or are not files; their pads stay silent:" + list);
    }
    return true;
}

bool SetCommands::save(const std::string& path)
{
    PadSet set = setOfPanel(m_form, m_notes);
    // setOfPanel leaves timing empty; without this line the three fields would vanish from the
    // file.
    set.timing = m_timing;
    std::string error;
    if (!writeSetFile(set, path, error)) {
        tell("The set \"" + path + "\" was not saved: " + error + ".");
        return false;
    }
    return true;
}

std::string SetCommands::samplesFolderOf(const std::string& path)
{
    // stem() drops only the last extension: "gigs/friday.padset" gives "gigs/friday samples".
    const fs::path set(path);
    return (set.parent_path() / (set.stem().string() + " samples")).string();
}

bool SetCommands::saveWithSamples(const std::string& path)
{
    const fs::path folder = fs::absolute(fs::path(samplesFolderOf(path)));
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure) {
        tell("The set \"" + path + "\" was not saved: the folder \"" + folder.string() +
             "\" cannot be made: " + failure.message() + ".");
        return false;
    }
    // Each sample once, under its own name; two samples of the same name from different folders are told apart
    // by a number.
    std::map<std::string, std::string> copies;
    std::map<std::string, int> names;
    const auto copyOf = [&](const std::string& sample) -> std::string {
        if (sample.empty() || !m_program.fileExists(sample))
            return sample;  // told as missing when the set is opened
        // Normalised so that one file reached by two spellings, such as "a/../kick.wav" and
        // "kick.wav", has one key in copies and is copied once.
        const std::string source = fs::absolute(sample).lexically_normal().string();
        if (const auto known = copies.find(source); known != copies.end())
            return known->second;
        const fs::path name = fs::path(source).filename();
        // The first kick.wav finds 0 and keeps its name; a second one from another folder finds 1
        // and becomes "kick 2.wav".
        const int seen = names[name.string()]++;
        const fs::path target = folder / (seen == 0 ? name
                                                    : fs::path(name.stem().string() + " " + std::to_string(seen + 1) +
                                                               name.extension().string()));
        std::error_code copyFailure;
        // After an earlier save of this kind a pad may already name the file in this folder.
        // Source and target are then the same file, which copy_file would report as an error.
        if (fs::absolute(target).lexically_normal() != fs::path(source))
            fs::copy_file(source, target, fs::copy_options::overwrite_existing, copyFailure);
        if (copyFailure)
            throw fs::filesystem_error("the sample cannot be copied", source, target, copyFailure);
        copies[source] = target.string();
        return target.string();
    };
    // The new paths are gathered here and reach the form only after the last copy has succeeded,
    // so a failed copy leaves the pads on their old samples.
    std::array<std::string, 16> pads;
    std::array<std::string, 2> background;
    try {
        for (int i = 0; i < 16; ++i)
            pads[i] = copyOf(m_form.PadSample(i));
        for (int i = 0; i < 2; ++i)
            background[i] = copyOf(m_form.BackgroundSample(i));
    } catch (const fs::filesystem_error& error) {
        tell("The set \"" + path + "\" was not saved: \"" + error.path1().string() + "\" cannot be copied to \"" +
             error.path2().string() + "\": " + error.code().message() + ".");
        return false;
    }
    // The copies hold the same sound: the pads play them from their next start.
    for (int i = 0; i < 16; ++i)
        m_form.PadSample(i) = pads[i];
    for (int i = 0; i < 2; ++i)
        m_form.BackgroundSample(i) = background[i];
    // Has to follow the repointing above, because save reads the sample paths back from the form.
    return save(path);
}

}  // namespace pad
