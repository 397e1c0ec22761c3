#!/usr/bin/env bash
# Installs the build into a fresh temporary prefix with cmake --install and checks the installed tree.
#   installed_tree_test.sh files|starts|plays CMAKE BUILD_DIR BINDIR LIBDIR DATADIR
# files:  every file in its place, the command a relative link that resolves (also once the tree has moved), the
#         desktop entry valid for desktop-file-validate.
# starts: the program, started through the link from an unrelated folder with no sound server and no screen, runs
#         from the installed folder, with its kit, picture and icon beside it, until SIGTERM ends it.
# plays:  the same program on Xvfb and the test command's sound server: pad 1 clicked is heard at the sink's
#         monitor, which proves that it read S1.mp3 from its own folder.
set -u
mode=$1 cmake=$2 build=$3 bindir=$4 libdir=$5 datadir=$6

work=$(mktemp -d /tmp/padsampler-install.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
finish() { [ "$failures" -eq 0 ] && echo "PASS: $mode" && exit 0; exit 1; }

prefix=$work/prefix
if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
fi
program_dir=$prefix/$libdir/padsampler
command_link=$prefix/$bindir/padsampler
beside=(padsampler panel.jpg icon.png B1.mp3 B2.mp3)
for n in $(seq 16); do beside+=("S$n.mp3"); done

# Where the running program's file lies, read from outside: /proc follows every link to the file itself.
running_from() { readlink "/proc/$1/exe" 2>/dev/null; }

check_files() {
  for f in "${beside[@]}"; do
    [ -f "$program_dir/$f" ] && [ -s "$program_dir/$f" ] || fail "$program_dir/$f is missing or empty"
  done
  [ -x "$program_dir/padsampler" ] || fail "the installed program is not executable"
  for f in S1.mp3 B2.mp3 panel.jpg icon.png; do
    cmp -s "$build/bin/$f" "$program_dir/$f" || fail "$f differs from the one the build made"
  done

  [ -L "$command_link" ] || fail "$command_link is not a link"
  target=$(readlink "$command_link")
  case "$target" in
    /*) fail "the link is absolute: $target" ;;
  esac
  [ "$(readlink -f "$command_link")" = "$(readlink -f "$program_dir/padsampler")" ] ||
    fail "the link resolves to $(readlink -f "$command_link"), not to the installed program"

  desktop=$prefix/$datadir/applications/padsampler.desktop
  if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" >"$work/validate.log" 2>&1 || { cat "$work/validate.log" >&2; fail "desktop-file-validate"; }
    [ -s "$work/validate.log" ] && { cat "$work/validate.log" >&2; fail "desktop-file-validate has remarks"; }
    for line in "Name=Pad Sampler" "Exec=padsampler" "Icon=padsampler" "Categories=AudioVideo;Audio;Music;" "Type=Application"; do
      grep -qxF "$line" "$desktop" || fail "the desktop entry lacks the line $line"
    done
    grep -qx 'Comment=.\+' "$desktop" || fail "the desktop entry has no comment"
    # What Exec names is found among the installed commands.
    [ -x "$prefix/$bindir/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")" ] || fail "Exec does not name the installed command"
  else
    fail "$desktop is missing"
  fi

  for size in 32 256; do
    icon=$prefix/$datadir/icons/hicolor/${size}x${size}/apps/padsampler.png
    if [ -f "$icon" ]; then
      got=$(identify -format '%m %wx%h' "$icon" 2>/dev/null)
      [ "$got" = "PNG ${size}x${size}" ] || fail "$icon is '$got', not a ${size}x${size} PNG"
    else
      fail "$icon is missing"
    fi
  done

  # A relative link keeps working when the whole tree moves (a package, a staged DESTDIR).
  mv "$prefix" "$work/moved"
  [ "$(readlink -f "$work/moved/$bindir/padsampler")" = "$work/moved/$libdir/padsampler/padsampler" ] ||
    fail "the link no longer resolves once the tree has moved"
  mv "$work/moved" "$prefix"
}

# Starts the installed program through the link, in an empty folder of its own; sets $program_pid.
start_program() {
  mkdir -p "$work/cwd"
  (cd "$work/cwd" && exec env SDL_NO_SIGNAL_HANDLERS=1 "$@" "$command_link" >"$work/out.log" 2>"$work/err.log") &
  program_pid=$!
  pids+=("$program_pid")
}

# True once the program has ended, within the given number of tenths of a second.
ended_within() {
  for _ in $(seq "$1"); do
    kill -0 "$program_pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

check_starts() {
  start_program QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy PULSE_SERVER="unix:$work/no-server"
  # Up to a few seconds for a sanitizer build to come up, then a second of running.
  for _ in $(seq 50); do [ -n "$(running_from "$program_pid")" ] && break; sleep 0.1; done
  sleep 1
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"
    fail "the program ended by itself (status $?); it said:"; cat "$work/err.log" >&2
    return
  fi
  exe=$(running_from "$program_pid")
  [ "$exe" = "$(readlink -f "$program_dir/padsampler")" ] || fail "the program runs from '$exe', not the installed folder"
  # The program takes its folder from the same /proc entry; everything it reads is there.
  for f in "${beside[@]}"; do
    [ -f "$(dirname "$exe")/$f" ] || fail "$f is not beside the running program"
  done
  if grep -qiE 'S1[0-6]?\.mp3|B[12]\.mp3|panel\.jpg|no such file|cannot open|not found' "$work/err.log"; then
    fail "the program complained about a file:"; cat "$work/err.log" >&2
  fi
  kill -TERM "$program_pid"
  ended_within 50 || fail "SIGTERM did not end the program within 5 s"
  ls -A "$work/cwd" | grep -q . && fail "the program left files in the current folder: $(ls -A "$work/cwd")"
  return 0
}

# The loudest sample magnitude (0..32768) in a raw 16-bit stereo recording at 44.1 kHz.
loudest() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n stat 2>&1 | awk '/^Maximum amplitude/ { m = $3 } /^Minimum amplitude/ { n = -$3 }
    END { v = (m > n ? m : n); printf "%d\n", v * 32768 }'
}
listen() { timeout "$1" parec --latency-msec=10 --format=s16le --rate=44100 --channels=2 --raw >"$2" 2>/dev/null; }

check_plays() {
  if [ -z "${PULSE_SERVER:-}" ] || ! pactl info >/dev/null 2>&1; then
    echo "SKIP: no sound server here (the test command starts one)"; exit 77
  fi
  for tool in Xvfb xdotool parec sox; do
    command -v "$tool" >/dev/null || { echo "SKIP: needs $tool"; exit 77; }
  done
  pactl set-sink-volume @DEFAULT_SINK@ 100% || fail "the sink's volume could not be set"

  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; return; }
  export DISPLAY=:$(head -n1 "$work/display")

  start_program QT_QPA_PLATFORM=xcb
  for _ in $(seq 400); do
    kill -0 "$program_pid" 2>/dev/null || break
    xdotool search --onlyvisible --classname padsampler >/dev/null 2>&1 && break
    sleep 0.05
  done
  if ! xdotool search --onlyvisible --classname padsampler >/dev/null 2>&1; then
    fail "the panel never showed; the program said:"; cat "$work/err.log" >&2
    return
  fi
  sleep 0.5
  [ "$(running_from "$program_pid")" = "$(readlink -f "$program_dir/padsampler")" ] ||
    fail "the program runs from '$(running_from "$program_pid")', not the installed folder"

  listen 0.5 "$work/before.raw"
  before=$(loudest "$work/before.raw")
  # Pad 1 (855 x 855 twips at 5040, 5160; 15 twips a pixel), off its option button; loop on first, from its box
  # at (5760, 4920), so that it goes on sounding while the monitor is read.
  xdotool mousemove 392 336 click 1
  xdotool mousemove 364 372 click 1
  listen 1.5 "$work/playing.raw"
  playing=$(loudest "$work/playing.raw")
  echo "loudest before the click: $before; while pad 1 plays: $playing (of 32768)"
  [ "$before" -lt 100 ] || fail "the sink was not silent before pad 1 was clicked ($before)"
  # At pad volume 50 a full-scale sample reaches a quarter of full scale; a tenth of that is far above silence.
  [ "$playing" -gt 800 ] || fail "pad 1 was not heard ($playing): the program did not play S1.mp3 from its folder"
  kill -TERM "$program_pid"
  ended_within 50 || fail "SIGTERM did not end the program within 5 s"
}

case "$mode" in
  files) check_files ;;
  starts) check_starts ;;
  plays) check_plays ;;
  *) echo "usage: installed_tree_test.sh files|starts|plays CMAKE BUILD_DIR BINDIR LIBDIR DATADIR" >&2; exit 2 ;;
esac
finish
