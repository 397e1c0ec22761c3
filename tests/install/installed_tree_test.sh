#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh temporary tree and checks it, either with cmake --install into a prefix or by
# making the Debian package with cpack and unpacking it with dpkg-deb.
#   installed_tree_test.sh files|starts|plays|package|package_plays CMAKE BUILD_DIR BINDIR DATADIR APP_ID
# files:  every file in its place (the program among the commands, its kit and pictures in share/padsampler, the
#         desktop icons, the manual page), the desktop entry valid for desktop-file-validate, the software-centre
#         data valid for appstreamcli and naming that entry, and the set files' MIME type: a *.padset file is
#         of that type and opens with the program, as GLib reads the tree's own MIME database and entry.
# starts: the program, started from an unrelated folder with no sound server and no screen, runs from the
#         installed tree with its kit, picture and icon, until SIGTERM ends it.
# plays:  the same program on Xvfb and the test command's sound server: pad 1 clicked is heard at the sink's
#         monitor, which proves that it read S1.mp3 from its share folder.
# package: the .deb is named padsampler_<version>_<arch>.deb, lintian reports no error, its dependencies come
#         from the program's libraries, and unpacked it holds the same files as above.
# package_plays: the program unpacked from the .deb plays pad 1 from its kit, as in plays.
set -u
mode=$1 cmake=$2 build=$3 bindir=$4 datadir=$5 app_id=$6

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

case "$mode" in
  package*)
    # The package of this build, made afresh in a folder of the test's own.
    if ! (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb") >"$work/cpack.log" 2>&1; then
      cat "$work/cpack.log" >&2
      echo "FAIL: cpack -G DEB failed" >&2
      exit 1
    fi
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    deb=$work/deb/padsampler_${version}_$(dpkg --print-architecture).deb
    [ -f "$deb" ] || { ls -l "$work/deb" >&2; echo "FAIL: $deb was not made" >&2; exit 1; }
    dpkg-deb -x "$deb" "$work/root" || { echo "FAIL: dpkg-deb -x failed" >&2; exit 1; }
    prefix=$work/root/usr bindir=bin datadir=share
    ;;
  *)
    prefix=$work/prefix
    if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
      cat "$work/install.log" >&2
      echo "FAIL: cmake --install failed" >&2
      exit 1
    fi
    ;;
esac
program=$prefix/$bindir/padsampler
share_dir=$prefix/$datadir/padsampler
shared=(panel.jpg icon.png B1.mp3 B2.mp3)
for ratio in 1.25 1.5 2 3; do shared+=("panel@${ratio}x.png"); done
for n in $(seq 16); do shared+=("S$n.mp3"); done

# Where the running program's file lies, read from outside: /proc follows every link to the file itself.
running_from() { readlink "/proc/$1/exe" 2>/dev/null; }

