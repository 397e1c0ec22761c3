#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test on a network of its own: two linked interfaces that carry multicast to each other and to nothing else,
# so that Link's discovery meets only the peers the test starts, never a session of another program on the machine
# or its network. Where the system gives no private network, the test runs on the machine's, with a line that says so.
#   private_network.sh PROGRAM [ARGUMENTS...]
set -eu

if [ "${PAD_PRIVATE_NETWORK_SET_UP:-}" = 1 ]; then
  unset PAD_PRIVATE_NETWORK_SET_UP
  ip link set lo up
  ip link add padlink0 type veth peer name padlink1
  ip addr add 10.77.0.1/24 dev padlink0
  ip addr add 10.77.0.2/24 dev padlink1
  ip link set padlink0 up
  ip link set padlink1 up
  # A user other than root kept the namespace's capabilities only to set the network up; the test runs without them.
  if [ "$(id -u)" != 0 ]; then
    exec setpriv --inh-caps=-all --ambient-caps=-all -- "$@"
  fi
  exec "$@"
fi

if [ "$(id -u)" = 0 ]; then
  namespace="unshare --net"
else
  namespace="unshare --net --map-current-user --keep-caps"
fi
if $namespace sh -c 'ip link add padprobe0 type veth peer name padprobe1' >/dev/null 2>&1; then
  PAD_PRIVATE_NETWORK_SET_UP=1 exec $namespace "$0" "$@"
fi
echo "private_network.sh: no private network here; Link's discovery shares the machine's network" >&2
exec "$@"
