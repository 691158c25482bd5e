#!/bin/sh
# Builds the Debian package in a build folder of its own with Debian's build flags (the
# hardening that lintian checks for), and leaves the .deb there.
# Usage: make_package.sh BUILD_DIR [JOBS]
set -eu
cd "$(dirname "$0")/.."
dir=$1
jobs=${2:-2}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DJUNCTION_TESTS=OFF -DJUNCTION_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags"
cmake --build "$dir" -j "$jobs"
rm -f "$dir"/*.deb
cd "$dir"
cpack -G DEB
