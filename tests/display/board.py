# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the board of each edition lies on a screen of a given size, and the colours it is painted in.

The window is designed at 650 × 500 and stretched to the screen: lefts and widths by ScaleX = width / 650,
tops and heights by ScaleY = height / 500, each product of the integer and the double factor rounded to the
nearest integer, halves to even. The docked rows take their scaled heights; the target row fills the rest.
"""

from fractions import Fraction

from pixels import rgb

WINDOW = rgb("#FFF193")
BANNER = rgb("#FFF8CA")  # Panel5
SOURCE_ROW = rgb("#FFF4A6")  # Panel6
TARGET_ROW = rgb("#FFEF82")  # Panel8
BOTTOM_BAR = rgb("#FFEC66")  # Panel7
BUTTON_FACE = rgb("#F0F0F0")  # the source boxes
GREY = rgb("#808080")  # the target boxes, and the verdict window's frame
TEAL = rgb("#008080")  # the guide bars
LIGHT = rgb("#FFFFFF")  # top and left of a raised frame, bottom and right of a lowered one
SHADOW = rgb("#A0A0A0")  # bottom and right of a raised frame, top and left of a lowered one
WHITE = rgb("#FFFFFF")

# Per edition, in design pixels: boxes (left, top) within their rows, guide bars (left, top, height) within
# the target row from left to right, and the bottom bar's buttons (left, top, width, height).
EDITIONS = {
    4: dict(title="Classer des objets",
            sources=[(24, 16), (181, 16), (339, 16), (496, 16)],
            targets=[(24, 22), (181, 22), (339, 22), (496, 22)],
            bars=[(10, 118, 33), (166, 86, 65), (324, 54, 97), (482, 22, 129)],
            check=(192, 11, 265, 60), help=(16, 11, 144, 60), leave=(488, 11, 145, 60)),
    3: dict(title="Classer 3 objets",
            sources=[(24, 16), (261, 24), (499, 16)],
            targets=[(24, 22), (264, 24), (499, 22)],
            bars=[(10, 109, 42), (248, 67, 86), (484, 24, 127)],
            check=(192, 8, 265, 60), help=(16, 8, 145, 60), leave=(488, 8, 145, 60)),
}

# Width, height and top offset of the source slot of each rank after a deal, per edition and screen.
DEALS = {
    (4, 650, 500): [(32, 32, 95), (64, 64, 63), (96, 96, 31), (127, 127, 0)],
    (3, 650, 500): [(43, 43, 84), (85, 85, 42), (127, 127, 0)],
    (4, 1024, 768): [(50, 75, 148), (100, 150, 100), (150, 225, 51), (200, 299, 3)],
    (3, 1024, 768): [(67, 100, 132), (134, 200, 67), (200, 299, 3)],
}

VERDICT_SIZE = (318, 270)  # the verdict window keeps its design size on every screen


class Rect:
    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    @property
    def right(self):  # last column inside
        return self.x + self.w - 1

    @property
    def bottom(self):  # last row inside
        return self.y + self.h - 1

    def centre(self):
        return (self.x + self.w // 2, self.y + self.h // 2)

    def __repr__(self):
        return f"{self.w}×{self.h} at {self.x},{self.y}"


class Board:
    """The fitted board of one edition on a width × height screen, in screen coordinates."""

    def __init__(self, objects, width, height):
        self.objects, self.width, self.height = objects, width, height
        self.edition = EDITIONS[objects]
        self.title = self.edition["title"]
        self.sx = Fraction(width / 650)  # exactly the stored double
        self.sy = Fraction(height / 500)
        banner_h, source_h, bar_h = self.v(57), self.v(160), self.v(81)
        self.banner = Rect(0, 0, width, banner_h)
        self.source_row = Rect(0, banner_h, width, source_h)
        self.bottom_bar = Rect(0, height - bar_h, width, bar_h)
        self.target_row = Rect(0, banner_h + source_h, width, height - bar_h - banner_h - source_h)
        box = (self.h(129), self.v(129))
        self.source_boxes = [self.inside(self.source_row, l, t, *box) for l, t in self.edition["sources"]]
        self.target_boxes = [self.inside(self.target_row, l, t, *box) for l, t in self.edition["targets"]]
        self.bars = [self.inside(self.target_row, l, t, self.h(17), self.v(h)) for l, t, h in self.edition["bars"]]
        self.check_button, self.help_button, self.leave_button = (
            self.inside(self.bottom_bar, l, t, self.h(w), self.v(h))
            for l, t, w, h in (self.edition["check"], self.edition["help"], self.edition["leave"]))
        vw, vh = VERDICT_SIZE
        self.verdict = Rect(max(0, (width - vw) // 2), max(0, (height - vh) // 2), vw, vh)
        if (objects, width, height) not in DEALS:
            raise ValueError(f"no deal sizes known for {objects} objects on {width} × {height}")
        self.deal = DEALS[(objects, width, height)]
        self.slot_left = {"source": self.h(1), "target": 0}

    def h(self, n):
        return round(n * self.sx)

    def v(self, n):
        return round(n * self.sy)

    def inside(self, row, left, top, w, h):
        return Rect(row.x + self.h(left), row.y + self.v(top), w, h)

    def copy_rect(self, box, row, rank, top):
        """Where the copy of a square picture with this rank shows in a box of a row ("source" or "target")
        with this top offset: drawn from its slot's top-left corner at the slot's smaller side, cut off by
        the box."""
        width, height, _ = self.deal[rank - 1]
        x, y = box.x + self.slot_left[row], box.y + top
        return Rect(x, y, min(width, height, box.x + box.w - x), min(width, height, box.y + box.h - y))
