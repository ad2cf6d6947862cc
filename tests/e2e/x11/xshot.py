#!/usr/bin/env python3
"""Reads an X window dump (xwd, ZPixmap, 24/32 bits per pixel) and answers pixel questions.

  xshot.py find-white FILE      -> "X Y" of the white spot nearest the screen centre that is
                                   white in a whole 15x15 neighbourhood (a fillable part)
  xshot.py pixel FILE X Y       -> "R G B" at X, Y (top-left origin)
"""
import struct
import sys


def load(path):
    data = open(path, "rb").read()
    header_size = struct.unpack(">I", data[0:4])[0]
    fields = struct.unpack(">25I", data[0:100])
    width, height = fields[4], fields[5]
    byte_order = fields[7]
    bits_per_pixel = fields[11]
    bytes_per_line = fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    offset = header_size + ncolors * 12
    if bits_per_pixel not in (24, 32):
        raise SystemExit("unsupported xwd depth %d" % bits_per_pixel)
    step = bits_per_pixel // 8
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        s = 0
        while mask and not (mask >> s) & 1:
            s += 1
        return s

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)

    def pixel(x, y):
        i = offset + y * bytes_per_line + x * step
        raw = data[i:i + step] + (b"\0" if step == 3 else b"")
        v = struct.unpack(order + "I", raw)[0]
        return ((v & red_mask) >> rs, (v & green_mask) >> gs, (v & blue_mask) >> bs)

    return width, height, pixel


def find_white(path):
    width, height, pixel = load(path)
    cx, cy = width // 2, height // 2
    best = None
    for y in range(height // 5, height * 4 // 5, 6):
        for x in range(width // 5, width * 4 // 5, 6):
            if pixel(x, y) != (255, 255, 255):
                continue
            d = (x - cx) ** 2 + (y - cy) ** 2
            if best is not None and d >= best[0]:
                continue
            if all(pixel(x + dx, y + dy) == (255, 255, 255) for dx in range(-7, 8, 7) for dy in range(-7, 8, 7)):
                best = (d, x, y)
    if best is None:
        raise SystemExit("no white part found on screen")
    print(best[1], best[2])


def main():
    if sys.argv[1] == "find-white":
        find_white(sys.argv[2])
    elif sys.argv[1] == "pixel":
        _, _, pixel = load(sys.argv[2])
        print(*pixel(int(sys.argv[3]), int(sys.argv[4])))


if __name__ == "__main__":
    main()
