#!/bin/sh
# Online battles on loopback: a real room server, one headless copy of the game that creates the
# room, and copies of the headless tool that join it by name. The copies' digest lines must agree
# round by round, and each archived record must replay, in the tool and in the game, to the final
# digest its copy wrote.
#   online-run.sh RUN GAME CLI SERVER SERVER_CONFIG SCRIPTS OUT FORGE_PEER
#   RUN 1: "2v2" of 4 seats, 15 s turns: A (game, hand) and B (tool, hand) against C (tool, its
#          turns time out) and an easy computer, put in the slot of a fourth tool copy K, which is
#          sent back to the list.
#   RUN 2: "FFA" of 4 seats with a normal computer: A (game, in Chinese), B (tool, hand) and C
#          (game, its turns time out), and a member that forges and garbles events; C leaves by
#          the pause panel and gives up on A and B; what the forger sent is dropped.
#   RUN 4: "FFA" of 4 seats with a normal computer under a 3 s rejoin grace: A (game, hand), B and
#          C (tool, hand); B is killed in round 3 and never comes back: once the grace is over
#          A and C see its seat surrender.
#   RUN 5: run 1 with B a game copy (hand): killed after round 3, the others show its seat waiting;
#          started again on its data folder it takes the home page's offer and plays on.
#   RUN 3: "FFA" of 12 seats: A (game) and eleven tool copies, all with the hand; the server is
#          killed in round 4: nobody crashes, the tool copies say they lost the service.
set -eu
gamereplay=b
run=$1 game=$2 cli=$3 server=$4 config=$5 scripts=$6 out=$7 forge=${8:-}
chinese=0
case $run in
  1) hostscript=host-2v2.script ;;
  2) hostscript=host-ffa4.script chinese=1 ;;
  3) hostscript=host-ffa12.script ;;
  4) hostscript=host-ffa4.script ;;
  5) hostscript=host-2v2.script ;;
  *) echo "no run $run" >&2; exit 2 ;;
esac
. "$(dirname "$0")/../run-kit.sh"
rm -rf "$out"
mkdir -p "$out/shots-a" "$out/shots-b" "$out/shots-c"
spid=
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  kill "$spid" 2>/dev/null || true
}
trap cleanup EXIT
start_room_server "$server" "$config" "$out"
say() { echo "$*" >&2; fail=1; }
# The round lines copy A has written so far.
rounds() { if [ -f "$out/a.digest" ]; then grep -c '^round ' "$out/a.digest" || true; else echo 0; fi; }
# Once A has written N round lines, B dies without a word (SIGKILL).
kill_b_after_rounds() {
  local n=0
  while [ "$(rounds)" -lt "$1" ]; do
    n=$((n + 1)); [ $n -lt 900 ] || { echo "the battle did not reach round $(($1 + 1))" >&2; tail -n 30 "$out/a.log" >&2; exit 1; }
    sleep 0.1
  done
  kill -9 $bpid
  wait $bpid 2>/dev/null || true
}

# The game creates the room; the seeds make the map the same from run to run.
# Run 2's A plays in Chinese, the language of the texts the room sends.
[ $chinese -eq 0 ] || "$cli" store set Archive_Options '{"Language":4}' --data-dir "$out/a" >/dev/null
HEXPANSE_ROOMS_URL=$url "$game" --headless --fixed-dt --paced --fast-battle --data-dir "$out/a" --shots "$out/shots-a" \
  --script "$scripts/$hostscript" --test-hand --digest-log "$out/a.digest" --room-seeds 424242,171717 \
  --end-quit 2.5 >"$out/a.log" 2>&1 &
apid=$!
pids="$apid"
guest() {  # log script digest: a game copy B that joins from the list (in the background)
  HEXPANSE_ROOMS_URL=$url "$game" --headless --fixed-dt --paced --fast-battle --data-dir "$out/b" --shots "$out/shots-b" \
    --script "$scripts/$2" --test-hand --digest-log "$out/$3" --end-quit 2.5 >"$out/$1" 2>&1 &
  bpid=$!
  pids="$pids $bpid"
}
[ "$run" -ne 5 ] || guest b.log guest-hand.script b.digest

