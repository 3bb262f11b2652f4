#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Bad inputs met by the real programs on a real X server.

  bad_inputs.py ARTIFACTS PROGRAM:OBJECTS:WIDTHxHEIGHT...

Five scenarios, each in a fresh working folder and its own X server, taking the programs given in turn:
  not-pictures  a folder, a named pipe, a looping link and a text file among the pictures are stepped over
                without a word and never hold up a deal; a picture removed between two deals gets an error
                box and the next deal shows the next picture;
  bad-bitmaps   bitmaps that cannot be read, one error box each, one deal after the other, then the good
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
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from board import Board
from play import PICTURE, PICTURE_SIZE, expect_board, expect_profile, wait_for_board
from xsession import Shot, TestFailure, XSession, _die_with_parent, write_bmp

# -- what the working folder holds -----------------------------------------------------------------------


def good(path):
    write_bmp(path, PICTURE_SIZE, PICTURE_SIZE, PICTURE)


def patched(path, offset, data):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(data)


def zero_bytes(path):
    open(path, "wb").close()


def truncated(path):
    good(path)
    os.truncate(path, os.path.getsize(path) - 1000)


def lying_height(path):
    good(path)
    patched(path, 22, (PICTURE_SIZE * 10).to_bytes(4, "little"))  # ten times the rows the file holds


def huge(path):
    """Run-length codes claiming 30000 × 30000: beyond what Qt's reader allows (an uncompressed file of that
    size would be read to the size of its copies)."""
    write_bmp(path, 1, 1, PICTURE)
    patched(path, 18, (30000).to_bytes(4, "little") + (30000).to_bytes(4, "little"))
    patched(path, 28, (8).to_bytes(2, "little") + (1).to_bytes(4, "little"))  # 8 bits, BI_RLE8


def png_inside(path):
    Shot(b"P6\n4 4\n255\n" + bytes(PICTURE) * 16).save_png(path)


def colour_past_palette(path):
    """8-bit, 16 × 16, a palette of 4 colours and pixels of colour 200: Qt's smooth scaling read past the
    palette on such a file (found by the fuzzer)."""
    palette = b"".join(struct.pack("<BBBB", 60 * i, 0, 255, 0) for i in range(4))
    pixels = bytes([200]) * 256
    info = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 8, 0, len(pixels), 2835, 2835, 4, 4)
    offset = 14 + len(info) + len(palette)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + palette + pixels)


def sparse_bitmap(width, height):
    """A 1-bit bitmap of width × height whose pixels are a hole in the file (it takes no space): all of
    colour 0, the picture's blue."""
    def make(path):
        palette = bytes((PICTURE[2], PICTURE[1], PICTURE[0], 0)) + b"\xff\xff\xff\0"
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, 0, 2835, 2835, 2, 2)
        offset = 14 + len(info) + len(palette)
        length = offset + (width + 31) // 32 * 4 * height
        with open(path, "wb") as f:
            f.write(struct.pack("<2sIHHI", b"BM", min(length, 2**32 - 1), 0, 0, offset) + info + palette)
            f.truncate(length)
    return make


def unreadable(path):
    good(path)
    os.chmod(path, 0)


def folder(path):
    os.mkdir(path)


def named_pipe(path):
    os.mkfifo(path)


def link_loop(path):
    os.symlink(os.path.basename(path), path)


def text(path):
    with open(path, "w") as f:
        f.write("Ceci n'est pas une image.\n")


# Entries that are no pictures: never a word about them, never a wait on them. With them a sound bitmap
# whose name is not valid UTF-8 (Latin-1 "été"): Qt lists it under a name with U+FFFD for each bad byte,
# which leads nowhere, so it is stepped over like an entry gone since the listing; it must not hold up the
# game either.
NOT_PICTURES = [(b"b.bmp", folder), (b"c.bmp", named_pipe), (b"d.bmp", link_loop), (b"e.txt", text),
                (b"b-\xe9t\xe9.bmp", good)]

