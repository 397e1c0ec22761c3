#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (in build/fuzz) and runs each for a set time: the sample decoder's, seeded
# with small sound files of every kind the decoder reads, made here with sox, the MIDI reader's, seeded with the
# cases of its test table, and the set reader's, seeded with the set files of its unit tests (tests/sets/cases). Not part of the tests: run it by hand.
#   bash tools/fuzz.sh [seconds] [sample_decoder|midi_reader|set_file]    # default 300 s for each target
# Crashing inputs land in build/fuzz/findings/<target>/; the corpus grows in build/fuzz/corpus/<target>/ from run
# to run.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-300}
only=${2:-}
dir=build/fuzz
command -v clang++ >/dev/null || { echo "fuzz: needs clang++ (Debian package clang)" >&2; exit 2; }

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DPAD_FUZZ=ON -DPAD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "${PAD_FUZZ_JOBS:-6}" --target sample_decoder_fuzz midi_reader_fuzz midi_reader_seeds set_file_fuzz

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
# run <target> <seeds> <libFuzzer options...>: the corpus and findings are the target's own.
run() {
  local target=$1 seeds=$2
  shift 2
  mkdir -p "$dir/corpus/$target" "$dir/findings/$target"
  echo "== $target"
  "$dir/bin/${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 \
    -artifact_prefix="$dir/findings/$target/" -print_final_stats=1 "$@" "$dir/corpus/$target" "$seeds" \
    2> "$dir/$target.log" || status=$?
  grep -E '^(stat::|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$dir/$target.log" || true
  ls "$dir/findings/$target"
}

if [ -z "$only" ] || [ "$only" = sample_decoder ]; then
  seeds="$dir/seeds/sample_decoder"
  mkdir -p "$seeds"
  # A few milliseconds of tone in each container and encoding: small seeds keep every execution fast.
  tone() { sox -n -q "$@" synth 0.02 sine 440 2>/dev/null || true; }
  tone -r 8000 -c 1 -b 16 "$seeds/mono_8k.wav"
  tone -r 44100 -c 2 -e floating-point -b 32 "$seeds/float_44k.wav"
  tone -r 48000 -c 2 -b 24 "$seeds/s24_48k.wav"
  tone -r 22050 -c 6 -b 16 "$seeds/six_channels.wav"
  tone -r 44100 -c 2 "$seeds/stereo.flac"
  tone -r 44100 -c 2 "$seeds/stereo.ogg"
  tone -r 44100 -c 2 "$seeds/stereo.aiff"
  tone -r 44100 -c 2 -C 128 "$seeds/stereo.mp3"
  printf 'not a sound file\n' > "$seeds/text.mp3"
  : > "$seeds/empty.wav"
  # libmpg123 speaks on standard error about every broken frame; the fuzzer's own report is what counts.
  run sample_decoder "$seeds" -max_len=65536
fi
if [ -z "$only" ] || [ "$only" = midi_reader ]; then
  seeds="$dir/seeds/midi_reader"
  mkdir -p "$seeds"
  "$dir/bin/midi_reader_seeds" "$seeds"
  run midi_reader "$seeds" -max_len=4096
fi
if [ -z "$only" ] || [ "$only" = set_file ]; then
  run set_file tests/sets/cases -max_len=16384
fi
exit $status