# The room's name, once the lobby lists it.
room=""
i=0
while [ -z "$room" ]; do
  i=$((i + 1)); [ $i -lt 300 ] || { echo "no room was listed" >&2; tail -n 30 "$out/a.log" >&2; exit 1; }
  sleep 0.1
  room=$("$cli" rooms --url "$url" 2>/dev/null | sed -n 's/.*"rooms":\[{.*"name":"\([^"]*\)".*/\1/p')
done

# One tool copy at a time, so the slots are taken in this order.
join() {  # name id extra...
  n=$1 id=$2; shift 2
  "$cli" online --url "$url" --room "$room" --name "$n" --id "$id" --data-dir "$out/$n" --digest-log "$out/$n.digest" \
    --timeout 120 "$@" >"$out/$n.json" 2>"$out/$n.log" &
  last=$!
  pids="$pids $last"
  eval "${n}pid=$last"
  i=0
  while ! grep -q "online: in room" "$out/$n.log" 2>/dev/null; do
    i=$((i + 1)); [ $i -lt 200 ] || { echo "copy $n did not get into the room" >&2; cat "$out/$n.log" >&2; exit 1; }
    sleep 0.05
  done
}

case $run in
  1)
    join b cli-b
    join c cli-c --idle --turn-seconds 1
    # K takes the fourth slot, which A then gives to a computer: K is sent back to the list.
    join k cli-k
    tools="b c" replayed="b c"
    arc=0; wait $apid || arc=$?
    [ $arc -eq 0 ] || say "copy A exited with $arc"
    for n in $tools; do
      eval "p=\$${n}pid"
      rc=0; wait "$p" || rc=$?
      [ $rc -eq 0 ] || say "copy $n exited with $rc: $(tail -n 3 "$out/$n.log")"
    done
    rc=0; wait $kpid || rc=$?
    [ $rc -eq 1 ] || say "copy k exited with $rc, not 1"
    grep -q "lost the room before the start (Kicked)" "$out/k.log" || say "copy k was not removed from the room"
    ;;
  2)
    HEXPANSE_ROOMS_URL=$url "$game" --headless --fixed-dt --paced --data-dir "$out/c" --shots "$out/shots-c" \
      --script "$scripts/guest-leave.script" --digest-log "$out/c.digest" --turn-seconds 1 >"$out/c.log" 2>&1 &
    cpid=$!
    pids="$pids $cpid"
    i=0
    while ! grep -q "RoomPage: in room" "$out/c.log" 2>/dev/null; do
      i=$((i + 1)); [ $i -lt 300 ] || { echo "copy C did not get into the room" >&2; tail -n 20 "$out/c.log" >&2; exit 1; }
      sleep 0.05
    done
    join b cli-b
    tools="b"
    "$forge" "$url" "$room" 14 >"$out/forge.out" 2>&1 &
    fpid=$!
    pids="$pids $fpid"
    i=0
    while ! grep -q "forge: in room" "$out/forge.out" 2>/dev/null; do
      i=$((i + 1)); [ $i -lt 200 ] || { echo "the forger did not get into the room" >&2; cat "$out/forge.out" >&2; exit 1; }
      sleep 0.05
    done
    arc=0; wait $apid || arc=$?
    [ $arc -eq 0 ] || say "copy A exited with $arc"
    rc=0; wait $bpid || rc=$?
    [ $rc -eq 0 ] || say "copy b exited with $rc: $(tail -n 3 "$out/b.log")"
    rc=0; wait $cpid || rc=$?
    [ $rc -eq 0 ] || say "copy C exited with $rc"
    rc=0; wait $fpid || rc=$?
    [ $rc -eq 0 ] || say "the forger exited with $rc: $(cat "$out/forge.out")"
    # C left by the pause panel: A shows the surrender, and on B its seat is out with no land.
    grep -q "RoomPage.EnterBattle: seat 2 of 4" "$out/c.log" || say "copy C did not get seat 2"
    grep -q "Scene Home" "$out/c.log" || say "copy C did not go home after leaving"
    grep -q "BattlePage: .* 主动投降" "$out/a.log" || say "copy A did not show C's surrender"
    grep -o '{"Seat":2,[^}]*}' "$out/b.json" | grep -q '"Defeated":true' || say "on copy B, C's seat is not out"
    if grep -q '\[[0-9]*,2,[^]]*\]' "$out/b.json"; then say "on copy B, C's seat still holds land"; fi
    # What the forger sent was dropped; the malformed part was logged.
    grep -q "dropped a malformed message" "$out/a.log" || say "copy A logged no malformed message"
    grep -q "dropped a malformed message" "$out/b.log" || say "copy B logged no malformed message"
    tools="b c" replayed="b"
    ;;
  5)
    i=0
    while ! grep -q "RoomPage: in room" "$out/b.log" 2>/dev/null; do
      i=$((i + 1)); [ $i -lt 300 ] || { echo "copy B did not get into the room" >&2; tail -n 20 "$out/b.log" >&2; exit 1; }
      sleep 0.05
    done
    join c cli-c --idle --turn-seconds 1
    join k cli-k
    kill_b_after_rounds 3
    sleep 1
    guest b2.log guest-back.script b2.digest
    arc=0; wait $apid || arc=$?
    [ $arc -eq 0 ] || say "copy A exited with $arc"
    rc=0; wait $bpid || rc=$?
    [ $rc -eq 0 ] || say "copy B (again) exited with $rc"
    rc=0; wait $cpid || rc=$?
    [ $rc -eq 0 ] || say "copy c exited with $rc: $(tail -n 3 "$out/c.log")"
    rc=0; wait $kpid || true
    grep -q "is away" "$out/a.log" || say "copy A did not show B's seat waiting"
    grep -q "is back" "$out/a.log" || say "copy A did not see B come back"
    grep -q "RejoinFlow: offering the battle" "$out/b2.log" || say "copy B was not offered the battle"
    grep -q "GameNetwork: rebuilt seat" "$out/b2.log" || say "copy B did not rebuild its seat"
    # B's two logs together hold each round once per copy life; every round both wrote agrees.
    cat "$out/b.digest" "$out/b2.digest" 2>/dev/null | grep '^round ' | sort -u >"$out/b.both"
    after=$(grep -c '^round ' "$out/b2.digest" 2>/dev/null || true)
    [ "${after:-0}" -gt 0 ] || say "copy B wrote no round after coming back"
    if awk 'NR == FNR { a[$2] = $3; next } ($2 in a) && a[$2] != $3 { print; bad = 1 } END { exit !bad }' \
        "$out/a.digest" "$out/b.both" >&2; then say "copies A and B disagree on the rounds above"; fi
    grep -q '^end ' "$out/b2.digest" || say "copy B did not see the battle end"
    # A and B (team 1) win: on C, no seat of theirs is out and every seat of the other team is.
    if grep -o '{"Seat":[^}]*}' "$out/c.json" | grep -q '"Ally":1,.*"Defeated":true'; then say "A and B did not win"; fi
    if grep -o '{"Seat":[^}]*}' "$out/c.json" | grep -q '"Ally":2,.*"Defeated":false'; then say "C's team is still in"; fi
    tools="c" replayed="c" gamereplay=c
    ;;
  4)
    join b cli-b
    join c cli-c
    # Into round 3, then B dies without a word and stays away.
    kill_b_after_rounds 2
    bseat=$(sed -n 's/.*online: seat \([0-9]*\) of.*/\1/p' "$out/b.log" | head -n 1)
    arc=0; wait $apid || arc=$?
    [ $arc -eq 0 ] || say "copy A exited with $arc"
    rc=0; wait $cpid || rc=$?
    [ $rc -eq 0 ] || say "copy c exited with $rc: $(tail -n 3 "$out/c.log")"
    grep -q "BattlePage: .* surrendered" "$out/a.log" || say "copy A did not show B's surrender"
    grep -o "{\"Seat\":$bseat,[^}]*}" "$out/c.json" | grep -q '"Defeated":true' || say "on copy C, B's seat $bseat is not out"
    tools="b c" replayed="c" gamereplay=c
    ;;
  3)
    tools=""
    for k in 1 2 3 4 5 6 7 8 9 10 11; do
      join t$k cli-t$k
      tools="$tools t$k"
    done
    # Into round 4, then the service goes away under everybody.
    i=0
    while [ "$(rounds)" -lt 3 ]; do
      i=$((i + 1)); [ $i -lt 600 ] || { echo "the battle did not reach round 4" >&2; tail -n 30 "$out/a.log" >&2; exit 1; }
      sleep 0.1
    done
    kill "$spid"
    wait "$spid" 2>/dev/null || true
    for n in $tools; do
      eval "p=\$${n}pid"
      rc=0; wait "$p" || rc=$?
      [ $rc -eq 1 ] || say "copy $n exited with $rc, not 1"
      grep -q "lost the room service" "$out/$n.log" || say "copy $n did not say it lost the service"
    done
    sleep 2
    kill -0 $apid 2>/dev/null || say "copy A is gone after the server"
    kill -TERM $apid 2>/dev/null || true
    arc=0; wait $apid || arc=$?
    [ $arc -eq 0 ] || say "copy A exited with $arc after the server went away"
    ;;
