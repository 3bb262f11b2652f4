#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Bad inputs met by the real programs on a real X server.

  bad_inputs.py ARTIFACTS PROGRAM:OBJECTS:WIDTHxHEIGHT...

Five scenarios, each in a fresh working folder and its own X server, taking the programs given in turn:
  not-pictures  a folder, a named pipe, a looping link and a text file among the pictures are stepped over
                without a word and never hold up a deal; a picture removed between two deals gets an error
                box and the same deal shows the next picture;
  bad-bitmaps   bitmaps that cannot be read, one error box each, in the one deal that goes on to the good
                picture again;
  no-picture    an empty picture folder and a missing profile folder: the journal is saved once the folder
                is made;
  cannot-save   the profile folder replaced by a file, then a full disk: the journal is saved once each is
                fixed;
  huge-bitmaps  huge valid bitmaps, sparse files: a 131072 × 131072 picture dealt by a check, then FIN's
                final check of a right row deals a strip 2^31 − 1 pixels long, and the journal is saved.
The standard error box is the window bearing the edition's title beside the main window; its French text is
read from the X selection after a triple click on it. After every box the game goes on, and the profile file
holds the whole journal, the lines of the failed tries to leave included.

As root, the programs run as the user nobody, so that a file without read permission cannot be read, and
the full disk is a small tmpfs mounted in a private mount namespace of this test. On failure the screenshots
of every step, the program's output and the profile files are kept in ARTIFACTS/<scenario>. Exit status 77
(skipped) when a tool is missing.
"""

import ctypes
import os
import pwd
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import runner  # noqa: E402
from bad_files import BAD_BITMAPS, NOT_PICTURES, good, sparse_bitmap  # noqa: E402
from board import Board  # noqa: E402
from board_screen import Copies, expect_profile, wait_for_board  # noqa: E402
from pixels import TestFailure  # noqa: E402

# -- the program and its error box -----------------------------------------------------------------------


class Game:
    """One program on a session, seen through its windows, its error box and its board."""

    def __init__(self, session, board, workdir, program):
        self.session, self.board, self.workdir, self.program = session, board, workdir, program
        self.user = pwd.getpwnam("nobody") if os.geteuid() == 0 else None
        self.last_text = None
        self.last_box = None

    def own(self, *paths):
        """Gives entries made by the test to the user the program runs as."""
        if self.user:
            for path in paths:
                os.chown(path, self.user.pw_uid, self.user.pw_gid, follow_symlinks=False)

    def start(self):
        env = dict(self.session.env)
        command = [self.program]
        if self.user:
            home = tempfile.mkdtemp(prefix="classer-home-", dir=self.session.runtime)
            runtime = os.path.join(home, "runtime")
            os.mkdir(runtime, 0o700)
            for root, dirs, files in os.walk(self.workdir):
                self.own(root, *(os.path.join(root, name) for name in dirs + files))
            self.own(self.session.runtime, home, runtime)
            env.update(HOME=home, XDG_RUNTIME_DIR=runtime)
            # The sanitizers' suppressions, where the tree lies under a folder nobody cannot enter (/root).
            if "LSAN_OPTIONS" in env:
                options = env["LSAN_OPTIONS"].split(":")
                for i, option in enumerate(options):
                    if option.startswith("suppressions="):
                        copy = shutil.copy(option.split("=", 1)[1], home)
                        self.own(copy)
                        options[i] = f"suppressions={copy}"
                env["LSAN_OPTIONS"] = ":".join(options)
            command = ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}", "--clear-groups",
                       "--", self.program]
        self.session.start(command, self.workdir, env)

    def windows(self):
        """(id, (x, y, width, height)) of each visible window bearing the edition's title."""
        found = ((window, self.session.geometry(window)) for window in self.session.windows(self.board.title))
        return [(window, geometry) for window, geometry in found if geometry is not None]

    def error_box(self, besides=None):
        """(id, geometry) of the error box, or None: a titled window that is not the full-screen main
        window, nor the box `besides` (one just closed, which may still be on its way out)."""
        boxes = [(window, geometry) for window, geometry in self.windows()
                 if geometry[2:] != (self.board.width, self.board.height) and window != besides]
        return boxes[0] if boxes else None

    def poll(self, name, condition, timeout, what, may_end=False):
        """Until condition() holds (it may raise); a screenshot is kept under `name` either way."""
        return self.session.wait_until(condition, timeout, what, name=name, program_runs=not may_end)

    def expect_error(self, step, *pieces, timeout=10, another_follows=False):
        """Waits for the error box, reads its text, checks it holds every piece, and closes it with OK.
        `another_follows`: the game goes on to show the next box at once, so only this one must go."""
        box_id, (x, y, w, h) = self.poll(f"{step}-box", lambda: self.error_box(besides=self.last_box), timeout,
                                         f"the error box at step {step}")
        def selected():
            out = subprocess.run(["xclip", "-o", "-selection", "primary"], env=self.session.env, timeout=5,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode(errors="replace")
            return out if out and out != self.last_text else None

        # A box that has just appeared may take the clicks before its text is painted, or as a double click
        # that selects one word: the text is selected again until it reads whole, three times at most.
        for attempt in range(3):
            shot = self.session.shot()
            # The text stands right of the stop icon: triple-click on its first dark pixel to select it whole.
            dark = next(((px, py) for py in range(y + 4, y + h - 4) for px in range(x + 50, x + w - 4)
                         if max(shot.at(px, py)) < 100), None)
            if dark is None:
                raise TestFailure(f"no text seen in the error box at step {step}")
            self.session.xdotool("mousemove", "--sync", *dark, "click", "--repeat", 3, "--delay", 80, 1)
            text = self.poll(f"{step}-text", selected, 5, f"the error box's text at step {step}")
            self.last_text = text
            missing = [piece for piece in pieces if piece not in text]
            if not missing:
                break
        if missing:
            raise TestFailure(f"the error box at step {step} says {text!r}, without {missing!r}")
        self.session.xdotool("key", "Return")
        self.last_box = box_id
        if another_follows:
            self.poll(f"{step}-closed", lambda: box_id not in (window for window, _ in self.windows()), 5,
                      f"the error box closing at step {step}")
        else:
            self.poll(f"{step}-closed", lambda: self.error_box() is None, 5, f"the error box closing at step {step}")
        return text

    def expect_no_error(self, step):
        box = self.error_box()
        if box:
            self.session.shot(f"{step}-unexpected-box")
            raise TestFailure(f"an error box showed at step {step} ({box})")

    def main_window(self):
        return (0, 0, self.board.width, self.board.height) in (geometry for _, geometry in self.windows())

    # -- playing ---------------------------------------------------------------------------------------

    def dealt(self, step):
        """Waits for a whole deal on the board, then checks that no error box showed."""
        self.poll(f"{step}-window", self.main_window, 20, f"the main window at step {step}")
        ranks = wait_for_board(self.session, self.board, step)
        self.expect_no_error(step)
        return ranks

    def play_right_row(self, ranks, step):
        """Drags every copy into the target box of its rank."""
        Copies(self.session, self.board, ranks).play_right_row(step)

    def click(self, button):
        self.session.click(*button.centre())

    def check(self):
        self.click(self.board.check_button)

    def leave(self):
        self.click(self.board.leave_button)

    def expect_exit(self, step):
        """After FIN: the program ends by itself, with no error box on the way."""
        def ended():
            self.expect_no_error(step)
            return self.session.program.poll() is not None

        self.poll(step, ended, 15, f"the program ending at step {step}", may_end=True)
        if self.session.program.returncode != 0:
            raise TestFailure(f"the program ended with status {self.session.program.returncode} at step {step}"
                              + self.session.program_status())


def absolute(workdir, relative):
    return os.path.join(os.path.realpath(workdir), relative)


CHECK_RIGHT = ["Vérification : ", "    correct", "Nouvelle partie"]
LEAVE_EMPTY = ["Vérification finale automatique", "Vérification : ", "    vide", "Fin"]

# -- the scenarios ---------------------------------------------------------------------------------------


def not_pictures(game):
    images = os.path.join(game.workdir, "images")
    good(os.path.join(images, "a.bmp"))
    good(os.path.join(images, "f.bmp"))
    for name, make in NOT_PICTURES:
        make(os.path.join(os.fsencode(images), name))
    game.start()
    game.play_right_row(game.dealt("a-dealt"), "a-right")
    game.check()
    ranks = game.dealt("f-dealt")  # past the folder, the pipe, the loop and the text file without a word
    os.remove(os.path.join(images, "a.bmp"))  # the picture the next deal takes
    game.play_right_row(ranks, "f-right")
    game.check()
    game.expect_error("a-removed", "« images/a.bmp »", "le fichier est introuvable")
    game.dealt("f-after-removal")  # the same deal goes on with the next picture, f.bmp again
    game.leave()
    game.expect_exit("leave")
    expect_profile(game.workdir, ["Début", *CHECK_RIGHT, *CHECK_RIGHT, *LEAVE_EMPTY])


def bad_bitmaps(game):
    images = os.path.join(game.workdir, "images")
    good(os.path.join(images, "a.bmp"))
    rows = BAD_BITMAPS
    for name, make, _ in rows:
        make(os.path.join(images, name))
    game.start()
    game.play_right_row(game.dealt("a-dealt"), "a-right")
    # One check: the deal shows a box for each picture it cannot show, one after the other, and deals the
    # good picture once round the folder.
    game.check()
    for i, (name, _, reason) in enumerate(rows):
        game.expect_error(name, f"« images/{name} »", reason, another_follows=i + 1 < len(rows))
        if not game.main_window():
            raise TestFailure(f"the main window is gone after the error box about {name}")
    game.dealt("a-again")
    game.leave()
    game.expect_exit("leave")
    expect_profile(game.workdir, ["Début", *CHECK_RIGHT, *LEAVE_EMPTY])


def no_picture(game):
    profiles = os.path.join(game.workdir, "personnalisation", "profil")
    os.rmdir(profiles)
    game.start()
    game.expect_error("start", "Aucune image à afficher", "ne contient aucun fichier BMP")
    game.poll("window", game.main_window, 10, "the main window after the error box")
    game.leave()
    path = absolute(game.workdir, "personnalisation/profil/kolVUS-profil-1.txt")
    game.expect_error("no-folder", f"Impossible d'enregistrer le fichier « {path} »",
                      "Aucun fichier ou dossier de ce type")
    os.mkdir(profiles)
    game.own(profiles)
    game.leave()
    game.expect_exit("leave")
    # The failed first deal leaves its "Nouvelle partie" line where "Début" would have come.
    expect_profile(game.workdir, ["Nouvelle partie", *LEAVE_EMPTY, *LEAVE_EMPTY])


def cannot_save(game):
    good(os.path.join(game.workdir, "images", "a.bmp"))
    personal = os.path.join(game.workdir, "personnalisation")
    profiles = os.path.join(personal, "profil")
    os.rmdir(profiles)
    why_no_full_disk = private_tmpfs(personal)
    with open(profiles, "w") as f:
        f.write("un fichier à la place du dossier\n")
    game.start()
    game.dealt("dealt")
    path = absolute(game.workdir, "personnalisation/profil/kolVUS-profil-1.txt")
    game.leave()
    game.expect_error("file", f"Impossible d'enregistrer le fichier « {path} »", "N'est pas un dossier")
    os.remove(profiles)
    os.mkdir(profiles)
    game.own(profiles)
    tries = 2
    if why_no_full_disk is None:
        filler = os.path.join(personal, "remplissage")
        fill(filler)
        game.leave()
        game.expect_error("full", f"« {path} »", "Aucun espace disponible sur le périphérique")
        if os.listdir(profiles):
            raise TestFailure(f"a full disk left {os.listdir(profiles)} in the profile folder")
        os.remove(filler)
        tries = 3
    else:
        print(f"  (the full disk is left out: {why_no_full_disk})")
    game.leave()
    game.expect_exit("leave")
    expect_profile(game.workdir, ["Début", *LEAVE_EMPTY * tries])


def huge_bitmaps(game):
    images = os.path.join(game.workdir, "images")
    good(os.path.join(images, "a.bmp"))
    sparse_bitmap(131072, 131072)(os.path.join(images, "b-immense.bmp"))  # 2 GB, dealt as a blue square
    sparse_bitmap(2**31 - 1, 1)(os.path.join(images, "c-bande.bmp"))  # 62 bytes and a hole of 268 MB
    game.start()
    game.play_right_row(game.dealt("a-dealt"), "a-right")
    game.check()
    game.play_right_row(game.dealt("huge-dealt"), "huge-right")
    # The final check finds the row right and deals the strip, too thin to show, before the journal is saved.
    game.leave()
    game.expect_exit("leave")
    expect_profile(game.workdir, ["Début", *CHECK_RIGHT, "Vérification finale automatique", *CHECK_RIGHT, "Fin"])


def fill(path):
    """Writes to path until the disk is full."""
    fd = os.open(path, os.O_WRONLY | os.O_CREAT, 0o600)
    try:
        while os.write(fd, b"\0" * 4096):
            pass
    except OSError:
        pass
    finally:
        os.close(fd)


def private_tmpfs(path):
    """Mounts a 64 KiB tmpfs on path, seen by this test and its children only. None if mounted, else why not."""
    if os.geteuid() != 0 or shutil.which("mount") is None:
        return "a private tmpfs needs root"
    libc = ctypes.CDLL(None, use_errno=True)
    CLONE_NEWNS = 0x00020000
    if not getattr(private_tmpfs, "done", False):
        if libc.unshare(CLONE_NEWNS) != 0:
            return "no mount namespace of its own can be made here"
        # Without this a mount on a shared folder would reach the system's namespace too. In a chroot whose
        # root is no mount point of its own, / cannot be made private.
        if subprocess.run(["mount", "--make-rprivate", "/"], stderr=subprocess.DEVNULL).returncode != 0:
            return "/ is not a mount point here (a chroot?), so a tmpfs would not stay private"
        private_tmpfs.done = True
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0777", "tmpfs", path]).returncode != 0:
        return "mounting a tmpfs failed"
    return None


SCENARIOS = [("not-pictures", not_pictures), ("bad-bitmaps", bad_bitmaps), ("no-picture", no_picture),
             ("cannot-save", cannot_save), ("huge-bitmaps", huge_bitmaps)]


def case(name, scenario, program, objects, size, artifacts):
    width, height = runner.size(size)

    def play(run):
        workdir = run.working_folder("classer-bad-")
        run.at_end(lambda: subprocess.run(["umount", "-q", os.path.join(workdir, "personnalisation")],
                                          stderr=subprocess.DEVNULL))
        scenario(Game(run.session(width, height), Board(objects, width, height), workdir, program))

    return runner.Case(f"{name} with {os.path.basename(program)} at {size}", artifacts, play)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    artifacts, programs = argv[1], argv[2:]
    # Each scenario takes the next program given, in turn.
    cases = [case(name, scenario, *runner.program_on_screen(programs[i % len(programs)]),
                  os.path.join(artifacts, name)) for i, (name, scenario) in enumerate(SCENARIOS)]
    return runner.run(artifacts, cases, ["xclip", "setpriv"] if os.geteuid() == 0 else ["xclip"])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
