# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server with programs on it, seen and driven as a person would.

Standard library only: the server is Xvfb, screenshots are read through libX11 (or taken by ImageMagick's
`import` as PPM), the pointer is moved and pressed and the keys typed with xdotool. A session may also run a
desktop on the server: Debian's openbox window manager, alone or with a tint2 taskbar along the bottom in a
colour of its own; or a Wayland compositor, weston, nested in it (its x11 backend), the program then started
as a Wayland client. Everything started here is ended by close(), and also dies with this process if it is
killed (a parent-death signal), so no server is left behind.
"""

import ctypes
import os
import re
import shutil
import signal
import select
import subprocess
import tempfile
import time

from pixels import Shot, TestFailure, hexcolour
from screen_reader import ScreenReader

_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def _raise_on_term(signum, frame):
    raise SystemExit(f"ended by signal {signum}")


class XSession:
    """Xvfb of the given size, the programs started on it, screenshots, pointer and keys."""

    def __init__(self, width, height, artifacts):
        signal.signal(signal.SIGTERM, _raise_on_term)
        signal.signal(signal.SIGINT, _raise_on_term)
        self.width, self.height = width, height
        self.artifacts = artifacts
        self.shots = []  # (name, Shot), kept to be saved when the test fails
        self.program = None
        self.log = None  # the program's output once the session is closed
        self.reader = None
        self.pointer = None  # where xdotool last put it
        self.desktop = []  # the window manager and the taskbar, or the Wayland compositor, when started
        self.wayland = False
        self.runtime = tempfile.mkdtemp(prefix="classer-xdg-")
        os.chmod(self.runtime, 0o700)
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([pipe], [], [], max(0, deadline - time.monotonic()))
                byte = pipe.read(1) if ready else b""
                if not byte:
                    self.close()  # the case never holds this session: nothing else would end the server
                    raise TestFailure("Xvfb did not start: it reported no display within 20 s")
                number += byte
        self.display = ":" + number.decode().strip()
        try:
            self.reader = ScreenReader(self.display)
        except OSError:
            self.reader = None  # no libX11 here: each screenshot is taken by `import`
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime, QT_QPA_PLATFORM="xcb",
                        LC_ALL="C.UTF-8")
        for name in ("WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                     "QT_FONT_DPI"):
            self.env.pop(name, None)

    # -- a desktop -----------------------------------------------------------------------------

    TASKBAR_HEIGHT = 40

    def start_desktop(self, taskbar=None):
        """Starts openbox and waits until it says it runs; with a taskbar colour, also a tint2 taskbar of that
        colour along the bottom of the screen, and waits until it is seen there and the window manager has
        taken its height off the work area."""
        config = os.path.join(self.runtime, "config")
        os.makedirs(os.path.join(config, "tint2"), exist_ok=True)
        commands = [["openbox", "--sm-disable"]]
        if taskbar is not None:
            with open(os.path.join(config, "tint2", "tint2rc"), "w") as f:
                f.write("rounded = 0\nborder_width = 0\nbackground_color = %s 100\nborder_color = %s 100\n"
                        "panel_items = T\npanel_size = 100%% %d\npanel_position = bottom center horizontal\n"
                        "panel_background_id = 1\npanel_layer = top\nstrut_policy = follow_size\n"
                        "task_background_id = 0\ntask_active_background_id = 0\n"
                        % (hexcolour(taskbar), hexcolour(taskbar), self.TASKBAR_HEIGHT))
            commands.append(["tint2", "-c", os.path.join(config, "tint2", "tint2rc")])
        env = dict(self.env, XDG_CONFIG_HOME=config, HOME=self.runtime)
        for command in commands:
            with open(os.path.join(self.runtime, command[0] + ".log"), "wb") as log:
                self.desktop.append(subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                                     stderr=log, preexec_fn=_die_with_parent))
        # Its sign on the root window: _NET_SUPPORTING_WM_CHECK.
        self.wait_until(lambda: b"window id" in self.xprop("-root", "_NET_SUPPORTING_WM_CHECK"), 20,
                        "openbox's sign on the root window")
        if taskbar is None:
            return
        w, h = self.width, self.height
        self.wait_for("taskbar", lambda shot: all(shot.at(x, h - 3) == taskbar for x in (w - 3, w // 2)), 20,
                      "the taskbar along the bottom of the screen")
        expected = [0, 0, w, h - self.TASKBAR_HEIGHT]
        deadline = time.monotonic() + 10
        while self.work_area() != expected:
            if time.monotonic() > deadline:
                raise TestFailure(f"the work area is {self.work_area()}, expected {expected} with the taskbar")
            time.sleep(0.1)

    def xprop(self, *args):
        return subprocess.run(["xprop", *args], env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=20).stdout

    def work_area(self):
        """The window manager's work area of the first desktop, [x, y, width, height], or None."""
        found = self.xprop("-root", "-notype", "_NET_WORKAREA").decode()
        numbers = [int(n) for n in found.partition("=")[2].replace(",", " ").split()]
        return numbers[:4] if len(numbers) >= 4 else None

    def start_wayland(self):
        """Starts weston in a window covering the X screen, with its desktop shell, and makes the program a
        client of it. The X server still takes the pointer and the keys, which weston passes on, and still
        shows the screen."""
        name = "classer-wayland"
        with open(os.path.join(self.runtime, "weston.log"), "wb") as log:
            weston = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={self.width}",
                 f"--height={self.height}", f"--socket={name}", "--idle-time=0"],
                env=dict(self.env, HOME=self.runtime), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=_die_with_parent)
        self.desktop.append(weston)
        deadline = time.monotonic() + 20
        while not os.path.exists(os.path.join(self.runtime, name)):
            if weston.poll() is not None or time.monotonic() > deadline:
                raise TestFailure("weston did not start within 20 s" + self.log_tail("weston.log"))
            time.sleep(0.1)
        self.env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=name)
        self.wayland = True

    def log_tail(self, name):
        try:
            with open(os.path.join(self.runtime, name), "rb") as f:
                return ": " + f.read().decode(errors="replace")[-1500:]
        except OSError:
            return ""

    # -- the program ---------------------------------------------------------------------------

    def start(self, command, cwd, env=None):
        """Starts the program, its output kept for program_log(); it becomes `program`."""
        with open(os.path.join(self.runtime, "program.log"), "wb") as log:
            self.program = subprocess.Popen(command, cwd=cwd, env=self.env if env is None else env,
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                            preexec_fn=_die_with_parent)
        return self.program

    def start_visible(self, program, workdir, title, painted, arguments=()):
        """Starts the program and waits until its window is on the screen: painted(shot) holds and a visible
        window bears the title. Returns the time it was first seen painted."""
        self.start([program, *arguments], workdir)

        def painted_by_program(shot):
            if self.program.poll() is not None:
                raise TestFailure("the program ended before its window showed" + self.program_status())
            return painted(shot)

        self.wait_for("start", painted_by_program, 20, "the program's window")
        seen = time.monotonic()
        if self.wayland:
            return seen  # its window is no X window: nothing to look up by title
        if not self.windows(title):
            raise TestFailure(f"no visible window is titled {title!r}" + self.program_status())
        return seen

    def windows(self, title):
        """The ids of the visible windows titled exactly `title`."""
        pattern = "^" + re.sub(r"([][\\.^$*+?(){}|])", r"\\\1", title) + "$"
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
        return found.stdout.decode().split()

    def geometry(self, window):
        """(x, y, width, height) of a window, or None once it is gone."""
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout.decode()
        values = dict(re.findall(r"(\w+)=(\d+)", shell))
        if not {"X", "Y", "WIDTH", "HEIGHT"} <= values.keys():
            return None
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def program_status(self):
        if self.program is not None and self.program.poll() is not None:
            return f" (the program ended with status {self.program.returncode}: {self.program_log()[-2000:]})"
        return ""

    def program_log(self):
        if self.log is not None:
            return self.log
        try:
            with open(os.path.join(self.runtime, "program.log"), "rb") as f:
                return f.read().decode(errors="replace").strip()
        except OSError:
            return ""

    def wait_exit(self, timeout):
        try:
            return self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure(f"the program was still running {timeout} s after FIN")

    def expect_exit(self, timeout):
        """After FIN: the program ends by itself within `timeout` seconds, with status 0."""
        status = self.wait_exit(timeout)
        if status != 0:
            raise TestFailure(f"the program ended with status {status} after FIN: {self.program_log()}")

    # -- seeing --------------------------------------------------------------------------------

    def shot(self, name=None):
        if self.reader is not None:
            shot = self.reader.shot(self.width, self.height)
        else:
            try:
                ppm = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8",
                                      "ppm:-"], env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     timeout=20, check=True).stdout
            except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
                raise TestFailure(f"no screenshot: {error}")
            shot = Shot(ppm)
        if name:
            self.shots.append((name, shot))
        return shot

    def wait_for(self, name, condition, timeout, what):
        """Screenshots until condition(shot) returns a true value; keeps the last one under `name`."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.shot()
            result = condition(shot)
            if result or time.monotonic() > deadline:
                self.shots.append((name, shot))
                if not result:
                    raise TestFailure(f"{what}: not seen within {timeout} s" + self.program_status())
                return result
            time.sleep(0.05)

    def wait_until(self, condition, timeout, what, name=None, program_runs=False):
        """Until condition() returns a true value (it may raise), tried every 0.1 s; with `name`, a screenshot
        is kept under it either way. With program_runs, the program's end is a failure."""
        deadline = time.monotonic() + timeout
        while True:
            if program_runs and self.program.poll() is not None:
                raise TestFailure(f"{what}: the program ended" + self.program_status())
            result = condition()
            if result or time.monotonic() > deadline:
                if name:
                    self.shot(name)
                if not result:
                    raise TestFailure(f"{what}: not seen within {timeout} s" + self.program_status())
                return result
            time.sleep(0.1)

    def keep_traces(self):
        """Saves every step's screenshot and the program's output in `artifacts`; returns that folder."""
        os.makedirs(self.artifacts, exist_ok=True)
        for i, (name, shot) in enumerate(self.shots):
            shot.save_png(os.path.join(self.artifacts, f"{i:02d}-{name}.png"))
        with open(os.path.join(self.artifacts, "program.log"), "w") as f:
            f.write(self.program_log())
        return self.artifacts

    # -- the pointer and the keys --------------------------------------------------------------

    def xdotool(self, *args):
        args = [str(a) for a in args]
        if args[:1] == ["mousemove"]:
            sync = args[1] == "--sync"
            target = tuple(int(a) for a in args[1 + sync:3 + sync])
            if sync and target == self.pointer:
                # A move --sync to where the pointer already is waits for a motion that never comes.
                args = args[4:]
            self.pointer = target
        if not args:
            return
        try:
            subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True, timeout=20,
                           stdout=subprocess.DEVNULL)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
            raise TestFailure(f"xdotool {' '.join(map(str, args))}: {error}")

    def pointer_anew(self, x, y):
        """Moves the pointer to x, y and makes the window under it take it anew (a leave, then an enter): a
        nested weston may miss the pointer's coming in while it starts, and then keeps its own where it began."""
        self.xdotool("mousemove", "--sync", x, y)
        if self.reader is not None:
            self.reader.cover_pointer(x, y)

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", x, y, "click", 1)

    def press(self, at):
        """Moves the pointer to `at` and presses the left button, which stays down until release()."""
        self.xdotool("mousemove", "--sync", *at, "mousedown", 1)

    def release(self):
        self.xdotool("mouseup", 1)

    def drag(self, start, end, steps=4):
        """Press the left button at start, move there in a few steps, release: a person's drag."""
        self.press(start)
        for k in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * k // steps
            y = start[1] + (end[1] - start[1]) * k // steps
            self.xdotool("mousemove", "--sync", x, y)
        self.release()

    def key(self, *keys):
        """Types the keys on the keyboard: they go to the window that has the focus, if any."""
        self.xdotool("key", "--delay", 50, *keys)

    # -- ending --------------------------------------------------------------------------------

    def close(self):
        """Ends the program, the desktop and the server; the screenshots and the program's output stay."""
        if self.reader is not None:
            self.reader.close()
            self.reader = None
        for process in (self.program, *reversed(self.desktop), self.server):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log = self.program_log()
        shutil.rmtree(self.runtime, ignore_errors=True)
