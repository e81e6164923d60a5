#!/usr/bin/env bash
# What size costs, each figure against its reference in one run:
# - the window on a 1 GB .nfo and on a 100 MB .ans against a bare Qt main window showing the
#   viewer's menu titles and status line: launch until mapped under Xvfb (as compare-startup.sh
#   times it), and the most anonymous memory the program holds from its launch until the file is
#   read to its end (sampled until SETTLE_MS after the map; file pages the viewer maps are not
#   anonymous and the kernel drops them as it needs);
# - the window's line index of the 1 GB file, built on its own thread, against `wc -l`;
# - vellumo-cat --png and vellumo-thumbnailer against ansilove, processor time of the whole
#   process on ANSI art (bench/export/compare-ansilove-time.sh).
#
#   bench/any-size.sh [BUILD_DIR]          (default build/release)
#   ROUNDS=21 SETTLE_MS=4000 bench/any-size.sh
#
# Each round runs every window arm once, the arm that goes first taking turns, after one round
# that warms the caches; then a few rounds with the settle for memory. The files are made in
# /tmp (about 1.2 GB) and deleted at the end. On a shared machine run it as compare-startup.sh
# says (as root, `chrt -f 1`), and compare only figures of one run.
set -euo pipefail
shopt -s inherit_errexit
if [ $# -gt 0 ]; then
    build=$(realpath "$1")
    cd "$(dirname "$0")/.."
else
    cd "$(dirname "$0")/.."
    build=build/release
fi
rounds=${ROUNDS:-11}
settle_ms=${SETTLE_MS:-4000}
[ "$rounds" -ge 3 ] || { echo "ROUNDS must be 3 or more" >&2; exit 1; }
viewer_bin=$build/bin/vellumo
bare_bin=$build/bench/startup/vellumo-bench-bare-window
watcher_bin=$build/bench/startup/vellumo-bench-map-watcher
document_bin=$build/bench/document/vellumo-bench-document
for tool in "$viewer_bin" "$bare_bin" "$watcher_bin" "$document_bin"; do
    [ -x "$tool" ] || { echo "missing $tool: build $build first" >&2; exit 1; }
done

work=$(mktemp -d /tmp/vellumo-any-size-XXXXXX)
xvfb_pid=
bus_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cp "$viewer_bin" "$work/vellumo"
cp "$bare_bin" "$work/bare-window"

echo "making the files..."
"$document_bin" --generate "$work/huge.nfo" 1000 >/dev/null
# 100 MB of 80-column ANSI art: one generated screen of a thousand rows, over and over, as a
# long scroller is.
python3 bench/ansi/make-ansi-art.py --rows 1000 --seed 7 "$work/one.ans"
copies=$(((100 * 1000 * 1000 + $(stat -c %s "$work/one.ans") - 1) / $(stat -c %s "$work/one.ans")))
for _ in $(seq "$copies"); do cat "$work/one.ans"; done >"$work/huge.ans"
rm "$work/one.ans"
cat "$work/huge.nfo" "$work/huge.ans" >/dev/null

. bench/startup/private-display.sh

arms=(bare-text viewer-nfo viewer-ans)
run_arms() { # ROUNDS OUTPUT [watcher options]
    : >"$2"
    local round i arm result
    for round in $(seq 0 "$1"); do
        for i in "${!arms[@]}"; do
            arm=${arms[$(((i + round) % ${#arms[@]}))]}
            result=$(run_arm "$arm" "${@:3}" 2>"$work/errors") || {
                echo "failed: $arm" >&2
                cat "$work/errors" >&2
                exit 1
            }
            [ "$round" -gt 0 ] && echo "$round $arm $result" >>"$2"
        done
    done
}
run_arm() {
    local arm=$1
    shift
    case $arm in
    bare-text) "$watcher_bin" "$@" "$work/bare-window" --with-text ;;
    viewer-nfo) "$watcher_bin" "$@" "$work/vellumo" "$work/huge.nfo" ;;
    viewer-ans) "$watcher_bin" "$@" "$work/vellumo" "$work/huge.ans" ;;
    esac
}

printf 'huge.nfo %d bytes, huge.ans %d bytes, %d rounds (+1 warm-up), display :%s\n' \
    "$(stat -c %s "$work/huge.nfo")" "$(stat -c %s "$work/huge.ans")" "$rounds" "$display"
run_arms "$rounds" "$work/times"
memory_rounds=3
run_arms "$memory_rounds" "$work/memory" --settle "$settle_ms"

calc() { awk "BEGIN { print $1 }"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field_of() { awk -v arm="$2" -v f="$3" '$2 == arm { print $f }' "$1"; }

printf '\n%-11s %10s %10s %16s\n' arm 'median ms' 'least ms' 'anonymous MB'
declare -A med anon
for arm in "${arms[@]}"; do
    med[$arm]=$(field_of "$work/times" "$arm" 3 | median)
    least=$(field_of "$work/times" "$arm" 3 | sort -n | head -1)
    anon[$arm]=$(field_of "$work/memory" "$arm" 5 | median)
    printf '%-11s %10.1f %10.1f %16.1f\n' "$arm" "$(calc "${med[$arm]} / 1000")" \
        "$(calc "$least / 1000")" "$(calc "${anon[$arm]} / 1024")"
done
echo
for arm in viewer-nfo viewer-ans; do
    goal_ms=150
    [ "$arm" = viewer-ans ] && goal_ms=300
    printf '%-10s - bare with text: %+8.1f ms (ratio %.3f)  goal <= +%d ms;  %+7.1f MB anonymous  goal <= +150 MB\n' \
        "$arm" "$(calc "(${med[$arm]} - ${med[bare-text]}) / 1000")" \
        "$(calc "${med[$arm]} / ${med[bare-text]}")" "$goal_ms" \
        "$(calc "(${anon[$arm]} - ${anon[bare-text]}) / 1024")"
done

# The line index of the 1 GB file on its own thread, against wc -l counting its lines: the
# best of five runs of each.
best_of_five() {
    local best= took start
    for _ in 1 2 3 4 5; do
        start=$(date +%s%N)
        "$@" >/dev/null
        took=$(($(date +%s%N) - start))
        if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
    echo "$best"
}
wc_ns=$(best_of_five wc -l "$work/huge.nfo")
index_ns=$(best_of_five "$document_bin" --index "$work/huge.nfo")
echo
printf 'line index of huge.nfo: %.1f ms, wc -l: %.1f ms, ratio %.2f\n' \
    "$(calc "$index_ns / 1000000")" "$(calc "$wc_ns / 1000000")" "$(calc "$index_ns / $wc_ns")"
"$document_bin" --index "$work/huge.nfo"
rm -f "$work/huge.nfo" "$work/huge.ans"

echo
bench/export/compare-ansilove-time.sh "$build"
