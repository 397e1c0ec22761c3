#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts or stops a private PipeWire for tests: the PipeWire daemon with its dummy driver as the clock, WirePlumber
# as its session manager, and PipeWire's PulseAudio protocol server, with a null sink as the default output and its
# monitor as the default input, so that what the program plays can be read back. The same contract as
# tools/sound-server.sh, which hands over to this script when PAD_SOUND_STACK=pipewire.
#   source tools/pipewire-server.sh start   # exports PULSE_SERVER, XDG_RUNTIME_DIR
#   tools/pipewire-server.sh stop
# The state folder is PAD_SOUND_STATE (default /tmp/padsampler-pipewire). Everything the servers read or keep
# (configuration, remembered volumes, the session bus) lives there, so that two state folders never meet and a
# desktop's own PipeWire is never touched. Its sinks run at PipeWire's graph rate, 48 kHz.
set -u
pw_action=${1:-start}
pw_state=${PAD_SOUND_STATE:-/tmp/padsampler-pipewire}
pw_conf="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/pipewire/pulse-server.conf"

pw_start_one() {  # name, command...: started straight from env, so that its pid file names the server itself
  local name=$1; shift
  env XDG_RUNTIME_DIR="$pw_state" XDG_CONFIG_HOME="$pw_state/config" XDG_STATE_HOME="$pw_state/state" \
    XDG_DATA_HOME="$pw_state/data" DBUS_SESSION_BUS_ADDRESS="unix:path=$pw_state/bus" \
    PIPEWIRE_RUNTIME_DIR="$pw_state" "$@" </dev/null >"$pw_state/$name.log" 2>&1 &
  echo $! > "$pw_state/$name.pid"
}

pw_wait_for() {  # what, test command...
  local what=$1; shift
  for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "PipeWire: $what did not start; the logs:" >&2
  tail -n 20 "$pw_state"/*.log >&2
  return 1
}

pw_start() {
  mkdir -p "$pw_state" && chmod 0700 "$pw_state"
  rm -rf "$pw_state/pulse" "$pw_state/config" "$pw_state/state" "$pw_state/data" "$pw_state/bus" \
    "$pw_state"/pipewire-0*
  mkdir -p "$pw_state/pulse" "$pw_state/config" "$pw_state/state" "$pw_state/data"
  # WirePlumber wants a session bus (device reservation); a bus of our own keeps it off a desktop's.
  pw_start_one bus dbus-daemon --session --nofork --nopidfile --address="unix:path=$pw_state/bus"
  pw_wait_for "the session bus" test -S "$pw_state/bus" || return 1
  pw_start_one daemon pipewire
  pw_wait_for "the PipeWire daemon" test -S "$pw_state/pipewire-0" || return 1
  pw_start_one session wireplumber
  pw_start_one server pipewire -c "$pw_conf"
  export XDG_RUNTIME_DIR="$pw_state"
  export PULSE_SERVER="unix:$pw_state/pulse/native"
  pw_wait_for "the pulse server" pactl info || return 1
  pactl load-module module-null-sink sink_name=padsink channels=2 sink_properties=device.description=PadSink \
    >/dev/null || return 1
  pw_wait_for "the null sink" pactl set-default-sink padsink || return 1
  pw_wait_for "the null sink's monitor" pactl set-default-source padsink.monitor || return 1
  # A permanent low-latency reader, as on the PulseAudio server: the graph never idles between tests, so a test's
  # first stream meets a running sink rather than one that the session manager suspended.
  parec --latency-msec=10 >/dev/null 2>&1 &
  echo $! > "$pw_state/reader.pid"
  pw_wait_for "the monitor reader" sh -c "pactl list short source-outputs | grep -q ."
}

pw_stop() {
  local f pids=()
  # The pulse front first, so that no client sees a half-stopped stack answer; then all wait together.
  for f in reader server session daemon bus; do
    [ -f "$pw_state/$f.pid" ] || continue
    pids+=("$(cat "$pw_state/$f.pid")")
    kill "${pids[-1]}" 2>/dev/null
    rm -f "$pw_state/$f.pid"
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
  return 0
}

case "$pw_action" in
  start) pw_stop; pw_start ;;
  stop) pw_stop ;;
  *) echo "usage: pipewire-server.sh start|stop" >&2; exit 2 ;;
esac
