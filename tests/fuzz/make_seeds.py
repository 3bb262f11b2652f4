#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the fuzzer's seed corpus: one small Windows bitmap of each layout the loader meets.

  make_seeds.py FOLDER

Every header size (OS/2 core, info, with colour masks, V4, V5), every depth (1, 4, 8, 16, 24, 32 bits),
palettes full and short, both row orders, and the run-length codings with runs, literal runs, line ends,
deltas and an early end. Small pictures with odd widths, so row padding is exercised. Standard library only.
Its output is kept in tests/fuzz/seeds, where the bitmap tests load every file: run it there again after
a change.
"""

import os
import struct
import sys

FILE_HEADER = 14


def bitmap(info, palette=b"", masks=b"", pixels=b""):
    """File header + info header + masks + palette + pixels, the offset and sizes filled in."""
    offset = FILE_HEADER + len(info) + len(masks) + len(palette)
    size = offset + len(pixels)
    return struct.pack("<2sIHHI", b"BM", size, 0, 0, offset) + info + masks + palette + pixels


def info_header(width, height, bits, compression=0, colours=0, size=40, image_size=0):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, image_size, 2835, 2835,
                         colours, colours)
    return header + b"\0" * (size - 40)  # V4 and V5 headers: masks, colour space and gamma left at zero


def core_header(width, height, bits):
    return struct.pack("<IHHHH", 12, width, height, 1, bits)


def rows(width, height, bits, value):
    """Packed rows, each padded to 4 bytes, where pixel (x, y) holds value(x, y) in `bits` bits."""
    stride = (width * bits + 31) // 32 * 4
    out = b""
    for y in range(height):
        row = bytearray(stride)
        for x in range(width):
            v = value(x, y)
            if bits >= 8:
                row[x * bits // 8:(x + 1) * bits // 8] = v.to_bytes(bits // 8, "little")
            else:
                shift = 8 - bits - (x * bits) % 8
                row[x * bits // 8] |= v << shift
        out += bytes(row)
    return out


def palette(n, quad=True):
    entry = "<BBBB" if quad else "<BBB"
    return b"".join(struct.pack(entry, *((i * 37) % 256, (i * 91) % 256, (255 - i * 13) % 256, 0)[:4 if quad else 3])
                    for i in range(n))


def seeds():
    w, h = 7, 3
    yield "rgb24", bitmap(info_header(w, h, 24), pixels=rows(w, h, 24, lambda x, y: x * 0x102030 + y))
    yield "rgb24-top-down", bitmap(info_header(w, -h, 24), pixels=rows(w, h, 24, lambda x, y: x + y * 0x40))
    yield "rgb32", bitmap(info_header(w, h, 32), pixels=rows(w, h, 32, lambda x, y: x * 0x010203 + y))
    yield "rgb16-555", bitmap(info_header(w, h, 16), pixels=rows(w, h, 16, lambda x, y: (x << 10) | y))
    masks565 = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    yield "bitfields16-565", bitmap(info_header(w, h, 16, 3), masks=masks565,
                                    pixels=rows(w, h, 16, lambda x, y: (x << 11) | (y << 5) | x))
    masks32 = struct.pack("<III", 0x00FF0000, 0x0000FF00, 0x000000FF)
    yield "bitfields32", bitmap(info_header(w, h, 32, 3), masks=masks32,
                                pixels=rows(w, h, 32, lambda x, y: x * 0x050A0F + y))
    # V4 and V5 headers keep the masks inside the header, after the first 40 bytes.
    for name, size in (("v4", 108), ("v5", 124)):
        header = bytearray(info_header(w, h, 32, 3, size=size))
        header[40:56] = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
        yield f"{name}-argb32", bitmap(bytes(header), pixels=rows(w, h, 32, lambda x, y: 0x80000000 | x << 16 | y))
    yield "palette8", bitmap(info_header(w, h, 8, colours=256), palette(256),
                             pixels=rows(w, h, 8, lambda x, y: (x * 40 + y) % 256))
    yield "palette8-short", bitmap(info_header(w, h, 8, colours=4), palette(4),
                                   pixels=rows(w, h, 8, lambda x, y: (x + y) % 4))
    yield "palette4", bitmap(info_header(w, h, 4, colours=16), palette(16), pixels=rows(w, h, 4, lambda x, y: x % 16))
    yield "mono", bitmap(info_header(9, 2, 1, colours=2), palette(2), pixels=rows(9, 2, 1, lambda x, y: (x + y) % 2))
    yield "core24", bitmap(core_header(w, h, 24), pixels=rows(w, h, 24, lambda x, y: x * 0x111111))
    yield "core8", bitmap(core_header(w, h, 8), palette(256, quad=False), pixels=rows(w, h, 8, lambda x, y: x + y))
    # Run-length coded: a run, a literal run (padded to a word), end of line, a delta, end of bitmap.
    rle8 = bytes([3, 1, 0, 3, 2, 3, 4, 0, 1, 1, 0, 0, 0, 2, 2, 1, 4, 5, 0, 1])
    yield "rle8", bitmap(info_header(w, h, 8, 1, colours=8, image_size=len(rle8)), palette(8), pixels=rle8)
    rle4 = bytes([3, 0x12, 0, 4, 0x34, 0x56, 0, 0, 5, 0x78, 0, 2, 1, 1, 1, 0x9A, 0, 1])
    yield "rle4", bitmap(info_header(w, h, 4, 2, colours=16, image_size=len(rle4)), palette(16), pixels=rle4)


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(argv[1], f"{name}.bmp"), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
