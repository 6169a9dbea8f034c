#!/usr/bin/env python3
"""Reads an 8-bit BMP without help from the code that wrote it and checks its
size and the colour of one pixel or more: check_bmp.py file width height
x y r g b [x y r g b ...] (x, y counted from the top left)."""
import struct
import sys


def main():
    path = sys.argv[1]
    width, height = int(sys.argv[2]), int(sys.argv[3])
    points = [int(v) for v in sys.argv[4:]]
    if not points or len(points) % 5 != 0:
        sys.exit("usage: check_bmp.py file width height x y r g b [x y r g b ...]")
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP")
    offset, = struct.unpack_from("<I", data, 10)
    w, h, planes, bits = struct.unpack_from("<iiHH", data, 18)
    if (w, abs(h)) != (width, height) or bits != 8:
        sys.exit(f"{path}: {w} x {h} at {bits} bits, expected {width} x {height} at 8")
    stride = (w + 3) // 4 * 4
    for k in range(0, len(points), 5):
        x, y, r, g, b = points[k:k + 5]
        if not (0 <= x < w and 0 <= y < abs(h)):
            sys.exit(f"{path}: pixel ({x}, {y}) lies outside {w} x {abs(h)}")
        row = h - 1 - y if h > 0 else y
        index = data[offset + row * stride + x]
        pb, pg, pr = data[54 + 4 * index: 54 + 4 * index + 3]
        if (pr, pg, pb) != (r, g, b):
            sys.exit(f"{path}: pixel ({x}, {y}) is index {index} = ({pr}, {pg}, {pb}), expected ({r}, {g}, {b})")
    print(f"{path}: {w} x {h}, {len(points) // 5} pixel(s) as expected")


main()
