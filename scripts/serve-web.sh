#!/usr/bin/env bash
# Serves the web game (build/web/site/, from scripts/build-web.sh) and the reference services on one
# loopback origin, so the page reaches the services at its own address with no settings file:
#   scripts/serve-web.sh [--port N]     (default: a free port)
# The first line on standard output is the page's address; Ctrl+C (or SIGTERM) stops the server.
# A cooravel-config.json put in build/web/site/ is served too, and the page then follows it.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/first_line.sh
port=0
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] || { echo "serve-web.sh: --port needs a number" >&2; exit 2; }
      port="$2"
      shift 2
      ;;
    *)
      echo "usage: scripts/serve-web.sh [--port N]" >&2
      exit 2
      ;;
  esac
done
site="$root/build/web/site"
[ -f "$site/cooravel.html" ] || { echo "serve-web.sh: no web game in $site; run scripts/build-web.sh" >&2; exit 1; }

# The services are a desktop program; everything a build prints goes to standard error.
services="$root/build/release/services/cooravel-services"
if [ ! -x "$services" ]; then
  cmake --preset release > /dev/null >&2
  cmake --build --preset release -j "${COORAVEL_WEB_JOBS:-6}" --target cooravel-services >&2
fi

out="$(mktemp)"
pid=
stop() {
  [ -n "$pid" ] && kill "$pid" 2> /dev/null || true
  [ -n "$pid" ] && wait "$pid" 2> /dev/null || true
  rm -f "$out"
}
trap stop EXIT
trap 'exit 0' INT TERM
"$services" --port "$port" --page "$site" > "$out" &
pid=$!
base="$(first_line "$out" "$pid" 100)"
[ -n "$base" ] || { echo "serve-web.sh: the services did not start" >&2; exit 1; }
echo "$base/cooravel.html"
wait "$pid"
