# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screenshot shows of the game's board, and the waits until it shows what a step expects; the
profile file a game leaves.

The working folder's one picture is a solid blue square, a colour of no part of the board, so each copy is
found on the screen by its colour.
"""

import os
import re

from board import BANNER, BOTTOM_BAR, BUTTON_FACE, GREY, LIGHT, SHADOW, SOURCE_ROW, TARGET_ROW
from pixels import TestFailure, hexcolour, write_bmp

PICTURE = (0, 0, 255)  # pure blue: no colour of the board
PICTURE_SIZE = 200

# How long a click's effect may take to show: a sanitizer build on a loaded machine needed more than 5 s.
# Each wait ends as soon as the effect shows.
SHOWN_WITHIN = 15


def write_picture(path):
    write_bmp(path, PICTURE_SIZE, PICTURE_SIZE, PICTURE)


def start_game(session, board, program, workdir, arguments=()):
    """Starts the game and waits until its window shows its banner at the top left and bears its title."""
    session.start_visible(program, workdir, board.title, lambda shot: shot.at(1, 1) == BANNER, arguments)


def edge_points(board):
    """(x, y, allowed colours, what) on both sides of every edge of the board as dealt."""
    points = []
    w, h = board.width, board.height

    def add(x, y, colours, what):
        points.append((x, y, colours if isinstance(colours, set) else {colours}, what))

    # The rows meet across the whole width: a raised frame's shadow above, the next one's light below.
    rows = [(board.banner, BANNER), (board.source_row, SOURCE_ROW), (board.target_row, TARGET_ROW),
            (board.bottom_bar, BOTTOM_BAR)]
    for x in (5, w // 2, w - 6):
        add(x, 0, LIGHT, "top of the banner")
        add(x, 1, BANNER, "banner")
        for (upper, upper_colour), (lower, lower_colour) in zip(rows, rows[1:]):
            add(x, lower.y - 2, upper_colour, f"inside the row above row {lower.y}")
            add(x, lower.y - 1, SHADOW, f"bottom frame above row {lower.y}")
            add(x, lower.y, LIGHT, f"top frame of the row at {lower.y}")
            add(x, lower.y + 1, lower_colour, f"inside the row at {lower.y}")
        add(x, h - 2, BOTTOM_BAR, "bottom bar")
        add(x, h - 1, SHADOW, "bottom of the screen")
    for row, colour in rows:
        y = row.y + row.h // 2
        add(0, y, LIGHT, f"left frame of the row at {row.y}")
        add(1, y, colour, f"left inside the row at {row.y}")
        add(w - 2, y, colour, f"right inside the row at {row.y}")
        add(w - 1, y, SHADOW, f"right frame of the row at {row.y}")

    # Source boxes, raised; their copies may cover any pixel inside but the side frames.
    inner = {BUTTON_FACE, PICTURE}
    for i, box in enumerate(board.source_boxes, 1):
        cx, cy = box.centre()
        what = f"source box {i} ({box})"
        add(box.x - 1, cy, SOURCE_ROW, f"left of {what}")
        add(box.x, cy, LIGHT, f"left frame of {what}")
        add(box.right, cy, SHADOW, f"right frame of {what}")
        add(box.right + 1, cy, SOURCE_ROW, f"right of {what}")
        add(cx, box.y - 1, SOURCE_ROW, f"above {what}")
        add(cx, box.y, {LIGHT, PICTURE}, f"top frame of {what}")
        add(cx, box.bottom, {SHADOW, PICTURE}, f"bottom frame of {what}")
        add(cx, box.bottom + 1, SOURCE_ROW, f"below {what}")
        add(box.right - 1, box.bottom - 1, inner, f"inside {what}")

    # Target boxes, lowered and empty; the guide bars beside them hidden.
    for i, box in enumerate(board.target_boxes, 1):
        cx, cy = box.centre()
        what = f"target box {i} ({box})"
        for x, colour, side in ((box.x - 1, TARGET_ROW, "left of"), (box.x, SHADOW, "left frame of"),
                                (box.x + 1, GREY, "inside"), (box.right - 1, GREY, "inside"),
                                (box.right, LIGHT, "right frame of"), (box.right + 1, TARGET_ROW, "right of")):
            add(x, cy, colour, f"{side} {what}")
        for y, colour, side in ((box.y - 1, TARGET_ROW, "above"), (box.y, SHADOW, "top frame of"),
                                (box.y + 1, GREY, "inside"), (box.bottom - 1, GREY, "inside"),
                                (box.bottom, LIGHT, "bottom frame of"), (box.bottom + 1, TARGET_ROW, "below")):
            add(cx, y, colour, f"{side} {what}")
    for i, bar in enumerate(board.bars, 1):
        add(bar.x + 2, bar.bottom - 2, TARGET_ROW, f"hidden guide bar {i} ({bar})")
    return points


def mismatches(shot, points):
    return [f"{what}: {hexcolour(shot.at(x, y))} at {x},{y}, expected {' or '.join(map(hexcolour, sorted(colours)))}"
            for x, y, colours, what in points if shot.at(x, y) not in colours]


def copies(shot, boxes):
    """The blue region seen in each box, or None."""
    return [shot.region(PICTURE, b.x, b.y, b.x + b.w, b.y + b.h) for b in boxes]


def read_source_row(shot, board):
    """The rank of the copy in each source box, read from its width; None if the row is not a full deal
    whose copies stand exactly where the deal puts them."""
    ranks = []
    for box, found in zip(board.source_boxes, copies(shot, board.source_boxes)):
        if found is None:
            return None
        width = found[2] - found[0] + 1
        rank = next((r for r, size in enumerate(board.deal, 1) if min(size[:2]) == width), None)
        if rank is None or region_of(board.copy_rect(box, "source", rank, board.deal[rank - 1][2])) != found:
            return None
        ranks.append(rank)
    return ranks if sorted(ranks) == list(range(1, board.objects + 1)) else None


def region_of(rect):
    return (rect.x, rect.y, rect.right, rect.bottom)


def wait_for_board(session, board, name):
    """Until the whole board shows as dealt: every edge right and a full source row. Returns the ranks."""
    points = edge_points(board)
    last = []

    def dealt(shot):
        last[:] = mismatches(shot, points)
        if last:
            return None
        ranks = read_source_row(shot, board)
        if ranks is None:
            last[:] = [f"the source row is not a full deal: copies seen {copies(shot, board.source_boxes)}"]
        return ranks

    try:
        return session.wait_for(name, dealt, 15, "the board as dealt")
    except TestFailure as failure:
        raise TestFailure(f"{failure}\n  " + "\n  ".join(last[:40]))


class Copies:
    """Where each copy of a deal is, (row, box index) by rank, and the top offset it keeps wherever it goes;
    moved by the pointer as a person drags them."""

    def __init__(self, session, board, ranks):
        self.session, self.board = session, board
        self.place = {rank: ("source", i) for i, rank in enumerate(ranks)}
        self.top = {rank: board.deal[rank - 1][2] for rank in ranks}

    def boxes(self, row):
        return {"source": self.board.source_boxes, "target": self.board.target_boxes}[row]

    def move(self, rank, row, index, step):
        """Drags the copy into that box, then waits until the board shows it there."""
        old_row, old_index = self.place[rank]
        start = self.board.copy_rect(self.boxes(old_row)[old_index], old_row, rank, self.top[rank])
        self.session.drag(start.centre(), self.boxes(row)[index].centre())
        self.place[rank] = (row, index)
        self.expect(step)

    def play_right_row(self, step):
        """Drags every copy into the target box of its rank."""
        for rank in range(1, self.board.objects + 1):
            self.move(rank, "target", rank - 1, f"{step}-{rank}")

    def expect(self, step):
        """Until every copy shows in the box it was moved to, at its kept size and top offset, no other box
        shows any, and the guide bars are hidden."""
        board = self.board
        rows = ("source", "target")
        expected = {(row, i): None for row in rows for i in range(board.objects)}
        for rank, (row, i) in self.place.items():
            expected[(row, i)] = region_of(board.copy_rect(self.boxes(row)[i], row, rank, self.top[rank]))
        expected["guide bars"] = [hexcolour(TARGET_ROW)] * board.objects  # hidden: no help asked for yet
        seen = {}

        def shows(shot):
            for row in rows:
                for i, found in enumerate(copies(shot, self.boxes(row))):
                    seen[(row, i)] = found
            seen["guide bars"] = [hexcolour(shot.at(b.x + 2, b.bottom - 2)) for b in board.bars]
            return seen == expected

        try:
            self.session.wait_for(step, shows, SHOWN_WITHIN, f"the board after step {step}")
        except TestFailure as failure:
            raise TestFailure(f"{failure}: expected {expected}, seen {seen}")


def expect_profile(workdir, texts):
    folder = os.path.join(workdir, "personnalisation", "profil")
    names = sorted(os.listdir(folder))
    if names != ["kolVUS-profil-1.txt"]:
        raise TestFailure(f"the profile folder holds {names}, expected kolVUS-profil-1.txt alone")
    with open(os.path.join(folder, names[0]), "rb") as f:
        data = f.read()
    masked = re.sub(rb"(?m)^\d\d:\d\d:\d\d - ", b"HH:MM:SS - ", data)
    expected = b"".join((t if t.startswith("    ") else "HH:MM:SS - " + t).encode("cp1252") + b"\r\n" for t in texts)
    if masked != expected:
        raise TestFailure(f"the profile file differs (times masked):\n  got      {masked!r}\n  expected {expected!r}")
