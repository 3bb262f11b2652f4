# SPDX-License-Identifier: GPL-3.0-or-later
"""A game's journal against the same play of the Linux build, byte for byte.

The times of day alone are masked: each is the moment the learner acted, and two plays, one after the
other, cannot act at the same seconds. Each time must still be one of its own play, in order, written in
the same 24-hour form. The first check of a play may be pressed more than once (its face may come and go
between two screenshots, see VerdictClock): the Linux play presses each check as often as the other did.
"""

import datetime
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "display"))

from board import Board  # noqa: E402
from board_screen import expect_profile, start_game, write_picture  # noqa: E402
from pixels import TestFailure  # noqa: E402
from play import game_journal, play_game  # noqa: E402
from verdict_clock import VerdictClock  # noqa: E402

TIME = re.compile(rb"(?m)^(\d\d):(\d\d):(\d\d) - ")


class Span:
    """When a play ran, by the wall clock: from before its start to after its end."""

    def __init__(self):
        self.start = datetime.datetime.now().replace(microsecond=0)
        self.stop = None

    def end(self):
        self.stop = datetime.datetime.now().replace(microsecond=0) + datetime.timedelta(seconds=1)
        return self


def masked(data):
    return TIME.sub(b"HH:MM:SS - ", data)


def expect_times_within(data, span, what):
    """Every time of day of the journal within the play's span, none before the one above it."""
    last = span.start
    for match in TIME.finditer(data):
        clock = datetime.time(*map(int, match.groups()))
        moments = [datetime.datetime.combine(day, clock) for day in {span.start.date(), span.stop.date()}]
        moment = next((m for m in sorted(moments) if last <= m <= span.stop), None)
        if moment is None:
            raise TestFailure(f"{what}: the time {match.group(0).decode()!r} is not between {last} and "
                              f"{span.stop}, when the play ran")
        last = moment


def expect_same_journal(data, span, reference, reference_span):
    """The journal `data` of a play against `reference`, the same play's on Linux."""
    expect_times_within(data, span, "the journal")
    expect_times_within(reference, reference_span, "the Linux build's journal")
    if masked(data) != masked(reference):
        raise TestFailure(f"the journal differs from the Linux build's (times masked):\n  got   {masked(data)!r}\n"
                          f"  Linux {masked(reference)!r}")


class PressedMore(Exception):
    pass


class MatchingClock(VerdictClock):
    """Presses each check as often as another play's clock pressed it; PressedMore when one took more."""

    def __init__(self, session, board, presses):
        super().__init__(session, board)
        self.wanted = presses

    def check(self, button, face, step, click_while_shown=None, press=None):
        super().check(button, face, step, click_while_shown, press)
        while self.presses[step] < self.wanted.get(step, 0):
            super().check(button, face, step, click_while_shown, press)
        if self.presses[step] > self.wanted.get(step, 0):
            raise PressedMore(f"{step} took {self.presses[step]} presses, the other play "
                              f"{self.wanted.get(step, 0)}")


def read_journal(workdir, texts):
    """The one journal of a game folder, checked against the play's texts; its bytes."""
    expect_profile(workdir, texts)
    with open(os.path.join(workdir, "personnalisation", "profil", "kolVUS-profil-1.txt"), "rb") as f:
        return f.read()


def linux_play(run, program, width, height, presses, tries=3):
    """The Linux build's four-object game played as play.py's game test plays it, each check pressed as
    often as in `presses`; its journal's bytes and its span. Played again (up to `tries` times) where a
    first check took more presses than the other play's."""
    why = ""
    for attempt in range(1, tries + 1):
        session = run.session(width, height, f"linux-{attempt}")
        workdir = run.working_folder("classer-linux-")
        write_picture(os.path.join(workdir, "images", "p.bmp"))
        board = Board(4, width, height)
        ticks = MatchingClock(session, board, presses)
        span = Span()
        start_game(session, board, program, workdir)
        try:
            play_game(session, board, ticks)
        except PressedMore as more:
            why = str(more)
            session.close()
            continue
        span.end()
        return read_journal(workdir, game_journal(ticks)), span
    raise TestFailure(f"the Linux play could not press its checks as the other did in {tries} plays: {why}")
