# SPDX-License-Identifier: GPL-3.0-or-later
"""A Windows shortcut (.lnk) read as the shell reads it: its target, its arguments and its working folder.

The file is a fixed header, then, as its flags say, an item list (skipped), a location block holding the
target's local path, and counted strings: description, relative path, working folder, arguments, icon. An
environment block, when there, holds the target with variables in it, used where no local path is given.
"""

import os
import struct

from pixels import TestFailure

HEADER_SIZE = 0x4C
HAS_ITEM_LIST, HAS_LOCATION, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_FOLDER, HAS_ARGUMENTS, HAS_ICON, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
LOCAL_PATH = 0x1  # in the location block's flags
ENVIRONMENT_BLOCK = 0xA0000001


class Shortcut:
    def __init__(self, target, arguments, folder, description=""):
        self.target, self.arguments, self.folder, self.description = target, arguments, folder, description

    def argv(self):
        """The arguments as the target's C runtime splits them (plain words and double-quoted runs)."""
        words, word, quoted, any_word = [], "", False, False
        for c in self.arguments:
            if c == '"':
                quoted, any_word = not quoted, True
            elif c.isspace() and not quoted:
                if word or any_word:
                    words.append(word)
                word, any_word = "", False
            else:
                word += c
        if word or any_word:
            words.append(word)
        return words

    def __repr__(self):
        return f"{self.target!r} {self.arguments!r} in {self.folder!r}"


def _c_string(data, offset, wide):
    if wide:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    return data[offset:data.index(b"\0", offset)].decode("cp1252")


def read_shortcut(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        return parse_shortcut(data)
    except (IndexError, ValueError, struct.error) as error:
        raise TestFailure(f"{path} is no shortcut the shell could read: {error}")


def parse_shortcut(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data)[0] != HEADER_SIZE:
        raise ValueError("no shortcut header")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    offset = HEADER_SIZE
    if flags & HAS_ITEM_LIST:
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = ""
    if flags & HAS_LOCATION:
        size, header_size, location_flags = struct.unpack_from("<III", data, offset)
        if location_flags & LOCAL_PATH:
            base, suffix = struct.unpack_from("<I", data, offset + 16)[0], struct.unpack_from("<I", data, offset + 24)[0]
            wide = header_size >= 0x24
            if wide:
                base, suffix = struct.unpack_from("<II", data, offset + 28)
            target = _c_string(data, offset + base, wide)
            if suffix:
                target += _c_string(data, offset + suffix, wide)
        offset += size
    wide = bool(flags & IS_UNICODE)
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_FOLDER, HAS_ARGUMENTS, HAS_ICON):
        if flags & flag:
            count = struct.unpack_from("<H", data, offset)[0]
            size = count * (2 if wide else 1)
            raw = data[offset + 2:offset + 2 + size]
            if len(raw) != size:
                raise ValueError("a string runs past the end")
            # Some writers count the terminating NUL too: the string ends there, as the shell reads it.
            strings[flag] = raw.decode("utf-16-le" if wide else "cp1252").split("\0")[0]
            offset += 2 + size
    while not target and offset + 8 <= len(data):
        size, signature = struct.unpack_from("<II", data, offset)
        if size < 8:
            break
        if signature == ENVIRONMENT_BLOCK:
            target = _c_string(data, offset + 8 + 260, True) or _c_string(data, offset + 8, False)
        offset += size
    if not target:
        raise ValueError("no target path")
    return Shortcut(target, strings.get(HAS_ARGUMENTS, ""), strings.get(HAS_WORKING_FOLDER, ""),
                    strings.get(HAS_NAME, ""))


def find_shortcut(roots, name):
    """The one shortcut named `name`.lnk under any of the folders, or a failure naming what is there."""
    found, seen = [], []
    for root in roots:
        for folder, _, files in os.walk(root):
            for file in files:
                if file.lower().endswith(".lnk"):
                    seen.append(os.path.relpath(os.path.join(folder, file), root))
                    if file[:-4] == name:
                        found.append(os.path.join(folder, file))
    if len(found) != 1:
        raise TestFailure(f"{len(found)} shortcuts named {name!r} in the Start menu; its shortcuts: {sorted(seen)}")
    return found[0]
