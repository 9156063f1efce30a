#!/usr/bin/python3
"""Regenerates the PNG fixtures of the PNG reader and import tests.

The files are put together chunk by chunk here (zlib for the data, CRCs computed), so every
kind the import must take is present: grey at 4 bits, grey with a tRNS colour, RGB, RGBA, RGB
at 16 bits interlaced (Adam7), and indexed files at 2, 4 and 8 bits with short and full PLTEs.
Each file is read back with Pillow and compared with the picture it was made from, so a fixture
never depends on our own reader being right.

The pictures (the tests know the same formulas; y = 0 is the top row), all 8 x 6:
  colours:   COLOURS[(x + 2y) % 5]
  rgba:      the same, but alpha 0 (over the colour 1, 2, 3) where (x * y) % 7 == 3
  grey4:     level ((x + y) % 4) * 5 of 15
  grey_trns: GREYS[(x + y) % 4], the grey 85 marked transparent by tRNS
  pal2:      index (x * y + x) % 4 into PAL4
  pal8_256:  index (x + 3y) % 16 into RAMP (256 entries)
  pal8_high: index HIGH[(x + y) % 4] into RAMP, entry 200 transparent
  pal4_short: index (x + y) % 8 into the first 6 entries of RAMP (6 and 7 lie past the PLTE)
  rgb17:     (8i, 0, 0) with i = (x + 8y) % 17: seventeen colours

Run from anywhere with a Python that has Pillow (Debian: python3-pil):
  /usr/bin/python3 tests/data/make_png_fixtures.py
"""

import os
import struct
import zlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 8, 6

COLOURS = [(0, 0, 0), (248, 248, 248), (200, 40, 16), (16, 120, 232), (96, 200, 64)]
GREYS = [0, 85, 170, 255]
PAL4 = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]
RAMP = [(i, 255 - i, (7 * i) % 256) for i in range(256)]
HIGH = [0, 100, 200, 37]
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def pack_row(samples, depth):
    """One scan line of channel samples, after its filter byte 0."""
    if depth == 16:
        return b"\0" + b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return b"\0" + bytes(samples)
    out = bytearray()
    bits = 0
    count = 0
    for s in samples:
        bits = (bits << depth) | s
        count += depth
        if count == 8:
            out.append(bits)
            bits = count = 0
    if count:
        out.append(bits << (8 - count))
    return b"\0" + bytes(out)


def png(depth, colour_type, pixel, plte=None, trns=None, interlaced=False):
    """pixel(x, y) gives the channel samples of one pixel."""
    raw = b""
    passes = ADAM7 if interlaced else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        xs = range(x0, W, dx)
        if not xs:
            continue
        for y in range(y0, H, dy):
            raw += pack_row([s for x in xs for s in pixel(x, y)], depth)
    header = struct.pack(">IIBBBBB", W, H, depth, colour_type, 0, 0, 1 if interlaced else 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    if plte is not None:
        data += chunk(b"PLTE", b"".join(bytes(c) for c in plte))
    if trns is not None:
        data += chunk(b"tRNS", trns)
    return data + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def colour(x, y):
    return COLOURS[(x + 2 * y) % 5]


def rgba(x, y):
    if (x * y) % 7 == 3:
        return (1, 2, 3, 0)
    return colour(x, y) + (255,)


def noisy16(x, y):
    return [c * 257 ^ ((x * 31 + y) & 0xFF) for c in colour(x, y)]


FIXTURES = {
    "png_rgb8.png": (png(8, 2, colour), lambda x, y: colour(x, y) + (255,)),
    "png_rgba8.png": (png(8, 6, rgba), rgba),
    "png_grey4.png": (png(4, 0, lambda x, y: [(x + y) % 4 * 5]),
                      lambda x, y: ((x + y) % 4 * 85,) * 3 + (255,)),
    "png_grey8_trns.png": (png(8, 0, lambda x, y: [GREYS[(x + y) % 4]],
                               trns=struct.pack(">H", 85)),
                           lambda x, y: (GREYS[(x + y) % 4],) * 3 +
                           (0 if GREYS[(x + y) % 4] == 85 else 255,)),
    "png_rgb16_adam7.png": (png(16, 2, noisy16, interlaced=True),
                            lambda x, y: colour(x, y) + (255,)),
    "png_pal2.png": (png(2, 3, lambda x, y: [(x * y + x) % 4], plte=PAL4),
                     lambda x, y: PAL4[(x * y + x) % 4] + (255,)),
    "png_pal8_256.png": (png(8, 3, lambda x, y: [(x + 3 * y) % 16], plte=RAMP),
                         lambda x, y: RAMP[(x + 3 * y) % 16] + (255,)),
    "png_pal8_high.png": (png(8, 3, lambda x, y: [HIGH[(x + y) % 4]], plte=RAMP,
                              trns=bytes([255] * 200 + [0])),
                          lambda x, y: RAMP[HIGH[(x + y) % 4]] +
                          (0 if HIGH[(x + y) % 4] == 200 else 255,)),
    "png_pal4_short.png": (png(4, 3, lambda x, y: [(x + y) % 8], plte=RAMP[:6]), None),
    "png_rgb17.png": (png(8, 2, lambda x, y: (8 * ((x + 8 * y) % 17), 0, 0)),
                      lambda x, y: (8 * ((x + 8 * y) % 17), 0, 0, 255)),
}


def check(name, expected):
    image = Image.open(os.path.join(HERE, name))
    image.load()
    if expected is None:
        return  # Pillow reads indices past a short PLTE in its own way
    rgba_image = image.convert("RGBA")
    for y in range(H):
        for x in range(W):
            got = rgba_image.getpixel((x, y))
            want = tuple(expected(x, y))
            if want[3] == 0:
                got, want = got[3], 0  # under full transparency only alpha counts
            if got != want:
                raise SystemExit(f"{name}: ({x}, {y}) reads {got}, expected {want}")


def main():
    for name, (data, expected) in FIXTURES.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)
        check(name, expected)
        print("wrote", name)


if __name__ == "__main__":
    main()
