#!/usr/bin/env bash
# Builds the web game and plays it in headless Chromium, served with the reference services on one
# origin (scripts/serve-web.sh): the identity form filled with real clicks and keys (an input
# method's commit, a paste), level index 0 won, reloads (one with no server) that keep the
# progress, a phone's touch on a field, the bytes of a first load, quitting, and screenshots whose
# pixels are checked (in build/web/test/).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${COORAVEL_WEB_CACHE:-$HOME/.cache/cooravel-web}"
cd "$root"
source scripts/first_line.sh

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

bash scripts/build-web.sh

# The browser and its driver: Debian's Chromium, and puppeteer-core (which downloads no browser of
# its own) from npm; version 25 needs a newer node than Debian's.
missing=()
command -v chromium > /dev/null || missing+=(chromium)
command -v npm > /dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_if_needed apt-get -o DPkg::Lock::Timeout=600 update -q
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
    --no-install-recommends "${missing[@]}"
fi
if [ ! -d "$cache/node/node_modules/puppeteer-core" ]; then
  mkdir -p "$cache/node"
  [ -f "$cache/node/package.json" ] || echo '{"private": true}' > "$cache/node/package.json"
  (cd "$cache/node" && npm install --no-audit --no-fund puppeteer-core@24)
fi

# The page and the reference services on one origin, as a player runs them (scripts/serve-web.sh).
work="$(mktemp -d)"
serve_pid=
next_pid=
cleanup() {
  for pid in $serve_pid $next_pid; do
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
bash scripts/serve-web.sh > "$work/serve.out" 2> "$work/serve.log" &
serve_pid=$!
url="$(first_line "$work/serve.out" "$serve_pid" 600)"
[ -n "$url" ] || { cat "$work/serve.log"; echo "the page and services did not start"; exit 1; }

# The next build, for the offline copy's replacement: the same game with a worker that differs (so
# another build id), served by services of its own that the test switches its relay to.
cp -r web "$work/next-web"
echo "// the next build" >> "$work/next-web/offline_worker.js"
/usr/bin/python3 web/make_site.py build/web/app "$work/next-web" "$work/next-site" build/web/page/icons/icon-192.png \
  build/web/page/icons/icon-512.png > /dev/null
build/release/services/cooravel-services --port 0 --page "$work/next-site" > "$work/next.out" 2> "$work/next.log" &
next_pid=$!
next_url="$(first_line "$work/next.out" "$next_pid" 100)"
[ -n "$next_url" ] || { cat "$work/next.log"; echo "the next build's services did not start"; exit 1; }

mkdir -p build/web/test
COORAVEL_PUPPETEER="$cache/node/node_modules/puppeteer-core" \
  node web/test_page.cjs "$url" build/web/test "$work/profile" "$next_url"
