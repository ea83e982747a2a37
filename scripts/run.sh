#!/usr/bin/env bash
# Installs what is missing, builds Verbilo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build=${VERBILO_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/ui/verbilo" ]; then
    exec "$build/ui/verbilo" "$@"
fi
echo "The window (verbilo) is not built yet; the command-line companion is:" >&2
exec "$build/cli/verbilo-cli" --help
