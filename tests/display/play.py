#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real programs on a real X server, seen and played as a person would.

  play.py layout ARTIFACTS PROGRAM:OBJECTS:WIDTHxHEIGHT...
      starts each program on a screen of that size and checks the pixels on both sides of every edge of its
      board (OBJECTS is 4 or 3, the edition the program is);
  play.py game ARTIFACTS PROGRAM:OBJECTS:WIDTHxHEIGHT...
      plays one wrong and one right row, help and FIN with real pointer events, then checks the profile file;
  play.py desktop ARTIFACTS PROGRAM:OBJECTS:WIDTHxHEIGHT...
      the same server with a desktop on it (openbox and a tint2 taskbar): the board covers the whole screen,
      taskbar included, and two checks (AIDE clicked while the second face shows does nothing) and FIN work;
  play.py wayland ARTIFACTS PROGRAM:OBJECTS:WIDTHxHEIGHT...
      the program as a client of weston nested in the X server: the board covers the screen, the face shows
      centred with its frame, a check by keys, a drag, a second check, modal to a click, FIN;
  play.py keyboard ARTIFACTS PROGRAM:OBJECTS:WIDTHxHEIGHT...
      no window manager, keys only: Tab, Return (a check), Return again once the face has closed, Tab to FIN
      and Return; the focus frame seen on each focused button. The program is started with Qt's options
      (-reverse, -qwindowtitle), which it must ignore.

