#!/usr/bin/env python3
"""The alternative that bench/cli.sh sets vorlake-cli export-all against: a plain Python loop
with Pillow writing the same bitmaps, one file each, as a script a modder might write.

The bitmaps are those an export-all of ours wrote into SOURCE_DIR, read into memory before the
clock starts; only the loop that writes them into OUT_DIR is timed. Prints the seconds.
Usage: pillow_export.py SOURCE_DIR OUT_DIR
"""
import os
import sys
import time

from PIL import Image


def main():
    source, out = sys.argv[1], sys.argv[2]
    pictures = []
    for name in sorted(os.listdir(source)):
        if name.endswith(".bmp"):
            with Image.open(os.path.join(source, name)) as picture:
                picture.load()
                pictures.append((name, picture.copy()))
    os.makedirs(out, exist_ok=True)
    start = time.perf_counter()
    for name, picture in pictures:
        picture.save(os.path.join(out, name), "BMP")
    print(f"{time.perf_counter() - start:.6f}")


if __name__ == "__main__":
    main()
