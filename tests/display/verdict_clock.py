# SPDX-License-Identifier: GPL-3.0-or-later
"""The verdict window seen on a screenshot, and checks pressed in step with the timer that closes it."""

import time

from board import GREY, WHITE
from pixels import TestFailure


def verdict_shown(shot, board):
    """Whether the verdict window shows: a grey frame round a white panel, centred on the screen."""
    v = board.verdict
    frame = [(v.x, v.y + v.h // 2), (v.x + 2, v.y + v.h // 2), (v.x + v.w // 2, v.y), (v.x + v.w // 2, v.y + 2),
             (v.right, v.y + v.h // 2), (v.x + v.w // 2, v.bottom)]
    panel = [(v.x + 3, v.y + v.h // 2), (v.x + 10, v.y + 10), (v.right - 10, v.bottom - 10)]
    return all(shot.at(x, y) == GREY for x, y in frame) and all(shot.at(x, y) == WHITE for x, y in panel)


def verdict_face(shot, board):
    """'smiling', 'sad' or 'neutral' while the verdict window shows, else None."""
    if not verdict_shown(shot, board):
        return None
    v = board.verdict
    green = red = grey = 0
    for (r, g, b), n in shot.colours(v.x + 4, v.y + 4, v.right - 2, v.bottom - 2).items():
        if g - max(r, b) > 60:
            green += n
        elif r - max(g, b) > 60:
            red += n
        elif max(r, g, b) - min(r, g, b) < 16 and max(r, g, b) < 200:
            grey += n
    # One face alone: not a pixel of another face's colour.
    if green > 500 and red == 0:
        return "smiling"
    if red > 500 and green == 0:
        return "sad"
    if grey > 500 and green == 0 and red == 0:
        return "neutral"
    return f"mixed or unknown face (green {green}, red {red}, grey {grey} pixels)"


class VerdictClock:
    """The verdict window closes at the ticks of a 3.5 s timer that runs freely from start-up, so a face shows
    for anything between 0 and 3.5 s: nothing here may race it. Each closing seen marks a tick, and a check is
    pressed just after one, so that its face shows about 3 s. Before any tick is known (the first check) a
    face may come and go between two screenshots: that check is then pressed again (it must be one that
    pressing again repeats), and `presses` keeps how many presses each step took, each a check in the
    journal."""

    INTERVAL = 3.5
    AFTER_TICK = 0.3  # when a check is pressed
    TRIES = 3

    def __init__(self, session, board):
        self.session, self.board = session, board
        self.tick = None  # a time just after a tick, once a closing was seen
        self.presses = {}

    def wait_for_tick(self):
        if self.tick is None:
            return False
        since = (time.monotonic() - self.tick) % self.INTERVAL
        if not self.AFTER_TICK <= since <= self.AFTER_TICK + 0.5:
            time.sleep((self.AFTER_TICK - since) % self.INTERVAL)
        return True

    def check(self, button, face, step, click_while_shown=None, press=None):
        """Clicks the button (or calls press() instead, which types the keys that press it), then sees the
        face and its closing. With click_while_shown, that button is clicked while the face shows, just after
        a tick, and the caller sees after the closing that it did nothing (the board and the journal as if
        it had not been clicked)."""
        for _ in range(self.TRIES):
            synced = self.wait_for_tick()
            if click_while_shown and not synced:
                raise TestFailure(f"{step}: a click meant to meet the face needs a check before it")
            pressed = time.monotonic()
            if press:
                press()
            else:
                self.session.click(*button.centre())
            self.presses[step] = self.presses.get(step, 0) + 1
            if self.watch(face, step, pressed, click_while_shown):
                return
            if synced:
                raise TestFailure(f"no verdict face seen after {step}, pressed just after a tick")
        raise TestFailure(f"no verdict face seen after {step}, pressed {self.TRIES} times")

    def watch(self, face, step, pressed, click_while_shown):
        """Screenshots from the press until the face has shown and closed; False if none showed within two
        ticks (it came and went unseen)."""
        seen = None
        while True:
            shot = self.session.shot()
            taken = time.monotonic()
            shown = verdict_face(shot, self.board) if seen is None else verdict_shown(shot, self.board) or None
            if shown is not None and seen is None:
                seen = taken
                self.session.shots.append((f"{step}-verdict", shot))
                if shown != face:
                    raise TestFailure(f"the verdict after {step} shows a {shown} face, expected a {face} one")
                if click_while_shown:
                    # The verdict window is modal: this click must change nothing.
                    self.session.click(*click_while_shown.centre())
                    if not verdict_shown(self.session.shot(f"{step}-clicked"), self.board):
                        raise TestFailure(f"the verdict after {step} closed before the click meant to meet it, "
                                          f"{time.monotonic() - pressed:.1f} s after a check pressed just "
                                          "after a tick")
            elif shown is None and seen is not None:
                self.session.shots.append((f"{step}-closed", shot))
                self.tick = taken  # the closing came between this screenshot and the previous one
                return True
            elif seen is None and taken > pressed + 2 * self.INTERVAL:
                self.session.shots.append((f"{step}-unseen", shot))
                self.tick = pressed
                return False
            elif seen is not None and taken > seen + self.INTERVAL + 5:
                raise TestFailure(f"the verdict window after {step} did not close" + self.session.program_status())
            if self.session.program.poll() is not None and seen is None:
                raise TestFailure(f"the program ended before a face after {step}" + self.session.program_status())
            time.sleep(0.02)

    def lines(self, step, result):
        """The journal's lines of the check at `step`, once for each press it took."""
        return ["Vérification : ", result] * self.presses[step]
