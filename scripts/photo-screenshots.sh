#!/usr/bin/env bash
# Retakes the README's pictures of Deckwright's photo commands, on a virtual X
# display, with holiday "photos" drawn here by imagemagick:
# `scripts/photo-screenshots.sh [display number] [folder of the programs]`
# (defaults 47 and build/release/bin, built first when missing).
# Needs xvfb, xdotool and imagemagick, which are installed if missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zelki_install "${ZELKI_PACKAGES[@]}" xvfb xdotool imagemagick

number=${1:-47}
bin=${2:-build/release/bin}
if [ ! -x "$bin/deckwright" ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELKI_BENCH=OFF > /dev/null
    cmake --build build/release -j"$(nproc)" --target deckwright
    bin=build/release/bin
fi
photos=$(mktemp -d)

# Phone-sized landscapes: a sky, a sun, a hill, and what each shows.
scene() {
    local name=$1 sky1=$2 sky2=$3 ground=$4 sun=$5
    shift 5
    convert -size 3000x2000 "gradient:$sky1-$sky2" \
        -fill "$ground" -draw "path 'M 0,1300 Q 750,1050 1500,1300 T 3000,1250 L 3000,2000 L 0,2000 Z'" \
        -fill "$sun" -draw "circle 2300,500 2300,700" "$@" -quality 90 "$photos/$name"
}
scene plage.jpg '#4aa3ff' '#cfeaff' '#e8c97a' '#ffd700' \
    -fill '#1e6fd9' -draw "rectangle 0,1150 3000,1350" -fill '#e8c97a' -draw "rectangle 0,1350 3000,2000" \
    -fill red -draw "circle 900,1650 900,1850" -fill white -draw "rectangle 860,1450 940,1850"
scene montagne.jpg '#2b5fa8' '#a9c8ef' '#3f8f3f' '#fff5c0' \
    -fill '#6d6d7a' -draw "polygon 700,1400 1500,300 2300,1400" \
    -fill white -draw "polygon 1280,600 1500,300 1720,600 1600,560 1500,640 1400,560"
scene maison.jpg '#ff9a55' '#ffe0b0' '#5aa03c' '#ff5533' \
    -fill '#c0392b' -draw "polygon 1000,900 1500,500 2000,900" -fill '#f5deb3' -draw "rectangle 1100,900 1900,1500" \
    -fill '#6b3e26' -draw "rectangle 1420,1150 1580,1500" \
    -fill '#87ceeb' -draw "rectangle 1180,1000 1340,1120" -draw "rectangle 1660,1000 1820,1120"
scene fleur.jpg '#7fd3ff' '#e8f8ff' '#6cc24a' '#ffe066' \
    -fill '#2e7d32' -draw "rectangle 1480,900 1520,1800" \
    -fill '#ff69b4' -draw "circle 1500,700 1500,880" -draw "circle 1300,850 1300,1000" \
    -draw "circle 1700,850 1700,1000" -draw "circle 1380,1050 1380,1190" -draw "circle 1620,1050 1620,1190" \
    -fill '#ffd700' -draw "circle 1500,900 1500,1000"
scene bateau.jpg '#0c2a5c' '#5a86c5' '#1c3f7a' '#f0f0ff' \
    -fill '#1c3f7a' -draw "rectangle 0,1200 3000,2000" \
    -fill '#8b4513' -draw "polygon 1000,1300 2000,1300 1850,1500 1150,1500" \
    -fill white -draw "polygon 1500,500 1500,1280 1050,1280" -fill '#dddddd' -draw "polygon 1530,600 1530,1280 1900,1280"
# The same beach again, smaller: the review points the two cards out.
convert "$photos/plage.jpg" -resize 50% -quality 80 "$photos/plage-copie.jpg"
# A portrait lying on its side, as a photo sometimes comes from a phone.
convert -size 2000x3000 gradient:'#ffe4c4'-'#ffb6c1' \
    -fill '#8b5a2b' -draw "circle 1000,1200 1000,1750" -fill '#f1c27d' -draw "circle 1000,1300 1000,1700" \
    -fill black -draw "circle 850,1250 850,1300" -draw "circle 1150,1250 1150,1300" \
    -fill none -stroke '#a0522d' -strokewidth 30 -draw "arc 800,1350 1200,1550 20,160" \
    -rotate -90 -quality 90 "$photos/visage.jpg"

Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp &
xvfb=$!
editor=
cleanup() {
    [ -n "$editor" ] && kill "$editor" 2>/dev/null
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$photos"
}
trap cleanup EXIT
export DISPLAY=":$number"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

window_of() { xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
shoot() { sleep "${3:-0.5}"; import -window "$1" "$2"; echo "$2"; }

"$bin/deckwright" &
editor=$!
main=$(window_of "Zelki - Deckwright")

# "Carte 1" › its context menu › "Cadrer une photo…": the portrait, turned
# upright and brought closer. Slots are 100 × 160 at (120, 52) below the menu.
xdotool mousemove --window "$main" 170 150 click 3
sleep 0.3
xdotool key Down Return
sleep 1
xdotool type "$photos/visage.jpg"
xdotool key Return
framing=$(window_of "Cadrer une photo - Carte 1")
xdotool windowfocus --sync "$framing"
xdotool key alt+d
xdotool mousemove --window "$framing" 240 250 click 1
xdotool key plus plus
shoot "$framing" docs/deckwright-cadrer.png
xdotool key Return
sleep 0.5

# "Images" › "Remplir avec des photos…": six photos for the eight slots left
# but the back.
xdotool windowfocus --sync "$main"
xdotool key alt+i r
sleep 1
xdotool type '"plage.jpg" "montagne.jpg" "maison.jpg" "fleur.jpg" "bateau.jpg" "plage-copie.jpg"'
xdotool key Return
review=$(window_of "Remplir avec des photos")
shoot "$review" docs/deckwright-photos.png 1
