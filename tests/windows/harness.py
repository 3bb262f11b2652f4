#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Wine tests stand on, tried without the Windows build.

  harness.py ARTIFACTS LINUX_CLASSER

- a tiny Windows program (tests/windows/probe, made here with the MinGW compiler alone) and its NSIS
  installer: the installer run silently in a fresh prefix, the program started from its Start menu
  shortcut's target, arguments and working folder; its window seen covering the screen, clicked with the
  real pointer at a place of the window, and what it wrote in the working folder read back: the arguments,
  where the click met it, the time of day in the French regional form;
- the Linux side of the journal comparison: the Linux build's game played twice as the display test plays
  it, the second play pressing each check as often as the first, and the two journals found the same.

Exit status 77 (skipped) when a tool is missing.
"""

import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no cache folder in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "display"))

import runner  # noqa: E402
from board import Board  # noqa: E402
from board_screen import start_game, write_picture  # noqa: E402
from journal_match import Span, expect_same_journal, expect_times_within, linux_play, read_journal  # noqa: E402
from pixels import TestFailure  # noqa: E402
from play import game_journal, play_game  # noqa: E402
from shortcut import find_shortcut, read_shortcut  # noqa: E402
from verdict_clock import VerdictClock  # noqa: E402
from wine import TOOLS, WinePrefix, WineSession  # noqa: E402

COLOUR = (0xFF, 0xF8, 0xCA)  # the probe's window
CLICK = (300, 200)  # in the window


def make_probe(folder):
    """The probe and its installer, built into `folder`; the installer's path."""
    program = os.path.join(folder, "probe.exe")
    setup = os.path.join(folder, "probe-setup.exe")
    subprocess.run(["x86_64-w64-mingw32-gcc-posix", "-municode", "-mwindows", "-O2", "-Wall", "-Wextra", "-Werror",
                    os.path.join(HERE, "probe", "probe.c"), "-o", program], check=True)
    subprocess.run(["makensis", "-V2", f"-DOUT={setup}", f"-DPROGRAM={program}",
                    os.path.join(HERE, "probe", "probe.nsi")], check=True, stdout=subprocess.DEVNULL)
    return setup


def wine_session(run, folder, artifacts):
    """A fresh prefix in `folder` and a 1024 × 768 X session whose programs run in it."""
    prefix = WinePrefix(folder)
    session = WineSession(prefix, 1024, 768, artifacts)
    run.sessions.append(session)
    seconds = prefix.make(session)
    print(f"  the prefix made in {seconds:.0f} s")
    return prefix, session


def test_probe(run):
    folder = run.folder("classer-wine-")
    setup = make_probe(run.folder("classer-probe-"))
    prefix, session = wine_session(run, folder, run.artifacts)
    prefix.run(session, [setup, "/S"], 120)
    shortcut = read_shortcut(find_shortcut(prefix.start_menus(), "Sonde à l'écran"))
    if shortcut.argv() != ["--mot", "deux mots"] or not shortcut.target.endswith("\\Sonde\\probe.exe"):
        raise TestFailure(f"the shortcut reads {shortcut}")
    span = Span()
    session.start_shortcut(shortcut)
    w, h = session.width, session.height
    session.wait_for("shown", lambda shot: all(shot.at(x, y) == COLOUR for x in (0, w // 2, w - 1)
                                               for y in (0, h // 2, h - 1)), 60, "the probe covering the screen")
    windows = session.windows("Sonde")
    if len(windows) != 1 or session.geometry(windows[0]) != (0, 0, w, h):
        raise TestFailure(f"the probe's windows {windows} are not one covering the screen")
    x, y, _, _ = session.geometry(windows[0])
    session.click(x + CLICK[0], y + CLICK[1])
    session.expect_exit(30)
    with open(os.path.join(prefix.unix_path(shortcut.folder), "sonde.txt"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    expected = ["argument --mot", "argument deux mots", "click %d,%d" % CLICK]
    if lines[:3] != expected or len(lines) != 4 or not re.fullmatch(r"time \d\d:\d\d:\d\d", lines[3]):
        raise TestFailure(f"the probe wrote {lines}, expected {expected} and the time as HH:MM:SS")
    expect_times_within(lines[3][5:].encode() + b" - ", span.end(), "the probe's time of day")


def test_linux_journal(program):
    def play(run):
        session = run.session(1024, 768, "first")
        workdir = run.working_folder("classer-first-")
        write_picture(os.path.join(workdir, "images", "p.bmp"))
        board = Board(4, 1024, 768)
        ticks = VerdictClock(session, board)
        span = Span()
        start_game(session, board, program, workdir)
        play_game(session, board, ticks)
        first = read_journal(workdir, game_journal(ticks))
        span.end()
        session.close()
        expect_same_journal(first, span, *linux_play(run, program, 1024, 768, ticks.presses))

    return play


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    artifacts, program = argv[1], os.path.abspath(argv[2])
    gone = [tool for tool in TOOLS if shutil.which(tool) is None]
    if gone:
        print(f"skipped: {', '.join(gone)} not installed (Debian packages {', '.join(sorted({TOOLS[t] for t in gone}))})")
        return runner.SKIPPED
    return runner.run(artifacts, [
        runner.Case("the tiny program installed and played from its shortcut", os.path.join(artifacts, "probe"),
                    test_probe),
        runner.Case("the Linux build's journal against the same play", os.path.join(artifacts, "journal"),
                    test_linux_journal(program)),
    ])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
