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
import sys

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import runner  # noqa: E402
from board import BANNER, TEAL, Board  # noqa: E402
from board_screen import (SHOWN_WITHIN, Copies, expect_profile, start_game, wait_for_board,  # noqa: E402
                          write_picture)
from pixels import TestFailure  # noqa: E402
from verdict_clock import VerdictClock  # noqa: E402


def test_layout(session, board, workdir, program):
    start_game(session, board, program, workdir)
    wait_for_board(session, board, "board")


def test_game(session, board, workdir, program):
    ticks = VerdictClock(session, board)
    start_game(session, board, program, workdir)
    play_game(session, board, ticks)
    expect_profile(workdir, game_journal(ticks))


def play_game(session, board, ticks):
    """The game once its window shows, up to its end after FIN."""
    ranks = wait_for_board(session, board, "dealt")
    n = board.objects
    copies = Copies(session, board, ranks)

    # A wrong row first: the largest copy on the left.
    for rank in range(n, 0, -1):
        copies.move(rank, "target", n - rank, f"wrong-{rank}")
    ticks.check(board.check_button, "sad", "check-wrong")
    copies.expect("after-wrong")

    # Then the right one: every copy back up, then down in order.
    for rank in range(1, n + 1):
        copies.move(rank, "source", rank - 1, f"back-{rank}")
    copies.play_right_row("right")
    # The verdict window is modal: AIDE clicked meanwhile gives no help (no guide bars, no line in the journal).
    ticks.check(board.check_button, "smiling", "check-right", click_while_shown=board.help_button)
    # The same picture is dealt again: an empty target row and a full source row, the guide bars hidden.
    wait_for_board(session, board, "dealt-again")

    session.click(*board.help_button.centre())
    session.wait_for("help", lambda shot: all(shot.at(b.x + 2, b.bottom - 2) == TEAL for b in board.bars),
                     SHOWN_WITHIN,
                     "the guide bars after AIDE")

    ticks.check(board.leave_button, "neutral", "leave")
    session.expect_exit(10)


def game_journal(ticks):
    """The journal's texts of play_game, with the checks its clock pressed."""
    return ["Début", *ticks.lines("check-wrong", "    incorrect"), "Vérification : ", "    correct", "Nouvelle partie",
            "Aide", "Vérification finale automatique", "Vérification : ", "    vide", "Fin"]


TASKBAR = (0xFF, 0x00, 0xFF)  # magenta: no colour of the board


def test_desktop(session, board, workdir, program):
    session.start_desktop(TASKBAR)
    ticks = VerdictClock(session, board)
    start_game(session, board, program, workdir)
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
    session.expect_exit(10)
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
    # Qt's own options must change nothing: the title stays the edition's (start_game looks for it) and
    # the banner's caption stays at its left.
    start_game(session, board, program, workdir, arguments=["-reverse", "-qwindowtitle", "XYZ"])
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
    session.expect_exit(10)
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
    copies = Copies(session, board, ranks)
    copies.move(1, "target", 0, "dragged")
    # The keyboard is the main window's again after the face, on the check button. The face is modal: a click
    # on AIDE meanwhile gives no help.
    ticks.check(None, "neutral", "return-again", click_while_shown=board.help_button,
                press=lambda: session.key("Return"))
    copies.expect("after-return-again")
    session.key("Tab")
    ticks.check(None, "neutral", "leave", press=lambda: session.key("Return"))
    session.expect_exit(10)
    expect_profile(workdir, ["Début", *ticks.lines("return", "    vide"), "Vérification : ", "    correct incomplet",
                             "Vérification finale automatique", "Vérification : ", "    correct incomplet",
                             "Fin"])


TESTS = {"layout": test_layout, "game": test_game, "desktop": test_desktop, "keyboard": test_keyboard,
         "wayland": test_wayland}


def case(test, program, objects, size, artifacts):
    width, height = runner.size(size)

    def play(run):
        workdir = run.working_folder("classer-display-")
        write_picture(os.path.join(workdir, "images", "p.bmp"))
        TESTS[test](run.session(width, height), Board(objects, width, height), workdir, program)

    return runner.Case(f"{test} of {os.path.basename(program)} at {size}", artifacts, play)


def main(argv):
    if len(argv) < 4 or argv[1] not in TESTS:
        print(__doc__)
        return 2
    test, artifacts, cases = argv[1], argv[2], argv[3:]
    tools = {"desktop": ["openbox", "tint2", "xprop"], "wayland": ["weston"]}.get(test, [])
    programs = [runner.program_on_screen(text) for text in cases]
    return runner.run(artifacts, [case(test, program, objects, size,
                                       os.path.join(artifacts, f"{os.path.basename(program)}-{size}"))
                                  for program, objects, size in programs], tools)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
