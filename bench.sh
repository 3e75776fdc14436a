#!/usr/bin/env bash
# Builds the benchmarks in Release (the test pass only compiles them) and runs
# each; every benchmark prints its figures and the ratio it is judged by.
# Extra arguments go to every benchmark, e.g. --benchmark_filter=Idle.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zelki_install "${ZELKI_PACKAGES[@]}"

export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELKI_BENCH=ON > /dev/null
cmake --build build/bench -j"$(nproc)" --target benchmarks

status=0
for bench in build/bench/bench/bench_*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" "$@" || status=1
done
exit "$status"
