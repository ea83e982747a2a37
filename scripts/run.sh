#!/usr/bin/env bash
# Installs what is missing, builds Verbilo and starts it.
#
#   scripts/run.sh              your own languages, with the folders you worked on last
#   scripts/run.sh --examples   a copy of the example languages (English, French in
#                               windows-1252, Arabic in windows-1256 written right to
#                               left) in a scratch folder, offered by "Load last files";
#                               your own remembered folders are left alone
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
verbilo="$PWD/${VERBILO_BUILD_DIR:-build}/ui/verbilo"
if [ "${1:-}" != "--examples" ]; then
    exec "$verbilo"
fi
scratch=$(mktemp -d /tmp/verbilo-examples-XXXXXX)
cp -r examples/. "$scratch/"
mkdir -p "$scratch/.config/Options"
cat > "$scratch/.config/Options/Verbilo.conf" <<CONF
[General]
OrginalLangPath=$scratch/English
LocalLangPath=$scratch/French
CONF
echo "The example languages are in $scratch (open Arabic as the local folder to see right-to-left text)."
XDG_CONFIG_HOME="$scratch/.config" exec "$verbilo"
