#!/usr/bin/env bash
# Makes the README's pictures of the main window, headlessly, from the example languages.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VERBILO_BUILD_DIR:-build}
scripts/bootstrap.sh
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target verbilo-screenshot -j "${VERBILO_JOBS:-$(nproc)}"
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
mkdir -p docs
XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=offscreen "$build/tools/verbilo-screenshot" \
    examples/English examples/French lang_common "No permission" docs/verbilo.png
XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=offscreen "$build/tools/verbilo-screenshot" \
    --table examples/English examples/French "" docs/verbilo-table.png
echo "docs/verbilo.png docs/verbilo-table.png"
