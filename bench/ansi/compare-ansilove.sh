#!/usr/bin/env bash
# Draws the same generated ANSI art with vellumo-cat --png and with ansilove, and compares the
# background colour of every cell, with iCE colours off and on. Prints how many cells were
# compared and how many differ; exits 1 when any differ where the two should agree. Then it
# compares the pictures pixel for pixel, both at their defaults (ansilove -S: the SAUCE record's
# font, letter spacing and iCE colours), for art in the fonts a SAUCE record may name, and prints
# for each whether the sizes agree, the differing pixels per thousand and the cells they are in.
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

# Pixel for pixel, the part both pictures cover; a differing cell counts "in colour" when its
# colours differ, else "in the glyph only". In colour, they differ where ansilove parts from the
# VGA's attribute byte: it ignores SGR 22 (normal intensity), and a second SGR 1 while bold turns
# bold off. In the glyph, where the fonts differ: ansilove carries its own dumps of the ROM
# fonts, vellumo-cat draws IBM's code-page fonts of console-data, a character from the first of
# code pages 865, 850, 857 and 866 that has it: of code page 437's glyphs at 8 x 16 three differ
# from ansilove's (865's A with ring, 850's cent and yen signs), at 8 x 8 one (865's ae), and of
# code page 866's three (865's zero, square root and currency sign, which 866's own font draws
# otherwise). ansilove has no EGA font: it draws "IBM EGA" art in the VGA's 8 x 16, so those
# sizes differ. After the art as generated, the art leaves out the two cases where ansilove
# parts from the VGA, so that only the fonts differ.
compare_pixels() {
    local label=$1 cell_width=$2 cell_height=$3
    shift 3
    local seed art
    for seed in "${seeds[@]}"; do
        art=$work/pixels-$seed.ans
        python3 bench/ansi/make-ansi-art.py "$art" --seed "$seed" "$@"
        ansilove -S -q -o "$work/theirs.png" "$art" >/dev/null
        "$cat_bin" --png "$work/ours.png" "$art"
        echo "$label, seed $seed:"
        python3 "$cells" pixels "$work/ours.png" "$work/theirs.png" "$cell_width" "$cell_height" |
            sed 's/^/  /' || true
    done
}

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

echo "pixel for pixel, both at their defaults:"
compare_pixels "letters, as generated" 8 16
same=(--without-22 --steady-bold)
compare_pixels "letters" 8 16 "${same[@]}"
compare_pixels "every byte, IBM VGA" 8 16 --every-byte "${same[@]}" --font "IBM VGA"
compare_pixels "every byte, IBM VGA, nine pixels" 9 16 --every-byte "${same[@]}" --font "IBM VGA" --flags 4
compare_pixels "every byte, IBM VGA, iCE colours" 8 16 --every-byte "${same[@]}" --font "IBM VGA" \
    --ice-record --steady-blink
compare_pixels "every byte, IBM VGA 866" 8 16 --every-byte "${same[@]}" --font "IBM VGA 866"
compare_pixels "every byte, IBM VGA50" 8 8 --every-byte "${same[@]}" --font "IBM VGA50"
compare_pixels "every byte, IBM EGA" 8 14 --every-byte "${same[@]}" --font "IBM EGA"
exit "$status"
