#!/usr/bin/env bash
# Retakes the README's pictures from the shipped card sets, on a virtual X
# display: `scripts/screenshots.sh [display number]` (default 46).
# Needs xvfb, xdotool and imagemagick, which are installed if missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zelki_install "${ZELKI_PACKAGES[@]}" xvfb xdotool imagemagick

number=${1:-46}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELKI_BENCH=OFF > /dev/null
cmake --build build/release -j"$(nproc)" --target zelki deckwright
bin=build/release/bin

Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
started=()
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$number"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

window_of() { xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
shoot() { sleep "${3:-0.5}"; import -window "$1" "$2"; echo "$2"; }

"$bin/zelki" & started+=($!)
game=$(window_of Zelki)
shoot "$game" docs/zelki.png
# A game under way: "Partie" › "Nouvelle", then two cards turned and taken
# within the second they stay shown. Cards are 100 × 160 with 10 pixels
# between them, below the 19-pixel menu bar.
xdotool mousemove --window "$game" 20 8 click 1
sleep 0.3
xdotool mousemove --window "$game" 45 31 click 1
sleep 0.3
xdotool mousemove --window "$game" 170 111 click 1
xdotool mousemove --window "$game" 390 281 click 1
shoot "$game" docs/zelki-game.png 0.15
kill "${started[0]}"

# Deckwright with a shipped set opened through "Fichiers" › "Ouvrir un set de
# cartes": the dialog's file name box has the focus and takes a whole path.
"$bin/deckwright" & started+=($!)
editor=$(window_of "Zelki - Deckwright")
xdotool mousemove --window "$editor" 30 8 click 1
sleep 0.3
xdotool mousemove --window "$editor" 96 52 click 1
sleep 1
xdotool type "$PWD/$bin/CardsSets/Ocean.zdk"
xdotool key Return
sleep 1
shoot "$editor" docs/deckwright.png
