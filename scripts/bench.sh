#!/usr/bin/env bash
# Builds Verbilo in release mode and prints every benchmark figure with its target.
# Arguments go to verbilo-bench (e.g. --quick for a smoke run, --mb 50, --runs 5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build=${VERBILO_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVERBILO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${VERBILO_JOBS:-$(nproc)}" --target verbilo-bench verbilo-bench-window verbilo-bench-spelling verbilo-bench-table verbilo-bench-memory
echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
"$build/bench/verbilo-bench" "$@"
if [ -x "$build/bench/verbilo-bench-window" ]; then
    QT_QPA_PLATFORM=offscreen "$build/bench/verbilo-bench-window" "$@"
fi
if [ -x "$build/bench/verbilo-bench-table" ]; then
    QT_QPA_PLATFORM=offscreen "$build/bench/verbilo-bench-table" "$@"
fi
"$build/bench/verbilo-bench-spelling" $([[ " $* " == *" --quick "* ]] && echo --quick)
"$build/bench/verbilo-bench-memory" $([[ " $* " == *" --quick "* ]] && echo --quick)
# The checks against faults planted into the example packs (a script that knows the
# kinds of findings, not the rules).
cmake --build "$build" -j "${VERBILO_JOBS:-$(nproc)}" --target verbilo-cli >/dev/null
python3 bench/planted-faults.py "$build/cli/verbilo-cli"
# The same, by a script written afterwards and apart, with accepted forms counted as noise.
python3 bench/proofreader-faults.py "$build/cli/verbilo-cli"
