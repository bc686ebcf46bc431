#!/bin/sh
# The shipped systemd unit as systemd reads it: every key known and parsed (systemd-analyze
# verify only warns about a bad value, so any line it prints fails), with the programs it names
# pointed at this build's server.
# Usage: unit-verify.sh UNIT SERVER OUT_DIR
set -eu
unit=$1
server=$2
out=$3
if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "systemd-analyze is missing: the unit check is skipped"
  exit 77
fi
mkdir -p "$out"
sed -e "s#/usr/bin/hexpanse-server#$server#g" "$unit" >"$out/hexpanse-server.service"
said=$(systemd-analyze verify --man=no "$out/hexpanse-server.service" 2>&1) || { echo "$said"; exit 1; }
if [ -n "$said" ]; then
  echo "$said"
  exit 1
fi
grep -q '^ProtectSystem=strict$' "$out/hexpanse-server.service" || { echo "the unit does not protect the system"; exit 1; }
grep -q '^NoNewPrivileges=yes$' "$out/hexpanse-server.service" || { echo "the unit allows new privileges"; exit 1; }
grep -q '^StateDirectory=' "$out/hexpanse-server.service" || { echo "the unit has no state folder"; exit 1; }
echo "the unit verifies"
