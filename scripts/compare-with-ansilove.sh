#!/usr/bin/env bash
# The check against ansilove that the tests run on 40 streams a format, on many more:
#   scripts/compare-with-ansilove.sh [STREAMS] [SEED]     (default 2000 a format, seed 1)
# Prints the streams, differing streams and pixels of each format and how often each of the
# reference's departures was masked; a failing stream can be looked at with check.py --explain.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build/release >/dev/null
exec /usr/bin/python3 tests/vellumo-cat/ansilove/check.py --vellumo-cat build/release/bin/vellumo-cat \
    --streams "${1:-2000}" --seed "${2:-1}" --keep build/ansilove-differences
