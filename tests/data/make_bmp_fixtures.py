#!/usr/bin/python3
"""Regenerates the BMP fixtures of the bitmap reader tests.

Pillow writes the kinds it knows, ImageMagick (`convert`) the core, V5, RLE8 and bit-field
files, and the rest (RLE4, top-down, short colour table, 16-bit 5-5-5, 4-4-4 bit fields after a
40-byte header, the 64-byte OS/2 header, the 52, 56 and 108-byte headers with a colour table
and with 5-6-5 bit fields inside the header) are put together byte by byte here. Every file is read
back with Pillow (or ImageMagick where Pillow cannot) and compared with the picture it was made
from, so a fixture never depends on our own reader being right.

The pictures (the tests know the same formulas; y = 0 is the top row):
  4-bit:  index (x + 3y) % 16, entry i = (16i, 255 - 16i, 37i % 256), 7 x 5
  8-bit:  index (7x + 13y) % 20, entry i = (12i, 5i, 255 - 12i), 20 entries, 9 x 4
  1-bit:  index 1 where (x * x + y) % 3 == 0, black and white, 11 x 3
  true colour: (30x, 40y, 10(x + y)), alpha 128 + x where a file keeps one, 7 x 5

Run from anywhere with a Python that has Pillow (Debian: python3-pil) and with ImageMagick 6:
  /usr/bin/python3 tests/data/make_bmp_fixtures.py
or, for the files with 52, 56 and 108-byte headers only, with Pillow alone:
  /usr/bin/python3 tests/data/make_bmp_fixtures.py --extended-only
"""

import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))

W4, H4 = 7, 5
W8, H8 = 9, 4
W1, H1 = 11, 3
WT, HT = 7, 5


def index4(x, y):
    return (x + 3 * y) % 16


def palette4():
    return [(16 * i, 255 - 16 * i, (37 * i) % 256) for i in range(16)]


def index8(x, y):
    return (7 * x + 13 * y) % 20


def palette8():
    return [(12 * i, 5 * i, 255 - 12 * i) for i in range(20)]


def index1(x, y):
    return 1 if (x * x + y) % 3 == 0 else 0


def true_colour(x, y):
    return (30 * x, 40 * y, 10 * (x + y))


def indexed_image(width, height, index, palette):
    image = Image.new("P", (width, height))
    image.putpalette([c for entry in palette for c in entry])
    image.putdata([index(x, y) for y in range(height) for x in range(width)])
    return image


def rgba_image():
    image = Image.new("RGBA", (WT, HT))
    image.putdata([true_colour(x, y) + (128 + x,) for y in range(HT) for x in range(WT)])
    return image


# --- byte-by-byte writer -------------------------------------------------------------------


def pack_rows(width, height, bits, value, top_down=False):
    """Uncompressed rows in file order, each padded to four bytes."""
    stride = (width * bits + 31) // 32 * 4
    out = bytearray()
    rows = range(height) if top_down else range(height - 1, -1, -1)
    for y in rows:
        row = bytearray(stride)
        for x in range(width):
            v = value(x, y)
            if bits == 4:
                row[x // 2] |= v << 4 if x % 2 == 0 else v
            elif bits == 16:
                struct.pack_into("<H", row, 2 * x, v)
            else:
                raise ValueError(bits)
        out += row
    return bytes(out)


def bmp_file(info_header, extra, table, pixels):
    """File header + info header + masks + colour table + pixels."""
    offset = 14 + len(info_header) + len(extra) + len(table)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info_header + extra + table + pixels


def info40(width, height, bits, compression=0, image_size=0, colours_used=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, image_size,
                       2835, 2835, colours_used, 0)


def quads(palette):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)


def rle4_file():
    """7 x 5, every RLE4 code: encoded and absolute runs, odd counts, padding, a delta."""
    data = bytes([
        7, 0x12, 0, 0,                    # bottom row: 1 2 1 2 1 2 1, end of line
        0, 5, 0x34, 0x56, 0x70, 0,        # absolute 3 4 5 6 7 (three bytes, padded to four)
        2, 0xAB, 0, 0,                    # A B, end of line
        2, 0xCC,                          # C C
        0, 2, 3, 1,                       # delta: three right, one up
        2, 0xEF, 0, 0,                    # E F at columns 5 and 6, end of line
        0, 3, 0x89, 0xA0,                 # absolute 8 9 A (two bytes, no padding)
        4, 0x55,                          # 5 5 5 5
        0, 1,                             # end of bitmap
    ])
    header = info40(W4, H4, 4, compression=2, image_size=len(data), colours_used=16)
    return bmp_file(header, b"", quads(palette4()), data)


RLE4_EXPECTED = [  # top row first; 0 where the delta skipped
    [8, 9, 10, 5, 5, 5, 5],
    [0, 0, 0, 0, 0, 14, 15],
    [12, 12, 0, 0, 0, 0, 0],
    [3, 4, 5, 6, 7, 10, 11],
    [1, 2, 1, 2, 1, 2, 1],
]


