#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts or stops a private JACK server for the MIDI and JACK tests: the dummy backend (no sound card needed), under a
# server name of its own so that it never meets a desktop's JACK server.
#   source tools/midi-server.sh start   # exports JACK_DEFAULT_SERVER and PAD_JACK_SERVER (both the server's name)
#   tools/midi-server.sh stop
# The state folder is PAD_MIDI_STATE (default /tmp/padsampler-midi); the server's name is derived from it, so each
# state folder has its own server. PAD_MIDI_NAME, when set, names it instead (the test fixtures give it a name that
# their tests know beforehand). PAD_JACK_PERIOD sets its period in frames (default 256).
set -u
action=${1:-start}
state=${PAD_MIDI_STATE:-/tmp/padsampler-midi}
period=${PAD_JACK_PERIOD:-256}

midi_server_answers() {
  # jack_lsp -s mishandles longer names (a heap fault in 1.9.21); the variable names the server as well.
  JACK_DEFAULT_SERVER="$1" jack_lsp >/dev/null 2>&1
}

start_midi_server() {
  mkdir -p "$state" && chmod 0700 "$state"
  # The folder's own name, made unique among concurrent folders of the same name by its inode.
  local base name
  base=$(basename "$state")
  base=${base//[^A-Za-z0-9_-]/_}
  name=${PAD_MIDI_NAME:-"pad-${base:0:24}-$(stat -c %i "$state")"}
  echo "$name" > "$state/server.name"
  # No realtime: the machine may not grant it, and a dummy backend needs none. The client timeout stays at its
  # default (500 ms): a client that opens after one that ended without closing waits that long.
  # jackd 1.9.21 refuses to start ("Failed to open server") while its machine-wide registry is busy or full (eight
  # servers, dead ones' entries included); it then ends at once, and a slot may free itself in a moment. Its log
  # is not silenced, so that it says which.
  local answered=no attempt
  for attempt in 1 2 3 4 5; do
    jackd --no-realtime --name "$name" -d dummy -r 44100 -p "$period" \
      >"$state/server.log" 2>&1 </dev/null &
    echo $! > "$state/server.pid"
    for _ in $(seq 300); do
      if midi_server_answers "$name"; then answered=yes; break; fi
      kill -0 "$(cat "$state/server.pid")" 2>/dev/null || break
      sleep 0.1
    done
    [ "$answered" = yes ] && break
    kill -0 "$(cat "$state/server.pid")" 2>/dev/null && break  # alive but silent: no point in another
    sleep 0.$((RANDOM % 5 + 3))
  done
  if [ "$answered" != yes ]; then
    echo "MIDI server did not start; its log:" >&2; cat "$state/server.log" >&2; return 1
  fi
  export JACK_DEFAULT_SERVER="$name" PAD_JACK_SERVER="$name"
}

# Running and not a zombie: a killed server that is not yet reaped still holds its place in JACK's registry.
server_alive() {
  local stat
  stat=$(ps -o stat= -p "$1" 2>/dev/null)
  [ -n "$stat" ] && [ "${stat#Z}" = "$stat" ]
}

# A jackd that was killed (SIGKILL, as a test does) keeps its entry in JACK's shared registry, which holds eight
# servers for the whole machine, and its files in /dev/shm: a server started under the same name takes the entry
# over and, stopped in order, gives it back.
release_killed_server() {
  local name="$1" pid
  jackd --no-realtime --silent --name "$name" -d dummy -r 44100 -p 256 >>"$state/server.log" 2>&1 </dev/null &
  pid=$!
  for _ in $(seq 50); do midi_server_answers "$name" && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

stop_midi_server() {
  if [ -f "$state/server.pid" ]; then
    local pid name
    pid=$(cat "$state/server.pid")
    if server_alive "$pid"; then
      kill "$pid" 2>/dev/null
      # jackd removes its shared memory on the way out; wait for that before a new one may start.
      for _ in $(seq 50); do server_alive "$pid" || break; sleep 0.1; done
      server_alive "$pid" && kill -9 "$pid" 2>/dev/null
    fi
    for _ in $(seq 50); do [ -z "$(ps -o stat= -p "$pid" 2>/dev/null)" ] && break; sleep 0.1; done
    name=$(cat "$state/server.name" 2>/dev/null)
    if [ -n "$name" ] && [ -e "/dev/shm/jack_${name}_0_0" ]; then release_killed_server "$name"; fi
    rm -f "$state/server.pid"
  fi
  return 0
}

case "$action" in
  start) stop_midi_server; start_midi_server ;;
  stop) stop_midi_server ;;
  *) echo "usage: midi-server.sh start|stop" >&2; exit 2 ;;
esac