Each runs in a fresh working folder holding `images` (one solid blue picture) and `personnalisation/profil/`.
On failure the screenshots of every step, the program's output and the working folder's profile files are
kept in ARTIFACTS/<program>-<size>; a passing run leaves nothing there. Exit status 77 (skipped) when a tool
is missing.
"""

import os
import re
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from board import (BANNER, BOTTOM_BAR, BUTTON_FACE, GREY, LIGHT, SHADOW, SOURCE_ROW, TARGET_ROW, TEAL, WHITE,
                   Board)
from xsession import TestFailure, XSession, hexcolour, write_bmp

PICTURE = (0, 0, 255)  # pure blue: no colour of the board
PICTURE_SIZE = 200


# -- what a screenshot shows ---------------------------------------------------------------------------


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


def verdict_shown(shot, board):
    """Whether the verdict window shows: a grey frame round a white panel, centred on the screen."""
    v = board.verdict
    frame = [(v.x, v.y + v.h // 2), (v.x + 2, v.y + v.h // 2), (v.x + v.w // 2, v.y), (v.x + v.w // 2, v.y + 2),
             (v.right, v.y + v.h // 2), (v.x + v.w // 2, v.bottom)]
    panel = [(v.x + 3, v.y + v.h // 2), (v.x + 10, v.y + 10), (v.right - 10, v.bottom - 10)]
    return all(shot.at(x, y) == GREY for x, y in frame) and all(shot.at(x, y) == WHITE for x, y in panel)


def verdict_face(shot, board):
    """'smiling', 'sad' or 'neutral' while the verdict window shows, else None."""
    if not verdict_shown(shot, board):
        return None
    v = board.verdict
    green = red = grey = 0
    for (r, g, b), n in shot.colours(v.x + 4, v.y + 4, v.right - 2, v.bottom - 2).items():
        if g - max(r, b) > 60:
            green += n
        elif r - max(g, b) > 60:
            red += n
        elif max(r, g, b) - min(r, g, b) < 16 and max(r, g, b) < 200:
            grey += n
    # One face alone: not a pixel of another face's colour.
    if green > 500 and red == 0:
        return "smiling"
    if red > 500 and green == 0:
        return "sad"
    if grey > 500 and green == 0 and red == 0:
        return "neutral"
    return f"mixed or unknown face (green {green}, red {red}, grey {grey} pixels)"


# -- the tests -----------------------------------------------------------------------------------------


def make_working_folder():
    folder = tempfile.mkdtemp(prefix="classer-display-")
    os.makedirs(os.path.join(folder, "images"))
    os.makedirs(os.path.join(folder, "personnalisation", "profil"))
    write_bmp(os.path.join(folder, "images", "p.bmp"), PICTURE_SIZE, PICTURE_SIZE, PICTURE)
    return folder


# How long a click's effect may take to show: a sanitizer build on a loaded machine needed more than 5 s.
# Each wait ends as soon as the effect shows.
SHOWN_WITHIN = 15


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


def test_layout(session, board, workdir, program):
    session.start_visible(program, workdir, board.title, lambda shot: shot.at(1, 1) == BANNER)
    wait_for_board(session, board, "board")


def test_game(session, board, workdir, program):
    ticks = VerdictClock(session, board)
    session.start_visible(program, workdir, board.title, lambda shot: shot.at(1, 1) == BANNER)
    ranks = wait_for_board(session, board, "dealt")
    n = board.objects
    # Where each copy is: (row, box index) by rank, and the top offset it keeps wherever it goes.
    place = {rank: ("source", i) for i, rank in enumerate(ranks)}
    top = {rank: board.deal[rank - 1][2] for rank in ranks}

    def move(rank, row, index, step):
        boxes = {"source": board.source_boxes, "target": board.target_boxes}
        old_row, old_index = place[rank]
        start = board.copy_rect(boxes[old_row][old_index], old_row, rank, top[rank])
        session.drag(start.centre(), boxes[row][index].centre())
        place[rank] = (row, index)
        expect_board(session, board, place, top, step)

    # A wrong row first: the largest copy on the left.
    for rank in range(n, 0, -1):
        move(rank, "target", n - rank, f"wrong-{rank}")
    ticks.check(board.check_button, "sad", "check-wrong")
    expect_board(session, board, place, top, "after-wrong")

    # Then the right one: every copy back up, then down in order.
    for rank in range(1, n + 1):
        move(rank, "source", rank - 1, f"back-{rank}")
    for rank in range(1, n + 1):
        move(rank, "target", rank - 1, f"right-{rank}")
    # The verdict window is modal: AIDE clicked meanwhile gives no help (no guide bars, no line in the journal).
    ticks.check(board.check_button, "smiling", "check-right", click_while_shown=board.help_button)
    # The same picture is dealt again: an empty target row and a full source row, the guide bars hidden.
    wait_for_board(session, board, "dealt-again")

    session.click(*board.help_button.centre())
    session.wait_for("help", lambda shot: all(shot.at(b.x + 2, b.bottom - 2) == TEAL for b in board.bars),
                     SHOWN_WITHIN,
                     "the guide bars after AIDE")

    ticks.check(board.leave_button, "neutral", "leave")
    status = session.wait_exit(10)
    if status != 0:
        raise TestFailure(f"the program ended with status {status} after FIN: {session.program_log()}")
    expect_profile(workdir, ["Début", *ticks.lines("check-wrong", "    incorrect"), "Vérification : ", "    correct",
                             "Nouvelle partie", "Aide", "Vérification finale automatique", "Vérification : ",
                             "    vide", "Fin"])


def expect_board(session, board, place, top, step):
    """Until every copy shows in the box it was moved to, at its kept size and top offset, no other box
    shows any, and the guide bars are hidden."""
    boxes = {"source": board.source_boxes, "target": board.target_boxes}
    expected = {(row, i): None for row in boxes for i in range(board.objects)}
    for rank, (row, i) in place.items():
        expected[(row, i)] = region_of(board.copy_rect(boxes[row][i], row, rank, top[rank]))
    expected["guide bars"] = [hexcolour(TARGET_ROW)] * board.objects  # hidden: no help asked for yet
    seen = {}

    def shows(shot):
        for row in boxes:
            for i, found in enumerate(copies(shot, boxes[row])):
                seen[(row, i)] = found
        seen["guide bars"] = [hexcolour(shot.at(b.x + 2, b.bottom - 2)) for b in board.bars]
        return seen == expected

    try:
        session.wait_for(step, shows, SHOWN_WITHIN, f"the board after step {step}")
    except TestFailure as failure:
        raise TestFailure(f"{failure}: expected {expected}, seen {seen}")


class VerdictClock:
    """The verdict window closes at the ticks of a 3.5 s timer that runs freely from start-up, so a face shows
    for anything between 0 and 3.5 s: nothing here may race it. Each closing seen marks a tick, and a check is
    pressed just after one, so that its face shows about 3 s. Before any tick is known (the first check) a
    face may come and go between two screenshots: that check is then pressed again (it must be one that
    pressing again repeats), and `presses` keeps how many presses each step took, each a check in the
    journal."""

    INTERVAL = 3.5
    AFTER_TICK = 0.3  # when a check is pressed
    TRIES = 3

    def __init__(self, session, board):
        self.session, self.board = session, board
        self.tick = None  # a time just after a tick, once a closing was seen
        self.presses = {}

    def wait_for_tick(self):
        if self.tick is None:
            return False
        since = (time.monotonic() - self.tick) % self.INTERVAL
        if not self.AFTER_TICK <= since <= self.AFTER_TICK + 0.5:
            time.sleep((self.AFTER_TICK - since) % self.INTERVAL)
        return True

    def check(self, button, face, step, click_while_shown=None, press=None):
        """Clicks the button (or calls press() instead, which types the keys that press it), then sees the
        face and its closing. With click_while_shown, that button is clicked while the face shows, just after
        a tick, and the caller sees after the closing that it did nothing (the board and the journal as if
        it had not been clicked)."""
        for _ in range(self.TRIES):
            synced = self.wait_for_tick()
            if click_while_shown and not synced:
                raise TestFailure(f"{step}: a click meant to meet the face needs a check before it")
            pressed = time.monotonic()
            if press:
                press()
            else:
                self.session.click(*button.centre())
            self.presses[step] = self.presses.get(step, 0) + 1
            if self.watch(face, step, pressed, click_while_shown):
                return
            if synced:
                raise TestFailure(f"no verdict face seen after {step}, pressed just after a tick")
        raise TestFailure(f"no verdict face seen after {step}, pressed {self.TRIES} times")

    def watch(self, face, step, pressed, click_while_shown):
        """Screenshots from the press until the face has shown and closed; False if none showed within two
        ticks (it came and went unseen)."""
        seen = None
        while True:
            shot = self.session.shot()
            taken = time.monotonic()
            shown = verdict_face(shot, self.board) if seen is None else verdict_shown(shot, self.board) or None
            if shown is not None and seen is None:
                seen = taken
                self.session.shots.append((f"{step}-verdict", shot))
                if shown != face:
                    raise TestFailure(f"the verdict after {step} shows a {shown} face, expected a {face} one")
                if click_while_shown:
                    # The verdict window is modal: this click must change nothing.
                    self.session.click(*click_while_shown.centre())
                    if not verdict_shown(self.session.shot(f"{step}-clicked"), self.board):
                        raise TestFailure(f"the verdict after {step} closed before the click meant to meet it, "
                                          f"{time.monotonic() - pressed:.1f} s after a check pressed just "
                                          "after a tick")
            elif shown is None and seen is not None:
                self.session.shots.append((f"{step}-closed", shot))
                self.tick = taken  # the closing came between this screenshot and the previous one
                return True
            elif seen is None and taken > pressed + 2 * self.INTERVAL:
                self.session.shots.append((f"{step}-unseen", shot))
                self.tick = pressed
                return False
            elif seen is not None and taken > seen + self.INTERVAL + 5:
                raise TestFailure(f"the verdict window after {step} did not close" + self.session.program_status())
            if self.session.program.poll() is not None and seen is None:
                raise TestFailure(f"the program ended before a face after {step}" + self.session.program_status())
            time.sleep(0.02)

    def lines(self, step, result):
        """The journal's lines of the check at `step`, once for each press it took."""
        return ["Vérification : ", result] * self.presses[step]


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


