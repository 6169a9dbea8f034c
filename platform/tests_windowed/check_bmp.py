#!/usr/bin/env python3
"""Reads an 8-bit BMP without help from the code that wrote it and checks its
size and the colour of one pixel: check_bmp.py file width height x y r g b
(x, y counted from the top left)."""
import struct
import sys


def main():
    path = sys.argv[1]
    width, height, x, y, r, g, b = (int(v) for v in sys.argv[2:9])
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP")
    offset, = struct.unpack_from("<I", data, 10)
    w, h, planes, bits = struct.unpack_from("<iiHH", data, 18)
    if (w, abs(h)) != (width, height) or bits != 8:
        sys.exit(f"{path}: {w} x {h} at {bits} bits, expected {width} x {height} at 8")
    stride = (w + 3) // 4 * 4
    row = h - 1 - y if h > 0 else y
    index = data[offset + row * stride + x]
    pb, pg, pr = data[54 + 4 * index: 54 + 4 * index + 3]
    if (pr, pg, pb) != (r, g, b):
        sys.exit(f"{path}: pixel ({x}, {y}) is index {index} = ({pr}, {pg}, {pb}), expected ({r}, {g}, {b})")
    print(f"{path}: {w} x {h}, pixel ({x}, {y}) = ({r}, {g}, {b})")


main()
