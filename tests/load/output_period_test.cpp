// SPDX-License-Identifier: GPL-3.0-or-later
// The period a player sets on the command line or in the environment reaches the program's stream: the sound
// server's own account of the stream's buffer (pactl) grows with it, or on PipeWire the latency its node asks for. A
// period given is never stepped up, so the figures do not move with the machine's load.
#include <gtest/gtest.h>

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/load/panel_on_private_servers.h"

namespace pad::test {
namespace {

// The "Buffer Latency" of the first stream the server plays, in microseconds; -1 when there is none.
long bufferLatencyUs()
{
    long us = -1;
    if (FILE* pipe = ::popen("pactl list sink-inputs 2>/dev/null", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            if (std::sscanf(line, " Buffer Latency: %ld usec", &us) == 1)
                break;
        ::pclose(pipe);
    }
    return us;
}

// The node.latency of the program's node as PipeWire's daemon holds it ("512/48000"); empty when there is none.
std::string nodeLatency()
{
    std::string latency;
    if (FILE* pipe = ::popen("pw-dump 2>/dev/null | python3 -c 'import json, sys\n"
                             "for o in json.load(sys.stdin):\n"
                             "    p = (o.get(\"info\") or {}).get(\"props\") or {}\n"
                             "    if p.get(\"application.name\") == \"Pad Sampler\" and \"node.latency\" in p:\n"
                             "        print(p[\"node.latency\"])'",
                             "r")) {
        char line[128];
        if (std::fgets(line, sizeof line, pipe))
            latency = std::string(line).substr(0, std::string(line).find('\n'));
        ::pclose(pipe);
    }
    return latency;
}

class OutputPeriod : public PanelOnPrivateServers {};

TEST_F(OutputPeriod, TheOptionAndTheVariableReachTheStreamAndTheOptionWins)
{
    // A period and a half is kept in the server: 128 frames give under 5 ms at 44.1 kHz, 512 frames over 15 ms.
    constexpr long Between = 8000;
    struct Case {
        const char* name;
        const char* variable;  // PADSAMPLER_PERIOD, or null
        QStringList arguments;
        bool large;
    };
    const Case cases[] = {
        {"variable 512", "512", {}, true},
        {"option 512", nullptr, {"--period", "512"}, true},
        {"option 128 over variable 512", "512", {"--period", "128"}, false},
    };
    // PipeWire's pulse server gives no buffer latency for a stream; the program's own node there says its period.
    const char* stack = std::getenv("PAD_SOUND_STACK");
    const bool onPipeWire = stack && std::string(stack) == "pipewire";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelProgram& program = newProgram();
        if (c.variable)
            program.setEnvironment("PADSAMPLER_PERIOD", c.variable);
        program.setArguments(c.arguments);
        ASSERT_TRUE(program.start()) << program.standardError();
        x.click(padButton(1));  // a stream that plays, not one that rests
        ASSERT_TRUE(x.ping(program.window(), std::chrono::seconds(10)));
        if (onPipeWire) {
            const std::string latency = nodeLatency();
            std::printf("%s: the node asks for %s\n", c.name, latency.c_str());
            EXPECT_EQ(latency, c.large ? "512/48000" : "128/48000") << program.standardError();
            x.click(centreOf("Command18"));
            EXPECT_TRUE(program.endsWithin(30000)) << program.standardError();
            continue;
        }
        const long us = bufferLatencyUs();
        std::printf("%s: the server keeps %ld us of the stream\n", c.name, us);
        ASSERT_GT(us, 0) << "no stream at the server:\n" << program.standardError();
        if (c.large)
            EXPECT_GT(us, Between);
        else
            EXPECT_LT(us, Between);
        x.click(centreOf("Command18"));
        EXPECT_TRUE(program.endsWithin(30000)) << program.standardError();
    }
}

}  // namespace
}  // namespace pad::test