TASKBAR = (0xFF, 0x00, 0xFF)  # magenta: no colour of the board


def test_desktop(session, board, workdir, program):
    session.start_desktop(TASKBAR)
    ticks = VerdictClock(session, board)
    session.start_visible(program, workdir, board.title, lambda shot: shot.at(1, 1) == BANNER)
    # The banner from the top row, the bottom bar to the last one at the fitted heights: wait_for_board sees
    # every edge of the rows, the screen's first and last rows included.
    wait_for_board(session, board, "dealt")
    left = session.shot("covered").colours(0, 0, board.width, board.height).get(TASKBAR, 0)
    if left:
        raise TestFailure(f"{left} pixels of the taskbar's colour are still on the screen over the board")
    ticks.check(board.check_button, "neutral", "check")
    # Modal under the window manager too: AIDE clicked meanwhile gives no help.
    ticks.check(board.check_button, "neutral", "check-again", click_while_shown=board.help_button)
    wait_for_board(session, board, "after-check")
    ticks.check(board.leave_button, "neutral", "leave")
    expect_exit(session)
    expect_profile(workdir, ["Début", *ticks.lines("check", "    vide"), "Vérification : ", "    vide",
                             "Vérification finale automatique", "Vérification : ", "    vide", "Fin"])


TEXT = (0, 0, 0)  # the buttons' and panels' text colour


