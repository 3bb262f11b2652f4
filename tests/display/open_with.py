#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Photos opened with the adult's program from a file manager, then dealt by the game, on a real X server.

  open_with.py ARTIFACTS SUIVI_PROGRAM GAME_PROGRAM

classer-suivi is started as its menu entry starts it for "Open with" (the photos' paths after its name, in
the learner's folder): a phone photo stored sideways with its EXIF orientation, and a text file named .jpg.
The picture folder must then hold one square BMP, upright, and nothing else; the four-object game started
on the folder must show it with its red corner at the top left of the largest copy. Exit status 77
(skipped) when a tool is missing.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from board import BANNER, Board
from xsession import TestFailure, XSession

CONVERT = "/usr/bin/convert"


def sideways_photo(path):
    """A 400 × 300 photo, blue with a red top-left fifth, stored turned a quarter left with orientation 6."""
    subprocess.run([CONVERT, "-size", "400x300", "xc:blue", "-fill", "red", "-draw", "rectangle 0,0 79,59",
                    "-rotate", "-90", path], check=True)
    with open(path, "rb") as f:
        jpeg = f.read()
    tiff = b"MM\0*\0\0\0\x08" + b"\0\x01" + b"\x01\x12\0\x03\0\0\0\x01" + b"\0\x06\0\0" + b"\0\0\0\0"
    payload = b"Exif\0\0" + tiff
    with open(path, "wb") as f:
        f.write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload + jpeg[2:])


def red(colour):
    return colour[0] > 170 and colour[1] < 90 and colour[2] < 90


def blue(colour):
    return colour[2] > 170 and colour[0] < 90 and colour[1] < 90


def add_photos(suivi, workdir, photos, artifacts):
    session = XSession(1024, 768, os.path.join(artifacts, "suivi"))
    try:
        session.env["XDG_CONFIG_HOME"] = os.path.join(workdir, "config")
        with open(os.path.join(session.runtime, "program.log"), "wb") as log:
            session.program = subprocess.Popen([suivi, *photos], cwd=workdir, env=session.env,
                                               stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        images = os.path.join(workdir, "images")
        deadline = time.monotonic() + 30
        while "portrait.bmp" not in os.listdir(images):
            if session.program.poll() is not None or time.monotonic() > deadline:
                raise TestFailure("no picture was added within 30 s" + session.program_status())
            time.sleep(0.1)
        session.shot("added")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ajouter des images$"],
                               env=session.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
        if not found.stdout.split():
            raise TestFailure("the import dialog is not on the screen" + session.program_status())
        time.sleep(1)  # the text file is the last photo: give it time to be turned down
        names = sorted(os.listdir(images))
        if names != ["portrait.bmp"]:
            raise TestFailure(f"the picture folder holds {names}, expected portrait.bmp alone")
    except TestFailure:
        session.keep_shots()
        raise
    finally:
        session.close()


def play_on_folder(game, workdir, artifacts):
    board = Board(4, 650, 500)
    session = XSession(650, 500, os.path.join(artifacts, "game"))
    try:
        session.start_visible(game, workdir, board.title, lambda shot: shot.at(1, 1) == BANNER)
        width = board.deal[3][0]  # the largest copy: the whole picture, square

        def largest_copy(shot):
            for box in board.source_boxes:
                copy = board.copy_rect(box, "source", 4, board.deal[3][2])
                if copy.w == width and blue(shot.at(copy.right - 3, copy.bottom - 3)):
                    return copy
            return None

        copy = session.wait_for("dealt", largest_copy, 15, "the largest copy of the photo")
        shot = session.shot("checked")
        inset = 4
        corners = {"top right": (copy.right - inset, copy.y + inset),
                   "bottom left": (copy.x + inset, copy.bottom - inset),
                   "bottom right": (copy.right - inset, copy.bottom - inset)}
        if not red(shot.at(copy.x + inset, copy.y + inset)):
            raise TestFailure(f"the top-left corner of the copy {copy} is {shot.at(copy.x + inset, copy.y + inset)}")
        for where, (x, y) in corners.items():
            if red(shot.at(x, y)):
                raise TestFailure(f"the {where} corner of the copy {copy} is red: the photo is not upright")
    except TestFailure:
        session.keep_shots()
        raise
    finally:
        session.close()


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    artifacts, suivi, game = argv[1:]
    missing = [tool for tool in ("Xvfb", "xdotool", "import", CONVERT) if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (Debian packages xvfb, xdotool, imagemagick)")
        return 77
    shutil.rmtree(artifacts, ignore_errors=True)
    workdir = tempfile.mkdtemp(prefix="classer-open-with-")
    try:
        os.makedirs(os.path.join(workdir, "images"))
        os.makedirs(os.path.join(workdir, "personnalisation", "profil"))
        photos = os.path.join(workdir, "photos")
        os.makedirs(photos)
        sideways_photo(os.path.join(photos, "portrait.jpg"))
        with open(os.path.join(photos, "notes.jpg"), "w") as f:
            f.write("pas une photo\n")
        add_photos(suivi, workdir, [os.path.join(photos, "portrait.jpg"), os.path.join(photos, "notes.jpg")],
                   artifacts)
        play_on_folder(game, workdir, artifacts)
        print("open with, then play: passed")
        return 0
    except TestFailure as failure:
        print(f"open with, then play: FAILED\n{failure}")
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
