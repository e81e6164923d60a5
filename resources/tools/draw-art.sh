#!/usr/bin/env bash
# Redraws the icons and the logo under resources/ from the drawings in resources/tools/.
# Usage: resources/tools/draw-art.sh [BUILD_DIR] [PREVIEW.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/art}
[ -f "$build/build.ninja" ] ||
    cmake -S . -B "$build" -G Ninja -DVELLUMO_BUILD_TESTS=OFF -DVELLUMO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target vellumo_draw_art
QT_QPA_PLATFORM=offscreen "$build/resources/tools/vellumo_draw_art" resources ${2:+"$2"}
