#!/bin/sh
# The leaderboards end to end on a real backend (port 0, its own database):
#   A and B (a data folder each, names Ann and Bob) win ladder battles on map 1001 with taps
#   planned from the rules; each result panel uploads the score and the record, which the backend
#   replays and marks verified. A forged score, an edited instruction and a record the rules
#   refuse are stored by three more players and never marked. B opens the board: both in order,
#   the checks, the refused record's hint, A's game summary and its playback, which ends where
#   hexpanse-cli's replay of A's archived record ends. A's later, lower win keeps A's best.
#   C plays while the backend is down; it comes back while C's result panel is open, and C's win
#   still counts. The backend restarts: tokens outlive it, A logs in again; then it is gone: the
#   page says so, and the login is tried again 5 s later.
#   leaderboard-run.sh GAME SERVER CLI PLANNER TOOL ASSETS OUT
set -eu
game=$1 server=$2 cli=$3 planner=$4 tool=$5 assets=$6 out=$7
rm -rf "$out"
mkdir -p "$out"
spid=
trap '[ -z "$spid" ] || kill $spid 2>/dev/null || true' EXIT
fail=0
die() { echo "$*" >&2; exit 1; }

start_server() {  # N: writes $out/configN.json, sets url and spid
  "$server" --backend-port 0 --db "sqlite:$out/backend.sqlite" >"$out/server$1.out" 2>>"$out/server.log" </dev/null &
  spid=$!
  i=0
  while ! grep -q '^backend listening on [0-9]*$' "$out/server$1.out" 2>/dev/null; do
    i=$((i + 1)); [ $i -lt 200 ] || { cat "$out/server.log" >&2; die "the backend did not start"; }
    sleep 0.05
  done
  url="http://127.0.0.1:$(sed -n 's/^backend listening on \([0-9]*\)$/\1/p' "$out/server$1.out")/"
  printf '{"backend": {"url": "%s", "titleId": "hexpanse", "platformLeaderboard": "PLATFORM_OVERALL"}}\n' \
    "$url" >"$out/config$1.json"
}
stop_server() {
  kill "$spid"
  wait "$spid" || true
  spid=
}
battle() {  # SEED: the ladder battle's flags
  echo "--ladder 1001 --size 1 --grade 1 --seed $1 --opponents 255"
}
plan() {  # NAME SEED: $out/NAME.script without its quit, and the score it wins with
  # shellcheck disable=SC2046
  "$planner" plan --out "$out/$1" --assets "$assets" $(battle "$2") >"$out/$1.plan.log" 2>&1 ||
    { cat "$out/$1.plan.log" >&2; die "no winning plan for seed $2"; }
  sed -i '$d' "$out/$1.script"
  sed -n 's/.*"score": \([0-9]*\).*/\1/p' "$out/$1.json"
}
play() {  # DATA CONFIG SCRIPT LOG [more options]
  d=$1 c=$2 s=$3 l=$4
  shift 4
  mkdir -p "$out/shots-$d"
  "$game" --headless --fixed-dt 0.05 --assets "$assets" --data-dir "$out/$d" --config "$c" --shots "$out/shots-$d" \
    --script "$s" "$@" >"$out/$l" 2>&1 || { tail -n 40 "$out/$l" >&2; die "the game ($l) exited with an error"; }
}
expect() {  # LOG PATTERN
  grep -q "$2" "$out/$1" || { echo "$1: no line matching '$2'" >&2; fail=1; }
}
entry() {  # PLAYER: the player's line of LADDER1001 ("position id value verified name")
  "$tool" board --url "$url" --device e2e-reader-0000-0001ANDROID --name LADDER1001 | grep " $1 " || true
}
verified_within() {  # PLAYER SECONDS
  i=0
  while ! entry "$1" | grep -q ' verified '; do
    i=$((i + 1)); [ $i -lt $(($2 * 10)) ] || return 1
    sleep 0.1
  done
}

start_server 1
score_a=$(plan a 11)
score_b=$(plan b 22)
score_low=$(plan a-low 23)
[ "$score_a" -gt "$score_b" ] && [ "$score_a" -gt "$score_low" ] || die "the seeds' scores are not in the order the run needs"

