#!/usr/bin/env bash
# Draws XBin pictures with vellumo-cat --png and with ansilove, both at their defaults, and
# compares them pixel for pixel: prints for each picture both sizes and the differing pixels.
# Exits 1 when pictures on which the two should agree differ.
#
#   bench/xbin/compare-ansilove.sh [BUILD_DIR]     (default build/release)
#
# The pictures are the samples (samples/make-xbin-samples.py) and variants of them that keep
# apart the two places where the two part, both in cells whose attribute byte has a top bit set:
#  - a background's blink bit in a picture without the "no blink" flag: a blinking cell shows
#    its dark background (the bit blinks), where ansilove shows the bright one as under iCE;
#  - a foreground's bright bit in 512-glyph mode: the bit picks the second font and the colour
#    is one of the eight dark ones, where ansilove picks the font and keeps the bright colour.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
cat_bin=$build/bin/vellumo-cat
[ -x "$cat_bin" ] || { echo "missing $cat_bin: build $build first" >&2; exit 1; }

. bench/need-ansilove.sh

work=$(mktemp -d /tmp/vellumo-compare-xbin-XXXXXX)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import pathlib, runpy, sys, types
s = types.SimpleNamespace(**runpy.run_path("samples/make-xbin-samples.py"))
out = pathlib.Path(sys.argv[1])
width, height = 40, 12

def write(name, flags, font_height, glyphs, cells):
    data = s.header(width, height, font_height, flags) + s.palette() + s.font(font_height, glyphs)
    if flags & s.COMPRESSED_FLAG:
        data += s.compressed(cells)
    else:
        data += b"".join(bytes(cell) for cell in cells)
    (out / name).write_bytes(data)
    blink = sum(1 for _, a in cells if a & 0x80) if not flags & s.NO_BLINK_FLAG else 0
    bright = sum(1 for _, a in cells if a & 0x08) if flags & s.TWO_FONTS_FLAG else 0
    (out / (name + ".cells")).write_text(f"{blink} {bright}\n")

plain = s.picture(width, height, "VELLUMO XBIN", False)
two = s.picture(width, height, "VELLUMO XBIN", True)
f = s.PALETTE_FLAG | s.FONT_FLAG
write("ice-compressed.xb", f | s.COMPRESSED_FLAG | s.NO_BLINK_FLAG, 16, 256, plain)
write("ice-plain-8-rows.xb", f | s.NO_BLINK_FLAG, 8, 256, plain)
write("blink-without-blinking-cells.xb", f, 16, 256, [(c, a & 0x7F) for c, a in plain])
write("512-without-top-bits.xb", f | s.TWO_FONTS_FLAG, 8, 512, [(c, a & 0x77) for c, a in two])
write("512-ice-without-bright.xb", f | s.TWO_FONTS_FLAG | s.NO_BLINK_FLAG, 8, 512,
      [(c, a & 0xF7) for c, a in two])
# The departures, counted.
write("blink.xb", f, 16, 256, plain)
write("512-bright.xb", f | s.TWO_FONTS_FLAG | s.NO_BLINK_FLAG, 8, 512, two)
write("vellumo-512.xb", f | s.TWO_FONTS_FLAG, 8, 512, two)
PY

status=0
for picture in ice-compressed ice-plain-8-rows blink-without-blinking-cells 512-without-top-bits \
    512-ice-without-bright blink 512-bright vellumo-512; do
    "$cat_bin" --png "$work/$picture.vel.png" "$work/$picture.xb"
    ansilove -o "$work/$picture.al.png" "$work/$picture.xb" >/dev/null
    ours=$(identify -format '%wx%h' "$work/$picture.vel.png")
    theirs=$(identify -format '%wx%h' "$work/$picture.al.png")
    differing=$(compare -metric AE "$work/$picture.vel.png" "$work/$picture.al.png" null: 2>&1 || true)
    read -r blink bright <"$work/$picture.xb.cells"
    echo "$picture: vellumo-cat $ours, ansilove $theirs, $differing differing pixels" \
        "(cells that blink: $blink, that pick the second font: $bright)"
    if [ "$blink" -eq 0 ] && [ "$bright" -eq 0 ] && { [ "$ours" != "$theirs" ] || [ "$differing" != 0 ]; }; then
        status=1
    fi
done
exit $status
