#!/usr/bin/env python3
"""Reads PNG pictures of character cells and compares the cells' background colours.

    compare-cells.py size PICTURE
        prints the picture's width and height in pixels
    compare-cells.py compare COLUMNS OURS CELL_W CELL_H THEIRS CELL_W CELL_H
        samples every cell of both pictures at its top left pixel, which the generated art's
        characters never cover, and prints how many cells were compared and how many differ

Only the standard library: the PNG is inflated with zlib and unfiltered here. Palette and
truecolour pictures of 8 bits or fewer a sample are read, not interlaced ones.
"""

import struct
import sys
import zlib


class Picture:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            sys.exit("%s: not a PNG" % path)
        at = 8
        compressed = []
        self.palette = None
        while at < len(data):
            (length,) = struct.unpack(">I", data[at : at + 4])
            kind = data[at + 4 : at + 8]
            body = data[at + 8 : at + 8 + length]
            at += 12 + length
            if kind == b"IHDR":
                (self.width, self.height, self.depth, self.kind, _, _, interlace) = struct.unpack(
                    ">IIBBBBB", body
                )
                if interlace:
                    sys.exit("%s: interlaced PNGs are not read" % path)
            elif kind == b"PLTE":
                self.palette = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
            elif kind == b"IDAT":
                compressed.append(body)
            elif kind == b"IEND":
                break
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[self.kind]
        if self.depth > 8:
            sys.exit("%s: %d-bit samples are not read" % (path, self.depth))
        self.channels = channels
        self.row_bytes = (self.width * channels * self.depth + 7) // 8
        self.rows = self._unfilter(zlib.decompress(b"".join(compressed)), max(1, channels * self.depth // 8))

    def _unfilter(self, raw, step):
        rows = []
        previous = bytearray(self.row_bytes)
        at = 0
        for _ in range(self.height):
            kind = raw[at]
            row = bytearray(raw[at + 1 : at + 1 + self.row_bytes])
            at += 1 + self.row_bytes
            for i in range(len(row)):
                left = row[i - step] if i >= step else 0
                up = previous[i]
                corner = previous[i - step] if i >= step else 0
                if kind == 1:
                    row[i] = (row[i] + left) & 0xFF
                elif kind == 2:
                    row[i] = (row[i] + up) & 0xFF
                elif kind == 3:
                    row[i] = (row[i] + (left + up) // 2) & 0xFF
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    nearest = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                    row[i] = (row[i] + nearest) & 0xFF
            rows.append(row)
            previous = row
        return rows

    def rgb(self, x, y):
        row = self.rows[y]
        if self.depth < 8:
            per_byte = 8 // self.depth
            byte = row[x // per_byte]
            shift = 8 - self.depth * (x % per_byte + 1)
            value = (byte >> shift) & ((1 << self.depth) - 1)
            samples = [value]
        else:
            samples = list(row[x * self.channels : (x + 1) * self.channels])
        if self.kind == 3:
            return self.palette[samples[0]]
        if self.kind in (0, 4):
            grey = samples[0] * 255 // ((1 << self.depth) - 1)
            return (grey, grey, grey)
        return tuple(samples[:3])


def main():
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
