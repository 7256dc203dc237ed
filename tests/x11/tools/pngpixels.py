#!/usr/bin/env python3
# Copyright the Kirvan developers. MIT licence: see LICENSE.
# Reads pixels of a PNG file (8 bits a channel, RGB or RGBA, not interlaced)
# for the display tests: prints rrggbb for every point, one per line, or
# "outside" for a point outside the picture; "size" prints width and height.
#   pngpixels.py <file> size | x y [x y ...]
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


def main():
    width, height, bpp, rows = read(sys.argv[1])
    if sys.argv[2:] == ["size"]:
        print(width, height)
        return
    points = list(map(int, sys.argv[2:]))
    for x, y in zip(points[0::2], points[1::2]):
        if not (0 <= x < width and 0 <= y < height):
            print("outside")
            continue
        print(rows[y][x * bpp:x * bpp + 3].hex())


main()
