#!/usr/bin/env bash
# Builds the web game and plays it in headless Chromium: the identity form against the reference
# services, level index 0 won through the page's driver function, a reload that must keep the
# progress, and screenshots whose pixels are checked. Screenshots go to build/web/test/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${COORAVEL_WEB_CACHE:-$HOME/.cache/cooravel-web}"
cd "$root"

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

bash scripts/build-web.sh

# The browser and its driver: Debian's Chromium, and puppeteer-core (which downloads no browser of
# its own) from npm; version 25 needs a newer node than Debian's.
if ! command -v chromium > /dev/null; then
  sudo_if_needed apt-get -o DPkg::Lock::Timeout=600 update -q
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
    --no-install-recommends chromium
fi
if [ ! -d "$cache/node/node_modules/puppeteer-core" ]; then
  mkdir -p "$cache/node"
  [ -f "$cache/node/package.json" ] || echo '{"private": true}' > "$cache/node/package.json"
  (cd "$cache/node" && npm install --no-audit --no-fund puppeteer-core@24)
fi

# The reference services are a desktop program: plain HTTP on loopback, as the page is served.
if [ ! -x build/release/services/cooravel-services ]; then
  cmake --preset release > /dev/null
  cmake --build --preset release -j "${COORAVEL_WEB_JOBS:-6}" --target cooravel-services
fi
work="$(mktemp -d)"
services_pid=
cleanup() {
  [ -n "$services_pid" ] && kill "$services_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
build/release/services/cooravel-services --port 0 > "$work/services.out" 2> "$work/services.log" &
services_pid=$!
for _ in $(seq 100); do
  [ -s "$work/services.out" ] && break
  sleep 0.1
done
base="$(head -1 "$work/services.out")"
[ -n "$base" ] || { cat "$work/services.log"; echo "the reference services did not start"; exit 1; }

mkdir -p build/web/test
COORAVEL_PUPPETEER="$cache/node/node_modules/puppeteer-core" \
  node web/test_page.cjs build/web/app "$base" build/web/test "$work/profile"
