#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headlessly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build=${VERBILO_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
