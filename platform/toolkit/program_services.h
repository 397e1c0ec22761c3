// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program services the window's logic calls: ending the program, the application folder, the screen size,
// the date and time, the file-exists test, the message box and the file chooser. The desktop parts (screen,
// message box, chooser, end) come from the toolkit's views; the rest is the operating system's and works here.

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/toolkit/event_gate.h"

namespace pad {

class FileChooser;

class ProgramServices {
public:
    virtual ~ProgramServices() = default;

    // Ends the program at once: no handler runs after the one that called it (the event gate closes), and the
    // event loop stops when that handler returns.
    virtual void end() = 0;
    // The folder of the program's files (its kit, its pictures), with no separator appended: see appFolderOf.
    virtual std::string appPath() const;
    // The whole screen, in twips.
    virtual float screenWidth() const = 0;
    virtual float screenHeight() const = 0;
    // The local date and time as text in the general form "dd/mm/yyyy hh:nn:ss".
    virtual std::string now() const;
    // True only for an existing ordinary file (or a link to one); false for a folder or anything else.
    virtual bool fileExists(const std::string& path) const;
    // Shows the text with an OK button only and the application's title; returns when the user closed it.
    virtual void msgBox(const std::string& prompt) = 0;
    virtual FileChooser& fileChooser() = 0;

    // Where the views hand the user's events and the ticks, one handler at a time.
    EventGate& events() { return m_events; }
    const EventGate& events() const { return m_events; }

    // For the program file at `program` (links resolved): share/padsampler beside the program's bin/ folder when
    // that folder exists, else the program file's own folder.
    static std::string appFolderOf(const std::filesystem::path& program);
    // The general form of a local time.
    static std::string generalDateTime(const std::tm& local);

private:
    EventGate m_events;
};

}  // namespace pad
