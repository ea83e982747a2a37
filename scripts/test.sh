#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headlessly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${VERBILO_BUILD_DIR:-build}" --output-on-failure -j "${VERBILO_JOBS:-$(nproc)}"
