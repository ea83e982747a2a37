#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it, naming
# each such file. Run by ctest as the test "format"; the fix is `clang-format -i FILE`.
#   scripts/check-format.sh [CLANG_FORMAT]   (clang-format-14, else clang-format)
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${1:-$(command -v clang-format-14 || command -v clang-format)}

# The files of the checkout, new ones included and ignored ones (build folders) left out;
# without git, every C++ file outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    files=$(find . -path ./.git -prune -o -path './build*' -prune -o \
        \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi

files=$(while IFS= read -r file; do [ -f "$file" ] && echo "$file"; done <<<"$files")
count=$(wc -l <<<"$files")
# One run for every file: each place that differs is a warning "FILE:LINE:COLUMN: ...".
report=$(xargs -d '\n' "$clang_format" --style=file --dry-run --Werror 2>&1 <<<"$files") &&
    status=0 || status=1
if [ "$status" -ne 0 ]; then
    bad=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: .*clang-format-violations.*/\1/p' <<<"$report" | sort -u)
    if [ -z "$bad" ]; then
        echo "$report" # clang-format itself failed
    fi
    while IFS= read -r file; do
        [ -n "$file" ] && echo "not formatted: $file (clang-format -i $file)"
    done <<<"$bad"
fi
echo "check-format: $count files checked with $("$clang_format" --version | head -n 1)"
exit "$status"
