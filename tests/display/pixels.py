# SPDX-License-Identifier: GPL-3.0-or-later
"""Screenshots read as pixels, and the small pictures the tests write: solid BMP files and PNG files.

Standard library only.
"""

import collections
import struct
import zlib


class TestFailure(Exception):
    pass


def rgb(text):
    """'#RRGGBB' -> (r, g, b)."""
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def hexcolour(colour):
    return "#%02X%02X%02X" % colour


class Shot:
    """One screenshot: width, height and packed RGB rows."""

    @classmethod
    def from_rgb(cls, width, height, pixels):
        shot = cls.__new__(cls)
        shot.width, shot.height, shot.pixels = width, height, pixels
        return shot

    def __init__(self, ppm):
        fields = []
        i = 0
        while len(fields) < 4:
            while ppm[i:i + 1].isspace():
                i += 1
            if ppm[i:i + 1] == b"#":
                i = ppm.index(b"\n", i)
                continue
            j = i
            while not ppm[j:j + 1].isspace():
                j += 1
            fields.append(ppm[i:j])
            i = j
        if fields[0] != b"P6" or fields[3] != b"255":
            raise TestFailure("the screenshot is not an 8-bit PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = ppm[i + 1:i + 1 + self.width * self.height * 3]

    def at(self, x, y):
        o = (y * self.width + x) * 3
        return tuple(self.pixels[o:o + 3])

    def region(self, colour, x0, y0, x1, y1):
        """Bounding box (left, top, right, bottom, inclusive) of `colour` in [x0, x1) × [y0, y1), or None."""
        c = bytes(colour)
        x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, self.width), min(y1, self.height)
        found = None
        for y in range(y0, y1):
            row = self.pixels[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            first = row.find(c)
            while first > 0 and first % 3:
                first = row.find(c, first + 1)
            if first < 0:
                continue
            last = row.rfind(c)
            while last % 3:
                last = row.rfind(c, 0, last + 2)
            left, right = x0 + first // 3, x0 + last // 3
            found = (left, y, right, y) if found is None else (min(found[0], left), found[1], max(found[2], right), y)
        return found

    def colours(self, x0, y0, x1, y1):
        """How many pixels of each colour [x0, x1) × [y0, y1) holds."""
        counts = collections.Counter()
        for y in range(y0, y1):
            row = self.pixels[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            counts.update(row[i:i + 3] for i in range(0, len(row), 3))
        return {tuple(colour): n for colour, n in counts.items()}

    def save_png(self, path):
        with open(path, "wb") as f:
            f.write(png(self.width, self.height, self.pixels))


def png(width, height, pixels):
    """An 8-bit RGB PNG file of packed RGB rows."""
    raw = b"".join(b"\0" + pixels[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
            + chunk(b"IEND", b""))


def write_bmp(path, width, height, colour):
    """A 24-bit uncompressed bitmap of one solid colour."""
    stride = (width * 3 + 3) // 4 * 4
    row = bytes((colour[2], colour[1], colour[0])) * width + b"\0" * (stride - width * 3)
    data = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)
