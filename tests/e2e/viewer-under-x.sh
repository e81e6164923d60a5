#!/usr/bin/env bash
# Runs the real viewer under an X server and uses it as a person would, with real input events
# (XTEST), twice over the same settings beside a copy of the binary:
#  1. it opens a sample file named "-art.nfo", a screenshot shows the art as aqua on navy, and File, Exit by
#     keyboard closes it and writes the settings back;
#  2. it opens a file of numbered lines named "-reverse" (after "--"), the arrow and page keys and the mouse wheel scroll the
#     view (screenshots show the rows moved by one line per arrow and three per wheel notch),
#     a trip through the menus by keyboard leaves the keys to the window, and Esc closes it,
#     again writing the settings;
#  3. it opens ANSI art ("art.ans", a red screen with a row of bright blue blocks), a screenshot
#     shows it in its own colours and none of the text's, and Esc closes it; then art of medium
#     shades (0xB1, red on blue) shows the VGA font's checkerboard in the two colours and
#     nothing between them, each font pixel two screen pixels wide at 12 points; then an XBin
#     picture shows in the font and the palette it carries;
#  4. the About window, opened by keyboard, stands in the middle of the main window;
#  5. a window stored near the bottom edge at a size of its own, and far to the right of every
#     screen, stores back exactly the place it was given.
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
    for shot in "$work"/*.png; do
        [ -f "$shot" ] || continue
        cp "$shot" "${TMPDIR:-/tmp}/vellumo-e2e-failure-$(basename "$shot")"
        echo "screenshot kept at ${TMPDIR:-/tmp}/vellumo-e2e-failure-$(basename "$shot")" >&2
    done
    exit 1
}

# Counts the pixels of one colour (#RRGGBB) inside a rectangle of a picture.
count_colour() { # picture geometry colour
    convert "$1" -crop "$2" +repage -format %c histogram:info:- |
        awk -v c="$3" 'toupper($0) ~ c { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

# Starts the viewer on a file and waits for its window: sets viewer_pid and wid, and the
# window's client area X Y WIDTH HEIGHT.
start_viewer() { # arguments, given in the work folder
    (cd "$work" && exec ./vellumo "$@") >"$work/out.log" 2>&1 &
    viewer_pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vellumo$' | head -n 1) ||
        fail "no window appeared: $(cat "$work/out.log")"
    sleep 1 # let the first paint land
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo "window $wid at ${X},${Y} size ${WIDTH}x${HEIGHT}"
}

# Waits for the viewer to end by itself and checks that it ended well.
await_exit() { # what closed it
    for _ in $(seq 50); do
        kill -0 "$viewer_pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$viewer_pid" 2>/dev/null && fail "$1 did not close the viewer"
    wait "$viewer_pid" || fail "the viewer exited with status $? after $1: $(cat "$work/out.log")"
    viewer_pid=""
}

check_settings() { # what closed it
    local ini="$work/vellumo.ini"
    for key in Top Left Height Width Index Size Color; do
        grep -q "^$key=" "$ini" || fail "after $1 the settings file lacks $key: $(cat "$ini")"
    done
    [ "$(grep -c '^Color=' "$ini")" -eq 2 ] || fail "after $1 a colour key is missing: $(cat "$ini")"
    grep -q '^Size=12' "$ini" || fail "after $1 the font size was not kept"
    grep -q '^Index=255' "$ini" || fail "after $1 the charset was not written"
    grep -q '^; kept by hand' "$ini" || fail "after $1 the comment was dropped"
    grep -q '^Keep=me' "$ini" || fail "after $1 a foreign key was dropped"
}

cp "$binary" "$work/vellumo"
# Named like options, as any file may be: the first argument names the file whatever it starts
# with, Qt's own options (-reverse) among them, and "--" before it changes nothing.
cp "$sample" "$work/-art.nfo"
# A settings file with a comment and a section of someone else's: both must survive the saves.
printf '; kept by hand\r\n[Position]\r\nTop=40\r\nLeft=60\r\n[Size]\r\nHeight=520\r\nWidth=700\r\n[Font]\r\nSize=12\r\n[Other]\r\nKeep=me\r\n' \
    >"$work/vellumo.ini"
export QT_QPA_PLATFORM=xcb

# --- 1. The sample as aqua on navy; File, Exit. ---
start_viewer -art.nfo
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
await_exit "File, Exit"
check_settings "File, Exit"
echo "PASS: art shown as aqua on navy; File, Exit saved the eight settings"

# --- 2. Scrolling by keys and wheel; Esc. ---
# Numbered lines of different lengths in full blocks (0xDB), so that no two rows look alike.
for i in $(seq 0 299); do
    printf '%04d ' "$i"
    head -c $((i * 7 % 53 + 3)) /dev/zero | tr '\0' '\333'
    printf '\r\n'
done >"$work/-reverse"
start_viewer -- -reverse

# A band of the view well inside its edges, in screen pixels, compared between screenshots.
band_w=$((WIDTH - 40))
band_h=$((HEIGHT - 120))
band="${band_w}x${band_h}+$((X + 20))+$((Y + 60))"
shoot() { # name
    sleep 0.3
    import -window root -crop "$band" +repage "$work/$1.png"
}
# Pixels that differ between the rows of `before` moved up by `shift` and the rows of `after`.
differing() { # before after shift
    local h=$((band_h - $3))
    compare -metric AE "$work/$1.png[${band_w}x${h}+0+$3]" "$work/$2.png[${band_w}x${h}+0+0]" \
        null: 2>&1 || true
}
# The smallest upward shift of the rows that turns one picture into the other.
find_shift() { # before after
    local s
    for s in $(seq 1 $((band_h / 4))); do
        if [ "$(differing "$1" "$2" "$s")" = 0 ]; then
            echo "$s"
            return
        fi
    done
}
same() { [ "$(differing "$1" "$2" 0)" = 0 ]; }

xdotool windowfocus --sync "$wid" 2>/dev/null || true
shoot start

# Down with the keyboard's focus in the window (nothing focused in it): one line.
xdotool key Down
shoot down
line=$(find_shift start down)
[ -n "$line" ] || fail "Down did not move the rows by a whole shift"
if [ "$line" -lt 8 ] || [ "$line" -gt 40 ]; then
    fail "a line of 12-point text is $line pixels high"
fi
echo "Down moved the rows by one line: $line pixels"

# One wheel notch towards the user over the view: three lines.
xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2))
xdotool click 5
shoot wheel-down
notch=$(find_shift down wheel-down)
[ "$notch" = $((3 * line)) ] || fail "a wheel notch moved the rows by '${notch}' pixels, not $((3 * line))"
echo "a wheel notch down moved the rows by three lines: $notch pixels"

# And one notch away from the user brings them back.
xdotool click 4
shoot wheel-up
same down wheel-up || fail "a wheel notch up did not move the rows back by three lines"

# With Alt held the wheel scrolls as it does without: Qt hands such a turn over as a sideways one.
xdotool keydown alt click 5 keyup alt
shoot alt-wheel-down
same wheel-down alt-wheel-down || fail "a wheel notch down with Alt held did not scroll three lines"
xdotool keydown alt click 4 keyup alt
shoot alt-wheel-up
same down alt-wheel-up || fail "a wheel notch up with Alt held did not scroll three lines back"
echo "with Alt held a wheel notch moved the rows by three lines as well"

# Page Down moves further than a notch; Page Up brings the rows back.
xdotool key Next
shoot page-down
same wheel-up page-down && fail "Page Down did not scroll"
shift=$(find_shift wheel-up page-down)
[ -z "$shift" ] || [ "$shift" -gt "$notch" ] || fail "Page Down moved only $shift pixels"
xdotool key Prior
shoot page-up
same wheel-up page-up || fail "Page Up did not undo Page Down"
echo "Page Down and Page Up moved a page and back"

# A trip through the menus by keyboard leaves the keys to the window: a menu opened with
# Alt+C and closed with Esc twice, then the menu bar entered with Alt alone and left with Esc.
# Neither trip scrolls or closes; Page Down afterwards scrolls as before.
xdotool key alt+c
sleep 0.5
xdotool key Escape
sleep 0.2
xdotool key Escape
sleep 0.2
xdotool key alt
sleep 0.2
xdotool key Escape
shoot after-trip
kill -0 "$viewer_pid" 2>/dev/null || fail "a trip through the menus closed the viewer"
same wheel-up after-trip || fail "a trip through the menus scrolled the view"
xdotool key Next
shoot page-after-trip
same page-down page-after-trip || fail "after a trip through the menus Page Down did not scroll"
echo "after a trip through the menu bar by keyboard, Page Down scrolled as before"

xdotool key Escape
await_exit "Esc"
check_settings "Esc"
echo "PASS: arrow and page keys and the wheel scrolled the view; Esc saved the eight settings"

# --- 3. ANSI art in its own colours; Esc. ---
{
    printf '\033[41m'
    for _ in $(seq 60); do printf '\033[K\r\n'; done
    printf '\033[1;34m'
    head -c 80 /dev/zero | tr '\0' '\333'
} >"$work/art.ans"
start_viewer art.ans
import -window root "$work/ansi.png"
view="$((WIDTH / 2))x$((HEIGHT / 2))+$((X + WIDTH / 4))+$((Y + HEIGHT / 4))"
total=$(((WIDTH / 2) * (HEIGHT / 2)))
red=$(count_colour "$work/ansi.png" "$view" '#AA0000')
navy=$(count_colour "$work/ansi.png" "$view" '#000080')
echo "view of ANSI art: $total pixels, $red red, $navy navy"
[ "$red" -gt $((total * 3 / 4)) ] || fail "the ANSI art's red background is not drawn"
[ "$navy" -eq 0 ] || fail "the ANSI art shows in the text's colours"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
await_exit "Esc on ANSI art"
echo "PASS: ANSI art shown in its own colours"

# The VGA font's medium shade is a checkerboard of single pixels; the text font's is a flat
# colour between the two.
# Sixty rows of 80, each wrapping onto the next.
{
    printf '\033[31;44m'
    head -c 4800 /dev/zero | tr '\0' '\261'
} >"$work/shades.ans"
start_viewer shades.ans
import -window root "$work/shades.png"
view="$((WIDTH / 2))x$((HEIGHT / 2))+$((X + WIDTH / 4))+$((Y + HEIGHT / 4))"
total=$(((WIDTH / 2) * (HEIGHT / 2)))
red=$(count_colour "$work/shades.png" "$view" '#AA0000')
blue=$(count_colour "$work/shades.png" "$view" '#0000AA')
echo "view of shades: $total pixels, $red red, $blue blue"
[ $((red + blue)) -eq "$total" ] || fail "the shades show colours other than the cell's two"
[ $((2 * red - total)) -le $((total / 50)) ] && [ $((total - 2 * red)) -le $((total / 50)) ] ||
    fail "the shades are not half red, half blue"
# Along a row of screen pixels the colours change every second pixel: the font's pixels at
# twice their size (12 points), never one pixel or three.
runs=$(convert "$work/shades.png" -crop "64x1+$((X + WIDTH / 2))+$((Y + HEIGHT / 2))" +repage \
    txt:- | awk 'NR > 1 { if ($NF == last) { n++ } else { if (last != "") print n; n = 1 }
                          last = $NF }' | sed '1d' | sort -u | tr '\n' ' ')
[ "$runs" = "2 " ] || fail "the checkerboard's runs along a row are '$runs' pixels, not 2"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
await_exit "Esc on shades"
echo "PASS: ANSI art drawn in the VGA font's pixels, twice their size at 12 points"

# An XBin picture with a font and palette of its own: every glyph two pixels lit, two dark,
# across; orange on a blue of its palette, colours no VGA screen has. Sixty rows of 80 cells,
# compressed as runs of 64 alike.
{
    printf 'XBIN\032\120\000\074\000\020\007'
    printf '\000\000\000\077\040\000\000\020\077'
    head -c 39 /dev/zero
    head -c 4096 /dev/zero | tr '\0' '\314'
    for _ in $(seq 75); do printf '\377x\041'; done
} >"$work/own-font.xb"
start_viewer own-font.xb
import -window root "$work/own-font.png"
view="$((WIDTH / 2))x$((HEIGHT / 2))+$((X + WIDTH / 4))+$((Y + HEIGHT / 4))"
total=$(((WIDTH / 2) * (HEIGHT / 2)))
orange=$(count_colour "$work/own-font.png" "$view" '#FF8200')
blue=$(count_colour "$work/own-font.png" "$view" '#0041FF')
echo "view of XBin: $total pixels, $orange orange, $blue blue"
[ $((orange + blue)) -eq "$total" ] || fail "the XBin shows colours other than its palette's two"
[ $((2 * orange - total)) -le $((total / 50)) ] && [ $((total - 2 * orange)) -le $((total / 50)) ] ||
    fail "the XBin's stripes are not half orange, half blue"
runs=$(convert "$work/own-font.png" -crop "64x1+$((X + WIDTH / 2))+$((Y + HEIGHT / 2))" +repage \
    txt:- | awk 'NR > 1 { if ($NF == last) { n++ } else { if (last != "") print n; n = 1 }
                          last = $NF }' | sed '1d' | sort -u | tr '\n' ' ')
[ "$runs" = "4 " ] || fail "the XBin font's stripes run '$runs' pixels along a row, not 4"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
await_exit "Esc on XBin"
echo "PASS: an XBin picture drawn in its own font and palette"

# --- 4. The About window in the middle of the main window. ---
start_viewer
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --window "$wid" alt+a
sleep 0.5
xdotool key Return
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Vellumo$' | head -n 1) ||
    fail "the About window did not appear"
sleep 0.5
main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
eval "$(xdotool getwindowgeometry --shell "$about")"
# Without a window manager there are no frames: the windows are their outer bounds. Twice the
# offset of the centres, so that odd sizes count exactly.
dx=$((2 * X + WIDTH - 2 * main_x - main_w))
dy=$((2 * Y + HEIGHT - 2 * main_y - main_h))
echo "About window at ${X},${Y} size ${WIDTH}x${HEIGHT}: centre off by $dx/2, $dy/2"
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] ||
    fail "the About window is not in the middle of the main window"
xdotool windowfocus --sync "$about" 2>/dev/null || true
xdotool key Escape
sleep 0.5
kill -0 "$viewer_pid" 2>/dev/null || fail "Esc in the About window closed the viewer"
xdotool search --onlyvisible --name '^About Vellumo$' >/dev/null && fail "Esc left the About window open"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
await_exit "Esc after the About window"
echo "PASS: the About window stood in the middle of the main window"

# --- 5. A stored place comes back as stored. ---
# 5 pixels above the bottom of the 768-pixel screen at a height of its own, and as far right as
# a stored value goes.
printf '[Position]\r\nTop=463\r\nLeft=2147483647\r\n[Size]\r\nHeight=300\r\nWidth=400\r\n' \
    >"$work/vellumo.ini"
start_viewer
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
await_exit "Esc on a window far away"
stored=$(grep -E '^(Top|Left|Height|Width)=' "$work/vellumo.ini" | tr -d '\r' | tr '\n' ' ')
[ "$stored" = "Top=463 Left=2147483647 Height=300 Width=400 " ] ||
    fail "the place stored back is $stored"
echo "PASS: the stored place came back as stored: $stored"
