#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zelki (or Deckwright: ./run.sh deckwright).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zelki_install "${ZELKI_PACKAGES[@]}"

program=zelki
case "${1:-}" in
    ""|zelki|game) program=zelki ;;
    deckwright|editor) program=deckwright ;;
    *) echo "usage: ./run.sh [deckwright]" >&2; exit 2 ;;
esac

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELKI_BENCH=OFF > /dev/null
cmake --build build/release -j"$(nproc)" --target "$program"

exe="build/release/bin/$program"
if [ ! -x "$exe" ]; then
    echo "$program is not built yet." >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "There is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Built: $exe" >&2
    exit 1
fi
exec "$exe"
