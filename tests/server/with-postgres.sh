#!/usr/bin/env bash
# Runs a command with HEXPANSE_TEST_PG naming a PostgreSQL server: the one already set, or a
# throwaway cluster made here (initdb in a scratch folder, Unix socket only, no TCP port) and
# stopped afterwards. Without the server programs it skips (exit 77), unless
# HEXPANSE_REQUIRE_PG is set (CI), where a skip would hide a store that was never tested.
set -euo pipefail

if [ -n "${HEXPANSE_TEST_PG:-}" ]; then
  exec "$@"
fi

bin=""
for d in /usr/lib/postgresql/*/bin; do
  if [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bin="$d"; fi
done
if [ -z "$bin" ] && command -v initdb >/dev/null && command -v pg_ctl >/dev/null; then
  bin="$(dirname "$(command -v initdb)")"
fi
if [ -z "$bin" ]; then
  echo "with-postgres: initdb/pg_ctl not found (scripts/bootstrap installs postgresql); PostgreSQL store tests skipped" >&2
  if [ -n "${HEXPANSE_REQUIRE_PG:-}" ]; then exit 1; fi
  exit 77
fi

dir="$(mktemp -d "${TMPDIR:-/tmp}/hexpanse-pg.XXXXXX")"
# The server refuses to run as root: then it runs as nobody, who owns only the scratch folder.
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$dir"
  as=(runuser -u nobody --)
fi
stop() {
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT

if ! "${as[@]}" "$bin/initdb" -D "$dir/data" -U hexpanse -A trust -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  exit 1
fi
if ! "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-k $dir -c listen_addresses= -c fsync=off -c synchronous_commit=off -c full_page_writes=off" start >/dev/null; then
  cat "$dir/server.log" >&2
  exit 1
fi
export HEXPANSE_TEST_PG="postgresql:///postgres?host=$dir&user=hexpanse"
"$@"
