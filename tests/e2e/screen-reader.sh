#!/usr/bin/env bash
# Opens a file of box-drawing art in the real viewer and reads it the way a screen reader does,
# over AT-SPI, with the accessibility bus started as a desktop session starts it.
# Usage (inside xvfb-run and dbus-run-session):
#   screen-reader.sh VELLUMO_BINARY AT_SPI_BUS_LAUNCHER PYTHON
set -euo pipefail

binary=$1
launcher=$2
python=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)

# The viewer keeps its settings beside itself: a copy of its own in the work folder.
cp "$binary" "$work/vellumo"
# Box and block characters in code page 437, CR LF line ends, a DOS glyph (0x01).
printf '\xC9\xCD\xCD\xBB Vellumo \xB0\xB1\xB2\xDB\r\n\xBA \x01 read me \xBA\r\n\xC8\xCD\xCD\xBC\r\n' \
    >"$work/art.nfo"
printf '╔══╗ Vellumo ░▒▓█\n║ ☺ read me ║\n╚══╝' >"$work/expected.txt"

(cd "$work" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec ./vellumo art.nfo) \
    >"$work/viewer.log" 2>&1 &
pids+=($!)

if ! "$python" "$here/read-text-over-atspi.py" "$work/expected.txt"; then
    echo "viewer output: $(cat "$work/viewer.log")" >&2
    echo "bus launcher output: $(cat "$work/bus.log")" >&2
    exit 1
fi
