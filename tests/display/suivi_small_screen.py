#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The adult's windows on the smallest classroom screen, under a window manager and a taskbar.

  suivi_small_screen.py ARTIFACTS PROGRAM

On an 800 × 600 X server with openbox and a tint2 taskbar, the adult's program is started as its menu entry
starts it, then its learners window opened from the keyboard (Fichier, then « Élèves de cet ordinateur… »):
each window, frame and title bar included, must lie within the screen above the taskbar, so that every
control can be reached. Then a learner is clicked in the list with the pointer: the learner is chosen for
editing, so « Retirer… » (Alt+R) asks whether to remove them. Exit status 77 (skipped) when a tool is
missing.
"""

import json
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import runner  # noqa: E402
from pixels import TestFailure  # noqa: E402

WIDTH, HEIGHT = 800, 600
TASKBAR = (0xFF, 0x00, 0xFF)
TITLE = "Suivi et images de Classer"
LEARNERS = "Élèves"


def frame(session, window):
    """(x, y, width, height) of a window with the frame its window manager drew around it, or None."""
    out = subprocess.run(["xwininfo", "-frame", "-id", window], env=session.env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=20).stdout.decode()
    values = dict(re.findall(r"^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s*(-?\d+)", out,
                             re.MULTILINE))
    if len(values) != 4:
        return None
    return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def expect_within(session, title, area, step):
    """Waits for the window titled `title`, then checks its frame lies within `area`."""
    windows = session.wait_until(lambda: session.windows(title), 20, f"the window {title!r}", program_runs=True)
    # The window manager may still be placing it: the frame is read once it stops moving.
    last = [None]

    def settled():
        now = frame(session, windows[0])
        same = now is not None and now == last[0]
        last[0] = now
        return now if same else None

    x, y, w, h = session.wait_until(settled, 10, f"the frame of {title!r} settled", program_runs=True)
    session.shot(step)
    ax, ay, aw, ah = area
    if x < ax or y < ay or x + w > ax + aw or y + h > ay + ah:
        raise TestFailure(f"the window {title!r} spans {w} × {h} at ({x}, {y}), past the free area {area}")


def learners(classer):
    """Two learners on the machine, as the adult's program writes them."""
    listed = []
    for number, (name, pictogram) in enumerate([("Zoé", "chat"), ("Tom", "bateau")], start=1):
        folder = f"eleve-{number}"
        os.makedirs(os.path.join(classer, folder, "personnalisation", "profil"))
        listed.append({"folder": folder, "name": name, "pictogram": pictogram})
    with open(os.path.join(classer, "eleves.json"), "w", encoding="utf-8") as f:
        json.dump({"learners": listed}, f, ensure_ascii=False)


def click_first_learner(session, window):
    """Clicks the first pictogram of the list, the first coloured pixels in the window's left half."""
    x, y, w, h = session.geometry(window)
    shot = session.shot("learners-list")
    for py in range(y + 10, y + h // 2):
        for px in range(x + 5, x + w // 2):
            r, g, b = shot.at(px, py)
            if max(r, g, b) - min(r, g, b) > 80:
                session.click(px + 4, py + 4)
                return
    raise TestFailure("no pictogram seen in the learners list")


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    artifacts, program = argv[1], os.path.abspath(argv[2])

    def play(run):
        workdir = run.working_folder("classer-suivi-small-")
        home = os.path.join(workdir, "home")
        learners(os.path.join(home, "Classer"))  # a machine whose learners choose their name
        session = run.session(WIDTH, HEIGHT)
        session.start_desktop(TASKBAR)
        env = dict(session.env, HOME=home, XDG_CONFIG_HOME=os.path.join(workdir, "config"),
                   XDG_DATA_HOME=os.path.join(workdir, "share"))
        session.start([program], workdir, env)
        area = tuple(session.work_area())
        expect_within(session, TITLE, area, "window")
        session.key("alt+f")
        session.key("l")
        expect_within(session, LEARNERS, area, "learners")
        click_first_learner(session, session.windows(LEARNERS)[0])
        session.key("alt+r")
        session.wait_until(lambda: session.windows("Retirer un élève"), 10, "the question before removing the learner",
                           name="asked", program_runs=True)

    return runner.run(artifacts, [runner.Case("the adult's windows at 800x600 under a taskbar", artifacts, play)],
                      ["openbox", "tint2", "xprop", "xwininfo"])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
