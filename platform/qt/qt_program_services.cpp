// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_program_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "platform/toolkit/toolkit_error.h"
#include "platform/toolkit/twips.h"

namespace pad {

namespace {
// Answers the program's questions about the screen, shows its messages and ends it, all through
// Qt. Errors no handler traps come in through the event gate's hook, which the constructor sets to
// show the message and then end the program.
QRect screenBox()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw ToolkitError("No screen");
    return screen->geometry();
}
}  // namespace

QtProgramServices::QtProgramServices(QString title) : m_title(std::move(title))
{
    events().onUntrappedError = [this](const std::exception& error) {
        // The box runs its own event loop until dismissed; only then does end() close the gate.
        msgBox(error.what());
        end();
    };
}

void QtProgramServices::end()
{
    // Closed before the windows are hidden, so that whatever hiding sets off finds the gate
    // already shut.
    events().close();
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

float QtProgramServices::screenWidth() const
{
    return static_cast<float>(pixelsToTwips(screenBox().width()));
}

float QtProgramServices::screenHeight() const
{
    return static_cast<float>(pixelsToTwips(screenBox().height()));
}

void QtProgramServices::msgBox(const std::string& prompt)
{
    QMessageBox box(QMessageBox::NoIcon, m_title, QString::fromStdString(prompt), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace pad
