#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and the reference services, and starts the
# game in a window. Extra arguments go to the game (see `cooravel --help`). With no settings file
# naming a server, the game starts the services it was built with on loopback, makes their
# certificate in its data folder and stops them when it exits, as the installed game does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target cooravel cooravel-services
exec ./build/release/app/cooravel "$@"