def focus_frame(shot, button):
    """Whether the button shows the focus frame: a dotted 1-pixel rectangle in the text colour, 4 pixels
    inside its edges, every other pixel from its top-left corner."""
    left, top, right, bottom = button.x + 4, button.y + 4, button.right - 4, button.bottom - 4
    outline = [(x, top) for x in range(left, right + 1)] + [(x, bottom) for x in range(left, right + 1)]
    outline += [(left, y) for y in range(top + 1, bottom)] + [(right, y) for y in range(top + 1, bottom)]
    return all((shot.at(x, y) == TEXT) == ((x - left + y - top) % 2 == 0) for x, y in outline)


def test_keyboard(session, board, workdir, program):
    ticks = VerdictClock(session, board)
    # Qt's own options must change nothing: the title stays the edition's (start_visible looks for it) and
    # the banner's caption stays at its left.
    session.start_visible(program, workdir, board.title, lambda shot: shot.at(1, 1) == BANNER,
                          arguments=["-reverse", "-qwindowtitle", "XYZ"])
    wait_for_board(session, board, "dealt")
    caption = session.shot("caption").region(TEXT, 0, 0, board.width, board.banner.h)
    if caption is None or caption[0] > board.h(30) or caption[2] > board.width * 2 // 3:
        raise TestFailure(f"the banner's caption is not at its left (its text spans {caption}): "
                          "the program took Qt's -reverse from its command line")
    buttons = {"check": board.check_button, "help": board.help_button, "leave": board.leave_button}

    def expect_focus(name, step):
        def seen(shot):
            framed = [other for other, button in buttons.items() if focus_frame(shot, button)]
            return framed == ([name] if name else [])
        session.wait_for(step, seen, SHOWN_WITHIN, f"the focus frame on {name or 'no button'} alone")

    # Button1, focused at start, is hidden under the bottom bar: no frame shows.
    expect_focus(None, "start")
    session.key("Tab")
    expect_focus("check", "tab")
    ticks.check(None, "neutral", "return", press=lambda: session.key("Return"))
    expect_focus("check", "after-first-check")
    ticks.check(None, "neutral", "return-again", press=lambda: session.key("Return"))
    session.key("Tab")
    expect_focus("leave", "tab-to-leave")
    ticks.check(None, "neutral", "leave", press=lambda: session.key("Return"))
    expect_exit(session)
    expect_profile(workdir, ["Début", *ticks.lines("return", "    vide"), "Vérification : ", "    vide",
                             "Vérification finale automatique", "Vérification : ", "    vide", "Fin"])


