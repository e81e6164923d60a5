#!/usr/bin/env bash
# Builds the Debian package vellumo_<version>_<arch>.deb with debhelper from the release build
# (built first, or brought up to date: the same tree scripts/test.sh builds, so nothing is
# compiled twice), and prints the package's path as its last line. What the tools say goes to
# standard error.
#   scripts/package.sh [BUILD_DIR]    default build/release; the package lands in build/package
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
build=$(realpath -m "${1:-build/release}")
scripts/build.sh "$build" >&2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# The package's version and date must be the project's, as the About box and AppStream say.
scripts/check-release.sh "$build"

# debhelper works in a tree of its own holding only debian/, and writes the .deb beside it.
out=$PWD/build/package
rm -rf "$out"
mkdir -p "$out/tree"
cp -r debian "$out/tree/"
(cd "$out/tree" && VELLUMO_BUILD_DIR=$build dpkg-buildpackage -b -us -uc) >&2

deb=$out/vellumo_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
[ -f "$deb" ] || { echo "package.sh: dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "$deb"
