#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The launcher's "Qui joue ?" on a private X server, bare and under openbox, played as a learner would.

chooser_display.py ARTIFACTS LAUNCHER DEMO_IMAGES
For each screen: three learners in a fresh home; a short press on "Quitter" does nothing; a learner picks
their button (by keys on some screens, by the pointer on others, found by their pictogram's colour); the
edition starts in that learner's folder; FIN saves its journal there and the index notes it. Last, holding
"Quitter" (two seconds) leaves without starting a game. The screens under openbox are left out where it or
xprop is missing. On failure the screenshots of every step and the launcher's output are kept in
ARTIFACTS/<screen>. Exit status 77 (skipped) when Xvfb, xdotool or import is missing.
"""

import json
import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "display"))

import runner  # noqa: E402
from board import BANNER, BUTTON_FACE, EDITIONS  # noqa: E402  the chooser's banner and buttons are the game's
from pixels import TestFailure, rgb  # noqa: E402

# The menu entries' StartupWMClass: a taskbar matches the chooser to its entry's icon by it.
WINDOW_CLASS = {"classer": "Classer des objets", "classer3": "Classer 3 objets"}
LEARNERS = [("Léa", "chat", rgb("#F08020")), ("Tom", "coeur", rgb("#E01020")), ("Inès", "poisson", rgb("#2060E0"))]
TITLES = {"classer": EDITIONS[4]["title"], "classer3": EDITIONS[3]["title"]}


def make_home(run, demo):
    home = run.folder("classer-chooser-")
    classer = os.path.join(home, "Classer")
    shutil.copytree(demo, os.path.join(classer, "images"))
    learners = [{"folder": f"eleve-{i + 1}", "name": name, "pictogram": pictogram}
                for i, (name, pictogram, _) in enumerate(LEARNERS)]
    with open(os.path.join(classer, "eleves.json"), "w", encoding="utf-8") as f:
        json.dump({"learners": learners}, f)
    return home


def start_launcher(session, launcher, home, edition):
    session.start([launcher, edition], "/", dict(session.env, HOME=home))
    session.wait_for("chooser", lambda s: s.at(s.width // 2, 2) == BANNER
                            and s.region(LEARNERS[0][2], 0, 0, s.width, s.height), 20, "the chooser")
    found = session.windows("Qui joue ?")
    if not found:
        raise TestFailure("no visible window is titled 'Qui joue ?'")
    if shutil.which("xprop"):
        wm_class = session.xprop("-id", found[0], "WM_CLASS").decode().strip()
        if f'"{WINDOW_CLASS[edition]}"' not in wm_class:
            raise TestFailure(f"the chooser's {wm_class} is not its menu entry's window class")
    return session.shot("chooser shown")


def quit_button(shot):
    """The centre of the small button in the bottom bar's right half."""
    box = shot.region(BUTTON_FACE, shot.width // 2, shot.height * 11 // 12, shot.width, shot.height)
    if not box:
        raise TestFailure("no Quitter button in the bottom bar")
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def hold(session, at, seconds):
    """A press of `seconds` on the button at `at`: how long is what is tried here."""
    session.press(at)
    time.sleep(seconds)
    session.release()


def hold_until_exit(session, at, timeout):
    """Holds the button at `at` down until the launcher ends (at most `timeout` seconds): however late a busy
    machine lets it see the press, it is held as long as it needs."""
    session.press(at)
    try:
        return session.wait_exit(timeout)
    except TestFailure:
        raise TestFailure(f"the launcher was still running after Quitter was held {timeout} s")
    finally:
        session.release()


def play_session(session, launcher, home, edition, learner, by_keys):
    shot = start_launcher(session, launcher, home, edition)
    hold(session, quit_button(shot), 0.5)
    # The launcher takes the learner's choice below after the short press: had the press left, no game would
    # start.
    if session.program.poll() is not None or session.shot("after a short press").at(shot.width // 2, 2) != BANNER:
        raise TestFailure("a short press on Quitter left the chooser")
    if by_keys:
        # The first learner has the focus; Right moves along the row, Tab to the next.
        session.xdotool("key", *(["Right", "Tab"][:learner]), "Return")
    else:
        box = shot.region(LEARNERS[learner][2], 0, 0, shot.width, shot.height)
        session.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
    title = TITLES[edition]
    session.wait_for("game", lambda s: s.at(s.width // 2, s.height * 300 // 500) != BANNER
                     and session.windows(title), 20, f"the game {title}")
    # FIN, in the bottom bar at 560,457 of the 650 × 500 design.
    session.click(560 * session.width // 650, 457 * session.height // 500)
    session.expect_exit(15)
    folder = os.path.join(home, "Classer", f"eleve-{learner + 1}")
    journal = os.path.join(folder, "personnalisation", "profil", "kolVUS-profil-1.txt")
    if not os.path.isfile(journal):
        raise TestFailure(f"no journal in {folder} after FIN")
    if os.path.realpath(os.path.join(folder, "images")) != os.path.realpath(os.path.join(home, "Classer", "images")):
        raise TestFailure(f"{folder}/images is not the shared picture folder")
    with open(os.path.join(folder, "seances.txt"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    if len(lines) != 2 or not lines[1].endswith(f"\t{edition}\tkolVUS-profil-1.txt"):
        raise TestFailure(f"unexpected index in {folder}: {lines}")
    others = [n for n in os.listdir(os.path.join(home, "Classer")) if n.startswith("eleve-")]
    if others != [f"eleve-{learner + 1}"]:
        raise TestFailure(f"folders made for learners who did not play: {others}")


def leave_by_long_press(session, launcher, home):
    shot = start_launcher(session, launcher, home, "classer")
    status = hold_until_exit(session, quit_button(shot), 20)
    if status != 0 or any(n.startswith("eleve-") for n in os.listdir(os.path.join(home, "Classer"))):
        raise TestFailure("holding Quitter did not leave without a game")


def case(artifacts, launcher, demo, screen, managed, edition, learner, by_keys):
    width, height = screen
    name = f"{width}x{height}-{'openbox' if managed else 'bare'}"

    def play(run):
        session = run.session(width, height)
        home = make_home(run, demo)
        if managed:
            session.start_desktop()
        play_session(session, launcher, home, edition, learner, by_keys)
        if not managed:
            leave_by_long_press(session, launcher, make_home(run, demo))

    chooses = f"{LEARNERS[learner][0]} chooses by {'keys' if by_keys else 'pointer'} and plays {edition}"
    return runner.Case(f"{name}, {chooses}", os.path.join(artifacts, name), play,
                       needs=["openbox", "xprop"] if managed else [])


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    artifacts, launcher, demo = argv[1:]
    cases = [((650, 500), False, "classer3", 2, True), ((1920, 1080), False, "classer", 1, False),
             ((650, 500), True, "classer", 1, False), ((1920, 1080), True, "classer3", 2, True)]
    return runner.run(artifacts, [case(artifacts, launcher, demo, *c) for c in cases])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
