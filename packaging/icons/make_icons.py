#!/usr/bin/env python3
"""Draws the two program icons as SVG and as PNG files of the usual sizes.

The designs are lists of rectangles on a 32 x 32 grid, each optionally turned about a point; the
PNGs are rasterised here (4 x 4 samples a pixel) so that no SVG renderer is needed.
Run from this folder: python3 make_icons.py
"""
import math
import struct
import zlib

COLORS = [(0, 0, 0), (255, 255, 255), (173, 173, 173), (82, 82, 82), (222, 66, 49),
          (247, 165, 66), (247, 231, 99), (99, 198, 82), (49, 132, 74), (66, 181, 222),
          (49, 90, 198), (140, 74, 189), (231, 123, 173), (156, 99, 57), (206, 173, 132),
          (24, 24, 24)]
EDGE = (24, 24, 48)
GROUND = (40, 48, 88)


def tile():
    return [(0, 0, 32, 32, EDGE, None), (1, 1, 30, 30, GROUND, None)]


def vorlake():
    # A dark tile holding the sixteen colours of a 4-bit palette.
    shapes = tile()
    for i, color in enumerate(COLORS):
        shapes.append((3 + (i % 4) * 7, 3 + (i // 4) * 7, 5, 5, color, None))
    return shapes


def quindle():
    # A sprite sheet of tiles with one rectangle framed, and a shape turned by 30 degrees.
    shapes = tile()
    sheet = [COLORS[i] for i in (4, 5, 7, 9, 10, 11, 6, 12, 8)]
    for i, color in enumerate(sheet):
        shapes.append((3 + (i % 3) * 6, 3 + (i // 3) * 6, 5, 5, color, None))
    white = COLORS[1]
    shapes += [(14, 2, 7, 1, white, None), (14, 8, 7, 1, white, None),
               (14, 2, 1, 7, white, None), (20, 2, 1, 7, white, None)]
    turn = (30, 22, 22)
    shapes += [(16, 16, 6, 6, COLORS[9], turn), (22, 16, 6, 6, COLORS[10], turn),
               (16, 22, 12, 6, COLORS[6], turn)]
    return shapes


def inside(shape, x, y):
    left, top, width, height, _, turn = shape
    if turn:
        angle, cx, cy = turn
        a = math.radians(-angle)
        dx, dy = x - cx, y - cy
        x, y = cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)
    return left <= x < left + width and top <= y < top + height


def rasterise(shapes, size):
    rows = []
    samples = 4
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * 32 / size
                    y = (py + (sy + 0.5) / samples) * 32 / size
                    for shape in reversed(shapes):
                        if inside(shape, x, y):
                            r, g, b = r + shape[4][0], g + shape[4][1], b + shape[4][2]
                            a += 255
                            break
            n = samples * samples
            covered = a // 255
            if covered:
                row += bytes([r // covered, g // covered, b // covered, a // n])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def svg(shapes, title):
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
             "  <title>%s</title>" % title]
    for left, top, width, height, color, turn in shapes:
        transform = ' transform="rotate(%g %g %g)"' % turn if turn else ""
        lines.append('  <rect x="%g" y="%g" width="%g" height="%g" fill="#%02x%02x%02x"%s/>' %
                     ((left, top, width, height) + tuple(color) + (transform,)))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


for name, design in (("vorlake", vorlake()), ("quindle", quindle())):
    with open(name + ".svg", "w") as out:
        out.write(svg(design, name.capitalize()))
    for size in (16, 32, 48, 64, 128, 256):
        with open("%s-%d.png" % (name, size), "wb") as out:
            out.write(png(size, rasterise(design, size)))
