#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and the reference services, and starts the
# game in a window against the services on loopback. Extra arguments go to the game (see
# `cooravel --help`); the services stop when the game exits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target cooravel cooravel-services

data="${XDG_DATA_HOME:-$HOME/.local/share}/cooravel"
certs="$data/certs"
mkdir -p "$data"
bash scripts/make-cert.sh "$certs"

# A free port picked by the services themselves; their first line of output is their address.
address_file="$(mktemp)"
services_pid=""
cleanup() {
  if [[ -n "$services_pid" ]]; then
    kill "$services_pid" 2>/dev/null || true
    wait "$services_pid" 2>/dev/null || true
  fi
  rm -f "$address_file"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
./build/release/services/cooravel-services --port 0 \
  --tls-cert "$certs/server.pem" --tls-key "$certs/server.key" \
  >"$address_file" 2>"$data/services.log" &
services_pid=$!

base=""
for _ in $(seq 100); do
  if IFS= read -r base <"$address_file" && [[ -n "$base" ]]; then break; fi
  if ! kill -0 "$services_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [[ "$base" != https://127.0.0.1:* ]]; then
  echo "play: the services did not start; see $data/services.log" >&2
  exit 1
fi

# The game's settings for this session: every service at the local address, trusting our authority.
config="$data/play-config.json"
cat >"$config" <<JSON
{
  "identity_server": "$base",
  "record_server": "$base",
  "time_server": "$base",
  "switch_server": "$base",
  "ca_bundle": "$certs/ca.pem"
}
JSON
echo "play: services at $base (log: $data/services.log)"
status=0
./build/release/app/cooravel --config "$config" "$@" || status=$?
exit "$status"
