#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs
# every test; then the whole suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, with a short replay of the fuzz corpora.
# ./test.sh --quick stops after the first pass.
set -euo pipefail
cd "$(dirname "$0")"
quick=false
case "${1:-}" in
    "") ;;
    --quick) quick=true ;;
    *) echo "usage: ./test.sh [--quick]" >&2; exit 2 ;;
esac
source scripts/deps.sh
zelki_install "${ZELKI_PACKAGES[@]}"
# libclang-rt-dev follows the default clang, whatever its version.
$quick || zelki_install clang libclang-rt-dev

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== build (warnings as errors)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELKI_WERROR=ON > /dev/null
cmake --build build/test -j"$jobs"
echo "== tests"
ctest --test-dir build/test --output-on-failure -j"$jobs"
$quick && exit 0

echo "== build under sanitizers (clang, with fuzz targets)"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELKI_WERROR=ON \
      -DCMAKE_CXX_COMPILER=clang++ -DZELKI_SANITIZE=ON -DZELKI_BENCH=OFF -DZELKI_FUZZ=ON > /dev/null
cmake --build build/sanitize -j"$jobs"
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
