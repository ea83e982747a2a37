#!/usr/bin/env bash
# Installs what is missing, builds Verbilo and starts it. The example languages are in
# examples/: open examples/English as the English folder and examples/French or
# examples/Arabic as the local one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec "${VERBILO_BUILD_DIR:-build}/ui/verbilo" "$@"
