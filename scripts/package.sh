#!/usr/bin/env bash
# Builds the release and makes the Debian package of the game, its services, content, desktop
# entry and icon: build/package/cooravel_VERSION_ARCH.deb. Install it with
#   sudo apt install ./build/package/cooravel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target cooravel cooravel-services cooravel_icon
mkdir -p build/package
cpack --config build/release/CPackConfig.cmake -G DEB -B build/package
ls build/package/cooravel_*.deb
