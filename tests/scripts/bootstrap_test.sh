#!/usr/bin/env bash
# Runs scripts/bootstrap against a fake dpkg and apt-get that log what they are asked.
set -euo pipefail
bootstrap="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/scripts"
cp "$bootstrap" "$work/scripts/bootstrap"
: >"$work/scripts/packages.txt"
cat >"$work/bin/dpkg" <<'FAKE'
#!/usr/bin/env bash
[ "$1" = "--print-architecture" ] && echo amd64
FAKE
# Every package is installed for amd64 (or for all); zlib1g-dev also has an arm64 copy, and
# "gone-dev" is missing unless the log says it was installed.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
# dpkg-query -W -f=FORMAT PACKAGE: one record per installed architecture, as the format asks.
format="$2"; p="$3"
say() { for a in "$@"; do
  if [[ "$format" == *Architecture* ]]; then printf 'install ok installed %s\n' "$a"; else printf 'install ok installed'; fi
done; }
case "$p" in
  gone-dev) grep -q "install.*gone-dev" "$FAKE_LOG" 2>/dev/null && say amd64 || exit 1 ;;
  zlib1g-dev|libsqlite3-dev) say amd64 arm64 ;;
  nlohmann-json3-dev) say all ;;
  *) say amd64 ;;
esac
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_LOG"
FAKE
cat >"$work/bin/sudo" <<'FAKE'
#!/usr/bin/env bash
"$@"
FAKE
chmod +x "$work/bin/"*
export FAKE_LOG="$work/log" PATH="$work/bin:$PATH"

bash "$work/scripts/bootstrap"
if [ -s "$FAKE_LOG" ]; then
  echo "bootstrap ran apt-get although everything is installed:"; cat "$FAKE_LOG"; exit 1
fi

echo "gone-dev" >"$work/scripts/packages.txt"
bash "$work/scripts/bootstrap" 2>/dev/null
grep -q "apt-get install .*gone-dev" "$FAKE_LOG" || { echo "the missing package was not installed"; cat "$FAKE_LOG"; exit 1; }
grep -q "zlib1g-dev" "$FAKE_LOG" && { echo "an installed package was installed again"; cat "$FAKE_LOG"; exit 1; }
echo ok
