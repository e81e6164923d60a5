#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
#   scripts/test.sh             the normal build (build/release)
#   scripts/test.sh --sanitize  the same suite under AddressSanitizer and UBSan (build/asan)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

if [ "${1-}" = "--sanitize" ]; then
    dir=build/asan
    scripts/build.sh "$dir" -DVELLUMO_SANITIZE=ON -DVELLUMO_BUILD_BENCH=OFF
    export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0
else
    dir=build/release
    scripts/build.sh "$dir"
fi
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 600
