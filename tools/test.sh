#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds the optimised, the sanitizer and the ThreadSanitizer builds, and runs every test:
# all of them in the optimised and the sanitizer builds on PulseAudio, the ones that talk to a sound server again on
# PipeWire (optimised build only, to stay within a small CI machine's time), and ThreadSanitizer's groups. The sound
# and JACK servers are ctest fixtures and the X servers belong to the tests, so nothing is started here; the test
# presets carry the environment (sanitizer options and suppressions), so `ctest --preset NAME` by hand is the same.
# Prints each part's time (wall, and CPU seconds of the part's own processes) and a summary at the end.
set -eu
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
# A run never meets the caller's own servers: the fixtures name theirs for each test.
unset PULSE_SERVER JACK_DEFAULT_SERVER PAD_SOUND_STACK

summary=()
status=0
# part NAME COMMAND...: runs one part, records its time, and remembers a failure without stopping the run.
part() {
  local name=$1; shift
  local start=$SECONDS before after
  before=$(awk '{ print $14 + $15 + $16 + $17 }' /proc/$$/stat)
  echo "== $name"
  local rc=0
  "$@" || rc=$?
  # Children's CPU (user and system, in clock ticks) of this shell, reaped ones only.
  after=$(awk '{ print $14 + $15 + $16 + $17 }' /proc/$$/stat)
  local line
  line=$(printf '%-34s %5d s wall %7d s CPU%s' "$name" $((SECONDS - start)) \
    $(((after - before + $(getconf CLK_TCK) / 2) / $(getconf CLK_TCK))) "$([ $rc -eq 0 ] || echo "   FAILED ($rc)")")
  echo "== time: $line"
  summary+=("$line")
  [ $rc -eq 0 ] || status=1
  return $rc
}

for preset in release asan tsan; do
  cmake --preset "$preset" >/dev/null
  part "build $preset" cmake --build --preset "$preset" -j "$jobs" || exit 1
done

part "tests release, PulseAudio" ctest --preset release -j "$jobs" || true
part "tests asan, PulseAudio" ctest --preset asan -j "$jobs" || true
part "tests release, PipeWire (server)" ctest --preset release-pipewire -j "$jobs" || true
part "tests tsan (engine, capture, recorder)" ctest --preset tsan -j "$jobs" || true

echo "== parts"
printf '%s\n' "${summary[@]}"
exit $status
