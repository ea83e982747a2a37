#!/usr/bin/env bash
# Fails when a text of the window has no translation in one of ui/translations/*.ts,
# naming each such text: the sources are read again into a copy of each file, which
# then holds every text the window shows. The fix is `cmake --build build --target
# update_translations` and a translation for each text it marks unfinished.
#   scripts/check-translations.sh [LUPDATE]
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${1:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
work=$(mktemp -d "${TMPDIR:-/tmp}/verbilo-ts-XXXXXX")
trap 'rm -rf "$work"' EXIT

status=0
for ts in ui/translations/*.ts; do
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    # The English file holds only the plural forms of the texts with counts.
    only=()
    [ "$(basename "$ts")" = verbilo_en.ts ] && only=(-pluralonly)
    "$lupdate" -silent -no-obsolete -locations none "${only[@]}" ui -ts "$copy" >/dev/null
    # Each message that lupdate found without a translation, by its source text.
    missing=$(awk '
        /<name>/ { gsub(/.*<name>|<\/name>.*/, ""); context = $0 }
        /<source>/ { source = $0; gsub(/.*<source>|<\/source>.*/, "", source) }
        /<translation/ && (/type="unfinished"/ || /<translation><\/translation>/) {
            print context ": " source
        }' "$copy")
    if [ -n "$missing" ]; then
        echo "$ts has no translation for:" >&2
        echo "$missing" >&2
        status=1
    fi
done
exit $status
