// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own operations: fit and show at start-up, minimise and quit.
#include "panel/form1.h"
#include "panel/ignore_failure.h"
#include "platform/toolkit/program_services.h"

namespace pad {

void Form1::fitAndShow()
{
    ignoreFailure([&] { setLeft(0); });
    ignoreFailure([&] { setTop(0); });
    ignoreFailure([&] { setHeight(m_program.screenHeight()); });
    ignoreFailure([&] { setWidth(m_program.screenWidth()); });
    ignoreFailure([&] { setAppearance(Flat); });
    ignoreFailure([&] { setBorderStyle(BorderNone); });
    ignoreFailure([&] { Show(); });
}

// Nothing else stops: players, recording and the tick go on; the user restores the window through the desktop.
void Form1::minimise()
{
    setWindowState(Minimized);
}

// Ends at once: no player is closed, nothing is saved, a running recording is neither stopped nor saved.
void Form1::quit()
{
    m_program.end();
}

void Form1::Command27_Click()
{
    minimise();
}

void Form1::Command18_Click()
{
    quit();
}

}  // namespace pad
