#!/usr/bin/env python3
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Reads pixels of a PNG file (8 bits a channel, RGB or RGBA, not interlaced)
# for the display tests: prints rrggbb for every point, one per line, or
# "outside" for a point outside the picture; "size" prints width and height;
# "differ" compares with a second picture of the same size and prints how
# many pixels differ, and how many of those show a signal level's colour in
# either picture (where text is drawn by different fonts, only black, white
# and greys differ).
#   pngpixels.py <file> size | differ <other file> | x y [x y ...]
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(path + ": not a PNG file")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(path + ": unsupported PNG layout")
    bpp = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up, corner = prior[i], prior[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prior = line
    return width, height, bpp, rows


LEVEL_COLOURS = {"008000", "f0fff0", "ff8c00", "ffebcd"}


def differ(one, other):
    (width, height, bpp, rows), (w2, h2, bpp2, rows2) = one, other
    if (width, height) != (w2, h2):
        sys.exit("pictures of different sizes")
    different = coloured = 0
    for y in range(height):
        a, b = rows[y], rows2[y]
        for x in range(width):
            pa, pb = a[x * bpp:x * bpp + 3].hex(), b[x * bpp2:x * bpp2 + 3].hex()
            if pa != pb:
                different += 1
                coloured += pa in LEVEL_COLOURS or pb in LEVEL_COLOURS
    print(different, coloured)


def main():
    picture = read(sys.argv[1])
    width, height, bpp, rows = picture
    if sys.argv[2:] == ["size"]:
        print(width, height)
        return
    if len(sys.argv) == 4 and sys.argv[2] == "differ":
        differ(picture, read(sys.argv[3]))
        return
    points = list(map(int, sys.argv[2:]))
    for x, y in zip(points[0::2], points[1::2]):
        if not (0 <= x < width and 0 <= y < height):
            print("outside")
            continue
        print(rows[y][x * bpp:x * bpp + 3].hex())


main()
