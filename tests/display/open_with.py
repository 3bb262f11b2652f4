#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Photos opened with the adult's program from a file manager, then dealt by the game, on a real X server.

  open_with.py ARTIFACTS SUIVI_PROGRAM GAME_PROGRAM

classer-suivi is started as its menu entry starts it for "Open with" (the photos' paths after its name, in
the learner's folder): a phone photo stored sideways with its EXIF orientation, and a text file named .jpg.
The picture folder must then hold one square BMP, upright, and nothing else. A second start with another
photo, as a second "Open with" while the window is open, must end by itself and leave the photo to the
window already there, which adds it. The four-object game started on the folder must show the first with
its red corner at the top left of the largest copy. Four starts made at once, as a file manager that starts
the program once per photo makes them, must leave one window holding all four photos. Exit status 77
(skipped) when a tool is missing.
"""

import os
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import runner  # noqa: E402
from board import Board  # noqa: E402
from board_screen import start_game  # noqa: E402
from pixels import TestFailure  # noqa: E402

CONVERT = "/usr/bin/convert"
TITLE = "Suivi et images de Classer"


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


def add_photos(run, suivi, workdir, photos):
    session = run.session(1024, 768, "suivi")
    session.env["XDG_CONFIG_HOME"] = os.path.join(workdir, "config")
    session.start([suivi, *photos], workdir)
    images = os.path.join(workdir, "images")
    try:
        session.wait_until(lambda: "portrait.bmp" in os.listdir(images), 30, "a picture added",
                           program_runs=True)
    except TestFailure:
        raise TestFailure("no picture was added within 30 s" + session.program_status())
    session.shot("added")
    if not session.windows("Ajouter des images"):
        raise TestFailure("the import dialog is not on the screen" + session.program_status())
    time.sleep(1)  # the text file is the last photo: give it time to be turned down
    names = sorted(os.listdir(images))
    if names != ["portrait.bmp"]:
        raise TestFailure(f"the picture folder holds {names}, expected portrait.bmp alone")
    hand_over_second(session, suivi, workdir, images)
    session.close()


def hand_over_second(session, suivi, workdir, images):
    """A second "Open with" while the window is open: the new start hands its photo over and ends, and the
    window already there adds it; no second window shows."""
    photo = os.path.join(workdir, "photos", "suite.jpg")
    subprocess.run([CONVERT, "-size", "300x300", "xc:blue", photo], check=True)
    windows = session.windows(TITLE)
    with open(os.path.join(session.runtime, "second.log"), "wb") as log:
        second = subprocess.Popen([suivi, photo], cwd=workdir, env=session.env, stdin=subprocess.DEVNULL,
                                  stdout=log, stderr=log)
    try:
        status = second.wait(timeout=20)
    except subprocess.TimeoutExpired:
        second.kill()
        raise TestFailure("the second start did not end within 20 s: it opened a window of its own")
    if status != 0:
        raise TestFailure(f"the second start ended with status {status}")
    session.wait_until(lambda: "suite.bmp" in os.listdir(images), 30, "the second photo added", program_runs=True)
    session.shot("second-added")
    if len(session.windows(TITLE)) != len(windows):
        raise TestFailure(f"{len(windows)} windows titled {TITLE!r} before the second start, "
                          f"{len(session.windows(TITLE))} after it")


def start_together(run, suivi):
    """Four starts at once, no window open yet: three hand their photo over and end, one window adds all."""
    workdir = run.working_folder("classer-open-together-")
    session = run.session(1024, 768, "together")
    session.env["XDG_CONFIG_HOME"] = os.path.join(workdir, "config")
    photos = []
    for name, colour in (("un", "red"), ("deux", "blue"), ("trois", "green"), ("quatre", "yellow")):
        photos.append(os.path.join(workdir, name + ".jpg"))
        subprocess.run([CONVERT, "-size", "200x200", "xc:" + colour, photos[-1]], check=True)
    starts = []
    for photo in photos:
        log = open(os.path.join(session.runtime, os.path.basename(photo) + ".log"), "wb")
        starts.append(subprocess.Popen([suivi, photo], cwd=workdir, env=session.env, stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=log))
        log.close()
    run.at_end(lambda: [start.kill() for start in starts if start.poll() is None])
    ended = session.wait_until(lambda: len([s for s in starts if s.poll() is not None]) >= 3 and starts, 30,
                               "three of the four starts ended")
    running = [start for start in ended if start.poll() is None]
    statuses = sorted(start.returncode for start in ended if start.poll() is not None)
    if len(running) != 1 or statuses != [0, 0, 0]:
        raise TestFailure(f"{len(running)} starts still run, the others ended with {statuses}")
    session.program = running[0]
    images = os.path.join(workdir, "images")
    wanted = ["deux.bmp", "quatre.bmp", "trois.bmp", "un.bmp"]
    session.wait_until(lambda: sorted(os.listdir(images)) == wanted, 30, "the four photos added",
                       name="together", program_runs=True)
    if len(session.windows(TITLE)) != 1:
        raise TestFailure(f"{len(session.windows(TITLE))} windows titled {TITLE!r}, expected one")


def play_on_folder(run, game, workdir):
    board = Board(4, 650, 500)
    session = run.session(650, 500, "game")
    start_game(session, board, game, workdir)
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


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    artifacts, suivi, game = argv[1:]

    def play(run):
        workdir = run.working_folder("classer-open-with-")
        photos = os.path.join(workdir, "photos")
        os.makedirs(photos)
        sideways_photo(os.path.join(photos, "portrait.jpg"))
        with open(os.path.join(photos, "notes.jpg"), "w") as f:
            f.write("pas une photo\n")
        add_photos(run, suivi, workdir, [os.path.join(photos, "portrait.jpg"), os.path.join(photos, "notes.jpg")])
        play_on_folder(run, game, workdir)

    cases = [runner.Case("open with, then play", artifacts, play),
             runner.Case("open with from four starts at once", artifacts, lambda run: start_together(run, suivi))]
    return runner.run(artifacts, cases, [CONVERT])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
