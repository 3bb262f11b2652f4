# SPDX-License-Identifier: GPL-3.0-or-later
"""The entries the bad-inputs test puts among the pictures: entries that are no pictures, bitmaps that cannot
be shown and huge valid ones. Each maker takes the path to write."""

import os
import struct

from board_screen import PICTURE, PICTURE_SIZE, write_picture
from pixels import png, write_bmp


def good(path):
    write_picture(path)


def patched(path, offset, data):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(data)


def zero_bytes(path):
    open(path, "wb").close()


def truncated(path):
    good(path)
    os.truncate(path, os.path.getsize(path) - 1000)


def lying_height(path):
    good(path)
    patched(path, 22, (PICTURE_SIZE * 10).to_bytes(4, "little"))  # ten times the rows the file holds


def huge(path):
    """Run-length codes claiming 30000 × 30000: beyond what Qt's reader allows (an uncompressed file of that
    size would be read to the size of its copies)."""
    write_bmp(path, 1, 1, PICTURE)
    patched(path, 18, (30000).to_bytes(4, "little") + (30000).to_bytes(4, "little"))
    patched(path, 28, (8).to_bytes(2, "little") + (1).to_bytes(4, "little"))  # 8 bits, BI_RLE8


def png_inside(path):
    with open(path, "wb") as f:
        f.write(png(4, 4, bytes(PICTURE) * 16))


def colour_past_palette(path):
    """8-bit, 16 × 16, a palette of 4 colours and pixels of colour 200: Qt's smooth scaling read past the
    palette on such a file (found by the fuzzer)."""
    palette = b"".join(struct.pack("<BBBB", 60 * i, 0, 255, 0) for i in range(4))
    pixels = bytes([200]) * 256
    info = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 8, 0, len(pixels), 2835, 2835, 4, 4)
    offset = 14 + len(info) + len(palette)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + palette + pixels)


def sparse_bitmap(width, height):
    """A 1-bit bitmap of width × height whose pixels are a hole in the file (it takes no space): all of
    colour 0, the picture's blue."""
    def make(path):
        palette = bytes((PICTURE[2], PICTURE[1], PICTURE[0], 0)) + b"\xff\xff\xff\0"
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, 0, 2835, 2835, 2, 2)
        offset = 14 + len(info) + len(palette)
        length = offset + (width + 31) // 32 * 4 * height
        with open(path, "wb") as f:
            f.write(struct.pack("<2sIHHI", b"BM", min(length, 2**32 - 1), 0, 0, offset) + info + palette)
            f.truncate(length)
    return make


def unreadable(path):
    good(path)
    os.chmod(path, 0)


def folder(path):
    os.mkdir(path)


def named_pipe(path):
    os.mkfifo(path)


def link_loop(path):
    os.symlink(os.path.basename(path), path)


def text(path):
    with open(path, "w") as f:
        f.write("Ceci n'est pas une image.\n")


# Entries that are no pictures: never a word about them, never a wait on them. With them a sound bitmap
# whose name is not valid UTF-8 (Latin-1 "été"): Qt lists it under a name with U+FFFD for each bad byte,
# which leads nowhere, so it is stepped over like an entry gone since the listing; it must not hold up the
# game either.
NOT_PICTURES = [(b"b.bmp", folder), (b"c.bmp", named_pipe), (b"d.bmp", link_loop), (b"e.txt", text),
                (b"b-\xe9t\xe9.bmp", good)]

# Bitmaps that cannot be shown, in listing order after a.bmp, and a piece of the reason each box gives.
BAD_BITMAPS = [
    ("b-vide.bmp", zero_bytes, "le fichier est vide"),
    ("c-tronque.bmp", truncated, "le fichier est tronqué"),
    ("d-menteur.bmp", lying_height, "le fichier est tronqué ou son en-tête est faux"),
    ("e-enorme.bmp", huge, "l'image est trop grande"),
    ("f-png.bmp", png_inside, "ce n'est pas un fichier BMP"),
    ("g-palette.bmp", colour_past_palette, "un pixel a la couleur n° 201, sa palette n'en a que 4"),
    ("h-interdit.bmp", unreadable, "la lecture du fichier n'est pas permise"),
]
