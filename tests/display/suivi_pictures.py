#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The adult's pictures page in the real program on a real X server.

  suivi_pictures.py ARTIFACTS PROGRAM WIDTHxHEIGHT

Starts the adult's program in a working folder whose `images` holds a wide picture, an upright one, a text
file, a sub-folder, a broken link, a truncated bitmap and a PNG renamed ".bmp"; opens the pictures page with
Alt+I, as a person would from the keyboard, and reads the screenshot: the first picture's four copies in the
game's source row at the deal's sizes, each standing in a box of the fitted size; then, one row down, the
upright picture cut at the bottom of every box; and the two refused files marked with a red cross in the
list. On failure the screenshots and the program's output are kept in ARTIFACTS. Exit status 77 (skipped)
when a tool is missing.
"""

import os
import sys
from fractions import Fraction

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import runner  # noqa: E402
from board import BUTTON_FACE, DEALS, SOURCE_ROW, Board  # noqa: E402
from pixels import TestFailure, png, rgb, write_bmp  # noqa: E402

TITLE = "Suivi et images de Classer"
WIDE = rgb("#0000FF")  # 240 × 160
UPRIGHT = rgb("#00C000")  # 120 × 200
REFUSED = rgb("#B00000")  # the cross in place of a thumbnail


def fill_pictures(workdir):
    images = os.path.join(workdir, "images")
    os.makedirs(os.path.join(images, "dossier"))
    write_bmp(os.path.join(images, "a-large.bmp"), 240, 160, WIDE)
    write_bmp(os.path.join(images, "b-haute.bmp"), 120, 200, UPRIGHT)
    with open(os.path.join(images, "c-notes.txt"), "w") as f:
        f.write("pas une image\n")
    os.symlink("nulle-part.bmp", os.path.join(images, "d-lien.bmp"))
    write_bmp(os.path.join(images, "e-tronque.bmp"), 64, 64, WIDE)
    with open(os.path.join(images, "e-tronque.bmp"), "r+b") as f:
        f.truncate(54 + 64 * 64 * 3 // 2)
    with open(os.path.join(images, "f-png.bmp"), "wb") as f:
        f.write(png(32, 32, b"\xff\0\0" * 32 * 32))


def copies(shot, colour, boxes):
    """For each box, the bounding box (w, h, top within the box) of `colour` inside it, or None."""
    found = []
    for box in boxes:
        region = shot.region(colour, box.x, box.y, box.x + box.w, box.y + box.h)
        found.append(None if region is None else
                     (region[2] - region[0] + 1, region[3] - region[1] + 1, region[1] - box.y))
    return found


def source_boxes(shot, board):
    """The four source boxes as the preview shows them: found from the row's colour, sized as the game's."""
    row = shot.region(SOURCE_ROW, 0, 0, shot.width, shot.height)
    if row is None:
        return None
    # The preview starts 8 pixels left of the first box, below the row's top frame; the boxes keep their
    # places in the row.
    first = board.source_boxes[0]
    dx, dy = row[0] + 8 - first.x, row[1] - 1 - board.source_row.y
    boxes = []
    for box in board.source_boxes:
        moved = type(box)(box.x + dx, box.y + dy, box.w, box.h)
        if shot.at(moved.x + moved.w // 2, moved.y + moved.h - 3) not in (BUTTON_FACE, WIDE, UPRIGHT):
            return None
        boxes.append(moved)
    return boxes


def test(session, board, workdir, program):
    session.start_visible(program, workdir, TITLE, lambda shot: shot.at(shot.width // 2, shot.height // 2) != (0, 0, 0))
    session.xdotool("search", "--onlyvisible", "--name", f"^{TITLE}$", "windowfocus", "--sync")
    session.xdotool("key", "alt+i")
    # The wide picture fills each slot's width and keeps its proportions: 240 × 160 → width × width·2/3.
    wide = [(w, w * 2 // 3, top) for w, _, top in DEALS[(4, board.width, board.height)]]

    def first_picture(shot):
        boxes = source_boxes(shot, board)
        return boxes if boxes and copies(shot, WIDE, boxes) == wide else None

    boxes = session.wait_for("wide", first_picture, 15, f"the wide picture's copies at {wide}")
    session.xdotool("key", "alt+o", "Down")  # to the list by its caption's mnemonic, then the next row

    def upright_cut(shot):
        return copies(shot, UPRIGHT, boxes) == upright

    # Upright: each slot's height first, the other side Trunc of the exact product with the stored ratio;
    # the box hides what lies below its bottom edge.
    aspect = Fraction(120 / 200)
    upright = []
    for (w, h, top), box in zip(DEALS[(4, board.width, board.height)], board.source_boxes):
        drawn_w, drawn_h = (int(h * aspect), h) if int(h * aspect) <= w else (w, int(w / aspect))
        upright.append((drawn_w, min(drawn_h, box.h - top), top))
    session.wait_for("upright", upright_cut, 15, f"the upright picture's copies at {upright}, cut by the boxes")
    if all(top + h < box.h for (_, h, top), box in zip(upright, board.source_boxes)):
        raise TestFailure("the upright picture should reach the bottom of its boxes on this screen")
    preview_top = min(box.y for box in boxes)
    # The refused files are last in the listing order. A selected row's thumbnail is tinted: each cross is
    # looked for while the other row is the selected one.
    session.xdotool("key", "ctrl+End")

    def cross(shot):
        return shot.region(REFUSED, 0, 0, shot.width, preview_top)

    first = session.wait_for("refused-first", cross, 15, "the truncated file marked refused in the list")
    session.xdotool("key", "Up")
    session.wait_for("refused-second", lambda shot: (cross(shot) or first)[1] > first[3], 15,
                     "the renamed PNG marked refused in the list, below the truncated file")


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    artifacts, program, size = argv[1], os.path.abspath(argv[2]), argv[3]
    width, height = runner.size(size)

    def play(run):
        workdir = run.working_folder("classer-suivi-images-")
        fill_pictures(workdir)
        session = run.session(width, height)
        session.env["XDG_CONFIG_HOME"] = os.path.join(workdir, "config")  # the remembered folders
        test(session, Board(4, width, height), workdir, program)

    return runner.run(artifacts, [runner.Case(f"pictures page at {size}", artifacts, play)])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
