#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows build as a classroom gets it: its installer run silently in a fresh Wine prefix, each program
started from its Start menu shortcut (its target, arguments and working folder), on a 1024 × 768 screen.

  installed.py ARTIFACTS SETUP LINUX_CLASSER

- the game from "Classer des objets", played as the Linux display test plays it (tests/display/play.py):
  the board covering the screen, drags, a wrong and a right check, each face at its place, help, FIN; its
  journal then compared byte for byte with the same play of the Linux build, times of day masked;
- with three learners and 95 journals in one learner's folder, the same shortcut: the chooser "Qui joue ?"
  covering the screen, that learner picked with the pointer, the journals archived before the game
  (names, bytes and dates kept), the game's journal numbered 1 again and the session noted;
- a JPEG photo dropped on "Suivi et images de Classer" (the shortcut's target given its path after the
  shortcut's arguments): the picture folder then holds it as a square BMP; the sessions read, archives
  included, exported to CSV with Ctrl+E and the dialog's Enter, and found there.

On failure the screenshots of every step and the programs' output are kept in ARTIFACTS/<case>. Exit status
77 (skipped) when a tool is missing.
"""

import csv
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "display"))
sys.path.insert(0, os.path.join(HERE, "..", "launcher"))

import runner  # noqa: E402
from board import BANNER, Board  # noqa: E402
from board_screen import wait_for_board, write_picture  # noqa: E402
from chooser_display import LEARNERS  # noqa: E402
from journal_match import Span, expect_same_journal, linux_play, read_journal  # noqa: E402
from pixels import TestFailure, hexcolour  # noqa: E402
from play import game_journal, play_game  # noqa: E402
from shortcut import find_shortcut, read_shortcut  # noqa: E402
from verdict_clock import VerdictClock  # noqa: E402
from wine import TOOLS, WinePrefix, WineSession  # noqa: E402

WIDTH, HEIGHT = 1024, 768
CONVERT = "/usr/bin/convert"
SUIVI = "Suivi et images de Classer"
JOURNALS = 95
LEARNER = 1  # Tom, whose folder holds the journals
START_WITHIN = 90


class Installed:
    """One prefix with the build installed, shared by the cases; each case has an X session of its own."""

    def __init__(self, setup):
        self.setup = setup
        self.prefix = None

    def session(self, run, name):
        if self.prefix is None:
            # The prefix outlives the case: main() removes it at the end.
            self.folder = tempfile.mkdtemp(prefix="classer-wine-")
            self.prefix = WinePrefix(self.folder)
        session = WineSession(self.prefix, WIDTH, HEIGHT, os.path.join(run.artifacts, name))
        run.sessions.append(session)
        return session

    def install(self, run):
        session = self.session(run, "install")
        print(f"  the prefix made in {self.prefix.make(session):.0f} s")
        self.prefix.run(session, [self.setup, "/S"], 300)
        session.close()
        run.sessions.remove(session)

    def shortcut(self, name):
        return read_shortcut(find_shortcut(self.prefix.start_menus(), name))

    def classer(self):
        """The learners' folder the launcher readies, ~/Classer of the Windows user."""
        return os.path.join(self.prefix.user_folder(), "Classer")

    def start(self, name, session, extra=()):
        """Starts the program of the shortcut `name`, with `extra` arguments after its own."""
        shortcut = self.shortcut(name)
        folder = self.prefix.unix_path(shortcut.folder) if shortcut.folder else self.prefix.folder
        session.start([shortcut.target, *shortcut.argv(), *extra], folder)

    def wait_for_screen(self, session, name, shows, title, what):
        """Until the screen shows(shot) and one window titled `title` covers the screen; shows' result.
        Wine's first start of a program in the prefix may take long on a busy machine."""
        def seen(shot):
            if session.program.poll() is not None:
                raise TestFailure(f"{what}: the program ended" + session.program_status())
            return shows(shot)

        result = session.wait_for(name, seen, START_WITHIN, what)
        windows = session.windows(title)
        if [session.geometry(w) for w in windows] != [(0, 0, WIDTH, HEIGHT)]:
            raise TestFailure(f"the windows titled {title!r} are {[session.geometry(w) for w in windows]}, "
                              "expected one covering the screen")
        return result


def journals_facts(folder):
    """Name, size, modification time and digest of each journal of a folder."""
    facts = []
    for name in sorted(os.listdir(folder)):
        if name.startswith("kolVUS-profil-"):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                facts.append((name, os.path.getsize(path), int(os.path.getmtime(path)),
                              hashlib.sha256(f.read()).hexdigest()))
    return facts


def test_game(installed, linux_classer):
    def play(run):
        session = installed.session(run, "game")
        board = Board(4, WIDTH, HEIGHT)
        classer = installed.classer()
        os.makedirs(os.path.join(classer, "images"))
        write_picture(os.path.join(classer, "images", "p.bmp"))
        ticks = VerdictClock(session, board)
        span = Span()
        installed.start(board.title, session)
        installed.wait_for_screen(session, "start", lambda shot: shot.at(1, 1) == BANNER, board.title,
                                  "the game's banner")
        play_game(session, board, ticks)
        journal = read_journal(classer, game_journal(ticks))
        span.end()
        session.close()
        expect_same_journal(journal, span, *linux_play(run, linux_classer, WIDTH, HEIGHT, ticks.presses))

    return play


def write_learners(classer):
    learners = [{"folder": f"eleve-{i + 1}", "name": name, "pictogram": pictogram}
                for i, (name, pictogram, _) in enumerate(LEARNERS)]
    with open(os.path.join(classer, "eleves.json"), "w", encoding="utf-8") as f:
        json.dump({"learners": learners}, f)


def write_journals(profiles, count):
    """`count` journals of one short game each, an hour apart, and a file that is no journal."""
    os.makedirs(profiles)
    for n in range(1, count + 1):
        path = os.path.join(profiles, f"kolVUS-profil-{n}.txt")
        with open(path, "wb") as f:
            f.write(b"09:00:01 - D\xe9but\r\n09:00:20 - V\xe9rification : \r\n    correct\r\n09:00:21 - Nouvelle "
                    b"partie\r\n09:01:00 - Fin\r\n")
        os.utime(path, (1788249600 + n * 3600,) * 2)
    with open(os.path.join(profiles, "notes.txt"), "w") as f:
        f.write("ceci n'est pas un journal\n")


def test_chooser(installed):
    def play(run):
        session = installed.session(run, "chooser")
        board = Board(4, WIDTH, HEIGHT)
        classer = installed.classer()
        write_learners(classer)
        folder = os.path.join(classer, f"eleve-{LEARNER + 1}")
        profiles = os.path.join(folder, "personnalisation", "profil")
        write_journals(profiles, JOURNALS)
        # Wine makes no directory junction (ERROR_NOT_SUPPORTED), which the launcher makes on Windows for the
        # learner's pictures: a link made from outside, which Wine follows, stands in for it.
        os.makedirs(os.path.join(classer, "images"), exist_ok=True)  # the game's case may have made it
        write_picture(os.path.join(classer, "images", "p.bmp"))
        os.symlink(os.path.join("..", "images"), os.path.join(folder, "images"))
        before = journals_facts(profiles)
        name, _, colour = LEARNERS[LEARNER]

        def chooser(shot):
            return shot.at(WIDTH // 2, 2) == BANNER and shot.region(colour, 0, 0, WIDTH, HEIGHT)

        installed.start(board.title, session)
        box = installed.wait_for_screen(session, "chooser", chooser, "Qui joue ?",
                                        f"the chooser with {name}'s pictogram ({hexcolour(colour)})")
        session.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        session.wait_until(lambda: session.windows(board.title), START_WITHIN, "the game after the choice",
                           program_runs=True)
        wait_for_board(session, board, "game")
        session.click(*board.leave_button.centre())
        session.expect_exit(30)

        archives = os.path.join(folder, "personnalisation", "archives")
        kept = os.listdir(archives) if os.path.isdir(archives) else []
        if len(kept) != 1 or journals_facts(os.path.join(archives, kept[0])) != before:
            raise TestFailure(f"the archives {kept} do not hold the {JOURNALS} journals as they were")
        if sorted(os.listdir(profiles)) != ["kolVUS-profil-1.txt", "notes.txt"]:
            raise TestFailure(f"the profile folder holds {sorted(os.listdir(profiles))}, expected the game's "
                              "journal 1 and notes.txt")
        with open(os.path.join(folder, "seances.txt"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        if len(lines) != 2 or not lines[1].endswith("\tclasser\tkolVUS-profil-1.txt"):
            raise TestFailure(f"the session index of {name} holds {lines}")
        others = sorted(n for n in os.listdir(classer) if n.startswith("eleve-"))
        if others != [f"eleve-{LEARNER + 1}"]:
            raise TestFailure(f"folders made for learners who did not play: {others}")

    return play


def test_suivi(installed):
    def play(run):
        session = installed.session(run, "suivi")
        classer = installed.classer()
        photo = os.path.join(installed.prefix.user_folder(), "Pictures", "vacances.jpg")
        os.makedirs(os.path.dirname(photo), exist_ok=True)
        subprocess.run([CONVERT, "-size", "400x300", "xc:blue", photo], check=True)
        installed.start(SUIVI, session, [installed.prefix.windows_path(photo)])
        images = os.path.join(classer, "images")
        session.wait_until(lambda: "vacances.bmp" in os.listdir(images), 60, "the photo added as a picture",
                           "added", program_runs=True)
        with open(os.path.join(images, "vacances.bmp"), "rb") as f:
            header = f.read(26)
        width, height = int.from_bytes(header[18:22], "little"), int.from_bytes(header[22:26], "little", signed=True)
        if header[:2] != b"BM" or width != abs(height):
            raise TestFailure(f"vacances.bmp is no square bitmap ({header[:2]!r}, {width} × {height})")
        # Windows titles a dialog with the program's name after its own.
        dialog = f"Ajouter des images - {SUIVI}"
        session.wait_until(lambda: session.windows(dialog), 30, "the import dialog", program_runs=True)
        session.key("Escape")
        session.wait_until(lambda: not session.windows(dialog), 30, "the import dialog closed", "closed")
        # The sessions page, then its export; Wine's Documents folder may be a link to the Unix home.
        csv_path = os.path.join(installed.prefix.user_folder(), "Documents", "suivi-classer.csv")
        session.key("alt+c")
        session.key("ctrl+e")
        session.wait_until(lambda: session.windows("Exporter le tableau en CSV"), 30, "the export dialog", "export")
        session.key("Return")
        session.wait_until(lambda: os.path.isfile(csv_path), 30, "the CSV file", "exported", program_runs=True)
        with open(csv_path, encoding="utf-8-sig", newline="") as f:
            rows = [row for row in csv.DictReader(f, delimiter=";") if row["Élève"] == LEARNERS[LEARNER][0]]
        archived = [row for row in rows if row["Archive"]]
        played = [row for row in rows if not row["Archive"]]
        if (len(archived) != JOURNALS or any(row["Vérifications correctes"] != "1" for row in archived)
                or [(row["Fichier"], row["Terminée par FIN"]) for row in played] != [("kolVUS-profil-1.txt", "oui")]):
            raise TestFailure(f"the CSV's sessions of {LEARNERS[LEARNER][0]} are not the {JOURNALS} archived "
                              f"journals of one correct check each and the game played (the chooser's case "
                              f"archives and plays them): {rows[:3]}…")

    return play


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    artifacts, setup, linux_classer = argv[1], argv[2], os.path.abspath(argv[3])
    gone = [tool for tool in ("wine", "wineserver") if shutil.which(tool) is None]
    if gone:
        print(f"skipped: {', '.join(gone)} not installed (Debian packages {', '.join({TOOLS[t] for t in gone})})")
        return runner.SKIPPED
    installed = Installed(os.path.abspath(setup))
    cases = [runner.Case("installed silently", os.path.join(artifacts, "install"), installed.install),
             runner.Case("the game from its shortcut, its journal against Linux's", os.path.join(artifacts, "game"),
                         test_game(installed, linux_classer)),
             runner.Case("the chooser picks a learner whose 95 journals are archived",
                         os.path.join(artifacts, "chooser"), test_chooser(installed)),
             runner.Case("the adult's program adds a photo and reads the journals", os.path.join(artifacts, "suivi"),
                         test_suivi(installed))]
    try:
        return runner.run(artifacts, cases, [CONVERT])
    finally:
        if installed.prefix is not None:
            shutil.rmtree(installed.folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
