#!/usr/bin/env bash
# Builds the programs in Release and makes the Debian package from the same
# install rules as `cmake --install`; prints the package's path.
# Install it with: sudo apt install ./build/deb/packages/zelki_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zelki_install "${ZELKI_PACKAGES[@]}"

cmake -S . -B build/deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELKI_BENCH=OFF -DZELKI_TESTS=OFF > /dev/null
cmake --build build/deb -j"$(nproc)"
rm -rf build/deb/packages
cpack -G DEB -B "$PWD/build/deb/packages" --config build/deb/CPackConfig.cmake > /dev/null
ls build/deb/packages/*.deb
# Debian's own checker, where it is installed: no error and no warning.
if command -v lintian > /dev/null; then
    lintian build/deb/packages/*.deb
fi
