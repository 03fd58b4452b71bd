#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test:
# the release build with warnings as errors, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
if command -v clang-format >/dev/null; then
  bash scripts/format.sh --check
fi
for preset in release asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = release ]; then
    # Two seeds give two sets of layouts; every level must be won with both.
    for seed in 1 2; do
      echo "== autoplay report (every level, --seed $seed) =="
      data=$(mktemp -d)
      ./build/release/app/cooravel --headless --autoplay 0-259 --data-dir "$data" --seed "$seed" 2>/dev/null
      rm -rf "$data"
    done
    # The web game in headless Chromium, in CI too: its scripts install what they need (emscripten,
    # Chromium, puppeteer-core) as setup.sh does for the rest, and build its libraries once into
    # ~/.cache/cooravel-web. Before the release build goes: the page is served by its services.
    # COORAVEL_WEB_TEST=0 skips it.
    if [ "${COORAVEL_WEB_TEST:-1}" != 0 ]; then
      echo "== web =="
      COORAVEL_WEB_JOBS="$jobs" bash scripts/test-web.sh
    fi
    # A CI clone is thrown away after the run: its release build makes room for the sanitizer one.
    if [ -n "${CI:-}" ]; then rm -rf build/release; fi
  fi
done
# The fuzz targets are built, not run: a target that stops linking is caught here. Only they are
# built (with clang), not the whole tree.
echo "== fuzz targets (build only) =="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_targets
if [ -n "${CI:-}" ]; then rm -rf build/fuzz; fi
