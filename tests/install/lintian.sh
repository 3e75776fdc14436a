#!/usr/bin/env bash
# Debian's own checker on the package that stage.sh made: `lintian.sh DIR`
# (stage.sh's DIR). Any error or warning fails; the informational notes
# (hardening hints, French words read as English typos) are not asked for.
# Skipped (status 77) where lintian is not installed.
set -euo pipefail
dir=$1
command -v lintian > /dev/null || { echo "lintian is not installed"; exit 77; }
deb=$(find "$dir/package" -maxdepth 1 -name '*.deb' -print -quit)
[ -n "$deb" ] || { echo "no .deb in $dir/package" >&2; exit 1; }
# lintian says that it runs as root on a line of its own; only tags count.
out=$(lintian --fail-on none "$deb" 2>&1 | grep -E '^[EW]: ' || true)
if [ -n "$out" ]; then
    echo "$out"
    exit 1
fi
echo "lintian: no error, no warning on $(basename "$deb")"
