# SPDX-License-Identifier: GPL-3.0-or-later
"""Windows programs run by Wine on the display tests' private X server, in a fresh prefix of their own.

The prefix and everything Wine or the libraries below it write (configuration, caches, shader caches, the
home folder) stay in one temporary folder, so nothing lands in the user's home. Wine's own debug output,
its .NET and HTML installers and its menu builder are turned off. The user's time of day is written as a
French Windows writes it (24 hours, two digits each): Wine would take a French region from the Unix locale,
which a new machine lacks, and without it Wine can make no file whose name is not plain ASCII.
"""

import os
import re
import subprocess
import time

from pixels import TestFailure
from xsession import XSession, _die_with_parent

# Wine and the tools around it, and the Debian packages that bring them.
TOOLS = {"wine": "wine", "wineserver": "wine", "makensis": "nsis",
         "x86_64-w64-mingw32-gcc-posix": "gcc-mingw-w64-x86-64-posix"}


# The long time format of French Windows.
FRENCH_TIME = """REGEDIT4

[HKEY_CURRENT_USER\\Control Panel\\International]
"sTimeFormat"="HH:mm:ss"
"iTime"="1"
"iTLZero"="1"
"s1159"=""
"s2359"=""
"""


class WinePrefix:
    """A Wine prefix made afresh in `folder`, removed with it."""

    def __init__(self, folder):
        self.folder = folder
        self.path = os.path.join(folder, "prefix")
        places = {name: os.path.join(folder, name.lower()) for name in
                  ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR")}
        for place in places.values():
            os.makedirs(place, mode=0o700, exist_ok=True)
        self.env = dict(places, WINEPREFIX=self.path, WINEDEBUG="-all", MESA_SHADER_CACHE_DISABLE="true",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")

    def make(self, session):
        """Makes the prefix, with the session's display (Wine opens windows as it sets up)."""
        started = time.monotonic()
        self.run(session, ["wineboot", "--init"], 300)
        # wineboot returns before the server has written the registry out: wait for it.
        subprocess.run(["wineserver", "--wait"], env=self.environment(session), timeout=120, check=False)
        if not os.path.isdir(self.user_folder()):
            raise TestFailure(f"wineboot made no user folder in {self.path}")
        settings = os.path.join(self.folder, "region.reg")
        with open(settings, "w", newline="\r\n") as f:
            f.write(FRENCH_TIME)
        self.run(session, ["regedit", "/S", settings], 120)
        return time.monotonic() - started

    def environment(self, session):
        return dict(session.env, **self.env)

    def run(self, session, command, timeout, cwd=None):
        """Runs a Windows command to its end; a failure if it ends with another status than 0."""
        with open(os.path.join(self.folder, "wine.log"), "ab") as log:
            try:
                done = subprocess.run(["wine", *command], env=self.environment(session), cwd=cwd or self.folder,
                                      stdin=subprocess.DEVNULL, stdout=log, stderr=log, timeout=timeout,
                                      preexec_fn=_die_with_parent)
            except subprocess.TimeoutExpired:
                raise TestFailure(f"wine {' '.join(command)} did not end within {timeout} s")
        if done.returncode != 0:
            raise TestFailure(f"wine {' '.join(command)} ended with status {done.returncode}")

    def end(self, session):
        """Ends every Windows process of the prefix and its server."""
        env = self.environment(session)
        subprocess.run(["wineserver", "--kill"], env=env, timeout=60, check=False)
        subprocess.run(["wineserver", "--wait"], env=env, timeout=60, check=False)

    def user_folder(self):
        """The Windows user's profile folder (C:\\users\\NAME) in Unix terms."""
        users = os.path.join(self.path, "drive_c", "users")
        names = [n for n in os.listdir(users) if n != "Public"] if os.path.isdir(users) else []
        return os.path.join(users, names[0]) if len(names) == 1 else ""

    def start_menus(self):
        """The Start menu's folders of all users and of the user, in Unix terms."""
        menu = os.path.join("Microsoft", "Windows", "Start Menu")
        return [os.path.join(self.path, "drive_c", "ProgramData", menu),
                os.path.join(self.user_folder(), "AppData", "Roaming", menu)]

    def unix_path(self, windows):
        """Where a Windows path (C:\\Program Files\\…) lies here, each part found as Windows would, whatever
        its case."""
        match = re.match(r"^([A-Za-z]):(.*)$", windows)
        if not match:
            raise TestFailure(f"{windows!r} is no absolute Windows path")
        path = os.path.realpath(os.path.join(self.path, "dosdevices", match.group(1).lower() + ":"))
        for part in filter(None, re.split(r"[\\/]", match.group(2))):
            names = os.listdir(path) if os.path.isdir(path) else []
            path = os.path.join(path, next((n for n in names if n.lower() == part.lower()), part))
        return path

    def windows_path(self, unix):
        """A path of drive C in Windows terms."""
        drive = os.path.join(self.path, "drive_c")
        relative = os.path.relpath(os.path.realpath(unix), os.path.realpath(drive))
        if relative.startswith(".."):
            return "Z:" + os.path.realpath(unix).replace("/", "\\")
        return "C:\\" + ("" if relative == "." else relative.replace("/", "\\"))


class WineSession(XSession):
    """An X session whose programs are Windows ones, run by Wine in the prefix; a program is started as the
    shortcut would start it, from its working folder."""

    def __init__(self, prefix, width, height, artifacts):
        super().__init__(width, height, artifacts)
        self.prefix = prefix
        self.env.update(prefix.env)

    def start(self, command, cwd, env=None):
        """`command` is a Windows program's path and its arguments; cwd a Unix folder of the prefix."""
        return super().start(["wine", *command], cwd, env)

    def start_shortcut(self, shortcut, extra=()):
        """Starts the shortcut's target with its arguments (then `extra`) in its working folder."""
        folder = self.prefix.unix_path(shortcut.folder) if shortcut.folder else self.prefix.folder
        if not os.path.isdir(folder):
            raise TestFailure(f"the shortcut's working folder {shortcut.folder} does not exist")
        return self.start([shortcut.target, *shortcut.argv(), *extra], folder)

    def close(self):
        # Its Windows processes first, while the X server they draw on is still there.
        if self.server is not None and self.server.poll() is None:
            self.prefix.end(self)
        super().close()
