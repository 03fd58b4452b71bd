#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and starts it in a window.
# Extra arguments go to the game (see `cooravel --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target cooravel
exec ./build/release/app/cooravel "$@"
