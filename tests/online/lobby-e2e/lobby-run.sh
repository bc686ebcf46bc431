#!/bin/sh
# Two headless copies meet in a room of a real room server on loopback and reach the battle:
# A creates a 4-seat "2v2" room with 15 s turns, B joins it from the list, A makes slot 3 an
# easy computer and starts; E, of another version, joins and is sent back. Also the lobby with no service configured, and in landscape.
#   lobby-run.sh GAME SERVER SERVER_CONFIG SCRIPTS OUT
set -eu
game=$1 server=$2 config=$3 scripts=$4 out=$5
. "$(dirname "$0")/../run-kit.sh"
rm -rf "$out"
mkdir -p "$out/a" "$out/b" "$out/c" "$out/d" "$out/e" "$out/shots-e" "$out/shots-a" "$out/shots-b" "$out/shots-none" "$out/shots-wide"
spid=
trap 'kill $spid 2>/dev/null || true' EXIT
start_room_server "$server" "$config" "$out"
play() {  # data shots script [more options]
  d=$1 s=$2 sc=$3; shift 3
  "$game" --headless --fixed-dt --paced --data-dir "$out/$d" --shots "$out/$s" --script "$scripts/$sc" "$@"
}
HEXPANSE_ROOMS_URL=$url play a shots-a host.script >"$out/a.log" 2>&1 &
apid=$!
HEXPANSE_ROOMS_URL=$url play b shots-b guest.script >"$out/b.log" 2>&1 &
bpid=$!
HEXPANSE_ROOMS_URL=$url play e shots-e other-version.script --app-version 0.0-other >"$out/e.log" 2>&1 &
epid=$!
HEXPANSE_ROOMS_URL= play c shots-none still.script >"$out/none.log" 2>&1
HEXPANSE_ROOMS_URL=$url play d shots-wide still-landscape.script --size 960x540 >"$out/wide.log" 2>&1
arc=0; wait $apid || arc=$?
brc=0; wait $bpid || brc=$?
erc=0; wait $epid || erc=$?
[ $erc -eq 0 ] || { echo "copy E exited with $erc" >&2; }
[ $arc -eq 0 ] || { echo "copy A exited with $arc" >&2; fail=1; }
[ $brc -eq 0 ] || { echo "copy B exited with $brc" >&2; fail=1; }
expect a.log 'the start needs two teams'
expect a.log 'RoomPage.EnterBattle: seat 1 of 4 (host)'
expect b.log 'RoomPage.EnterBattle: seat 3 of 4'
expect a.log 'Scene Battle'
expect b.log 'Scene Battle'
expect none.log 'no room service is configured'
# Another version leaves at once with the hint.
expect e.log 'is of another version'
# The back key: the form closes, the room is left, then the lobby goes home.
expect wide.log "RoomPage: leaving room"

expect wide.log 'Scene Lobby'
grep -A100 'Scene Lobby' "$out/wide.log" | grep -q 'Scene Home' || { echo "wide.log: the back key did not go home" >&2; fail=1; }
for f in shots-a/05-room-host-panel.png shots-b/12-room-guest.png shots-b/14-battle-guest.png shots-none/lobby.png; do
  [ -s "$out/$f" ] || { echo "no screenshot $f" >&2; fail=1; }
done
if [ $fail -ne 0 ]; then
  echo "--- A"; tail -n 40 "$out/a.log"; echo "--- B"; tail -n 40 "$out/b.log"
  exit 1
fi
echo "two copies reached the battle through $url"
