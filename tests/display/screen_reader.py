# SPDX-License-Identifier: GPL-3.0-or-later
"""The X server's screen read in this process through libX11, and the pointer made to come in anew."""

import ctypes

from pixels import Shot, TestFailure


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class ScreenReader:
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
