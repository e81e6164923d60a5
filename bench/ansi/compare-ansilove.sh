#!/usr/bin/env bash
# Draws the same generated ANSI art with vellumo-cat --png and with ansilove, and compares the
# background colour of every cell, with iCE colours off and on. Prints how many cells were
# compared and how many differ; exits 1 when any differ where the two should agree.
#
#   bench/ansi/compare-ansilove.sh [BUILD_DIR] [SEED...]     (default build/release, seed 1)
#
# The art (bench/ansi/make-ansi-art.py) keeps to what both know: SGR 0 1 5 7 22 27, 30-37,
# 40-47, cursor forward, save and restore, CR LF, and lines that wrap at column 80. Each cell is
# sampled at its top left pixel, which none of its characters cover. The two draw cells of
# different sizes (ansilove its 8 x 16 or 9 x 16 bitmap font, vellumo-cat the viewer's font at
# the default size): both are measured from a picture of one character.
#
# Where they part, under iCE colours only, it is on blinking. A DOS screen keeps one blink bit
# in a cell's attribute byte, which under iCE colours makes the background bright: SGR 5 sets
# it (a second time changes nothing), and inverse (SGR 7) swaps the two colours but leaves the
# bit where it is, on the background. vellumo-cat draws that. ansilove turns the bright
# background off again at a second SGR 5 sequence while blinking, and under inverse it makes
# the foreground bright instead of the background. The iCE run that counts leaves those two cases
# out of the art, to show that nothing else differs; a last run keeps them, to count them.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
if [ $# -gt 0 ] && [ -d "$1" ]; then
    build=$1
    shift
fi
seeds=("${@:-1}")
cat_bin=$build/bin/vellumo-cat
[ -x "$cat_bin" ] || { echo "missing $cat_bin: build $build first" >&2; exit 1; }

. bench/need-ansilove.sh

work=$(mktemp -d /tmp/vellumo-compare-ansilove-XXXXXX)
trap 'rm -rf "$work"' EXIT
cells=bench/ansi/compare-cells.py
columns=80

# The size of one cell: a picture of one character is one row of 80 cells.
printf 'x' >"$work/one.ans"
"$cat_bin" --png "$work/one-ours.png" "$work/one.ans"
ansilove -q -o "$work/one-theirs.png" "$work/one.ans" >/dev/null
read -r our_width our_height < <(python3 "$cells" size "$work/one-ours.png")
read -r their_width their_height < <(python3 "$cells" size "$work/one-theirs.png")
our_cell=("$((our_width / columns))" "$our_height")
their_cell=("$((their_width / columns))" "$their_height")
case "${their_cell[0]}x${their_cell[1]}" in
8x16 | 9x16) ;;
*) echo "ansilove drew cells of ${their_cell[0]} x ${their_cell[1]} pixels, not 8 or 9 x 16" >&2; exit 1 ;;
esac
echo "cells: vellumo-cat ${our_cell[0]} x ${our_cell[1]} pixels, ansilove ${their_cell[0]} x ${their_cell[1]}"

# Draws the art of every seed both ways and prints the totals; false when any cell differs.
compare() {
    local label=$1 ice=$2
    shift 2
    local total=0 differing=0 seed art result compared differ ok=true
    for seed in "${seeds[@]}"; do
        art=$work/art-$seed.ans
        python3 bench/ansi/make-ansi-art.py "$art" --seed "$seed" "$@"
        if [ "$ice" = on ]; then
            ansilove -q -i -o "$work/theirs.png" "$art" >/dev/null
        else
            ansilove -q -o "$work/theirs.png" "$art" >/dev/null
        fi
        "$cat_bin" --png "$work/ours.png" "$art"
        if ! result=$(python3 "$cells" compare "$columns" "$work/ours.png" "${our_cell[@]}" \
            "$work/theirs.png" "${their_cell[@]}"); then
            ok=false
            echo "$label, seed $seed:"
            grep -v 'cells compared' <<<"$result" || true
        fi
        read -r compared _ _ differ _ < <(grep 'cells compared' <<<"$result")
        total=$((total + compared))
        differing=$((differing + differ))
    done
    echo "$label: $total cells compared, $differing differ"
    $ok
}

status=0
compare "iCE colours off" off || status=1
# The record's flag tells vellumo-cat, -i tells ansilove. Without the two cases where ansilove
# parts from the VGA's attribute byte (a second SGR 5 while blinking, and blinking with inverse)
# every cell must agree; with them, the count is printed for what it tells, not for the status.
compare "iCE colours on, blinking steady" on --ice-record --steady-blink || status=1
compare "iCE colours on, every case" on --ice-record || true
exit "$status"