def topdown_file():
    pixels = pack_rows(W4, H4, 4, index4, top_down=True)
    return bmp_file(info40(W4, -H4, 4, colours_used=16), b"", quads(palette4()), pixels)


def short_palette_file():
    pixels = pack_rows(W4, H4, 4, index4)
    return bmp_file(info40(W4, H4, 4, colours_used=5), b"", quads(palette4()[:5]), pixels)


def os2v2_file():
    header = info40(W4, H4, 4, colours_used=16)[4:]
    header = struct.pack("<I", 64) + header + bytes(24)
    return bmp_file(header, b"", quads(palette4()), pack_rows(W4, H4, 4, index4))


LCS_SRGB = 0x73524742


def info_extended(size, width, height, bits, compression=0, colours_used=0, masks=(0, 0, 0, 0)):
    """The 52-byte (V2), 56-byte (V3) or 108-byte (V4) header: the 40-byte fields, then the
    red, green and blue masks inside the header, the alpha mask from 56 bytes, and for V4 the
    sRGB colour space with end points and gammas left zero."""
    header = struct.pack("<I", size) + info40(width, height, bits, compression,
                                              colours_used=colours_used)[4:]
    header += struct.pack("<III", *masks[:3])
    if size >= 56:
        header += struct.pack("<I", masks[3])
    if size == 108:
        header += struct.pack("<I", LCS_SRGB) + bytes(36 + 12)
    assert len(header) == size, (size, len(header))
    return header


MASKS_565 = (0xF800, 0x07E0, 0x001F, 0)


def extended_4bit_file(size):
    header = info_extended(size, W4, H4, 4, colours_used=16)
    return bmp_file(header, b"", quads(palette4()), pack_rows(W4, H4, 4, index4))


def extended_565_file(size):
    header = info_extended(size, WT, HT, 16, compression=3, masks=MASKS_565)
    return bmp_file(header, b"", b"", pack_rows(WT, HT, 16, word565))


def as_info40(data):
    """The same file with a 40-byte header (and the masks after it for bit fields), which
    Pillow reads; it knows no 52 and 56-byte headers."""
    size = struct.unpack_from("<I", data, 14)[0]
    compression = struct.unpack_from("<I", data, 30)[0]
    masks = data[54:66] if compression == 3 else b""
    rest = data[14 + size:]
    header = struct.pack("<I", 40) + data[18:54]
    offset = 14 + 40 + len(masks)
    head = b"BM" + struct.pack("<IHHI", offset + len(rest), 0, 0, offset)
    return head + header + masks + rest


def word565(x, y):
    r, g, b = true_colour(x, y)
    return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)


def word555(x, y):
    r, g, b = true_colour(x, y)
    return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)


def word444(x, y):
    r, g, b = true_colour(x, y)
    return (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)


def rgb555_file():
    return bmp_file(info40(WT, HT, 16), b"", b"", pack_rows(WT, HT, 16, word555))


def bitfields444_file():
    masks = struct.pack("<III", 0x0F00, 0x00F0, 0x000F)
    return bmp_file(info40(WT, HT, 16, compression=3), masks, b"",
                    pack_rows(WT, HT, 16, word444))


def scaled(value, bits):
    top = (1 << bits) - 1
    return (value * 255 + top // 2) // top


# --- files made by Pillow and ImageMagick -------------------------------------------------


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


EXTENDED = {52: "v2", 56: "v3", 108: "v4"}


def write_extended():
    for size, name in EXTENDED.items():
        write(name + "_4bit.bmp", extended_4bit_file(size))
        write(name + "_bitfields_16bit_565.bmp", extended_565_file(size))


def convert(source, options, kind, name):
    target = kind + ":" + os.path.join(HERE, name)
    subprocess.run(["convert", source] + options + [target], check=True)


def make_all():
    write("rle4_4bit.bmp", rle4_file())
    write("topdown_4bit.bmp", topdown_file())
    write("short_palette_4bit.bmp", short_palette_file())
    write("os2v2_4bit.bmp", os2v2_file())
    write("16bit_555.bmp", rgb555_file())
    write("bitfields_40_16bit_444.bmp", bitfields444_file())
    write_extended()

    indexed_image(W8, H8, index8, palette8()).save(os.path.join(HERE, "pil_8bit.bmp"))
    one = indexed_image(W1, H1, index1, [(0, 0, 0), (255, 255, 255)]).convert("1")
    one.save(os.path.join(HERE, "1bit.bmp"))
    rgba_image().convert("RGB").save(os.path.join(HERE, "24bit.bmp"))
    rgba_image().save(os.path.join(HERE, "32bit_rgb.bmp"))

    with tempfile.TemporaryDirectory() as tmp:
        png4 = os.path.join(tmp, "p4.png")
        indexed_image(W4, H4, index4, palette4()).save(png4)
        png32 = os.path.join(tmp, "rgba.png")
        rgba_image().save(png32)
        convert(png4, [], "BMP3", "im_4bit.bmp")
        convert(png4, [], "BMP", "im_v5_4bit.bmp")
        convert(png4, [], "BMP2", "im_core_header_4bit.bmp")
        convert(png4, ["-compress", "RLE"], "BMP3", "im_8bit_rle8.bmp")
        convert(png32, [], "BMP", "v5_bitfields_32.bmp")
        convert(png32, ["-alpha", "off", "-define", "bmp:subtype=RGB565"], "BMP", "16bit_565.bmp")


# --- checks with Pillow ---------------------------------------------------------------------


def read_rgb(name, via_magick):
    path = os.path.join(HERE, name)
    if not via_magick:
        return Image.open(path).convert("RGB")
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "copy.png")
        subprocess.run(["convert", path, png], check=True)
        return Image.open(png).convert("RGB")


