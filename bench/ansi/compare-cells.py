#!/usr/bin/env python3
"""Reads PNG pictures of character cells and compares the cells' background colours.

    compare-cells.py size PICTURE
        prints the picture's width and height in pixels
    compare-cells.py compare COLUMNS OURS CELL_W CELL_H THEIRS CELL_W CELL_H
        samples every cell of both pictures at its top left pixel, which the generated art's
        characters never cover, and prints how many cells were compared and how many differ
    compare-cells.py pixels OURS THEIRS CELL_W CELL_H [--cells]
        compares the two pictures pixel for pixel: prints whether they are the same size, the
        differing pixels per thousand (of the part both cover) and how many cells hold them;
        with --cells, the first ten of those cells too

The pictures are read through ImageMagick's convert (the project's tests use it too), as raw
8-bit RGB.
"""

import subprocess
import sys


class Picture:
    def __init__(self, path):
        size = subprocess.run(
            ["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True
        )
        self.width, self.height = (int(n) for n in size.stdout.split())
        self.pixels = subprocess.run(
            ["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True
        ).stdout
        if len(self.pixels) != 3 * self.width * self.height:
            sys.exit("%s: cannot read its pixels" % path)

    def rgb(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.pixels[at : at + 3])


def compare_pixels(ours, theirs, cell_w, cell_h, list_cells):
    same = (ours.width, ours.height) == (theirs.width, theirs.height)
    width, height = min(ours.width, theirs.width), min(ours.height, theirs.height)
    differ = 0
    cells = {}
    for y in range(height):
        a = ours.pixels[3 * y * ours.width : 3 * (y * ours.width + width)]
        b = theirs.pixels[3 * y * theirs.width : 3 * (y * theirs.width + width)]
        if a == b:
            continue
        for x in range(width):
            if a[3 * x : 3 * x + 3] != b[3 * x : 3 * x + 3]:
                differ += 1
                cell = (y // cell_h, x // cell_w)
                cells[cell] = cells.get(cell, 0) + 1
    # A cell whose two pictures hold the same colours differs only in its glyph's shape (the
    # fonts); any other differs in colour (the interpreter).
    coloured = 0
    if same:
        for row, column in cells:
            colours = []
            for picture in (ours, theirs):
                seen = set()
                for y in range(row * cell_h, min((row + 1) * cell_h, height)):
                    for x in range(column * cell_w, min((column + 1) * cell_w, width)):
                        seen.add(picture.rgb(x, y))
                colours.append(seen)
            a, b = colours
            if not (a == b or (len(a) == 1 and a <= b) or (len(b) == 1 and b <= a)):
                coloured += 1
    print("same size: %s (vellumo-cat %d x %d, ansilove %d x %d)"
          % ("yes" if same else "no", ours.width, ours.height, theirs.width, theirs.height))
    print("%d pixels compared, %d differ, %.2f per thousand, in %d cells (%s)"
          % (width * height, differ, 1000.0 * differ / max(1, width * height), len(cells),
             "%d in colour, %d in the glyph only" % (coloured, len(cells) - coloured)
             if same else "sizes differ"))
    for (row, column), count in sorted(cells.items())[:10 if list_cells else 0]:
        print("  row %d column %d: %d pixels" % (row, column, count))
    return same, differ, width * height


def main():
    if len(sys.argv) in (6, 7) and sys.argv[1] == "pixels":
        same, differ, total = compare_pixels(
            Picture(sys.argv[2]), Picture(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]),
            sys.argv[6:] == ["--cells"])
        sys.exit(0 if same and differ * 1000 <= 5 * total else 1)
    if len(sys.argv) == 3 and sys.argv[1] == "size":
        picture = Picture(sys.argv[2])
        print(picture.width, picture.height)
        return
    if len(sys.argv) != 9 or sys.argv[1] != "compare":
        sys.exit(__doc__)
    columns = int(sys.argv[2])
    ours, our_w, our_h = Picture(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    theirs, their_w, their_h = Picture(sys.argv[6]), int(sys.argv[7]), int(sys.argv[8])
    our_rows, their_rows = ours.height // our_h, theirs.height // their_h
    if our_rows != their_rows:
        print("rows: vellumo-cat %d, ansilove %d (the shorter are compared)" % (our_rows, their_rows))
    compared = differ = 0
    shown = 0
    for row in range(min(our_rows, their_rows)):
        for column in range(columns):
            mine = ours.rgb(column * our_w, row * our_h)
            other = theirs.rgb(column * their_w, row * their_h)
            compared += 1
            if mine != other:
                differ += 1
                if shown < 10:
                    shown += 1
                    print(
                        "  row %d column %d: vellumo-cat #%02x%02x%02x, ansilove #%02x%02x%02x"
                        % ((row, column) + mine + other)
                    )
    print("%d cells compared, %d differ" % (compared, differ))
    sys.exit(1 if differ or our_rows != their_rows else 0)


if __name__ == "__main__":
    main()