esac

# Every round line agrees between the copies (the end lines are each copy's own, see below).
# Where the run stops the battle, a copy may be a round further than another: the shorter list
# must be the start of the longer.
grep '^round ' "$out/a.digest" >"$out/a.rounds" || true
[ -s "$out/a.rounds" ] || say "copy A wrote no round lines"
for n in $tools; do
  grep '^round ' "$out/$n.digest" >"$out/$n.rounds" 2>/dev/null || true
  la=$(wc -l <"$out/a.rounds") ln=$(wc -l <"$out/$n.rounds")
  common=$((la < ln ? la : ln))
  [ "$common" -gt 0 ] || { say "copy $n wrote no round lines"; continue; }
  [ "$run" -ne 1 ] || [ "$la" -eq "$ln" ] || say "copies A and $n wrote $la and $ln round lines"
  head -n "$common" "$out/a.rounds" >"$out/a.common"
  head -n "$common" "$out/$n.rounds" >"$out/$n.common"
  cmp -s "$out/a.common" "$out/$n.common" || { say "copies A and $n disagree:"; diff "$out/a.common" "$out/$n.common" | head -n 5 >&2; }
done
if grep -q 'rejected a remote instruction' "$out/a.log"; then say "copy A rejected a remote instruction"; fi
for n in $tools; do
  if grep -q 'rejected a remote instruction' "$out/$n.log"; then say "copy $n rejected a remote instruction"; fi
