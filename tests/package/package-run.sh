#!/bin/sh
# The Debian packages as a host gets them: CPack writes them, dpkg -x unpacks them into a
# scratch root, and only what is in that root runs: the game plays a scripted ladder battle to
# its digest (the installed hexpanse-cli replays the record to the same), the server starts from
# its shipped configuration, answers a room client and the backend's /v1/health, and stops on
# SIGTERM with exit 0.
# Usage: package-run.sh BUILD_DIR OUT_DIR VERSION BATTLE_SCRIPT
set -eu
build=$1
out=$2
version=$3
script=$4
if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "dpkg-deb is missing: the package test is skipped"
  exit 77
fi
fail() { echo "package test: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/debs" "$out/root" "$out/run"
cpack --config "$build/CPackConfig.cmake" -B "$out/debs" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
for name in hexpanse hexpanse-server; do
  deb=$(ls "$out"/debs/${name}_"$version"_*.deb 2>/dev/null | head -n 1)
  [ -n "$deb" ] || fail "no ${name}_${version} package in $out/debs"
  dpkg-deb --field "$deb" Depends | grep -q 'libc6' || fail "$deb depends on no libraries (dpkg-shlibdeps?)"
  dpkg -x "$deb" "$out/root"
done
root="$out/root"
games="$root/usr/games"
bin="$root/usr/bin"
for p in "$games/hexpanse" "$games/hexpanse-cli" "$bin/hexpanse-server"; do
  [ -x "$p" ] || fail "the packages ship no $p"
  got=$("$p" --version)
  p=${p##*/}
  [ "$got" = "$p $version" ] || fail "$p --version says '$got', not '$p $version'"
done

# The game, from a folder far from the build tree, with its own home.
cp "$script" "$out/run/battle.script"
cd "$out/run"
export HOME="$out/run/home" XDG_DATA_HOME="$out/run/home/.local/share"
unset HEX_SOURCE_DIR HEX_BINARY_DIR HEXPANSE_ROOMS_URL || true
ASAN_OPTIONS=detect_leaks=0 "$games/hexpanse" --headless --fixed-dt --data-dir "$out/run/data" --shots "$out/run/shots" \
  --script battle.script --ladder 1001 --size 2 --grade 1 --seed 7 \
  --export-record "$out/run/record.txt" --digest "$out/run/digest.txt" >"$out/run/game.out" 2>"$out/run/game.log" ||
  { tail -n 30 "$out/run/game.log" >&2; fail "the installed game exited with $?"; }
grep -q "assets $root/usr/share/hexpanse/assets" "$out/run/game.log" ||
  fail "the installed game did not take its assets from the package: $(grep -m1 'assets ' "$out/run/game.log")"
grep -q "Configuration: $root/usr/share/hexpanse/hexpanse.json" "$out/run/game.log" ||
  fail "the installed game did not read the packaged hexpanse.json"
digest=$(cat "$out/run/digest.txt")
[ -n "$digest" ] || fail "the game wrote no digest"
replayed=$("$games/hexpanse-cli" replay --record @"$out/run/record.txt" \
  --tables "$root/usr/share/hexpanse/assets/rawdata/tables/AllTables.bytes")
echo "$replayed" | grep -q "\"hash\":\"$digest\"" ||
  fail "the game ended in $digest, the installed hexpanse-cli replays its record to $replayed"
echo "installed game: battle digest $digest, replayed to the same"

# The server, from the shipped configuration (on a free port: the machine may run another).
config="$root/etc/hexpanse-server/hexpanse-server.json"
"$bin/hexpanse-server" --check-config "$config" >/dev/null || fail "the shipped configuration does not check"
# The backend's database goes to the scratch folder instead of the service's state folder.
"$bin/hexpanse-server" --config "$config" --rooms-port 0 --backend-port 0 --db "sqlite:$out/run/backend.sqlite" \
  >"$out/run/server.out" 2>"$out/run/server.log" </dev/null &
pid=$!
port=
bport=
i=0
while [ $i -lt 200 ]; do
  port=$(sed -n 's/^rooms listening on \([0-9]*\)$/\1/p' "$out/run/server.out")
  bport=$(sed -n 's/^backend listening on \([0-9]*\)$/\1/p' "$out/run/server.out")
  [ -n "$port" ] && [ -n "$bport" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
  i=$((i + 1))
done
[ -n "$port" ] && [ -n "$bport" ] || { cat "$out/run/server.log" >&2; fail "the installed server did not start"; }
# Its titles and content tables come from the scratch root.
grep -q "no content tables" "$out/run/server.log" &&
  { kill -TERM $pid; cat "$out/run/server.log" >&2; fail "the installed server found no content tables"; }
health=$(bash -c 'exec 3<>/dev/tcp/127.0.0.1/$0 && printf "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" >&3 && cat <&3' "$bport") ||
  { kill -TERM $pid; fail "the installed backend did not answer"; }
echo "$health" | grep -q '"status":"ok"' || { kill -TERM $pid; fail "unexpected health answer: $health"; }
echo "installed backend: /v1/health ok on port $bport"
lobby=$("$games/hexpanse-cli" rooms --url "ws://127.0.0.1:$port/" --region eu) ||
  { kill -TERM $pid; fail "the installed server did not answer a room client"; }
echo "$lobby" | grep -q '"regions":\[' || { kill -TERM $pid; fail "unexpected lobby: $lobby"; }
kill -TERM $pid
rc=0
wait $pid || rc=$?
[ $rc -eq 0 ] || { cat "$out/run/server.log" >&2; fail "the installed server exited with $rc on SIGTERM"; }
echo "installed server: answered on port $port, stopped on SIGTERM with exit 0"
