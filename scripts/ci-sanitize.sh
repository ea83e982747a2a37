#!/usr/bin/env bash
# Builds everything and every test with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own, and runs the tests headlessly.
# Any sanitizer report fails the test it comes from.
#   VERBILO_SANITIZE_BUILD_DIR  build folder (build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh

build=${VERBILO_SANITIZE_BUILD_DIR:-build-sanitize}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERBILO_SANITIZE=ON \
    -DVERBILO_BUILD_BENCH=OFF
cmake --build "$build" -j "${VERBILO_JOBS:-$(nproc)}"

# Leaks inside third-party libraries (Qt, fontconfig, ICU's caches) are suppressed by
# name in tests/sanitize/lsan.supp; a leak with our code on its allocating stack is not.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "${VERBILO_JOBS:-$(nproc)}"
