#!/usr/bin/env bash
# Cross-builds the language data, verbilo-cli and their tests for 64-bit Windows with
# MinGW-w64 and runs every one of those tests under Wine, headless. Installs what is
# missing first; the Linux build needs none of it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh cmake make g++-mingw-w64-x86-64 googletest wine64

# Debian's wine64 alone installs no wrapper in PATH.
wine=$(command -v wine || command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# A Wine of our own in a temporary folder, without a display, quiet, and without the
# offers to install Mono and Gecko.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/verbilo-wine-XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# One server for every test program, instead of one started for each.
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1

build=${VERBILO_WINDOWS_BUILD_DIR:-build-windows}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
    -DVERBILO_BUILD_UI=OFF -DVERBILO_BUILD_BENCH=OFF -DVERBILO_BUILD_FUZZ=OFF
cmake --build "$build" -j "${VERBILO_JOBS:-$(nproc)}"
# LC_ALL sets Wine's ANSI code page (windows-1252 here); single tests set their own.
LC_ALL=C.UTF-8 ctest --test-dir "$build" --output-on-failure --timeout 300 -j "${VERBILO_JOBS:-$(nproc)}"
