// SPDX-License-Identifier: GPL-3.0-or-later
// Which output the program plays through, as the sound server itself sees it, and that it is heard at the sink. On
// PipeWire the program's own stream is a node of its own client, not one of the pulse server's; --output pulse puts
// it back on the pulse server. Where no PipeWire daemon runs, --output pipewire is said and the pulse stream plays.
#include <gtest/gtest.h>

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/audio/monitor_recording.h"
#include "tests/load/panel_on_private_servers.h"
#include "tests/load/waiting.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;

bool onPipeWire()
{
    const char* stack = std::getenv("PAD_SOUND_STACK");
    return stack && std::string(stack) == "pipewire";
}

// On PipeWire: the API of the client that owns the program's playback node, "native" for libpipewire's own (its
// client carries no client.api), "pipewire-pulse" for a stream of the pulse server; empty when there is no node.
std::string playbackClientApi()
{
    const char* command =
        "pw-dump 2>/dev/null | python3 -c '\n"
        "import json, sys\n"
        "objects = json.load(sys.stdin)\n"
        "props = lambda o: (o.get(\"info\") or {}).get(\"props\") or {}\n"
        "clients = {o[\"id\"]: props(o) for o in objects if o[\"type\"].endswith(\":Client\")}\n"
        "for o in objects:\n"
        "    p = props(o)\n"
        "    if p.get(\"media.class\") == \"Stream/Output/Audio\" and p.get(\"application.name\") == \"Pad Sampler\":\n"
        "        print(clients.get(p.get(\"client.id\"), {}).get(\"client.api\", \"native\"))\n"
        "'";
    std::string api;
    if (FILE* pipe = ::popen(command, "r")) {
        char line[128];
        if (std::fgets(line, sizeof line, pipe))
            api = std::string(line).substr(0, std::string(line).find('\n'));
        ::pclose(pipe);
    }
    return api;
}

// What carries the program's playback stream: on PipeWire the API of the node's client (playbackClientApi()); on
// PulseAudio "pulseaudio" when the server has a stream of the program's. (PipeWire's pulse server lists every
// stream of the graph as its own, so only the client tells them apart there.)
std::string carrier()
{
    if (onPipeWire())
        return playbackClientApi();
    return std::system("pactl list sink-inputs 2>/dev/null | grep -q 'application.name = \"Pad Sampler\"'") == 0
               ? "pulseaudio"
               : "";
}

class OutputChoice : public PanelOnPrivateServers {};

TEST_F(OutputChoice, TheStreamIsOnTheOutputAskedForAndHeardAtTheSink)
{
    struct Case {
        const char* name;
        bool pipeWireStack;  // the case's stack; the others are skipped
        QStringList arguments;
        const char* carrier;  // carrier()
        const char* said;     // in standard error, or null
    };
    const Case cases[] = {
        {"the default on PipeWire", true, {}, "native", nullptr},
        {"--output pipewire on PipeWire", true, {"--output", "pipewire"}, "native", nullptr},
        {"--output pulse on PipeWire", true, {"--output", "pulse"}, "pipewire-pulse", nullptr},
        {"--output pipewire without a PipeWire daemon", false, {"--output", "pipewire"}, "pulseaudio",
         "--output pipewire: "},
    };
    bool ran = false;
    for (const Case& c : cases) {
        if (c.pipeWireStack != onPipeWire())
            continue;
        ran = true;
        SCOPED_TRACE(c.name);
        newProgram().setArguments(c.arguments);
        ASSERT_NO_FATAL_FAILURE(startProgram());
        // Pad 1 looped: a stream that plays for as long as the case looks at it.
        x.click(centreOf("Command17"));
        x.click(padButton(1));
        ASSERT_TRUE(becomes(x, padButton(1), Red, 5s));
        std::string found;
        EXPECT_TRUE(within(5s, [&] { return (found = carrier()) == c.carrier; }))
            << "the program's stream is carried by \"" << found << "\"\n"
            << program->standardError();
        const auto heard = MonitorRecording(1.0).collect();
        EXPECT_GT(peak(heard, 0, 0, static_cast<long>(heard.size() / 2)), 0.01) << "not heard at the sink";
        if (c.said) {
            EXPECT_NE(program->standardError().find(c.said), std::string::npos) << program->standardError();
        }
        x.click(padButton(1));
        endWithIo(30000);
    }
    if (!ran)
        GTEST_SKIP() << "no case for this sound stack";
}

}  // namespace
}  // namespace pad::test
