# Sourced by run.sh, test.sh, bench.sh and scripts/make-deb.sh: installs the
# Debian packages that are missing.
# qt6-svg-dev draws the icons at build time; desktop-file-utils, appstream,
# libxml2-utils and shared-mime-info check the installed desktop files, and
# dpkg-dev reads the package's dependencies from the linked libraries;
# lintian checks the package as Debian would.
# libjpeg-dev and libwebp-dev read JPEG and WebP photos for the framing of a
# card; qt6-image-formats-plugins lets the tests write WebP.
# qt6-base-private-dev lets the accessibility tests switch Qt's accessibility
# on without a screen reader. xvfb gives the start-up benchmark an X server
# of its own. fonts-liberation and fonts-dejavu-core draw the letters of the
# word cards and of the shipped sets, the same on every machine.
ZELKI_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-base-private-dev
                qt6-translations-l10n qt6-svg-dev qt6-image-formats-plugins libgl-dev libpng-dev libjpeg-dev libwebp-dev
                fonts-dejavu-core fonts-liberation
                libbenchmark-dev xvfb desktop-file-utils appstream libxml2-utils shared-mime-info dpkg-dev
                lintian)

zelki_install() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
