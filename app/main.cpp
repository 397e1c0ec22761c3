// SPDX-License-Identifier: GPL-3.0-or-later
// The pad sampler: the sound engine on the default output, the panel window over its picture, and the event loop.
#include <QApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/midi_start.h"
#include "app/program_options.h"
#include "instrument/controller_lights.h"
#include "instrument/kit_folder.h"
#include "instrument/panel_instrument.h"
#include "panel/form1.h"
#include "platform/alsa/alsa_mixer_backend.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/reconnecting_output.h"
#include "platform/jack/jack_client.h"
#include "platform/jack/jack_opening.h"
#include "platform/jack/jack_output.h"
#include "platform/midi/midi_input.h"
#include "platform/qt/key_caps.h"
#include "platform/qt/pad_note_menu.h"
#include "platform/qt/set_menu.h"
#include "platform/mci/record_source.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/record_source_menu.h"
#include "platform/qt/tempo_menu.h"
#include "platform/qt/timer_view.h"
#include "platform/qt/qt_program_services.h"
#include "sets/set_commands.h"

namespace {

// A JACK server answers in tens of milliseconds; one that takes longer leaves the sound on the desktop's output
// (the MIDI port still opens on it when it answers) rather than holding up the window.
constexpr std::chrono::milliseconds JackAnswersWithin{1000};

}  // namespace

