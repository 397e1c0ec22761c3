// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ten thousand random clicks in about a minute over every control a player uses while playing (the pads, "SYN",
// the loop flags, the mix buttons, the selection and both sliders), after all eighteen voices have been started,
// on a panel already running. Shared by the soak test (which judges what does not depend on the machine's load)
// and the soak benchmark (which reports the dropouts and the memory as figures).
// The window, the sample pickers, rec and stop are left alone: they open dialogs or end the program.
#include <string>
#include <vector>

#include "tests/load/panel_program.h"
#include "tests/load/x_session.h"

namespace pad::test {

struct SoakPlan {
    int clicks = 10000;
    double seconds = 60.0;
    unsigned seed = 20261222u;
};

struct SoakResult {
    // Empty while the panel answered throughout; otherwise what went wrong, and after which click.
    std::string failure;
    int playingAtStart = 0;  // of the eighteen voices, as their buttons showed before the clicks
    double seconds = 0.0;
    long firstKb = 0, peakKb = 0, lastKb = 0;
    long lastMinuteGrowthKb = 0;
    std::vector<long> residentKbEvery10s;
    long pingMedianMs = 0, pingMaxMs = 0;
    bool padStillToggles = false;
    bool onlyThePanelShows = false;
};

// The seed from PAD_SOAK_SEED, else the plan's default.
unsigned soakSeed();

// Starts the eighteen voices, clicks by the plan and checks that pad 1 still toggles. Leaves the program running.
SoakResult runSoak(XSession& x, PanelProgram& program, const SoakPlan& plan);

// One line of figures, for the test's output and the benchmark's.
std::string describe(const SoakResult& result, const SoakPlan& plan);

}  // namespace pad::test
