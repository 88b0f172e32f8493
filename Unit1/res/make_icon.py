#!/usr/bin/env python3
"""Draws k327's icon, a point marker (a ring with a cross and a centre dot)
in 16, 32 and 48 pixels, and writes it as a 32-bit .ico file.

Usage: make_icon.py OUT.ico
"""
import struct
import sys

INK = (0x20, 0x50, 0xB0)     # blue marker
DOT = (0xD0, 0x20, 0x20)     # red base point


def pixel(size, x, y):
    """RGBA of one pixel, sampled 4 x 4 for smooth edges."""
    c = (size - 1) / 2.0
    r_out, width = size * 0.42, max(1.0, size / 14.0)
    hits_ink = hits_dot = 0
    for sy in range(4):
        for sx in range(4):
            px = x + (sx + 0.5) / 4 - 0.5 - c
            py = y + (sy + 0.5) / 4 - 0.5 - c
            d = (px * px + py * py) ** 0.5
            if d <= size * 0.12:
                hits_dot += 1
            elif abs(d - r_out) <= width / 2 or (
                    d <= r_out and (abs(px) <= width / 2 or abs(py) <= width / 2)):
                hits_ink += 1
    if hits_dot:
        return DOT + (min(255, hits_dot * 16 + hits_ink * 16),)
    if hits_ink:
        return INK + (min(255, hits_ink * 16),)
    return (0, 0, 0, 0)


def image(size):
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        row = b""
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            row += bytes((b, g, r, a))
        rows.append(row)
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    and_mask = bytes(mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def main():
    sizes = (16, 32, 48)
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