int main(int argc, char** argv)
{
    // Help needs no screen: answered before Qt looks for one.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(pad::programUsage().c_str(), stdout);
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("padsampler");
    QApplication::setApplicationDisplayName("Pad Sampler");
    // The desktop entry's name: a Wayland desktop finds the window's icon and menu entry by it.
    QGuiApplication::setDesktopFileName(PAD_APP_ID);

    // Qt has taken its own arguments out; what is left is ours.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const pad::ParsedOptions parsed = pad::parseProgramOptions(
        arguments, [](const char* name) -> const std::optional<std::string> {
            const char* value = std::getenv(name);
            return value ? std::optional<std::string>(value) : std::nullopt;
        });
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "padsampler: %s\n%s", parsed.error.c_str(), pad::programUsage().c_str());
        return 2;
    }
    const pad::ProgramOptions& options = parsed.options;
    // A folder that is not there is a typing slip, better told at once than heard as sixteen silent pads.
    if (!options.kitFolder.empty() && !pad::isFolder(options.kitFolder)) {
        std::fprintf(stderr, "padsampler: --kit: \"%s\" is not a folder\n", options.kitFolder.c_str());
        return 2;
    }

    // One JACK client for the MIDI input and the sound, opened on a thread of its own: a stuck server holds up
    // neither the window nor the end.
    const std::shared_ptr<pad::JackOpening> jack = pad::JackOpening::begin("Pad Sampler");
    pad::ReconnectingOutput::FirstChoice onJack;
    // JACK first unless the player asked for another output; a JACK asked for and not there is said, and the
    // desktop's output plays, as for any output asked for.
    const bool jackAsked = options.output == pad::OutputKind::Jack;
    if (options.output == pad::OutputKind::Auto || jackAsked) {
        onJack = [&jack, jackAsked](std::string& why) -> std::unique_ptr<pad::AudioDevice> {
            pad::JackClient* client = jack->wait(JackAnswersWithin, why);
            // No server at all is the usual desktop and not worth a word; a slow or refusing one is.
            if (!client) {
                if (!jack->ended() || jackAsked)
                    std::fprintf(stderr, "padsampler: sound not on JACK: %s\n", why.c_str());
                return nullptr;
            }
            std::unique_ptr<pad::JackOutput> output = pad::JackOutput::open(*client, why);
            if (!output)
                std::fprintf(stderr, "padsampler: sound not on JACK: %s\n", why.c_str());
            return output;
        };
    }
    // The engine outlives the window: the players on the form play through it.
    std::unique_ptr<pad::AudioEngine> engine = pad::AudioEngine::openDefaultOutput(pad::AudioEngine::DefaultSlots,
                                                                                   options.period, onJack,
                                                                                   jackAsked ? pad::OutputKind::Auto
                                                                                             : options.output);
    // The master volume's mixer: ALSA's simple mixer ("default" goes through the sound server's plugin).
    pad::setMixerBackend(pad::makeAlsaMixerBackend());
    pad::QtProgramServices program("Pad Sampler");
    pad::Form1 form(*engine, program);
    if (options.recordMix)
        form.chooseRecordSource(pad::RecordSource::PadMix);
    pad::PanelWidget panel(form, program.events());

    // The pads also answer to the keyboard and to dropped files, through the same handlers as clicks.
    pad::PanelInstrument instrument(form, program);
    const pad::KeyCaps caps;
    instrument.nameKeys([&caps](int keycode) { return caps.of(keycode); });
    panel.setInput(&instrument);
    pad::attachRecordSourceMenu(
        panel, program.events(), [&form] { return form.recordSourceChoice(); },
        [&form](pad::RecordSource source) { form.chooseRecordSource(source); });

    // Sets: the panel saved as the player left it and opened again, from the panel's menu or the command line.
    pad::SetCommands setCommands(form, instrument.notes(), program);
    pad::SetMenu setMenu(panel, program.events(),
                         {[&setCommands](const std::string& path) { return setCommands.open(path); },
                          [&setCommands](const std::string& path) { return setCommands.save(path); },
                          [&setCommands](const std::string& path) { return setCommands.saveWithSamples(path); }});
    // A pad learns the next note-on as its own from its menu; it blinks while it waits.
    pad::PadNoteMenu noteMenu(panel, program.events(),
                              {[&instrument](int pad) { instrument.learnNote(pad); },
                               [&instrument](int pad) {
                                   instrument.cancelLearning();
                                   instrument.notes().forget(pad);
                               },
                               [&instrument] { instrument.cancelLearning(); }});
    instrument.onLearning([&noteMenu](std::optional<int> pad) { noteMenu.setLearning(pad); });

    // Playing in time: SYN's menu, the choices given at start, and the blink of pads that wait for their beat.
    // The tempo given is also the one the kit's loops count their beats at.
    pad::attachTempoMenu(panel, form.timing(), program.events());
    form.timing().setStartTempo(options.tempo);
    form.timing().setQuantise(options.quantise);
    if (options.link)
        form.timing().setLinkJoined(true);
    pad::TimerView blink(form.BlinkTimer, program.events(), &panel);

    // And to pad controllers: one MIDI input port, named after the program, that any controller can connect to.
    // Each note-on plays at its velocity, unless the player asked for every note at full strength. The controller's
    // pads light while the panel's pads play, from the moment the port is open.
    std::unique_ptr<pad::ControllerLights> lights;
    const bool velocity = options.velocity;
    // A note-on for a pad that starts at once starts its voice before the window hears of it: on JACK in the cycle
    // that brings it. The panel makes those starts ready after every handler.
    pad::NoteStrikes strikes(*engine, velocity);
    program.events().afterHandlers = [&instrument] { instrument.rearm(); };
    // Not while a handler runs: one may wait in a dialog, and a pad heard then would not show until it closes.
    program.events().onRunning = [&engine](bool running) { engine->holdStrikes(running); };
    pad::MidiStart midi(
        jack, program.events(),
        [&instrument, &lights, &engine, velocity](const pad::MidiNoteOn& noteOn) {
            engine->noteHandled(noteOn.sequence);
            if (lights)
                lights->noteOnCameOn(noteOn.channel);
            instrument.noteOn(noteOn.note, velocity ? noteOn.velocity : 127);
        },
        [&lights, &form, &instrument](pad::MidiOutRing& output) {
            lights = std::make_unique<pad::ControllerLights>(
                form,
                [&output](std::uint8_t status, std::uint8_t note, std::uint8_t velocity) {
                    output.send({{status, note, velocity}});
                },
                &instrument.notes());
        },
        [&lights] {
            if (lights)
                lights->sendState();
        },
        &strikes);

    // Load runs before any other handler; ticks and clicks wait until it has returned.
    // A kit of the player's own replaces the program's in the same handler, before any pad can start.
    program.events().dispatch([&form, &options] {
        form.Form_Load();
        if (!options.kitFolder.empty())
            pad::useKitFolder(form, options.kitFolder);
    });
    if (program.ended())
        return 0;
    // A set named on the command line comes after the kit, as if opened from the menu at once.
    if (!options.setFile.empty())
        setMenu.open(QString::fromStdString(options.setFile));
    if (program.ended())
        return 0;
    return application.exec();
}
