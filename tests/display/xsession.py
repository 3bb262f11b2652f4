# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server with one program on it, seen and driven as a person would.

Standard library only: the server is Xvfb, screenshots come from ImageMagick's `import` as PPM,
the pointer is moved and pressed and the keys typed with xdotool. A session may also run a desktop on the
server: Debian's openbox window manager and a tint2 taskbar along the bottom, in a colour of its own; or a
Wayland compositor, weston, nested in it (its x11 backend), the program then started as a Wayland client. Everything started here is ended by close(), and
also dies with this process if it is killed (a parent-death signal), so no server is left behind.
"""

import collections
import ctypes
import os
import shutil
import signal
import struct
import select
import subprocess
import tempfile
import time
import zlib

_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def _raise_on_term(signum, frame):
    raise SystemExit(f"ended by signal {signum}")


class TestFailure(Exception):
    pass


def rgb(text):
    """'#RRGGBB' -> (r, g, b)."""
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def hexcolour(colour):
    return "#%02X%02X%02X" % colour


class Shot:
    """One screenshot: width, height and packed RGB rows."""

    @classmethod
    def from_rgb(cls, width, height, pixels):
        shot = cls.__new__(cls)
        shot.width, shot.height, shot.pixels = width, height, pixels
        return shot

    def __init__(self, ppm):
        fields = []
        i = 0
        while len(fields) < 4:
            while ppm[i:i + 1].isspace():
                i += 1
            if ppm[i:i + 1] == b"#":
                i = ppm.index(b"\n", i)
                continue
            j = i
            while not ppm[j:j + 1].isspace():
                j += 1
            fields.append(ppm[i:j])
            i = j
        if fields[0] != b"P6" or fields[3] != b"255":
            raise TestFailure("the screenshot is not an 8-bit PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = ppm[i + 1:i + 1 + self.width * self.height * 3]

    def at(self, x, y):
        o = (y * self.width + x) * 3
        return tuple(self.pixels[o:o + 3])

    def region(self, colour, x0, y0, x1, y1):
        """Bounding box (left, top, right, bottom, inclusive) of `colour` in [x0, x1) × [y0, y1), or None."""
        c = bytes(colour)
        x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, self.width), min(y1, self.height)
        found = None
        for y in range(y0, y1):
            row = self.pixels[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            first = row.find(c)
            while first > 0 and first % 3:
                first = row.find(c, first + 1)
            if first < 0:
                continue
            last = row.rfind(c)
            while last % 3:
                last = row.rfind(c, 0, last + 2)
            left, right = x0 + first // 3, x0 + last // 3
            found = (left, y, right, y) if found is None else (min(found[0], left), found[1], max(found[2], right), y)
        return found

    def colours(self, x0, y0, x1, y1):
        """How many pixels of each colour [x0, x1) × [y0, y1) holds."""
        counts = collections.Counter()
        for y in range(y0, y1):
            row = self.pixels[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            counts.update(row[i:i + 3] for i in range(0, len(row), 3))
        return {tuple(colour): n for colour, n in counts.items()}

    def save_png(self, path):
        raw = b"".join(b"\0" + self.pixels[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
                    + chunk(b"IEND", b""))


def write_bmp(path, width, height, colour):
    """A 24-bit uncompressed bitmap of one solid colour."""
    stride = (width * 3 + 3) // 4 * 4
    row = bytes((colour[2], colour[1], colour[0])) * width + b"\0" * (stride - width * 3)
    data = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class _ScreenReader:
    """The server's screen read in this process through libX11 (which xdotool brings): a screenshot takes a
    few milliseconds, where running `import` for each takes a large part of a second on a busy machine, so
    that a short showing (the verdict window's) is seen and its closing timed closely."""

    _ZPIXMAP, _ALL_PLANES = 2, ctypes.c_ulong(-1)

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise OSError(f"cannot open the display {display}")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def shot(self, width, height):
        image = self.x11.XGetImage(self.display, self.root, 0, 0, width, height, self._ALL_PLANES, self._ZPIXMAP)
        if not image:
            raise TestFailure("no screenshot: XGetImage failed")
        try:
            i = image.contents
            if i.bits_per_pixel != 32 or i.byte_order != 0 or i.red_mask != 0xFF0000 or i.blue_mask != 0xFF:
                raise TestFailure(f"the screen's pixels are not 32-bit BGRX ({i.bits_per_pixel} bits a pixel)")
            raw = ctypes.string_at(i.data, i.bytes_per_line * height)
        finally:
            self.x11.XDestroyImage(image)
        if i.bytes_per_line != width * 4:
            raw = b"".join(raw[y * i.bytes_per_line:y * i.bytes_per_line + width * 4] for y in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return Shot.from_rgb(width, height, bytes(rgb))

    def cover_pointer(self, x, y):
        """Maps a 1-pixel window under the pointer at x, y, then destroys it: the window below gets a leave
        and an enter, as if the pointer had come in anew."""
        for name, types in (("XCreateSimpleWindow", [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                                      ctypes.c_ulong]),
                            ("XMapWindow", [ctypes.c_void_p, ctypes.c_ulong]),
                            ("XDestroyWindow", [ctypes.c_void_p, ctypes.c_ulong]),
                            ("XSync", [ctypes.c_void_p, ctypes.c_int])):
            getattr(self.x11, name).argtypes = types
        self.x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        window = self.x11.XCreateSimpleWindow(self.display, self.root, x, y, 1, 1, 0, 0, 0)
        self.x11.XMapWindow(self.display, window)
        self.x11.XSync(self.display, 0)
        self.x11.XDestroyWindow(self.display, window)
        self.x11.XSync(self.display, 0)

    def close(self):
        self.x11.XCloseDisplay(self.display)


class XSession:
    """Xvfb of the given size, a program started in `workdir` on it, screenshots and pointer."""

    def __init__(self, width, height, artifacts):
        signal.signal(signal.SIGTERM, _raise_on_term)
        signal.signal(signal.SIGINT, _raise_on_term)
        self.width, self.height = width, height
        self.artifacts = artifacts
        self.shots = []  # (name, Shot), kept to be saved when the test fails
        self.program = None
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
                    raise TestFailure("Xvfb did not start: it reported no display within 20 s")
                number += byte
        self.display = ":" + number.decode().strip()
        try:
            self.reader = _ScreenReader(self.display)
        except OSError:
            self.reader = None  # no libX11 here: each screenshot is taken by `import`
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime, QT_QPA_PLATFORM="xcb",
                        LC_ALL="C.UTF-8")
        for name in ("WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                     "QT_FONT_DPI"):
            self.env.pop(name, None)

    # -- a desktop -----------------------------------------------------------------------------

    TASKBAR_HEIGHT = 40

    def start_desktop(self, colour):
        """Starts openbox and a tint2 taskbar of `colour` along the bottom of the screen, and waits until the
        taskbar is seen there and the window manager has taken its height off the work area."""
        config = os.path.join(self.runtime, "config")
        os.makedirs(os.path.join(config, "tint2"))
        with open(os.path.join(config, "tint2", "tint2rc"), "w") as f:
            f.write("rounded = 0\nborder_width = 0\nbackground_color = %s 100\nborder_color = %s 100\n"
                    "panel_items = T\npanel_size = 100%% %d\npanel_position = bottom center horizontal\n"
                    "panel_background_id = 1\npanel_layer = top\nstrut_policy = follow_size\n"
                    "task_background_id = 0\ntask_active_background_id = 0\n"
                    % (hexcolour(colour), hexcolour(colour), self.TASKBAR_HEIGHT))
        env = dict(self.env, XDG_CONFIG_HOME=config, HOME=self.runtime)
        for command in (["openbox", "--sm-disable"], ["tint2", "-c", os.path.join(config, "tint2", "tint2rc")]):
            with open(os.path.join(self.runtime, command[0] + ".log"), "wb") as log:
                self.desktop.append(subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                                     stderr=log, preexec_fn=_die_with_parent))
        w, h = self.width, self.height
        self.wait_for("taskbar", lambda shot: all(shot.at(x, h - 3) == colour for x in (w - 3, w // 2)), 20,
                      "the taskbar along the bottom of the screen")
        expected = [0, 0, w, h - self.TASKBAR_HEIGHT]
        deadline = time.monotonic() + 10
        while self.work_area() != expected:
            if time.monotonic() > deadline:
                raise TestFailure(f"the work area is {self.work_area()}, expected {expected} with the taskbar")
            time.sleep(0.1)

    def work_area(self):
        """The window manager's work area of the first desktop, [x, y, width, height], or None."""
        found = subprocess.run(["xprop", "-root", "-notype", "_NET_WORKAREA"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout.decode()
        numbers = [int(n) for n in found.partition("=")[2].replace(",", " ").split()]
        return numbers[:4] if len(numbers) >= 4 else None

    def start_wayland(self):
        """Starts weston in a window covering the X screen, with its desktop shell, and makes the program a
        client of it. The X server still takes the pointer and the keys, which weston passes on, and still
        shows the screen."""
        name = "classer-wayland"
        with open(os.path.join(self.runtime, "weston.log"), "wb") as log:
            self.desktop.append(subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={self.width}",
                 f"--height={self.height}", f"--socket={name}", "--idle-time=0"],
                env=dict(self.env, HOME=self.runtime), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=_die_with_parent))
        deadline = time.monotonic() + 20
        while not os.path.exists(os.path.join(self.runtime, name)):
            if self.desktop[-1].poll() is not None or time.monotonic() > deadline:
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

    def start_visible(self, program, workdir, title, painted, arguments=()):
        """Starts the program and waits until its window is on the screen: painted(shot) holds and a visible
        window bears the title. Returns the time it was first seen painted."""
        with open(os.path.join(self.runtime, "program.log"), "wb") as log:
            self.program = subprocess.Popen([program, *arguments], cwd=workdir, env=self.env, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=log, preexec_fn=_die_with_parent)

        def painted_by_program(shot):
            if self.program.poll() is not None:
                raise TestFailure("the program ended before its window showed" + self.program_status())
            return painted(shot)

        self.wait_for("start", painted_by_program, 20, "the program's window")
        seen = time.monotonic()
        if self.wayland:
            return seen  # its window is no X window: nothing to look up by title
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
        if not found.stdout.split():
            raise TestFailure(f"no visible window is titled {title!r}" + self.program_status())
        return seen

    def program_status(self):
        if self.program is not None and self.program.poll() is not None:
            return f" (the program ended with status {self.program.returncode}: {self.program_log()[-2000:]})"
        return ""

    def program_log(self):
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

    # -- seeing --------------------------------------------------------------------------------

    def shot(self, name=None):
        if self.reader is not None:
            shot = self.reader.shot(self.width, self.height)
            if name:
                self.shots.append((name, shot))
            return shot
        try:
            ppm = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                                 env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20,
                                 check=True).stdout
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

    def keep_shots(self):
        os.makedirs(self.artifacts, exist_ok=True)
        for i, (name, shot) in enumerate(self.shots):
            shot.save_png(os.path.join(self.artifacts, f"{i:02d}-{name}.png"))
        return self.artifacts

    def keep_failure(self, workdir):
        """Keeps every step's screenshot, the program's output and the profile folder for a failed test."""
        kept = self.keep_shots()
        with open(os.path.join(kept, "program.log"), "w") as f:
            f.write(self.program_log())
        shutil.copytree(os.path.join(workdir, "personnalisation"), os.path.join(kept, "personnalisation"),
                        dirs_exist_ok=True, ignore_dangling_symlinks=True)
        print(f"  screenshots of every step kept in {kept}")

    # -- the pointer ---------------------------------------------------------------------------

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

    def drag(self, start, end, steps=4):
        """Press the left button at start, move there in a few steps, release: a person's drag."""
        self.xdotool("mousemove", "--sync", *start, "mousedown", 1)
        for k in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * k // steps
            y = start[1] + (end[1] - start[1]) * k // steps
            self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("mouseup", 1)

    def key(self, *keys):
        """Types the keys on the keyboard: they go to the window that has the focus, if any."""
        self.xdotool("key", "--delay", 50, *keys)

    # -- ending --------------------------------------------------------------------------------

    def close(self):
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
        shutil.rmtree(self.runtime, ignore_errors=True)
