#!/usr/bin/env bash
# The viewer's start-up against a bare Qt main window of the same size: launch until the window
# is mapped, under a private Xvfb, timed from outside by vellumo-bench-map-watcher (an X client
# that starts the program and waits for the server's MapNotify of its window).
#
#   bench/startup/compare-startup.sh [BUILD_DIR]      (default build/release)
#   ROUNDS=41 bench/startup/compare-startup.sh        (default 21 rounds)
#   BEFORE=old/vellumo bench/startup/compare-startup.sh   also times another build of the viewer
#                                                     on the 10 KB file (arm "before-10k")
#
# On a machine others use, compare only figures from one run (its arms share its conditions),
# and run it where their work cannot hold the programs up: as root, `chrt -f 1 bench/startup/...`
# lets every process of the run (the X server, the bus, the programs) have a core the moment it
# is ready, so that what is timed is the programs' own work.
#
# Each round runs every arm once, the arm that goes first taking turns from round to round, so
# that slow spells of a shared machine fall on every arm alike; one round before them warms the
# caches and is not counted. The arms: the bare window, the bare window again (against itself it
# shows the noise: its ratio should be 1.00), the bare window showing the viewer's menu titles and
# status line (what showing any text costs a Qt window), the viewer on a 10 KB .nfo and on a
# 100 MB one.
# Printed: each arm's median, least time and median peak memory (VmHWM when mapped), the ratio
# of the viewer's 10 KB median to the bare window's (also the median of the rounds' own ratios)
# and to the bare window with text, and the 100 MB file's extra time over the 10 KB one.
set -euo pipefail
if [ $# -gt 0 ]; then
    build=$(realpath "$1")
    cd "$(dirname "$0")/../.."
else
    cd "$(dirname "$0")/../.."
    build=build/release
fi
rounds=${ROUNDS:-21}
[ "$rounds" -ge 5 ] || { echo "ROUNDS must be 5 or more" >&2; exit 1; }
viewer_bin=$build/bin/vellumo
bare_bin=$build/bench/startup/vellumo-bench-bare-window
watcher_bin=$build/bench/startup/vellumo-bench-map-watcher
generator_bin=$build/bench/export/vellumo-bench-export
for tool in "$viewer_bin" "$bare_bin" "$watcher_bin" "$generator_bin"; do
    [ -x "$tool" ] || { echo "missing $tool: build $build first" >&2; exit 1; }
done

work=$(mktemp -d /tmp/vellumo-compare-startup-XXXXXX)
xvfb_pid=
bus_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Copies of the programs in a folder of their own: the viewer finds no settings file beside it
# and opens with its defaults, and both programs are read from the same disk.
cp "$viewer_bin" "$work/vellumo"
cp "$bare_bin" "$work/bare-window"
if [ -n "${BEFORE:-}" ]; then
    [ -x "$BEFORE" ] || { echo "BEFORE=$BEFORE is not a program" >&2; exit 1; }
    cp "$BEFORE" "$work/vellumo-before"
fi

# 10 KB of CP437 art; the 100 MB file is ten thousand copies of it.
"$generator_bin" --generate art "$work/art.nfo"
for _ in $(seq 10); do cat "$work/art.nfo"; done >"$work/x10.nfo"
for _ in $(seq 10); do cat "$work/x10.nfo"; done >"$work/x100.nfo"
for _ in $(seq 10); do cat "$work/x100.nfo"; done >"$work/x1000.nfo"
for _ in $(seq 10); do cat "$work/x1000.nfo"; done >"$work/big.nfo"
rm "$work"/x*.nfo
cat "$work"/*.nfo >/dev/null

. bench/startup/private-display.sh

arms=(bare bare-again bare-text viewer-10k viewer-100m)
[ -n "${BEFORE:-}" ] && arms+=(before-10k)
run_arm() {
    case $1 in
    bare | bare-again) "$watcher_bin" "$work/bare-window" ;;
    bare-text) "$watcher_bin" "$work/bare-window" --with-text ;;
    viewer-10k) "$watcher_bin" "$work/vellumo" "$work/art.nfo" ;;
    viewer-100m) "$watcher_bin" "$work/vellumo" "$work/big.nfo" ;;
    before-10k) "$watcher_bin" "$work/vellumo-before" "$work/art.nfo" ;;
    esac
}

printf 'art.nfo %d bytes, big.nfo %d bytes, %d rounds (+1 warm-up), display :%s\n' \
    "$(stat -c %s "$work/art.nfo")" "$(stat -c %s "$work/big.nfo")" "$rounds" "$display"
: >"$work/times"
for round in $(seq 0 "$rounds"); do
    for i in "${!arms[@]}"; do
        arm=${arms[$(((i + round) % ${#arms[@]}))]}
        result=$(run_arm "$arm" 2>"$work/errors") || {
            echo "failed: $arm" >&2
            cat "$work/errors" >&2
            exit 1
        }
        # Round 0 warms the caches.
        [ "$round" -gt 0 ] && echo "$round $arm $result" >>"$work/times"
    done
done

calc() { awk "BEGIN { print $1 }"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
times_of() { awk -v arm="$1" '$2 == arm { print $3 }' "$work/times"; }
peaks_of() { awk -v arm="$1" '$2 == arm { print $4 }' "$work/times"; }
# The rounds' own ratios of arm $1 to arm $2.
ratios_of() {
    awk -v a="$1" -v b="$2" '$2 == a { x[$1] = $3 } $2 == b { y[$1] = $3 }
        END { for (r in x) printf "%.6f\n", x[r] / y[r] }' "$work/times"
}

printf '\n%-12s %10s %10s %12s\n' arm 'median ms' 'least ms' 'peak MB'
declare -A med
for arm in "${arms[@]}"; do
    med[$arm]=$(times_of "$arm" | median)
    least=$(times_of "$arm" | sort -n | head -1)
    peak=$(peaks_of "$arm" | median)
    printf '%-12s %10.1f %10.1f %12.1f\n' "$arm" "$(calc "${med[$arm]} / 1000")" \
        "$(calc "$least / 1000")" "$(calc "$peak / 1024")"
done
echo
printf 'noise: bare-again / bare        %.3f (rounds: %.3f)\n' \
    "$(calc "${med[bare-again]} / ${med[bare]}")" "$(ratios_of bare-again bare | median)"
printf 'viewer 10 KB / bare              %.3f (rounds: %.3f)   goal <= 1.10\n' \
    "$(calc "${med[viewer-10k]} / ${med[bare]}")" "$(ratios_of viewer-10k bare | median)"
printf 'bare with text / bare           %.3f (rounds: %.3f)\n' \
    "$(calc "${med[bare-text]} / ${med[bare]}")" "$(ratios_of bare-text bare | median)"
printf 'viewer 10 KB / bare with text    %.3f (rounds: %.3f)\n' \
    "$(calc "${med[viewer-10k]} / ${med[bare-text]}")" "$(ratios_of viewer-10k bare-text | median)"
printf 'viewer 100 MB - viewer 10 KB    %+.1f ms   goal <= +200 ms\n' \
    "$(calc "(${med[viewer-100m]} - ${med[viewer-10k]}) / 1000")"
if [ -n "${BEFORE:-}" ]; then
    printf 'viewer 10 KB / before 10 KB      %.3f (rounds: %.3f)\n' \
        "$(calc "${med[viewer-10k]} / ${med[before-10k]}")" "$(ratios_of viewer-10k before-10k | median)"
fi
