#!/usr/bin/env bash
# The web page's frame figures (bench/web/frame_figures.cjs) on the site scripts/build-web.sh built,
# served as scripts/serve-web.sh serves it:
#   bash bench/web/frame_figures.sh [LEVEL_INDEX] [STEADY_SECONDS]   (defaults 18 and 10)
# Needs Debian's chromium and puppeteer-core in the web cache (scripts/test-web.sh installs both).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
cache="${COORAVEL_WEB_CACHE:-$HOME/.cache/cooravel-web}"
cd "$root"
source scripts/first_line.sh
[ -d "$cache/node/node_modules/puppeteer-core" ] ||
  { echo "no puppeteer-core in $cache/node: run scripts/test-web.sh once" >&2; exit 1; }

out="$(mktemp)"
serve_pid=
cleanup() {
  [ -n "$serve_pid" ] && kill "$serve_pid" 2> /dev/null || true
  [ -n "$serve_pid" ] && wait "$serve_pid" 2> /dev/null || true
  rm -f "$out"
}
trap cleanup EXIT
bash scripts/serve-web.sh > "$out" 2> /dev/null &
serve_pid=$!
url="$(first_line "$out" "$serve_pid" 600)"
[ -n "$url" ] || { echo "the page and services did not start" >&2; exit 1; }
COORAVEL_PUPPETEER="$cache/node/node_modules/puppeteer-core" node bench/web/frame_figures.cjs "$url" "$@"