def check_colours(name, width, height, colour, tolerance=0, via_magick=False):
    image = read_rgb(name, via_magick)
    assert image.size == (width, height), name
    for y in range(height):
        for x in range(width):
            got = image.getpixel((x, y))
            want = colour(x, y)
            assert all(abs(a - b) <= tolerance for a, b in zip(got, want)), (name, x, y, got, want)


def check_indices(name, width, height, index):
    image = Image.open(os.path.join(HERE, name))
    assert image.mode in ("P", "1", "L"), (name, image.mode)
    for y in range(height):
        for x in range(width):
            got = image.getpixel((x, y))
            got = 1 if got == 255 and image.mode == "1" else got
            assert got == index(x, y), (name, x, y, got, index(x, y))


def check_extended():
    """The 52, 56 and 108-byte header files, each read by Pillow (the first two as the same file
    with a 40-byte header)."""
    pal4 = palette4()
    for size, name in EXTENDED.items():
        for suffix, width, height, colour in (
                ("_4bit.bmp", W4, H4, lambda x, y: pal4[index4(x, y)]),
                ("_bitfields_16bit_565.bmp", WT, HT,
                 lambda x, y: tuple(scaled(c >> (8 - bits), bits)
                                    for c, bits in zip(true_colour(x, y), (5, 6, 5))))):
            with open(os.path.join(HERE, name + suffix), "rb") as f:
                data = f.read()
            if size != 108:
                data = as_info40(data)
            with tempfile.TemporaryDirectory() as tmp:
                copy = os.path.join(tmp, "copy.bmp")
                with open(copy, "wb") as f:
                    f.write(data)
                image = Image.open(copy).convert("RGB")
                assert image.size == (width, height), name
                for y in range(height):
                    for x in range(width):
                        got, want = image.getpixel((x, y)), colour(x, y)
                        assert all(abs(a - b) <= 4 for a, b in zip(got, want)), \
                            (name + suffix, x, y, got, want)


def check_all():
    pal4 = palette4()
    colour4 = lambda x, y: pal4[index4(x, y)]
    for name in ("im_4bit.bmp", "im_v5_4bit.bmp", "im_core_header_4bit.bmp",
                 "im_8bit_rle8.bmp", "os2v2_4bit.bmp"):
        check_colours(name, W4, H4, colour4)
    for name in ("topdown_4bit.bmp", "short_palette_4bit.bmp", "os2v2_4bit.bmp"):
        check_indices(name, W4, H4, index4)
    check_colours("topdown_4bit.bmp", W4, H4, colour4)
    # Pillow 9 misreads RLE4 deltas and odd absolute runs, and knows no 4-4-4 bit fields.
    check_colours("rle4_4bit.bmp", W4, H4, lambda x, y: pal4[RLE4_EXPECTED[y][x]], via_magick=True)
    check_indices("pil_8bit.bmp", W8, H8, index8)
    check_indices("1bit.bmp", W1, H1, index1)
    for name in ("24bit.bmp", "32bit_rgb.bmp", "v5_bitfields_32.bmp"):
        check_colours(name, WT, HT, true_colour)
    check_colours("16bit_555.bmp", WT, HT,
                  lambda x, y: tuple(scaled(c >> 3, 5) for c in true_colour(x, y)), tolerance=1)
    check_colours("16bit_565.bmp", WT, HT, true_colour, tolerance=8)
    check_colours("bitfields_40_16bit_444.bmp", WT, HT,
                  lambda x, y: tuple(c >> 4 << 4 for c in true_colour(x, y)), tolerance=15,
                  via_magick=True)  # ImageMagick widens 4-bit fields by a shift only


if __name__ == "__main__":
    if sys.argv[1:] == ["--extended-only"]:
        # Pillow alone suffices for these; the rest need ImageMagick as well.
        write_extended()
        check_extended()
    else:
        make_all()
        check_all()
        check_extended()
    print("fixtures written and checked")
