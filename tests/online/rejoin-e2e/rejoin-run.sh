#!/bin/sh
# A copy killed in an online battle comes back: A hosts a 4-seat room, B joins; B is killed in
# the battle and A shows its seat waiting; B started again takes the home page's offer and
# rebuilds the battle from the room's log. Then the server is killed: both copies show the
# reconnecting banner and, once the grace (12 s in this server's config) is over, the hint and
# Home, without a crash.
#   rejoin-run.sh GAME SERVER SERVER_CONFIG SCRIPTS OUT
set -eu
game=$1 server=$2 config=$3 scripts=$4 lobby=$4/../lobby-e2e out=$5
. "$(dirname "$0")/../run-kit.sh"
rm -rf "$out"
mkdir -p "$out/a" "$out/b" "$out/shots-a" "$out/shots-b"
spid=
trap 'kill $spid 2>/dev/null || true' EXIT
start_room_server "$server" "$config" "$out"
export HEXPANSE_ROOMS_URL="$url"
play() {  # data shots script [more options]; run in a subshell of its own: it becomes the game
  d=$1 s=$2 sc=$3; shift 3
  exec "$game" --headless --fixed-dt --paced --data-dir "$out/$d" --shots "$out/$s" --script "$sc" "$@"
}
(play a shots-a "$scripts/host.script") >"$out/a.log" 2>&1 &
apid=$!
(play b shots-b "$scripts/guest.script") >"$out/b.log" 2>&1 &
bpid=$!
# B is in the battle from about 15 s on; it dies without a word.
wait_for_line "$out/b.log" 'Scene Battle' 60 "B never reached the battle"
sleep 4
kill -9 $bpid
wait $bpid 2>/dev/null || true
sleep 2
(play b shots-b "$scripts/back.script") >"$out/b2.log" 2>&1 &
b2pid=$!
wait_for_line "$out/b2.log" 'Scene Battle' 30 "B never came back"
sleep 2
kill -9 $spid
b2rc=0; wait $b2pid || b2rc=$?
arc=0; wait $apid || arc=$?
[ $arc -eq 0 ] || { echo "copy A exited with $arc" >&2; fail=1; }
[ $b2rc -eq 0 ] || { echo "copy B (again) exited with $b2rc" >&2; fail=1; }
expect a.log 'is away'
expect a.log 'is back'
expect b2.log 'RejoinFlow: offering the battle'
expect b2.log 'GlobalNetwork: rejoined room'
expect b2.log 'GameNetwork: rebuilt seat 3'
expect b2.log 'Scene Battle'
expect b2.log "RejoinFlow: the battle's link is lost"
expect b2.log 'RejoinFlow: no way back within 12 s'
grep -A100 'no way back' "$out/b2.log" | grep -q 'Scene Home' || { echo "b2.log: not Home after the grace" >&2; fail=1; }
expect a.log "RejoinFlow: the battle's link is lost"
for f in shots-a/20-host-away.png shots-a/23-host-reconnecting.png shots-b/30-home-offer.png shots-b/32-rebuilt.png shots-b/33-reconnecting.png shots-b/34-gave-up.png; do
  [ -s "$out/$f" ] || { echo "no screenshot $f" >&2; fail=1; }
done
if grep -q 'rejected a remote instruction' "$out/a.log" "$out/b2.log"; then
  echo "a copy rejected a remote instruction: the copies disagree" >&2; fail=1
fi
grep -i 'rejoin key\|[0-9a-f]\{32\}' "$out/server.log" && { echo "the server logged a rejoin key" >&2; fail=1; }
if [ $fail -ne 0 ]; then
  echo "--- A"; tail -n 40 "$out/a.log"; echo "--- B2"; tail -n 40 "$out/b2.log"; echo "--- server"; tail -n 20 "$out/server.log"
  exit 1
fi
echo "B came back into the battle through $HEXPANSE_ROOMS_URL"
