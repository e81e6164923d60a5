#!/usr/bin/env bash
# Checks that the release is stated once: the version and release date in CMakeLists.txt are
# those of debian/changelog's top entry, and, given a build tree, of the AppStream data made in
# it. Says what differs and fails when anything does.
#   scripts/check-release.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "check-release.sh: $*" >&2
    exit 1
}

version=$(sed -n 's/^project(Vellumo VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
date=$(sed -n 's/^set(VELLUMO_RELEASE_DATE \([0-9-]*\))$/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "CMakeLists.txt names no project version"
[[ "$date" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || fail "CMakeLists.txt names no release date"

packaged=$(dpkg-parsechangelog -l debian/changelog -S Version)
[ "$packaged" = "$version" ] ||
    fail "the project is version $version but debian/changelog's last entry is $packaged:" \
        "add an entry for $version"
# The day as the entry writes it ("Sun, 13 Dec 2026 08:00:00 +0000"), in its own time zone.
stamp=$(dpkg-parsechangelog -l debian/changelog -S Date)
packaged_date=$(LC_ALL=C date -d "$(awk '{ print $2, $3, $4 }' <<<"$stamp")" +%F)
[ "$packaged_date" = "$date" ] ||
    fail "version $version was released on $date (CMakeLists.txt) but debian/changelog's" \
        "entry for it is dated $packaged_date"

if [ $# -gt 0 ]; then
    metainfo=$1/resources/desktop/org.example.Vellumo.metainfo.xml
    [ -f "$metainfo" ] || fail "no AppStream data in $1"
    grep -q "<release version=\"$version\" date=\"$date\"/>" "$metainfo" ||
        fail "the AppStream data in $metainfo does not give version $version of $date"
fi