# Bitmaps that cannot be shown, in listing order after a.bmp, and a piece of the reason each box gives.
BAD_BITMAPS = [
    ("b-vide.bmp", zero_bytes, "le fichier est vide"),
    ("c-tronque.bmp", truncated, "le fichier est tronqué"),
    ("d-menteur.bmp", lying_height, "le fichier est tronqué ou son en-tête est faux"),
    ("e-enorme.bmp", huge, "l'image est trop grande"),
    ("f-png.bmp", png_inside, "ce n'est pas un fichier BMP"),
    ("g-palette.bmp", colour_past_palette, "un pixel a la couleur n° 201, sa palette n'en a que 4"),
    ("h-interdit.bmp", unreadable, "la lecture du fichier n'est pas permise"),
]

# -- the program and its error box -----------------------------------------------------------------------


class Game:
    """One program on a session, seen through its windows, its error box and its board."""

    def __init__(self, session, board, workdir, program):
        self.session, self.board, self.workdir, self.program = session, board, workdir, program
        self.user = pwd.getpwnam("nobody") if os.geteuid() == 0 else None
        self.last_text = None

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
        with open(os.path.join(self.session.runtime, "program.log"), "wb") as log:
            self.session.program = subprocess.Popen(command, cwd=self.workdir, env=env, stdin=subprocess.DEVNULL,
                                                    stdout=log, stderr=log, preexec_fn=_die_with_parent)

    def windows(self):
        """(x, y, width, height) of each visible window bearing the edition's title."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{self.board.title}$"],
                               env=self.session.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
        geometries = []
        for window in found.stdout.split():
            shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.session.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout.decode()
            values = dict(re.findall(r"(\w+)=(\d+)", shell))
            if {"X", "Y", "WIDTH", "HEIGHT"} <= values.keys():
                geometries.append(tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")))
        return geometries

    def error_box(self):
        """The error box's geometry, or None: a titled window that is not the full-screen main window."""
        boxes = [w for w in self.windows() if w[2:] != (self.board.width, self.board.height)]
        return boxes[0] if boxes else None

    def poll(self, name, condition, timeout, what, may_end=False):
        """Until condition() holds (it may raise); a screenshot is kept under `name` either way."""
        deadline = time.monotonic() + timeout
        while True:
            if not may_end and self.session.program.poll() is not None:
                raise TestFailure(f"{what}: the program ended" + self.session.program_status())
            result = condition()
            if result or time.monotonic() > deadline:
                self.session.shot(name)
                if not result:
                    raise TestFailure(f"{what}: not seen within {timeout} s" + self.session.program_status())
                return result
            time.sleep(0.1)

    def expect_error(self, step, *pieces, timeout=10):
        """Waits for the error box, reads its text, checks it holds every piece, and closes it with OK."""
        box = self.poll(f"{step}-box", self.error_box, timeout, f"the error box at step {step}")
        x, y, w, h = box
        shot = self.session.shot()
        # The text stands right of the stop icon: triple-click on its first dark pixel to select it whole.
        dark = next(((px, py) for py in range(y + 4, y + h - 4) for px in range(x + 50, x + w - 4)
                     if max(shot.at(px, py)) < 100), None)
        if dark is None:
            raise TestFailure(f"no text seen in the error box at step {step}")
        self.session.xdotool("mousemove", "--sync", *dark, "click", "--repeat", 3, "--delay", 80, 1)

        def selected():
            out = subprocess.run(["xclip", "-o", "-selection", "primary"], env=self.session.env, timeout=5,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode(errors="replace")
            return out if out and out != self.last_text else None

        text = self.poll(f"{step}-text", selected, 5, f"the error box's text at step {step}")
        self.last_text = text
        missing = [piece for piece in pieces if piece not in text]
        if missing:
            raise TestFailure(f"the error box at step {step} says {text!r}, without {missing!r}")
        self.session.xdotool("key", "Return")
        self.poll(f"{step}-closed", lambda: self.error_box() is None, 5, f"the error box closing at step {step}")
        return text

    def expect_no_error(self, step):
        box = self.error_box()
        if box:
            self.session.shot(f"{step}-unexpected-box")
            raise TestFailure(f"an error box showed at step {step} ({box})")

    def main_window(self):
        return (0, 0, self.board.width, self.board.height) in self.windows()

    # -- playing ---------------------------------------------------------------------------------------

    def dealt(self, step):
        """Waits for a whole deal on the board, then checks that no error box showed."""
        self.poll(f"{step}-window", self.main_window, 20, f"the main window at step {step}")
        ranks = wait_for_board(self.session, self.board, step)
        self.expect_no_error(step)
        return ranks

    def play_right_row(self, ranks, step):
        """Drags every copy into the target box of its rank; returns where each copy is."""
        board = self.board
        place = {rank: ("source", i) for i, rank in enumerate(ranks)}
        top = {rank: board.deal[rank - 1][2] for rank in ranks}
        for rank in range(1, board.objects + 1):
            start = board.copy_rect(board.source_boxes[place[rank][1]], "source", rank, top[rank])
            self.session.drag(start.centre(), board.target_boxes[rank - 1].centre())
            place[rank] = ("target", rank - 1)
            expect_board(self.session, board, place, top, f"{step}-{rank}")
        return place, top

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
    game.check()  # the row is still right: the next deal takes the next picture, f.bmp again
    game.dealt("f-after-removal")
    game.leave()
    game.expect_exit("leave")
    expect_profile(game.workdir, ["Début", *CHECK_RIGHT, *CHECK_RIGHT, *CHECK_RIGHT, *LEAVE_EMPTY])


def bad_bitmaps(game):
    images = os.path.join(game.workdir, "images")
    good(os.path.join(images, "a.bmp"))
    rows = BAD_BITMAPS
    for name, make, _ in rows:
        make(os.path.join(images, name))
    game.start()
    game.play_right_row(game.dealt("a-dealt"), "a-right")
    for name, _, reason in rows:
        # The row stays right after a failed deal, so each check tries the next picture.
        game.check()
        game.expect_error(name, f"« images/{name} »", reason)
        if not game.main_window():
            raise TestFailure(f"the main window is gone after the error box about {name}")
    game.check()
    game.dealt("a-again")
    game.leave()
    game.expect_exit("leave")
    expect_profile(game.workdir, ["Début", *CHECK_RIGHT * (len(rows) + 1), *LEAVE_EMPTY])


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


def run_scenario(name, scenario, program, objects, size, artifacts):
    width, height = map(int, size.split("x"))
    title = f"{name} with {os.path.basename(program)} at {size}"
    workdir = tempfile.mkdtemp(prefix="classer-bad-")
    os.makedirs(os.path.join(workdir, "images"))
    os.makedirs(os.path.join(workdir, "personnalisation", "profil"))
    session = None
    started = time.monotonic()
    try:
        session = XSession(width, height, artifacts)
        scenario(Game(session, Board(objects, width, height), workdir, program))
        print(f"{title}: passed ({time.monotonic() - started:.0f} s)")
        return True
    except TestFailure as failure:
        print(f"{title}: FAILED\n{failure}")
        if session is not None:
            session.keep_failure(workdir)
        return False
    finally:
        if session is not None:
            session.close()
        subprocess.run(["umount", "-q", os.path.join(workdir, "personnalisation")], stderr=subprocess.DEVNULL)
        shutil.rmtree(workdir, ignore_errors=True)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    artifacts, cases = argv[1], argv[2:]
    missing = [tool for tool in ("Xvfb", "xdotool", "import", "xclip") if shutil.which(tool) is None]
    if os.geteuid() == 0 and shutil.which("setpriv") is None:
        missing.append("setpriv")
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (Debian packages xvfb, xdotool, imagemagick, xclip)")
        return 77
    shutil.rmtree(artifacts, ignore_errors=True)
    passed = True
    for i, (name, scenario) in enumerate(SCENARIOS):
        program, objects, size = cases[i % len(cases)].rsplit(":", 2)
        passed = run_scenario(name, scenario, program, int(objects), size, os.path.join(artifacts, name)) and passed
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
