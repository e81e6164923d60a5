#!/usr/bin/env bash
# What each start-up measure of the picture programs gains: every measure has an off switch in
# the environment (see the README), and each program is timed with the measure on and off.
#
#   bench/export/compare-startup.sh [BUILD_DIR]      (default build/release)
#   ROUNDS=100 bench/export/compare-startup.sh       (default 60 rounds)
#
# A round runs every comparison of one program and file once, each comparison as a pair of runs,
# on and off, the one of the pair that goes first taking turns from round to round; slow spells
# of a shared machine then fall on every arm alike. The first comparison switches nothing off
# (on against on): what it shows is the noise. For each arm the median and the least time; for
# each comparison the median of the rounds' differences (off minus on: what the measure gains)
# with its 95% interval, from the order of the differences (no assumption on their spread). A
# measure gains beyond the noise when its whole interval is above zero. The pictures made with a
# measure off must be the same bytes as with it on.
set -euo pipefail
if [ $# -gt 0 ]; then
    build=$(realpath "$1")
    cd "$(dirname "$0")/../.."
else
    cd "$(dirname "$0")/../.."
    build=build/release
fi
rounds=${ROUNDS:-60}
# Fewer rounds than this cannot bound a median with 95% confidence.
[ "$rounds" -ge 10 ] || { echo "ROUNDS must be 10 or more" >&2; exit 1; }
cat_bin=$build/bin/vellumo-cat
thumbnailer_bin=$build/bin/vellumo-thumbnailer
bench_bin=$build/bench/export/vellumo-bench-export
for tool in "$cat_bin" "$thumbnailer_bin" "$bench_bin"; do
    [ -x "$tool" ] || { echo "missing $tool: build $build first" >&2; exit 1; }
done

work=$(mktemp -d /tmp/vellumo-compare-startup-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$bench_bin" --generate art "$work/art.nfo"
"$bench_bin" --generate wide "$work/wide.nfo"
cp samples/vellumo.nfo "$work/sample.nfo"
cat "$work"/*.nfo >/dev/null

# The switches each program reads; "none" is the on-against-on comparison.
cat_switches=(none VELLUMO_NO_HEAP_WARMUP VELLUMO_NO_FONTCONFIG_WARMUP
              VELLUMO_NO_PLATFORM_PLUGIN_FOLDER)
thumbnailer_switches=(none VELLUMO_NO_PLATFORM_PLUGIN_FOLDER)

# Runs the command with the switch set to the value (empty: the measure on), and sets `took` to
# the microseconds it takes. Both arms start through env, so that they pay the same.
took=0
timed() {
    local switch=$1 value=$2 start
    shift 2
    [ "$switch" = none ] && switch=VELLUMO_BENCH_NOTHING
    start=$EPOCHREALTIME
    env "$switch=$value" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    took=$((${EPOCHREALTIME/./} - ${start/./}))
}

# compare TITLE OUTPUT SWITCHES-ARRAY-NAME COMMAND... : the command writes OUTPUT.
compare() {
    local title=$1 output=$2
    local -n switches=$3
    shift 3
    local round switch off_value arm on off
    for switch in "${switches[@]}"; do
        : >"$work/$switch.times"
    done
    for round in $(seq "$rounds"); do
        for switch in "${switches[@]}"; do
            # The control's "off" arm is on as well.
            off_value=1
            [ "$switch" = none ] && off_value=""
            for arm in $([ $((round % 2)) -eq 0 ] && echo "on off" || echo "off on"); do
                if [ "$arm" = on ]; then
                    timed "$switch" "" "$@"
                    on=$took
                else
                    timed "$switch" "$off_value" "$@"
                    off=$took
                fi
                cp "$output" "$work/$arm.png"
            done
            cmp -s "$work/on.png" "$work/off.png" ||
                { echo "$title: the picture differs with $switch set" >&2; exit 1; }
            echo "$on $off" >>"$work/$switch.times"
        done
    done
    echo "$title: $rounds rounds (ms: median and least with the measure on, off; gain = median"
    echo "  of the rounds' off minus on, with its 95% interval)"
    for switch in "${switches[@]}"; do
        summarize "$switch" <"$work/$switch.times"
    done
}

summarize() {
    awk -v name="$1" '
        function median(v, n) { return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
        function sortv(v, n,    i, j, t) {
            for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j > 0 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
        }
        { n++; on[n] = $1; off[n] = $2; d[n] = $2 - $1 }
        END {
            sortv(on, n); sortv(off, n); sortv(d, n)
            # The ranks that bound the median of n differences with 95% confidence (the sign
            # test, in its normal approximation).
            k = int((n - 1.96 * sqrt(n)) / 2); if (k < 1) k = 1
            low = d[k]; high = d[n + 1 - k]
            verdict = low > 0 ? "gains" : high < 0 ? "costs" : "within the noise"
            label = name == "none" ? "on against on (noise)" : name "=1"
            printf "  %-36s on %7.2f %7.2f  off %7.2f %7.2f  gain %+6.2f [%+6.2f, %+6.2f]  %s\n",
                label, median(on, n) / 1e3, on[1] / 1e3, median(off, n) / 1e3, off[1] / 1e3,
                median(d, n) / 1e3, low / 1e3, high / 1e3, name == "none" ? "" : verdict
        }'
}

compare "vellumo-cat --png, 10 KB art" "$work/art.png" cat_switches \
    "$cat_bin" --png "$work/art.png" --font-size 10 "$work/art.nfo"
compare "vellumo-thumbnailer -s 256, the sample (5 KB)" "$work/t.png" thumbnailer_switches \
    "$thumbnailer_bin" -s 256 "$work/sample.nfo" "$work/t.png"
compare "vellumo-thumbnailer -s 256, 1 MB of 500-column art" "$work/t.png" thumbnailer_switches \
    "$thumbnailer_bin" -s 256 "$work/wide.nfo" "$work/t.png"
