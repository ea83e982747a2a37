#!/usr/bin/env bash
# Builds the language-data fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, then fuzzes it for a bounded time and prints the figures.
#   VERBILO_FUZZ_BUILD_DIR  build folder (build-fuzz)
#   VERBILO_FUZZ_SECONDS    how long to fuzz (60)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh

# The fuzzer needs clang and its runtime libraries; the main build does not.
scripts/bootstrap.sh clang libclang-rt-14-dev

build=${VERBILO_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${VERBILO_FUZZ_SECONDS:-60}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVERBILO_SANITIZE=ON \
    -DVERBILO_BUILD_FUZZ=ON -DVERBILO_BUILD_UI=OFF -DVERBILO_BUILD_TESTS=OFF \
    -DVERBILO_BUILD_BENCH=OFF
cmake --build "$build" --target langdata_fuzz -j "${VERBILO_JOBS:-$(nproc)}"

# New inputs go to the build folder's corpus; the seeds in fuzz/corpus stay as they are.
corpus="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"
# The target saves a file for every input; a RAM disk keeps that fast.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log="$build/fuzz.log"
start=$(date +%s)
status=0
"$build/fuzz/langdata_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" fuzz/corpus >"$log" 2>&1 ||
    status=$?
elapsed=$(($(date +%s) - start))
if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
fi
grep -E '^(Done |stat::|langdata_fuzz figures)' "$log" || true

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
added=$(sed -n 's/^stat::new_units_added: *//p' "$log")
echo "ci-fuzz: ${runs:-?} inputs in ${elapsed} s (${speed:-?}/s), ${added:-?} new inputs," \
    "corpus $(find "$corpus" -type f | wc -l) files, exit status $status"
if [ "$status" -ne 0 ]; then
    echo "ci-fuzz: FAILED; the input that failed is in $artifacts (full log: $log)" >&2
fi
exit "$status"
