// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the set menu's entries do once a file is named: open a set onto the panel, save the panel as a set, or
// save it with copies of its samples in a folder beside the set. Each tells the player in a message box (and on
// standard error) what went wrong, naming the file; a set that cannot be read leaves the panel as it was. UI
// thread, inside a handler.

#include <string>

#include "sets/set_file.h"

namespace pad {

class Form1;
class PadNotes;
class ProgramServices;

class SetCommands {
public:
    SetCommands(Form1& form, PadNotes& notes, ProgramServices& program);

    // True when the set was read and given to the panel, also when some of its samples are missing (they are
    // named in one message, and their pads are silent).
    bool open(const std::string& path);
    // True when the set is on disk in full.
    bool save(const std::string& path);
    // Copies every sample the set names into "<set name> samples" beside the set, points the pads at the copies
    // and saves the set, which then names them relative to itself. True when all of it was done.
    bool saveWithSamples(const std::string& path);

    // The folder that saveWithSamples copies into for a set at `path`.
    static std::string samplesFolderOf(const std::string& path);

private:
    void tell(const std::string& message);

    Form1& m_form;
    PadNotes& m_notes;
    ProgramServices& m_program;
    // What the panel does not hold but the last set opened did: written back by the next save.
    SetTiming m_timing;
};

}  // namespace pad