check_files() {
  for f in "${shared[@]}"; do
    [ -f "$share_dir/$f" ] && [ -s "$share_dir/$f" ] || fail "$share_dir/$f is missing or empty"
  done
  [ -f "$program" ] && [ -x "$program" ] || fail "$program is not an executable file"
  for f in S1.mp3 B2.mp3 panel.jpg panel@2x.png icon.png; do
    cmp -s "$build/share/padsampler/$f" "$share_dir/$f" || fail "$f differs from the one the build made"
  done

  desktop=$prefix/$datadir/applications/$app_id.desktop
  if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" >"$work/validate.log" 2>&1 || { cat "$work/validate.log" >&2; fail "desktop-file-validate"; }
    [ -s "$work/validate.log" ] && { cat "$work/validate.log" >&2; fail "desktop-file-validate has remarks"; }
    for line in "Name=Pad Sampler" "Exec=padsampler %f" "Icon=padsampler" "Categories=AudioVideo;Audio;Music;" \
      "Type=Application" "MimeType=application/x-padsampler-set;"; do
      grep -qxF "$line" "$desktop" || fail "the desktop entry lacks the line $line"
    done
    grep -qx 'Comment=.\+' "$desktop" || fail "the desktop entry has no comment"
    # What Exec names is found among the installed commands.
    [ -x "$prefix/$bindir/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")" ] || fail "Exec does not name the installed command"
  else
    fail "$desktop is missing"
  fi
  ls "$prefix/$datadir/applications" | grep -vxF "$app_id.desktop" | grep . && fail "other desktop entries are installed"

  metainfo=$prefix/$datadir/metainfo/$app_id.metainfo.xml
  if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.log" 2>&1 ||
      { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
    # The installed entry is the one the data names, the version the build's.
    xml() { xmllint --xpath "$1" "$metainfo" 2>/dev/null; }
    [ "$(xml 'string(/component/id)')" = "$app_id" ] || fail "the metainfo's id is not $app_id"
    launchable=$(xml 'string(/component/launchable[@type="desktop-id"])')
    [ -f "$prefix/$datadir/applications/$launchable" ] || fail "the metainfo launches '$launchable', which is not installed"
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    [ "$(xml 'string(/component/releases/release[1]/@version)')" = "$version" ] || fail "the latest release is not $version"
    [ "$(xml 'string(/component/project_license)')" = GPL-3.0-or-later ] || fail "the metainfo's project licence"
  else
    fail "$metainfo is missing"
  fi

  # The tree's MIME data and desktop entry alone (no system folder on the path), compiled as Debian's triggers
  # compile them when the package is installed.
  mime_source=$prefix/$datadir/mime/packages/padsampler.xml
  if [ -f "$mime_source" ]; then
    mkdir -p "$work/xdg/mime/packages" "$work/xdg/applications" "$work/home"
    cp "$mime_source" "$work/xdg/mime/packages/"
    cp "$desktop" "$work/xdg/applications/"
    export XDG_DATA_HOME=$work/home XDG_DATA_DIRS=$work/xdg
    update-mime-database "$work/xdg/mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log" >&2; fail "update-mime-database"; }
    [ -s "$work/mime.log" ] && { cat "$work/mime.log" >&2; fail "update-mime-database has remarks"; }
    update-desktop-database "$work/xdg/applications" >"$work/mime.log" 2>&1 ||
      { cat "$work/mime.log" >&2; fail "update-desktop-database"; }
    printf '{"pads": []}\n' >"$work/Live.padset"
    # GLib lists a desktop entry only when its command is on the PATH.
    PATH=$prefix/$bindir:$PATH /usr/bin/python3 - "$work/Live.padset" \
      >"$work/gio.log" 2>&1 <<'PY' || { cat "$work/gio.log" >&2; fail "a set file's type or its program"; }
import sys
from gi.repository import Gio
kind, _ = Gio.content_type_guess(sys.argv[1], None)
assert kind == "application/x-padsampler-set", "a .padset file is " + kind
assert Gio.content_type_is_a(kind, "application/json"), "a set is not JSON"
program = Gio.AppInfo.get_default_for_type(kind, False)
assert program is not None, "no program opens a set"
assert program.get_executable() == "padsampler", "a set opens with " + program.get_executable()
PY
    unset XDG_DATA_HOME XDG_DATA_DIRS
  else
    fail "$mime_source is missing"
  fi

  icons=$prefix/$datadir/icons/hicolor
  for size in 16 22 24 32 48 64 128 256; do
    icon=$icons/${size}x${size}/apps/padsampler.png
    if [ -f "$icon" ]; then
      got=$(identify -format '%m %wx%h' "$icon" 2>/dev/null)
      [ "$got" = "PNG ${size}x${size}" ] || fail "$icon is '$got', not a ${size}x${size} PNG"
    else
      fail "$icon is missing"
    fi
  done
  [ -f "$icons/scalable/apps/padsampler.svg" ] && grep -q '<svg' "$icons/scalable/apps/padsampler.svg" ||
    fail "the scalable icon is missing or no SVG"

  manual=$prefix/$datadir/man/man1/padsampler.1.gz
  gzip -dc "$manual" 2>/dev/null | grep -q '^\.TH PADSAMPLER 1' || fail "$manual is missing or no manual page"
}

# The package as Debian's tools see it.
check_package() {
  check_files
  lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
  if grep -q '^E:' "$work/lintian.log"; then
    cat "$work/lintian.log" >&2
    fail "lintian reports errors"
  fi
  depends=$(dpkg-deb -f "$deb" Depends)
  # Read by dpkg-shlibdeps from the program's libraries, not written by hand.
  for library in libqt6widgets6 libsdl2-2.0-0 libsndfile1 libc6; do
    [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
  done
  [ "$(dpkg-deb -f "$deb" Package)" = padsampler ] || fail "the package is not named padsampler"
  # Everything under /usr, nothing in a build folder's layout.
  dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '^\./usr/\|^\./$' | grep . && fail "files outside /usr"
  return 0
}

# Starts the installed program through the link, in an empty folder of its own; sets $program_pid.
start_program() {
  mkdir -p "$work/cwd"
  (cd "$work/cwd" && exec env SDL_NO_SIGNAL_HANDLERS=1 "$@" "$program" >"$work/out.log" 2>"$work/err.log") &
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
  [ "$exe" = "$(readlink -f "$program")" ] || fail "the program runs from '$exe', not the installed tree"
  # The program finds its folder from the same /proc entry; everything it reads is there.
  for f in "${shared[@]}"; do
    [ -f "$(dirname "$exe")/../share/padsampler/$f" ] || fail "$f is not in the share folder beside the running program"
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
  [ "$(running_from "$program_pid")" = "$(readlink -f "$program")" ] ||
    fail "the program runs from '$(running_from "$program_pid")', not the installed tree"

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
  [ "$playing" -gt 800 ] || fail "pad 1 was not heard ($playing): the program did not play S1.mp3 from its share folder"
  kill -TERM "$program_pid"
  ended_within 50 || fail "SIGTERM did not end the program within 5 s"
}

case "$mode" in
  files) check_files ;;
  starts) check_starts ;;
  plays | package_plays) check_plays ;;
  package) check_package ;;
  *) echo "usage: installed_tree_test.sh files|starts|plays|package|package_plays CMAKE BUILD_DIR BINDIR DATADIR APP_ID" >&2; exit 2 ;;
esac
finish