def test_wayland(session, board, workdir, program):
    session.start_wayland()

    def painted(shot):
        # Weston draws its pointer into the screen: put in the banner, away from every point looked at, until
        # it has left the top-left corner where weston starts it.
        if shot.at(1, 1) == BANNER:
            return True
        session.pointer_anew(board.width * 3 // 4, board.banner.h // 4)
        return False

    ticks = VerdictClock(session, board)
    session.start_visible(program, workdir, board.title, painted)
    # Every edge of the rows, the screen's first and last rows included: no panel above, nothing cut below.
    ranks = wait_for_board(session, board, "dealt")
    session.key("Tab")
    # The face at the centred place with its frame (verdict_face looks there).
    ticks.check(None, "neutral", "return", press=lambda: session.key("Return"))
    place = {rank: ("source", i) for i, rank in enumerate(ranks)}
    top = {rank: board.deal[rank - 1][2] for rank in ranks}
    start = board.copy_rect(board.source_boxes[ranks.index(1)], "source", 1, top[1])
    session.drag(start.centre(), board.target_boxes[0].centre())
    place[1] = ("target", 0)
    expect_board(session, board, place, top, "dragged")
    # The keyboard is the main window's again after the face, on the check button. The face is modal: a click
    # on AIDE meanwhile gives no help.
    ticks.check(None, "neutral", "return-again", click_while_shown=board.help_button,
                press=lambda: session.key("Return"))
    expect_board(session, board, place, top, "after-return-again")
    session.key("Tab")
    ticks.check(None, "neutral", "leave", press=lambda: session.key("Return"))
    expect_exit(session)
    expect_profile(workdir, ["Début", *ticks.lines("return", "    vide"), "Vérification : ", "    correct incomplet",
                             "Vérification finale automatique", "Vérification : ", "    correct incomplet",
                             "Fin"])


def expect_exit(session):
    status = session.wait_exit(10)
    if status != 0:
        raise TestFailure(f"the program ended with status {status} after FIN: {session.program_log()}")


TESTS = {"layout": test_layout, "game": test_game, "desktop": test_desktop, "keyboard": test_keyboard,
         "wayland": test_wayland}


def run_case(test, program, objects, size, artifacts):
    width, height = map(int, size.split("x"))
    name = f"{test} of {os.path.basename(program)} at {size}"
    board = Board(objects, width, height)
    workdir = make_working_folder()
    session = None
    try:
        session = XSession(width, height, artifacts)
        TESTS[test](session, board, workdir, program)
        print(f"{name}: passed")
        return True
    except TestFailure as failure:
        print(f"{name}: FAILED\n{failure}")
        if session is not None:
            session.keep_failure(workdir)
        return False
    finally:
        if session is not None:
            session.close()
        shutil.rmtree(workdir, ignore_errors=True)


def main(argv):
    if len(argv) < 4 or argv[1] not in TESTS:
        print(__doc__)
        return 2
    test, artifacts, cases = argv[1], argv[2], argv[3:]
    tools = {"Xvfb": "xvfb", "xdotool": "xdotool", "import": "imagemagick"}
    if test == "desktop":
        tools.update(openbox="openbox", tint2="tint2", xprop="x11-utils")
    if test == "wayland":
        tools.update(weston="weston")
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (Debian packages "
              f"{', '.join(tools[tool] for tool in missing)})")
        return 77
    shutil.rmtree(artifacts, ignore_errors=True)
    passed = True
    for case in cases:
        program, objects, size = case.rsplit(":", 2)
        folder = os.path.join(artifacts, f"{os.path.basename(program)}-{size}")
        passed = run_case(test, program, int(objects), size, folder) and passed
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
