#!/usr/bin/env bash
# Puts the programs where a user or a package would: `stage.sh prefix BUILD DIR`
# installs the build into DIR as a prefix; `stage.sh deb BUILD DIR` makes the
# Debian package and unpacks it into DIR/root. Either way the file types are
# then compiled as the desktop's own trigger would.
set -euo pipefail
kind=$1 build=$2 dir=$3
rm -rf "$dir"
mkdir -p "$dir"
case "$kind" in
    prefix)
        cmake --install "$build" --prefix "$dir" > /dev/null
        share="$dir/share"
        ;;
    deb)
        cpack -G DEB -B "$dir/package" --config "$build/CPackConfig.cmake" > /dev/null
        deb=$(find "$dir/package" -maxdepth 1 -name '*.deb' -print -quit)
        [ -n "$deb" ] || { echo "cpack made no .deb" >&2; exit 1; }
        depends=$(dpkg-deb -f "$deb" Depends)
        echo "Depends: $depends"
        # The dependencies must come from what the programs link, not be written by hand.
        for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
            grep -q "$library" <<< "$depends" || { echo "no dependency on $library" >&2; exit 1; }
        done
        dpkg-deb -x "$deb" "$dir/root"
        share="$dir/root/usr/share"
        ;;
    *) echo "usage: stage.sh prefix|deb BUILD DIR" >&2; exit 2 ;;
esac
update-mime-database "$share/mime"
