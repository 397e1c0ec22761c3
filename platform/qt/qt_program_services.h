// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program services on a Qt desktop: the screen, the message box, the file dialog and the end of the program.
// An error that no handler traps is shown in a message box and ends the program.

#include <QString>

#include "platform/qt/qt_file_chooser.h"
#include "platform/toolkit/program_services.h"

namespace pad {

class QtProgramServices : public ProgramServices {
public:
    // The application's title heads every message box.
    explicit QtProgramServices(QString title);

    // No handler runs after this one; the event loop stops when it returns and every window closes.
    void end() override;
    // The primary screen; fails when there is none.
    float screenWidth() const override;
    float screenHeight() const override;
    void msgBox(const std::string& prompt) override;
    FileChooser& fileChooser() override { return m_chooser; }

    bool ended() const { return events().closed(); }

private:
    QString m_title;
    QtFileChooser m_chooser;
};

}  // namespace pad
