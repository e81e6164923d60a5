#!/usr/bin/env bash
# Installs what is missing, builds, and opens the viewer on a sample file (or the files given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build/release
if [ $# -eq 0 ]; then
    set -- samples/vellumo.nfo
fi
exec build/release/bin/vellumo "$@"
