// SPDX-License-Identifier: GPL-3.0-or-later
// The UI thread's time to open a set: the file read and checked, and the set given to a loaded panel (real engine
// on a manual device, no sound rendered) through its controls. The panel is driven as a player would, one "^"/"v"
// or "<"/">" press per step, so the worst set (every pad from 50 to 0 or 100, balance to an end) costs the most
// presses; the benchmark alternates it with a fresh panel's set so that every round makes every change.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "instrument/panel_instrument.h"
#include "panel/form1.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "sets/panel_set.h"
#include "sets/set_file.h"
#include "tests/panel/test_program.h"

namespace pad::bench {
namespace {

PadSet worstSet()
{
    PadSet set;
    for (int i = 0; i < 16; ++i) {
        set.pads[i] = SetPad{"/srv/samples/pad " + std::to_string(i + 1) + ".wav", i % 2 ? 100 : 0, i % 2 ? 100 : -100,
                             i % 3 == 0};
    }
    set.background = {"/srv/samples/B1.wav", "/srv/samples/B2.wav"};
    return set;
}

void readSet(benchmark::State& state)
{
    char name[] = "/tmp/padset-bench-XXXXXX";
    const std::string folder = mkdtemp(name);
    const std::string path = folder + "/bench.padset";
    std::string error;
    if (!writeSetFile(worstSet(), path, error))
        state.SkipWithError(error.c_str());
    for (auto _ : state) {
        SetReading reading = readSetFile(path);
        benchmark::DoNotOptimize(reading.set);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(readSet)->Unit(benchmark::kMicrosecond);

void applyWorstSet(benchmark::State& state)
{
    TestProgram program;
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), AudioEngine::DefaultSlots};
    Form1 form(engine, program);
    form.Form_Load();
    PanelInstrument instrument(form, program);
    const PadSet worst = worstSet();
    const PadSet fresh = setOfPanel(form, instrument.notes());
    bool toWorst = true;
    for (auto _ : state) {
        applySet(form, instrument.notes(), toWorst ? worst : fresh);
        toWorst = !toWorst;
    }
    state.counters["volume_of_pad_2"] = form.PadVolume(1);
}
BENCHMARK(applyWorstSet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pad::bench