# A device id and a name for each profile, as the game would have them.
for p in a b; do
  "$cli" store set DeviceUniqueIdentifier "e2e-device-$p-0000-0000-000000000000" --data-dir "$out/$p" >/dev/null
done
"$cli" store set Archive_Profile '{"UserName":"Ann"}' --data-dir "$out/a" >/dev/null
"$cli" store set Archive_Profile '{"UserName":"Bob"}' --data-dir "$out/b" >/dev/null
id_of() {
  "$tool" login --url "$url" --device "e2e-device-$1-0000-0000-000000000000ANDROID" >/dev/null
  # The player id is what the board shows for that player's name.
  "$tool" board --url "$url" --device e2e-reader-0000-0001ANDROID --name LADDER1001 | awk -v n="$2" '$5 == n {print $2}'
}

# 1. A wins and uploads; the backend replays the record and marks it within a second.
play a "$out/config1.json" "$out/a.script" a.log $(battle 11)
expect a.log 'Backend: logged in as'
expect a.log 'Scene Home'
ida=$(id_of a Ann)
[ -n "$ida" ] || die "Ann is not on LADDER1001"
verified_within "$ida" 1 || { echo "A's real record was not verified within a second" >&2; fail=1; }
"$cli" store get ar0 --data-dir "$out/a" >"$out/a-record.txt"

# 2. Three more players: a score the record does not reach, one edited instruction, and a
#    record the rules refuse to set up.
"$tool" edit "$out/a-record.txt" "$out/forged.txt" --score $((score_a + 500))
"$tool" edit "$out/a-record.txt" "$out/edited.txt" --instr 3
"$tool" edit "$out/a-record.txt" "$out/refused.txt" --grade 77
token_c=$("$tool" submit --url "$url" --device e2e-forger-0000-0001ANDROID --name Cyd --board LADDER1001 \
  --value $((score_a + 500)) --record "$out/forged.txt")
"$tool" submit --url "$url" --device e2e-editor-0000-0001ANDROID --name Dee --board LADDER1001 \
  --value "$score_a" --record "$out/edited.txt" >/dev/null
"$tool" submit --url "$url" --device e2e-broken-0000-0001ANDROID --name Eve --board LADDER1001 \
  --value 100 --record "$out/refused.txt" >/dev/null

# 3. B wins, then opens the board: Cyd, Ann, Dee, Bob, Eve. Eve's record gives a hint; Ann's
#    opens her summary, whose replay button plays her game to its end.
row() { echo $((260 + 65 * $1)); }
cat "$out/b.script" >"$out/b-board.script"
cat >>"$out/b-board.script" <<EOF
+1 tap 365 855
+3 shot board-overall.png
+0.5 tap 150 152
+2 shot board-1001.png
+0.5 tap 466 $(row 4)
+2 shot refused.png
+0.5 tap 270 572
+1 tap 466 $(row 1)
+2 shot summary.png
+0.5 tap 268 640
+1 timescale 8
+60 shot playback.png
+0.5 quit
EOF
play b "$out/config1.json" "$out/b-board.script" b.log $(battle 22) --digest "$out/playback.digest"
expect b.log 'Backend: logged in as'
idb=$(id_of b Bob)
verified_within "$idb" 2 || { echo "B's record was not verified" >&2; fail=1; }
board=$(grep 'LeaderboardPage: LADDER1001 shows' "$out/b.log" | tail -n 1)
echo "$board" | grep -q " 2:$ida=$score_a(verified) .* 4:$idb=$score_b(verified) 5:" ||
  { echo "B's board is not in the expected order: $board" >&2; fail=1; }
expect b.log 'LeaderboardPage: the downloaded record is refused: the rules refuse it'
for who in Cyd Dee Eve; do
  "$tool" board --url "$url" --device e2e-reader-0000-0001ANDROID --name LADDER1001 | awk -v n=$who '$5 == n' |
    grep -q ' unverified ' || { echo "$who's record is marked verified" >&2; fail=1; }
