#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build/fuzz) and runs one for a set time: the sample decoder's, seeded
# with small sound files of every kind the decoder reads, made here with sox, or the set reader's, seeded with the
# set files of its unit tests (tests/sets/cases). Not part of the tests: run it by hand.
#   bash tools/fuzz.sh [seconds] [sample_decoder_fuzz | set_file_fuzz]     # default 300, the decoder
# Crashing inputs land in build/fuzz/findings/; the corpus grows in build/fuzz/corpus/ from run to run (one
# folder of each for the set reader: build/fuzz/set_findings/, build/fuzz/set_corpus/).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-300}
target=${2:-sample_decoder_fuzz}
dir=build/fuzz
command -v clang++ >/dev/null || { echo "fuzz: needs clang++ (Debian package clang)" >&2; exit 2; }

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DPAD_FUZZ=ON -DPAD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "${PAD_FUZZ_JOBS:-6}" --target "$target"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ "$target" = set_file_fuzz ]; then
  mkdir -p "$dir/set_corpus" "$dir/set_findings"
  "$dir/bin/set_file_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=16384 \
    -timeout=10 -artifact_prefix="$dir/set_findings/" -print_final_stats=1 "$dir/set_corpus" tests/sets/cases \
    2> "$dir/set_fuzz.log" && status=0 || status=$?
  grep -E '^(stat::|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$dir/set_fuzz.log" || true
  ls "$dir/set_findings"
  exit $status
fi

seeds="$dir/seeds"
mkdir -p "$seeds" "$dir/corpus" "$dir/findings"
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
"$dir/bin/sample_decoder_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536 \
  -timeout=10 -artifact_prefix="$dir/findings/" -print_final_stats=1 "$dir/corpus" "$seeds" 2> "$dir/fuzz.log" \
  && status=0 || status=$?
grep -E '^(stat::|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$dir/fuzz.log" || true
ls "$dir/findings"
exit $status
