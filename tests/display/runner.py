# SPDX-License-Identifier: GPL-3.0-or-later
"""How every display test runs: the tools it needs, its cases one after the other, a line for each.

A case is a name, the folder its traces go to and a function of a Run, through which it opens its X sessions
and working folders; all are closed and removed when the case ends, pass or fail. A failing case keeps in
its folder every step's screenshot and the program's output of each session (in the sub-folder a session
was given, if any), and the profile folder of each working folder. The test's exit status is 0 when every
case passed, 1 when one failed, and 77 (skipped) when a tool is missing.
"""

import os
import shutil
import sys
import tempfile
import time
import traceback

sys.dont_write_bytecode = True  # no cache folder in the source tree

from pixels import TestFailure
from xsession import XSession

SKIPPED = 77

# Every tool a display test runs, and the Debian package that brings it.
PACKAGES = {"Xvfb": "xvfb", "xdotool": "xdotool", "import": "imagemagick", "/usr/bin/convert": "imagemagick",
            "xclip": "xclip", "openbox": "openbox", "tint2": "tint2", "xprop": "x11-utils", "weston": "weston",
            "setpriv": "util-linux"}
SESSION_TOOLS = ("Xvfb", "xdotool", "import")


def missing(tools):
    """Why the tools cannot be run ("xclip not installed (Debian packages xclip)"), or None."""
    gone = [tool for tool in tools if shutil.which(tool) is None]
    if not gone:
        return None
    packages = dict.fromkeys(PACKAGES[tool] for tool in gone)
    return f"{', '.join(gone)} not installed (Debian packages {', '.join(packages)})"


class Case:
    """One scenario: `play(run)` plays it; with `needs`, it is left out (and said so) when one is missing."""

    def __init__(self, name, artifacts, play, needs=()):
        self.name, self.artifacts, self.play, self.needs = name, artifacts, play, needs


class Run:
    """What one case has opened, ended and removed when it ends."""

    def __init__(self, artifacts):
        self.artifacts = artifacts
        self.sessions = []
        self.folders = []  # (path, keep_profiles)
        self.endings = []

    def session(self, width, height, folder=None):
        """A new X server of width × height; its traces go to `folder` inside the case's, if given."""
        session = XSession(width, height, os.path.join(self.artifacts, folder) if folder else self.artifacts)
        self.sessions.append(session)
        return session

    def working_folder(self, prefix):
        """A fresh folder as the game is started in: an empty `images/` and `personnalisation/profil/`."""
        folder = self.folder(prefix, keep_profiles=True)
        os.makedirs(os.path.join(folder, "images"))
        os.makedirs(os.path.join(folder, "personnalisation", "profil"))
        return folder

    def folder(self, prefix, keep_profiles=False):
        """A fresh empty folder; with keep_profiles, its `personnalisation/` is kept when the case fails."""
        folder = tempfile.mkdtemp(prefix=prefix)
        self.folders.append((folder, keep_profiles))
        return folder

    def at_end(self, action):
        """Calls action() when the case ends, after its sessions are closed, before its folders are removed."""
        self.endings.append(action)

    def keep_traces(self):
        for session in self.sessions:
            print(f"  screenshots of every step kept in {session.keep_traces()}")
        for folder, profiles in self.folders:
            if profiles and os.path.isdir(os.path.join(folder, "personnalisation")):
                shutil.copytree(os.path.join(folder, "personnalisation"),
                                os.path.join(self.artifacts, "personnalisation"), dirs_exist_ok=True,
                                ignore_dangling_symlinks=True)

    def end(self):
        for session in reversed(self.sessions):
            session.close()
        for action in reversed(self.endings):
            action()
        for folder, _ in self.folders:
            shutil.rmtree(folder, ignore_errors=True)


def run_case(case):
    if case.needs:
        why = missing(case.needs)
        if why:
            print(f"{case.name}: left out, {why}")
            return True
    run = Run(case.artifacts)
    started = time.monotonic()
    try:
        try:
            case.play(run)
        except TestFailure as failure:
            print(f"{case.name}: FAILED\n{failure}")
        except Exception:
            print(f"{case.name}: FAILED\n{traceback.format_exc()}")
        else:
            print(f"{case.name}: passed ({time.monotonic() - started:.0f} s)")
            return True
        run.keep_traces()
        return False
    finally:
        run.end()


def run(artifacts, cases, tools=()):
    """Runs the cases in turn, the traces of an earlier run removed first; returns the exit status."""
    why = missing([*SESSION_TOOLS, *tools])
    if why:
        print(f"skipped: {why}")
        return SKIPPED
    shutil.rmtree(artifacts, ignore_errors=True)
    passed = True
    for case in cases:
        passed = run_case(case) and passed
    return 0 if passed else 1


def size(text):
    """'1024x768' -> (1024, 768)."""
    width, height = map(int, text.split("x"))
    return width, height


def program_on_screen(text):
    """'PROGRAM:OBJECTS:WIDTHxHEIGHT', as the tests are given their programs -> (program, objects, size)."""
    program, objects, size = text.rsplit(":", 2)
    return program, int(objects), size