done
replayed=$("$cli" replay --record "@$out/a-record.txt" | sed -n 's/.*"hash": *"\([0-9a-f]*\)".*/\1/p')
[ "$(cat "$out/playback.digest")" = "$replayed" ] ||
  { echo "the playback ended in $(cat "$out/playback.digest"), A's record replays to $replayed" >&2; fail=1; }

# 4. A's later, lower win: the board keeps A's best and its verified record.
play a "$out/config1.json" "$out/a-low.script" a-low.log $(battle 23)
entry "$ida" | grep -q " $score_a verified " || { echo "A's lower win replaced the best: $(entry "$ida")" >&2; fail=1; }

# 5. A backend down while C plays: the result panel says so; the backend comes back on the same
#    port while the panel is still open, the login loop gets in and the win still counts.
port1=$(sed -n 's/^backend listening on \([0-9]*\)$/\1/p' "$out/server1.out")
stop_server
score_c=$(plan c 29)
sed -i '/ shot result.png$/q' "$out/c.script"
printf '+40 shot result-late.png\n+0.5 quit\n' >>"$out/c.script"
"$cli" store set DeviceUniqueIdentifier "e2e-device-c-0000-0000-000000000000" --data-dir "$out/c" >/dev/null
"$cli" store set Archive_Profile '{"UserName":"Cal"}' --data-dir "$out/c" >/dev/null
play c "$out/config1.json" "$out/c.script" c.log $(battle 29) &
cpid=$!
i=0
while ! grep -q 'Achievement complete: 1001' "$out/c.log" 2>/dev/null; do
  i=$((i + 1)); [ $i -lt 1200 ] || { kill $cpid; die "C's battle did not end"; }
  sleep 0.05
done
"$server" --backend-port "$port1" --db "sqlite:$out/backend.sqlite" >"$out/server1b.out" 2>>"$out/server.log" </dev/null &
spid=$!
wait $cpid || die "C's game failed"
expect c.log 'Backend: login failed'
expect c.log 'Backend: logged in as'
idc=$(id_of c Cal)
[ -n "$idc" ] && entry "$idc" | grep -q " $score_c " || { echo "C's win did not count: '$(entry "$idc")'" >&2; fail=1; }

# 6. The backend restarts on another port: the old token still works; A logs in again and sees
#    the board. Then that backend is gone too: A's page says it is not connected, nothing lost.
stop_server
start_server 2
"$tool" token --url "$url" --token "$token_c" || { echo "a token did not outlive the restart" >&2; fail=1; }
cat >"$out/board-only.script" <<EOF
3 tap 365 855
+3 shot board-again.png
+0.5 tap 150 152
+2 shot board-again-1001.png
+0.5 quit
EOF
play a "$out/config2.json" "$out/board-only.script" a-again.log
expect a-again.log 'Backend: logged in as'
expect a-again.log "LeaderboardPage: LADDER1001 shows .*$ida=$score_a(verified)"
# Started at the cover, the login may answer before the profile is read: the name stays Ann's.
name_a=$(entry "$ida" | awk '{print $5}')
[ "$name_a" = Ann ] || { echo "A is named '$name_a' on the board" >&2; fail=1; }
stop_server
sed 's/board-again/board-gone/g' "$out/board-only.script" >"$out/board-gone.script"
play a "$out/config2.json" "$out/board-gone.script" a-gone.log
# The first frame's attempt and one 5 s later, then no more in the 9 s the run lasts.
tries=$(grep -c 'Backend: login failed' "$out/a-gone.log" || true)
[ "$tries" -eq 2 ] || { echo "a-gone.log: $tries failed logins, not one now and one 5 s later" >&2; fail=1; }
"$cli" store-check --data-dir "$out/a" >"$out/store-check.json" || { echo "A's data folder has faults" >&2; fail=1; }

for f in shots-b/board-1001.png shots-b/refused.png shots-b/summary.png shots-b/playback.png shots-a/board-gone.png; do
  [ -s "$out/$f" ] || { echo "no screenshot $f" >&2; fail=1; }
done
[ $fail -eq 0 ] || exit 1
echo "leaderboards: A $score_a and B $score_b verified in order, forged ones stored unmarked, playback at $replayed"
