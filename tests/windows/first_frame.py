#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How long the game takes under Wine to its first frame, against a bare Qt window built the same way.

  first_frame.py ARTIFACTS SETUP BARE_WINDOW

The installer is run silently in a fresh prefix; the bare window (tests/windows/bare_window) is put beside
the installed programs, so both load the same Qt. Each run starts a program afresh with Wine on a 1024 × 768
screen and ends when the screen first shows its top-left pixel in the banner's colour, which the bare
window is painted in; the two are run in turns on one Wine server kept running, and the medians are
printed. A measurement, not a test.
"""

import ntpath
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache folder in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "display"))

from board import BANNER  # noqa: E402
from board_screen import write_picture  # noqa: E402
from pixels import TestFailure  # noqa: E402
from shortcut import find_shortcut, read_shortcut  # noqa: E402
from wine import WinePrefix, WineSession  # noqa: E402

TURNS = 7


def first_frame(session, command, folder):
    started = time.monotonic()
    session.start(command, folder)
    # Screenshots one after the other (a few milliseconds each), not at the waits' pace.
    while session.shot().at(1, 1) != BANNER:
        if session.program.poll() is not None or time.monotonic() > started + 60:
            raise TestFailure(f"no first frame of {command[0]} within 60 s" + session.program_status())
    seconds = time.monotonic() - started
    session.program.terminate()
    session.program.wait(30)
    return seconds


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    artifacts, setup, bare = argv[1:]
    folder = tempfile.mkdtemp(prefix="classer-wine-")
    prefix = WinePrefix(folder)
    session = WineSession(prefix, 1024, 768, artifacts)
    try:
        prefix.make(session)
        prefix.run(session, [os.path.abspath(setup), "/S"], 300)
        programs = ntpath.dirname(read_shortcut(find_shortcut(prefix.start_menus(), "Classer des objets")).target)
        installed = prefix.unix_path(programs)
        shutil.copy(bare, installed)
        game = os.path.join(folder, "game")
        os.makedirs(os.path.join(game, "images"))
        os.makedirs(os.path.join(game, "personnalisation", "profil"))
        write_picture(os.path.join(game, "images", "p.bmp"))
        # One Wine server for every run, as on a machine where Wine already runs: each start is the program's.
        prefix.end(session)
        subprocess.run(["wineserver", "--persistent"], env=prefix.environment(session), check=True, timeout=60)
        runs = {"classer.exe": [], os.path.basename(bare): []}
        for _ in range(TURNS):
            for name, times in runs.items():
                times.append(first_frame(session, [f"{programs}\\{name}"], game))
        (ours, ours_times), (base, base_times) = runs.items()
        print(f"first frame under Wine, median of {TURNS}: {ours} {statistics.median(ours_times) * 1000:.0f} ms, "
              f"{base} {statistics.median(base_times) * 1000:.0f} ms, ratio "
              f"{statistics.median(ours_times) / statistics.median(base_times):.2f}")
        for name, times in runs.items():
            print(f"  {name}: " + ", ".join(f"{t * 1000:.0f}" for t in times) + " ms")
        return 0
    except TestFailure as failure:
        print(f"first frame: FAILED\n{failure}\n  screenshots kept in {session.keep_traces()}")
        return 1
    finally:
        session.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
