#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays the built game as a blind player with a screen reader would, through AT-SPI alone.

Run inside tests/atspi_session.sh (an X server, a private session bus and the accessibility
bus): tests/atspi_session.sh /usr/bin/python3 tests/atspi_play.py PROGRAM

The game is started with accessibility on and an empty data folder. The test reads its tree
as a screen reader does, listens to every event the game sends, and plays by the keyboard
through the accessibility bus's own key synthesis: Tab to the board, the arrows and Space,
Return for the message boxes, F2 for the series. It reads the cursor's cell after each move,
the score and the lowered cells after each tap, the message boxes, the name window and the
ten rows of the top ten, then the named settings bars and the time left of a timed game
(reached through the buttons' actions), and checks the windows' roles and that the game's
error output stays empty.
"""

import ctypes
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

from play_support import SIZE, Failure, check, neighbours, solve

PROGRAM = "hurjapomppeli"
MAIN_TITLE = "Hehkuvainen HurjaPomppeli -peli"
KEY_TAB, KEY_RETURN, KEY_F2 = 0xFF09, 0xFF0D, 0xFFBF
KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN = 0xFF51, 0xFF52, 0xFF53, 0xFF54
KEY_SPACE = 0x20
CELL = re.compile(r"^Rivi (\d+), sarake (\d+): (tyhjä|\d+)$")
WAIT = 10.0  # seconds for any one thing to arrive; all of it normally takes milliseconds


class Events:
    """Every event the game sends, as (type, role, name, detail1, any_data) at arrival."""

    def __init__(self):
        self.seen = []
        self.context = GLib.MainContext.default()
        pyatspi.Registry.registerEventListener(self.take, "object:", "focus:", "window:")

    def take(self, event):
        try:
            role, name = event.source.getRole(), event.source.name
        except Exception:  # the source is gone: a closed box, the game ending
            role, name = None, None
        data = event.any_data if isinstance(event.any_data, (str, int)) else None
        self.seen.append((event.type, role, name, event.detail1, data))

    def pump(self, seconds=0.0):
        end = time.monotonic() + seconds
        while True:
            while self.context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.005)

    def wait_for(self, what, matches, start=0):
        """Waits for an event from index `start` on that `matches`; returns its index."""
        end = time.monotonic() + WAIT
        while True:
            for index in range(start, len(self.seen)):
                if matches(self.seen[index]):
                    return index
            check(time.monotonic() < end, "never came: " + what)
            self.pump(0.01)

    def until(self, what, condition):
        end = time.monotonic() + WAIT
        while not condition():
            check(time.monotonic() < end, "never happened: " + what)
            self.pump(0.01)


def focus_window(frame):
    """Gives the X input focus to the top-level window of `frame`, as a window manager does
    when a box closes: through Xlib, the window under the pointer moved onto the frame."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + [
        ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_int] * 2
    x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [
        ctypes.POINTER(ctypes.c_ulong)] * 2 + [ctypes.POINTER(ctypes.c_int)] * 4 + [
        ctypes.POINTER(ctypes.c_uint)]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    check(display, "no X display")
    root = x11.XDefaultRootWindow(display)
    box = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x11.XWarpPointer(display, 0, root, 0, 0, 0, 0, box.x + box.width // 2,
                     box.y + box.height // 2)
    root_back, child = ctypes.c_ulong(), ctypes.c_ulong()
    numbers = [ctypes.c_int() for _ in range(4)]
    mask = ctypes.c_uint()
    x11.XQueryPointer(display, root, ctypes.byref(root_back), ctypes.byref(child),
                      *[ctypes.byref(n) for n in numbers], ctypes.byref(mask))
    check(child.value, "no window under the pointer")
    revert_to_parent, current_time = 2, 0
    x11.XSetInputFocus(display, child.value, revert_to_parent, current_time)
    x11.XCloseDisplay(display)


def key(events, keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    events.pump()


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def find(root, role, name=None):
    """The first descendant of `role` (and `name`), depth first."""
    for child in children(root):
        if child is None:
            continue
        if child.getRole() == role and (name is None or child.name == name):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def announced(event, message):
    """The game's message `message` shown, as its notification tells it."""
    return (event[0] == "object:state-changed:showing" and event[1] == pyatspi.ROLE_NOTIFICATION
            and event[2] == message and event[3] == 1)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def press(accessible):
    """The control's first action, as a screen reader's "activate" does."""
    accessible.queryAction().doAction(0)


def tile_text(value):
    return "tyhjä" if value == 0 else str(value)


def cell_name(x, y, value):
    return f"Rivi {y + 1}, sarake {x + 1}: {tile_text(value)}"


class Game:
    def __init__(self, program, folder):
        self.events = Events()
        self.stderr = open(os.path.join(folder, "stderr.txt"), "w+")
        environment = dict(os.environ, HOME=folder, XDG_DATA_HOME=os.path.join(folder, "data"))
        # Under the sanitizers: full stacks, so that a leak of Qt's accessibility bridge reaches
        # the frame that tests/lsan.supp names.
        if "ASAN_OPTIONS" in environment:
            environment["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        self.process = subprocess.Popen([program], cwd=folder, env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.app = None
        self.events.until("the game on the accessibility bus", self.found)
        self.main = next(w for w in children(self.app) if w.name == MAIN_TITLE)
        self.board = find(self.main, pyatspi.ROLE_TABLE, "Pelilauta")
        self.score = find(self.main, pyatspi.ROLE_LABEL, "Pisteitä")
        self.time = find(self.main, pyatspi.ROLE_LABEL, "Aikaa")
        check(None not in (self.board, self.score, self.time), "the board and its labels")
        self.tiles = None
        self.cursor = (0, 0)

    def found(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.name == PROGRAM:
                self.app = app
                return any(w.name == MAIN_TITLE and showing(w) for w in children(app))
        return False

    def window(self, name):
        return next((w for w in children(self.app) if w.name == name), None)

    def cell(self, x, y):
        return self.board.queryTable().getAccessibleAt(y, x)

    def read_board(self):
        """Reads every cell as a screen reader walking the table would: names and places."""
        table = self.board.queryTable()
        check((table.nRows, table.nColumns) == (SIZE, SIZE), "a 12 × 12 table")
        check(self.board.childCount == SIZE * SIZE, "144 cells")
        tiles = [[0] * SIZE for _ in range(SIZE)]
        for y in range(SIZE):
            for x in range(SIZE):
                cell = table.getAccessibleAt(y, x)
                check(cell.getRole() == pyatspi.ROLE_PUSH_BUTTON, "a cell, a button to tap")
                match = CELL.match(cell.name)
                check(match and (int(match[1]), int(match[2])) == (y + 1, x + 1),
                      f"cell ({x}, {y}) is named by its place: {cell.name!r}")
                tiles[x][y] = 0 if match[3] == "tyhjä" else int(match[3])
                cell.description  # read, as a reader does with the name
        self.tiles = tiles
        return tiles

    def expect_focus(self, start, x, y):
        """The focus event that tells the cursor's cell, from event `start` on."""
        name = cell_name(x, y, self.tiles[x][y])
        self.events.wait_for("the focus on " + name, lambda e: e[0] == "focus:" and
                             e[1] == pyatspi.ROLE_PUSH_BUTTON and e[2] == name, start)
        focused = [c for c in children(self.board)
                   if c.getState().contains(pyatspi.STATE_FOCUSED)]
        check([c.name for c in focused] == [name], f"one focused cell, {name}: {focused}")

    def tab_to_board(self):
        """Tab until the board takes the focus; then its cursor's cell is told after it."""
        for _ in range(SIZE):
            start = len(self.events.seen)
            key(self.events, KEY_TAB)
            index = self.events.wait_for("a focus event", lambda e: e[0] == "focus:", start)
            if self.events.seen[index][1] != pyatspi.ROLE_TABLE:
                continue
            index = self.events.wait_for("the cursor's cell", lambda e: e[0] == "focus:" and
                                         e[1] == pyatspi.ROLE_PUSH_BUTTON, index)
            match = CELL.match(self.events.seen[index][2])
            check(match, "a cell's name: " + str(self.events.seen[index][2]))
            self.cursor = (int(match[2]) - 1, int(match[1]) - 1)
            self.expect_focus(start, *self.cursor)
            return
        raise Failure("Tab never reached the board")

    def move_to(self, x, y):
        while self.cursor != (x, y):
            cx, cy = self.cursor
            if cx != x:
                step = 1 if cx < x else -1
                keysym, self.cursor = (KEY_RIGHT if step > 0 else KEY_LEFT), (cx + step, cy)
            else:
                step = 1 if cy < y else -1
                keysym, self.cursor = (KEY_DOWN if step > 0 else KEY_UP), (cx, cy + step)
            start = len(self.events.seen)
            key(self.events, keysym)
            self.expect_focus(start, *self.cursor)

    def tap(self, points):
        """Space on the cursor's cell: the score's text changes, and so do the names of the
        lowered cells and the tapped cell's description. Returns the new score."""
        x, y = self.cursor
        start = len(self.events.seen)
        key(self.events, KEY_SPACE)
        self.events.wait_for(f"the score {points}", lambda e: e[0] == "object:text-changed:insert"
                             and e[2] == "Pisteitä" and e[4] == str(points), start)
        check(text_of(self.score) == str(points), "the score's text")
        self.events.wait_for(f"the tap told as {points} points", lambda e: e[0] ==
                             "object:state-changed:showing" and e[1] ==
                             pyatspi.ROLE_NOTIFICATION and str(e[2]).startswith(
                                 f"Pisteitä {points}. Naapurit: "), start)
        for nx, ny in neighbours(x, y):
            self.tiles[nx][ny] -= 1
            name = cell_name(nx, ny, self.tiles[nx][ny])
            self.events.wait_for("the lowered " + name, lambda e: e[0] ==
                                 "object:property-change:accessible-name" and e[2] == name, start)
            check(self.cell(nx, ny).name == name, "the lowered cell reads " + name)
        tapped = cell_name(x, y, self.tiles[x][y])
        self.events.wait_for("the tapped cell's new neighbours", lambda e: e[0] ==
                             "object:property-change:accessible-description" and e[2] == tapped,
                             start)
        described = self.cell(x, y).description
        for nx, ny in neighbours(x, y):
            check(tile_text(self.tiles[nx][ny]) in described, "the neighbours: " + described)

    def message_box(self, text):
        """A message box comes as an alert with `text`; Return dismisses it."""
        def alert():
            return next((w for w in children(self.app) if w is not None and
                         w.getRole() == pyatspi.ROLE_ALERT and showing(w)), None)
        self.events.until("the box " + text, lambda: alert() is not None)
        box = alert()
        check(find(box, pyatspi.ROLE_LABEL, text) is not None, "the box says " + text)
        key(self.events, KEY_RETURN)
        self.events.until("the box closed", lambda: alert() is None)
        # A window manager gives the main window its focus back when a box closes; on this
        # X server there is none, so the test does it.
        focus_window(self.main)
        self.events.until("the focus back on the board", lambda: self.cell(
            *self.cursor).getState().contains(pyatspi.STATE_FOCUSED))

    def finish(self):
        self.process.terminate()
        code = self.process.wait(timeout=30)
        self.stderr.seek(0)
        said = self.stderr.read()
        check(code == 0, f"the game ended with {code}; its error output:\n{said}")
        return said


def play(program, folder):
    game = Game(program, folder)
    try:
        play_game(game)
    except Failure:
        for event in game.events.seen[-12:]:
            print("  event:", event, file=sys.stderr)
        raise
    finally:
        if game.process.poll() is None:
            game.process.kill()
            game.process.wait()


def play_game(game):
    events = game.events

    roles = {w.name: w.getRole() for w in children(game.app)}
    expected = {MAIN_TITLE: pyatspi.ROLE_FRAME, "Parhaat pelisarjat": pyatspi.ROLE_DIALOG,
                "Pääsit listalle!": pyatspi.ROLE_DIALOG,
                "Yksittäisen pelin asetukset": pyatspi.ROLE_DIALOG,
                "Peliohjeet": pyatspi.ROLE_DIALOG}
    check(roles == expected, f"the windows' roles: {roles}")
    check(game.read_board() == [[0] * SIZE] * SIZE, "an empty board before the first game")
    check(text_of(game.score) == "0" and text_of(game.time) == "0", "score and time at start")

    # A series by the keyboard: boards cleared until the score enters the top ten.
    start = len(events.seen)
    key(events, KEY_F2)
    events.wait_for("the series' first board", lambda e: announced(
        e, "Pelisarja alkoi. Kenttä 1, pisteitä 0. Keskeytä sarja: F2."), start)
    events.pump(0.1)
    game.read_board()
    game.tab_to_board()
    points = 0
    boards = 0
    while points < 36:
        taps = sorted(solve(game.tiles), key=lambda c: (c[1], c[0] if c[1] % 2 == 0 else -c[0]))
        for x, y in taps:
            game.move_to(x, y)
            points += 1
            game.tap(points)
        check(all(v == 0 for column in game.tiles for v in column), "the board is cleared")
        start = len(events.seen)
        game.message_box("Onnistuit.")
        boards += 1
        events.wait_for("the next board", lambda e: announced(
            e, f"Kenttä {boards + 1}, pisteitä {points}."), start)
        events.pump(0.1)
        game.read_board()
        check(sum(map(sum, game.tiles)) > 0, "the next, larger board")
    # The cursor stayed where it was; the focus came back to the board with the box closed.
    start = len(events.seen)
    key(events, KEY_F2)
    names = game.window("Pääsit listalle!")
    events.until("the name window", lambda: showing(names))
    check(find(names, pyatspi.ROLE_LABEL, f"Tulos: {points}") is not None, "the score to enter")
    edit = find(names, pyatspi.ROLE_TEXT, "Nimi")
    check(text_of(edit) == "[Nimi]", "the name box")
    pyatspi.Registry.generateKeyboardEvent(0, "Sokea", pyatspi.KEY_STRING)
    events.until("the name typed", lambda: text_of(edit) == "Sokea")
    key(events, KEY_TAB)
    key(events, KEY_SPACE)
    top_ten = game.window("Parhaat pelisarjat")
    events.until("the top ten", lambda: showing(top_ten))
    rows = find(top_ten, pyatspi.ROLE_LIST, "Parhaat pelisarjat")
    items = children(rows)
    check(len(items) == 10 and all(i.getRole() == pyatspi.ROLE_LIST_ITEM for i in items),
          "ten list items")
    texts = [i.name for i in items]
    check(any(re.fullmatch(rf"\d+\. Sokea, {points}", t) for t in texts),
          f"the new row: {texts}")
    for rank, row in enumerate(texts, 1):
        check(re.fullmatch(rf"{rank}\. .*, \d+", row), "rank, name and score: " + row)
    press(find(top_ten, pyatspi.ROLE_PUSH_BUTTON, "OK"))

    # The settings, through the buttons' actions: bars named by their headings with values.
    press(find(game.main, pyatspi.ROLE_PUSH_BUTTON, "Asetukset"))
    settings = game.window("Yksittäisen pelin asetukset")
    events.until("the settings", lambda: showing(settings))
    bars = {b.name: b.queryValue().currentValue for b in children(settings)
            if b.getRole() == pyatspi.ROLE_SCROLL_BAR}
    check(bars == {"Aikaa alussa": 60.0, "Lisäaikaa/näpäys": 3.0,
                   "Painalluksia ratkaisuun": 60.0}, f"the bars: {bars}")
    box = find(settings, pyatspi.ROLE_CHECK_BOX, "Aikaraja")
    press(box)
    events.until("the time limit on", lambda: box.getState().contains(pyatspi.STATE_CHECKED))
    press(find(settings, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    events.until("the settings closed", lambda: not showing(settings))

    # A timed single game: its time left as text, announced at the start, not every second.
    start = len(events.seen)
    press(find(game.main, pyatspi.ROLE_PUSH_BUTTON, "Yksittäinen peli"))
    events.wait_for("the time at the start", lambda e: e[0] == "object:text-changed:insert"
                    and e[2] == "Aikaa" and e[4] == "60", start)
    events.until("a second gone", lambda: text_of(game.time) in ("59", "58"))
    told = [e[4] for e in events.seen[start:]
            if e[0] == "object:text-changed:insert" and e[2] == "Aikaa"]
    check(told == ["60"], f"the countdown told sparingly: {told}")
    press(find(game.main, pyatspi.ROLE_PUSH_BUTTON, "Keskeytä peli"))

    errors = game.finish()
    check(errors == "", "the game's error output:\n" + errors)
    value_changes = [e for e in events.seen if e[0] == "object:property-change:accessible-value"
                     and e[1] not in (pyatspi.ROLE_SCROLL_BAR,)]
    check(not value_changes, f"value changes from objects without a value: {value_changes}")
    print(f"played {boards} boards, {points} taps by the keyboard; all read through AT-SPI")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_play.py PROGRAM")
    with tempfile.TemporaryDirectory() as folder:
        try:
            play(os.path.abspath(sys.argv[1]), folder)
        except Failure as failure:
            print("FAILED:", failure, file=sys.stderr)
            sys.exit(1)


if __name__ == "__main__":
    main()
