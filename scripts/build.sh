#!/usr/bin/env bash
# Installs what is missing and builds everything into ${VERBILO_BUILD_DIR:-build}.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build=${VERBILO_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "${VERBILO_JOBS:-$(nproc)}"
