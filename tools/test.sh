#!/usr/bin/env bash
# Installs what is needed, builds the optimised and the sanitizer builds, starts the sound server (and, when the
# tests need it, the X server), and runs every test in both builds.
set -eu
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
# ThreadSanitizer on what runs threads of its own: the sound engine, the capture device and the recorder over it.
tsan_targets="audio_tests audio_server_tests audio_recovery_tests mci_tests mci_server_tests mci_take_helper recorder_tests recorder_server_tests"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target $tsan_targets

export SDL_NO_SIGNAL_HANDLERS=1
# The slow unwinder sees through libraries built without frame pointers, so suppressions by library match.
export LSAN_OPTIONS="suppressions=$PWD/tests/leak_suppressions.txt print_suppressions=0 fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"
export TSAN_OPTIONS="suppressions=$PWD/tests/thread_suppressions.txt"
export PAD_SOUND_STATE=${PAD_SOUND_STATE:-$(mktemp -d /tmp/padsampler-test.XXXXXX)}
source tools/sound-server.sh start
export PAD_MIDI_STATE=${PAD_MIDI_STATE:-$(mktemp -d /tmp/padsampler-midi.XXXXXX)}
trap 'bash tools/sound-server.sh stop; bash tools/midi-server.sh stop' EXIT
source tools/midi-server.sh start
# Only the tests that ask for JACK get it (from PAD_JACK_SERVER): the others' programs play to the pulse sink.
unset JACK_DEFAULT_SERVER

status=0
for preset in release asan; do
  echo "== tests: $preset"
  ctest --preset "$preset" -j "$jobs" || status=1
done
echo "== tests: tsan (engine, capture, recorder)"
ctest --preset tsan -j "$jobs" -R '^(audio|mci|recorder)\.' || status=1
exit $status
