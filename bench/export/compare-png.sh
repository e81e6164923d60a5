#!/usr/bin/env bash
# Times vellumo-cat --png against ansilove 4.1 on the same generated inputs, in one run: about
# 10 KB of 80-column art and about 1 MB of 500-column art, code page 437 with CR LF line ends.
# Many runs each, the two tools taking turns; then the ratio of their times.
#
#   bench/export/compare-png.sh [BUILD_DIR]      (default build/release)
#
# What is compared: ansilove draws code page 437 from its own 8 x 16 pixel bitmap font and
# writes a 4-bit PNG; vellumo-cat draws with the viewer's outline font at --font-size 10,
# which gives cells of about 8 x 15 pixels (the sizes are printed), smoothed, and writes an
# 8-bit PNG. ansilove wraps lines at its column count, so it is given one column more than the
# longest line; both then draw every line of both files.
set -euo pipefail
if [ $# -gt 0 ]; then
    build=$(realpath "$1")
    cd "$(dirname "$0")/../.."
else
    cd "$(dirname "$0")/../.."
    build=build/release
fi
cat_bin=$build/bin/vellumo-cat
bench_bin=$build/bench/export/vellumo-bench-export
for tool in "$cat_bin" "$bench_bin"; do
    [ -x "$tool" ] || { echo "missing $tool: build $build first" >&2; exit 1; }
done

. bench/need-ansilove.sh

work=$(mktemp -d /tmp/vellumo-compare-png-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$bench_bin" --generate art "$work/art.nfo"
"$bench_bin" --generate wide "$work/wide.nfo"

# Microseconds the command takes.
microseconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(((end - start) / 1000))"
}

# Width x height of a PNG, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d x %d", ($1*2^24)+($2*2^16)+($3*2^8)+$4, ($5*2^24)+($6*2^16)+($7*2^8)+$8 }'
}

# The middle value of its arguments, and the least.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
least() { printf '%s\n' "$@" | sort -n | head -n 1; }

compare() {
    local name=$1 file=$2 columns=$3 rounds=$4
    local ours=() theirs=() round
    for round in $(seq "$rounds"); do
        # Each goes first in every other round: the second of two runs tends to find the
        # machine readier.
        if [ $((round % 2)) -eq 0 ]; then
            ours+=("$(microseconds "$cat_bin" --png "$work/ours.png" --font-size 10 "$file")")
            theirs+=("$(microseconds ansilove -q -c "$columns" -o "$work/theirs.png" "$file")")
        else
            theirs+=("$(microseconds ansilove -q -c "$columns" -o "$work/theirs.png" "$file")")
            ours+=("$(microseconds "$cat_bin" --png "$work/ours.png" --font-size 10 "$file")")
        fi
    done
    [ -s "$work/ours.png" ] || { echo "vellumo-cat made no picture of $file" >&2; exit 1; }
    [ -s "$work/theirs.png" ] || { echo "ansilove made no picture of $file" >&2; exit 1; }
    local ours_size theirs_size
    ours_size=$(png_size "$work/ours.png")
    theirs_size=$(png_size "$work/theirs.png")
    awk -v name="$name" -v bytes="$(stat -c %s "$file")" -v rounds="$rounds" \
        -v o="$(median "${ours[@]}")" -v t="$(median "${theirs[@]}")" \
        -v ob="$(least "${ours[@]}")" -v tb="$(least "${theirs[@]}")" \
        -v os="$ours_size" -v ts="$theirs_size" \
        -v of="$(stat -c %s "$work/ours.png")" -v tf="$(stat -c %s "$work/theirs.png")" 'BEGIN {
        printf "%s: %.1f KB of CP437 art, %d runs each (median, least)\n", name, bytes / 1e3, rounds
        printf "  vellumo-cat --png  %9.1f ms %9.1f ms  %s px  PNG %.0f KB\n", o / 1e3, ob / 1e3, os, of / 1e3
        printf "  ansilove           %9.1f ms %9.1f ms  %s px  PNG %.0f KB\n", t / 1e3, tb / 1e3, ts, tf / 1e3
        printf "  ratio              %.2fx of the medians, %.2fx of the least (ansilove time / vellumo-cat time)\n", t / o, tb / ob
    }'
}

# Both tools read the files from the page cache, not the disk.
cat "$work/art.nfo" "$work/wide.nfo" >/dev/null
compare "10 KB art" "$work/art.nfo" 80 41
compare "1 MB file" "$work/wide.nfo" 500 5
echo
echo "vellumo stages in one process (no start-up), 1 MB file:"
"$bench_bin" "$work/wide.nfo" 10 | sed 's/^/  /'
