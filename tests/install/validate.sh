#!/usr/bin/env bash
# What desktops, software centres and man check in an installed tree: every
# validator must pass and say nothing. `validate.sh SHARE` (the tree's share/).
set -euo pipefail
share=$1
status=0
complain() { echo "$1:"; echo "$2"; status=1; }

for desktop in "$share"/applications/*.desktop; do
    out=$(desktop-file-validate "$desktop" 2>&1) || status=1
    [ -z "$out" ] || complain "$desktop" "$out"
done
for metainfo in "$share"/metainfo/*.metainfo.xml; do
    out=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) || status=1
    # Pedantic remarks (an id with capitals, as most desktop ids have) are not shown.
    grep -E '^ *[EWI]:' <<< "$out" && complain "$metainfo" "$out"
done
xmllint --noout "$share"/mime/packages/zelki-cardset.xml || status=1
[ -s "$share/mime/mime.cache" ] || complain "$share/mime" "update-mime-database left no mime.cache"

for id in io.github.zelki.Zelki io.github.zelki.Deckwright; do
    for size in 16 32 48 64 128 256; do
        [ -s "$share/icons/hicolor/${size}x${size}/apps/$id.png" ] || complain "$id" "no ${size}x${size} icon"
    done
    [ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] || complain "$id" "no scalable icon"
done
# The manual pages, read as man and lintian read them: no warning from groff,
# a name line that whatis understands.
for page in man6/zelki.6.gz man1/deckwright.1.gz; do
    [ -s "$share/man/$page" ] || { complain "$page" "no manual page"; continue; }
    out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$share/man/$page" 2>&1 > /dev/null)
    [ -z "$out" ] || complain "$page" "$out"
    lexgrog "$share/man/$page" > /dev/null || complain "$page" "no name line that whatis understands"
done
[ "$status" -eq 0 ] && echo "desktop files, metainfo, file type, icons and manual pages are valid"
exit "$status"
