#!/usr/bin/env bash
# Runs the real viewer under an X server and uses it as a person would: it opens a sample file
# with settings beside a copy of the binary, a screenshot shows the art as aqua on navy, real key
# events (XTEST) close it through the File menu, and the settings come back written.
# Usage (inside xvfb-run): viewer-under-x.sh VELLUMO_BINARY SAMPLE_FILE
set -euo pipefail

binary=$1
sample=$2
work=$(mktemp -d)
viewer_pid=""
cleanup() {
    [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/vellumo-e2e-failure.png" &&
        echo "screenshot kept at ${TMPDIR:-/tmp}/vellumo-e2e-failure.png" >&2
    exit 1
}

# Counts the pixels of one colour (#RRGGBB) inside a rectangle of a picture.
count_colour() { # picture geometry colour
    convert "$1" -crop "$2" +repage -format %c histogram:info:- |
        awk -v c="$3" 'toupper($0) ~ c { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

cp "$binary" "$work/vellumo"
cp "$sample" "$work/art.nfo"
# A settings file with a comment and a section of someone else's: both must survive the save.
printf '; kept by hand\r\n[Position]\r\nTop=40\r\nLeft=60\r\n[Size]\r\nHeight=520\r\nWidth=700\r\n[Font]\r\nSize=12\r\n[Other]\r\nKeep=me\r\n' \
    >"$work/vellumo.ini"

export QT_QPA_PLATFORM=xcb
"$work/vellumo" "$work/art.nfo" >"$work/out.log" 2>&1 &
viewer_pid=$!

wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vellumo$' | head -n 1) ||
    fail "no window appeared: $(cat "$work/out.log")"
sleep 1 # let the first paint land

eval "$(xdotool getwindowgeometry --shell "$wid")" # X Y WIDTH HEIGHT
echo "window $wid at ${X},${Y} size ${WIDTH}x${HEIGHT}"
import -window root "$work/shot.png"

# The middle of the window is text view: the art shows as aqua on navy.
view="$((WIDTH / 2))x$((HEIGHT / 2))+$((X + WIDTH / 4))+$((Y + HEIGHT / 4))"
total=$(((WIDTH / 2) * (HEIGHT / 2)))
navy=$(count_colour "$work/shot.png" "$view" '#000080')
aqua=$(count_colour "$work/shot.png" "$view" '#00FFFF')
echo "view sample: $total pixels, $navy navy, $aqua aqua"
[ "$navy" -gt $((total / 4)) ] || fail "the view's background is not navy"
[ "$aqua" -gt $((total / 50)) ] || fail "no aqua art in the view"

# File, Exit by keyboard, as a user without a mouse would.
xdotool mousemove --window "$wid" 20 60
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --window "$wid" alt+f
sleep 0.5
xdotool key x
for _ in $(seq 50); do
    kill -0 "$viewer_pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$viewer_pid" 2>/dev/null && fail "File, Exit did not close the viewer"
wait "$viewer_pid" || fail "the viewer exited with status $?: $(cat "$work/out.log")"
viewer_pid=""

ini="$work/vellumo.ini"
for key in Top Left Height Width Index Size Color; do
    grep -q "^$key=" "$ini" || fail "settings file lacks $key: $(cat "$ini")"
done
[ "$(grep -c '^Color=' "$ini")" -eq 2 ] || fail "settings file lacks a colour key: $(cat "$ini")"
grep -q '^Size=12' "$ini" || fail "the font size was not kept"
grep -q '^Index=255' "$ini" || fail "the charset was not written"
grep -q '^; kept by hand' "$ini" || fail "the comment was dropped"
grep -q '^Keep=me' "$ini" || fail "a foreign key was dropped"
echo "PASS: art shown as aqua on navy; File, Exit saved the eight settings"
