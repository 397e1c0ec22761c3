// SPDX-License-Identifier: GPL-3.0-or-later
// Ten thousand random clicks in about a minute with all eighteen voices playing (see soak_run.h). The program must
// come out of it answering, without a sanitizer report and with bounded memory. Dropouts and the memory's course
// depend on how loaded the machine is, so they are printed here as figures and judged by the soak benchmark
// (bench/load/soak) on an optimised build instead.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/load/panel_on_private_servers.h"
#include "tests/load/soak_run.h"

namespace pad::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
// A leak of a few hundred bytes a click grows by tens of MiB over the soak; a sanitizer build's quarantine and
// shadow memory grow too, by up to the quarantine's size, so it gets more room.
constexpr long GrowthLimitKb = (Sanitized ? 200 : 50) * 1024;

class Soak : public PanelOnPrivateServers {};

TEST_F(Soak, TenThousandClicksLeaveThePanelAnsweringWithBoundedMemory)
{
    PanelProgram& program = newProgram();
    // A sanitizer build keeps freed blocks aside to catch their later use, by default up to 256 MiB, which would
    // pass for a leak over a minute; a smaller store still catches a use soon after the free.
    program.setEnvironment("ASAN_OPTIONS", "quarantine_size_mb=16");
    ASSERT_TRUE(program.start()) << "the panel never answered:\n" << program.standardError();

    SoakPlan plan;
    plan.seed = soakSeed();
    const SoakResult result = runSoak(x, program, plan);
    ASSERT_EQ(result.failure, "") << program.standardError().substr(0, 6000);
    EXPECT_EQ(result.playingAtStart, 18) << "not every voice started";
    EXPECT_TRUE(result.onlyThePanelShows) << "a window besides the panel:\n" << program.standardError();
    EXPECT_TRUE(result.padStillToggles) << "pad 1 no longer changes colour when clicked";

    x.click(centreOf("Command18"));  // "I/O": the engine says its dropouts as the program ends
    const bool ended = program.endsWithin(60000);
    const std::string errors = program.standardError();
    EXPECT_TRUE(ended) << "the program did not end normally after I/O:\n" << errors.substr(0, 6000);
    EXPECT_EQ(sanitizerReport(errors), "");

    const Dropouts counted = dropouts(errors);
    std::printf("soak: %s; %lld underruns, %lld frames waited (figures: they depend on the machine's load)\n",
                describe(result, plan).c_str(), counted.underruns, counted.framesWaited);
    RecordProperty("seconds", std::to_string(result.seconds));
    RecordProperty("rss_first_kb", std::to_string(result.firstKb));
    RecordProperty("rss_peak_kb", std::to_string(result.peakKb));
    RecordProperty("rss_last_kb", std::to_string(result.lastKb));
    RecordProperty("ping_max_ms", std::to_string(result.pingMaxMs));
    RecordProperty("underruns", std::to_string(counted.underruns));
    RecordProperty("frames_waited", std::to_string(counted.framesWaited));
    EXPECT_GT(result.lastKb, 0) << "memory was never read";
    EXPECT_LT(result.lastMinuteGrowthKb, GrowthLimitKb) << "memory grew through the soak";
}

}  // namespace
}  // namespace pad::test