done

if [ "$run" -ne 3 ]; then
  # Each copy's archived record replays to the end line that copy wrote.
  replay_tool() {  # name
    want=$(sed -n 's/^end [0-9]* //p' "$out/$1.digest")
    [ -n "$want" ] || { say "copy $1 wrote no end line"; return; }
    got=$("$cli" replay --archived ar0 --data-dir "$out/$1" | sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p')
    [ "$got" = "$want" ] || say "copy $1's record replays in the tool to $got, not $want"
  }
  replay_tool a
  for n in $replayed; do replay_tool "$n"; done
  # And in the game, for the game's copy and one tool copy.
  printf '0.5 timescale 40\n2500 quit\n' >"$out/replay.script"
  replay_game() {  # name: in the background
    "$game" --headless --fixed-dt --fast-battle --data-dir "$out/$1" --replay ar0 --digest "$out/$1.replayed" --end-quit 0.1 \
      --script "$out/replay.script" --seconds 3000 --shots "$out/$1" >"$out/$1.replay.log" 2>&1 &
  }
  check_replay() {  # name pid
    rc=0; wait "$2" || rc=$?
    [ $rc -eq 0 ] || say "the game's replay of $1 exited with $rc"
    want=$(sed -n 's/^end [0-9]* //p' "$out/$1.digest")
    got=$(cat "$out/$1.replayed" 2>/dev/null || true)
    [ "$got" = "$want" ] || say "copy $1's record replays in the game to '$got', not $want"
  }
  replay_game a
  rapid=$!
  replay_game $gamereplay
  rbpid=$!
  check_replay a $rapid
  check_replay $gamereplay $rbpid
fi

if [ $fail -ne 0 ]; then
  echo "--- A"; tail -n 40 "$out/a.log"
  for n in $tools; do echo "--- $n"; tail -n 20 "$out/$n.log"; done
  exit 1
fi
echo "run $run: $(wc -l <"$out/a.rounds") rounds agree between A and the others ($tools) through $url"
