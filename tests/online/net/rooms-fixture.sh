#!/bin/sh
# The room server as a ctest fixture: "start DIR SERVER CONFIG" runs it on a free port and
# writes DIR/port and DIR/pid; "stop DIR" fails when it died, logged an error, or does not
# exit 0 on SIGTERM.
set -eu
action=$1
dir=$2
case "$action" in
start)
  server=$3
  config=$4
  rm -rf "$dir"
  mkdir -p "$dir"
  (
    "$server" --config "$config" --rooms-port 0 >"$dir/out" 2>"$dir/log" </dev/null &
    echo $! >"$dir/pid"
    wait $! && echo 0 >"$dir/rc" || echo $? >"$dir/rc"
  ) >/dev/null 2>&1 &
  i=0
  while [ $i -lt 200 ]; do
    if grep -q '^rooms listening on [0-9]*$' "$dir/out" 2>/dev/null; then
      sed -n 's/^rooms listening on \([0-9]*\)$/\1/p' "$dir/out" >"$dir/port"
      echo "rooms fixture on port $(cat "$dir/port"), pid $(cat "$dir/pid")"
      exit 0
    fi
    if [ -f "$dir/rc" ]; then break; fi
    sleep 0.05
    i=$((i + 1))
  done
  echo "the room server did not start:" >&2
  cat "$dir/log" >&2 || true
  exit 1
  ;;
stop)
  pid=$(cat "$dir/pid")
  if [ -f "$dir/rc" ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "the room server died during the tests (status $(cat "$dir/rc" 2>/dev/null || echo '?')):" >&2
    tail -n 40 "$dir/log" >&2
    exit 1
  fi
  kill -TERM "$pid"
  i=0
  while [ ! -f "$dir/rc" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
  rc=$(cat "$dir/rc" 2>/dev/null || echo timeout)
  if [ "$rc" != 0 ]; then
    echo "the room server did not exit 0 on SIGTERM: $rc" >&2
    tail -n 40 "$dir/log" >&2
    exit 1
  fi
  if grep -q '^\[error\]' "$dir/log"; then
    echo "the room server logged errors:" >&2
    grep '^\[error\]' "$dir/log" >&2
    exit 1
  fi
  echo "room server stopped cleanly ($(grep -c . "$dir/log") log lines)"
  ;;
esac
