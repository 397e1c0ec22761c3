// The pad sampler: the sound engine on the default output, the panel window over its picture, and the event loop.
#include <QApplication>
#include <memory>

#include "panel/form1.h"
#include "platform/audio/audio_engine.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_program_services.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("padsampler");
    QApplication::setApplicationDisplayName("Pad Sampler");

    // The engine outlives the window: the players on the form play through it.
    std::unique_ptr<pad::AudioEngine> engine = pad::AudioEngine::openDefaultOutput();
    pad::QtProgramServices program("Pad Sampler");
    pad::Form1 form(*engine, program);
    pad::PanelWidget panel(form, program.events());

    // Load runs before any other handler; ticks and clicks wait until it has returned.
    program.events().dispatch([&form] { form.Form_Load(); });
    if (program.ended())
        return 0;
    return application.exec();
}
