# Sourced by the online runs (lobby, rejoin, the battle runs): what each of them needs the same.

# start_room_server SERVER CONFIG OUT: the room server on a free port as this shell's child, its
# output in OUT/server.out and OUT/server.log; sets spid, port and url.
start_room_server() {
  "$1" --config "$2" --rooms-port 0 >"$3/server.out" 2>"$3/server.log" </dev/null &
  spid=$!
  i=0
  while ! grep -q '^rooms listening on [0-9]*$' "$3/server.out" 2>/dev/null; do
    i=$((i + 1)); [ $i -lt 200 ] || { echo "the room server did not start" >&2; cat "$3/server.log" >&2; exit 1; }
    sleep 0.05
  done
  port=$(sed -n 's/^rooms listening on \([0-9]*\)$/\1/p' "$3/server.out")
  url="ws://127.0.0.1:$port/"
}

# wait_for_line LOG PATTERN SECONDS WHAT: until LOG has a line matching PATTERN; after SECONDS
# the run fails with WHAT and the log's end.
wait_for_line() {
  i=0
  until grep -q "$2" "$1" 2>/dev/null; do
    i=$((i + 1)); [ $i -lt $(($3 * 10)) ] || { echo "$4" >&2; tail -n 30 "$1" >&2; exit 1; }
    sleep 0.1
  done
}

# expect LOG PATTERN: a line of OUT/LOG matches PATTERN, else the run fails (fail=1) at its end.
fail=0
expect() {
  grep -q "$2" "$out/$1" || { echo "$1: no line matching '$2'" >&2; fail=1; }
}
