#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts or stops a private PulseAudio server for tests: a null sink as the default output, its monitor as the
# default input, so that what the program plays can be read back.
#   source tools/sound-server.sh start   # exports PULSE_SERVER, XDG_RUNTIME_DIR
#   tools/sound-server.sh stop
# With PAD_SOUND_STACK=pipewire the same is done by PipeWire and its pulse server (tools/pipewire-server.sh), so that
# every caller, the tests' own private servers too, follows the stack of the run.
# PAD_SINK_RATE sets the sink's rate (default 44100), as a desktop whose card runs at 48 kHz has it.
set -u
if [ "${PAD_SOUND_STACK:-pulseaudio}" = pipewire ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/pipewire-server.sh" "$@"
  pw_status=$?
  return $pw_status 2>/dev/null || exit $pw_status
fi
action=${1:-start}
state=${PAD_SOUND_STATE:-/tmp/padsampler-sound}
sink_rate=${PAD_SINK_RATE:-44100}

start_server() {
  mkdir -p "$state" && chmod 0700 "$state"
  rm -rf "$state/pulse" && mkdir -p "$state/pulse"
  cat > "$state/server.pa" <<PA
load-module module-null-sink sink_name=padsink rate=$sink_rate channels=2 norewinds=1 sink_properties=device.description=PadSink
set-default-sink padsink
set-default-source padsink.monitor
load-module module-native-protocol-unix auth-anonymous=1 socket=$state/pulse/native
PA
  export XDG_RUNTIME_DIR="$state"
  export PULSE_SERVER="unix:$state/pulse/native"
  pulseaudio -n -F "$state/server.pa" --exit-idle-time=-1 --enable-memfd=no --daemonize=no --realtime=yes --high-priority=yes \
    --log-target=file:"$state/server.log" >/dev/null 2>&1 &
  echo $! > "$state/server.pid"
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  if ! pactl info >/dev/null 2>&1; then
    echo "sound server did not start; its log:" >&2; cat "$state/server.log" >&2; return 1
  fi
  # Realtime scheduling for every thread of the server, as desktop sound servers get it through rtkit: on a loaded
  # machine an ordinary server is starved and a 256-frame stream underruns.
  chrt -a -r -p 5 "$(cat "$state/server.pid")" >/dev/null 2>&1 || echo "sound server: no realtime scheduling" >&2
  # An idle null sink renders in 2 s bursts; a permanent low-latency reader and a suspend/resume keep it at 10 ms.
  parec --latency-msec=10 >/dev/null 2>&1 &
  echo $! > "$state/reader.pid"
  sleep 0.2
  pactl suspend-sink padsink 1 && pactl suspend-sink padsink 0
}

stop_server() {
  # A PipeWire stack left in the same folder by a run of the other stack goes too (its parts' pid files).
  for f in reader server session daemon bus; do
    [ -f "$state/$f.pid" ] && kill "$(cat "$state/$f.pid")" 2>/dev/null
    rm -f "$state/$f.pid"
  done
  return 0
}

case "$action" in
  start) stop_server; start_server ;;
  stop) stop_server ;;
  *) echo "usage: sound-server.sh start|stop" >&2; exit 2 ;;
esac
