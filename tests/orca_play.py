# SPDX-License-Identifier: MIT
"""Plays the game by keys beside the Orca screen reader and checks what Orca says at each step.

Run inside tests/orca_session.sh, which starts Orca and names its speech log. Keys go to the
game through xdotool, as a player's keyboard would send them; what Orca speaks is read from
the log, each expected line waited for (never a fixed pause). The board's tiles are read
through AT-SPI only to know which taps clear it; everything checked is what Orca spoke.
    orca_play.py [--english] PROGRAM

With --english the game is started on a desktop in English (LANG=en_US.UTF-8) and Orca must
speak its English texts; otherwise in the C locale, where it speaks Finnish."""

import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

from play_support import SIZE, Failure, check, solve

PROGRAM = "hurjapomppeli"
MAIN_TITLE = "Hehkuvainen HurjaPomppeli -peli"
# Each wait is for a line that Orca speaks within a second or two; the limit is generous for a
# loaded machine.
WAIT = 30.0
# Orca says of a cell its name and role, then its description: two lines for an arrow.
LINES_PER_ARROW = 2
# After the key that closes a window: the window the focus lands in, the board, the table, the
# cursor's cell and its description, and a message of the game's own.
LINES_AFTER_CLOSING = 6
TIME_LIMIT = 12
# Orca 48 keeps each description it has read in a cache that it empties every two seconds, and
# a change of description does not empty it (and a new board's cell may take the place of the
# old one in it): a cell read again after a change of its neighbours, or after a new board, may
# be described as it was. Which description Orca still keeps depends on its clock, so a cell
# may be described by any description it has had since Orca last described it truly.
# A button's role, as Orca 43 says it ("push button") and as later versions do ("button").
BUTTON = "(?:push )?button"
# What Orca says last of a message box: its OK's tool tip, after "OK push button.".
BOX_OK_TOOL_TIP = "OK (Esc)"
LIST_POINTS = 36
# The game's texts that Orca speaks, each in Finnish and in English, the two languages that the
# test plays in; the messages with their placeholders as the game fills them.
TEXTS = {
    "locale": ("C.UTF-8", "en_US.UTF-8"),
    "row": ("Rivi", "Row"),
    "column": ("sarake", "column"),
    "empty": ("tyhjä", "empty"),
    "neighbours": ("Naapurit", "Neighbors"),
    "left": ("vasemmalla", "left"),
    "above": ("ylhäällä", "above"),
    "right": ("oikealla", "right"),
    "below": ("alhaalla", "below"),
    "score": ("Pisteitä {}", "Score {}"),
    "illegal": ("Laiton siirto.", "Illegal move."),
    "edge": ("Reuna.", "Edge."),
    "series started": ("Pelisarja alkoi. Kenttä 1, pisteitä 0. Keskeytä sarja: F2.",
                       "Series started. Board 1, score 0. End series: F2."),
    "cleared": ("Onnistuit.", "You cleared the board!"),
    "board": ("Kenttä {}, pisteitä {}.", "Board {}, score {}."),
    "series over": ("Pelisarja päättyi, pisteitä {}.", "Series over, score {}."),
    "result": (r"Tulos: {}, Sija: (\d+)\.?", r"Score: {}, Rank: (\d+)\.?"),
    "help": ("Peliohjeet dialog", "How to play dialog"),
    "rules": (("Pelin ideana on tyhjentää lauta numeroista. ",
               "Kun napautat hiirellä ruutua, jokainen ",
               "ympäröivä ruutu (ei vinosti) vähenee yhdellä. "),
              ("The aim of the game is to clear the board of ",
               "numbers. When you click a tile, each tile ",
               "next to it (not diagonally) goes down by one. ")),
    "time limit": ("Aikaraja check box", "Time limit check box"),
    "starting time": ("Aikaa alussa", "Starting time"),
    "game started": ("Yksittäinen peli alkoi. Aikaa {} sekuntia. Keskeytä peli: F3.",
                     "Single game started. {} seconds on the clock. End game: F3."),
    "time": ("Aikaa {}.", "Time {}."),
    "time up": ("Hävisit, koska aika loppui.", "Time is up. You lost."),
}
ENGLISH = "--english" in sys.argv[1:-1]
T = {key: texts[1 if ENGLISH else 0] for key, texts in TEXTS.items()}
CELL = re.compile(rf"{T['row']} (\d+), {T['column']} (\d+): (\d+|{T['empty']}) {BUTTON}\.")


class Speech:
    """Orca's spoken lines, as its log has them so far."""

    # Orca 43 logs a key's echo with the voice after it, "SPEECH OUTPUT: 'return ' {...}".
    LINE = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: \{.*\}| None)?\s*")
    # Orca 43 says a notification's role and its text as one line, "notification Text.";
    # later versions say the role alone first. The checks read them as one line.
    ROLES_SAID_ALONE = {"notification"}

    def __init__(self, path):
        self.path = path

    def lines(self):
        with open(self.path, encoding="utf-8", errors="replace") as log:
            said = [m[1] for m in map(self.LINE.fullmatch, log) if m]
        lines = []
        for line in said:
            if lines and lines[-1] in self.ROLES_SAID_ALONE:
                lines[-1] += " " + line
            else:
                lines.append(line)
        return lines

    def mark(self):
        return len(self.lines())

    def wait_for(self, what, matches, since, timeout=WAIT):
        """The index of the first line from `since` on for which `matches` holds."""
        deadline = time.monotonic() + timeout
        while True:
            lines = self.lines()
            for index in range(since, len(lines)):
                if matches(lines[index]):
                    return index
            if time.monotonic() > deadline:
                raise Failure(f"Orca never said {what}; it said: {lines[since:]}")
            time.sleep(0.02)

    def wait_line(self, line, since, timeout=WAIT):
        return self.wait_for(repr(line), lambda said: said == line, since, timeout)

    def wait_match(self, pattern, since, timeout=WAIT):
        return self.wait_for(pattern, lambda said: re.fullmatch(pattern, said), since, timeout)

    def said(self, since):
        return self.lines()[since:]


def echo_of(key_name, line):
    """Whether `line` is Orca's echo of the key: "space " in Orca 43, "space" or "Return"
    in later versions."""
    return line.strip().lower() == key_name.lower()


def spoken(lines, key_name):
    """The lines other than the echo of the key pressed."""
    return [line for line in lines if not echo_of(key_name, line)]


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def tile_text(value):
    return T["empty"] if value == 0 else str(value)


def cell_name(tiles, x, y):
    return f"{T['row']} {y + 1}, {T['column']} {x + 1}: {tile_text(tiles[x][y])}"


def cell_line(tiles, x, y):
    """What Orca says of a cell it comes to, its name and role, as a pattern."""
    return re.escape(cell_name(tiles, x, y)) + rf" {BUTTON}\."


def neighbours(x, y):
    for nx, ny, where in ((x - 1, y, T["left"]), (x, y - 1, T["above"]),
                          (x + 1, y, T["right"]), (x, y + 1, T["below"])):
        if 0 <= nx < SIZE and 0 <= ny < SIZE:
            yield nx, ny, where


def description(tiles, x, y):
    return T["neighbours"] + ": " + ", ".join(f"{where} {tile_text(tiles[nx][ny])}"
                                    for nx, ny, where in neighbours(x, y))


def legal(tiles, x, y):
    return all(tiles[nx][ny] > 0 for nx, ny, _ in neighbours(x, y))


def locale_made_where_missing(name, folder):
    """The environment that gives the game the locale `name`: nothing where the system has
    it; otherwise the locale made from the system's sources into `folder`, as a machine that
    has not generated it (a fresh one) would otherwise start the game in the C locale."""
    have = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if name.lower().replace("-", "") in (locale.lower().replace("-", "") for locale in have):
        return {}
    language, charset = name.split(".")
    made = os.path.join(folder, "locales")
    os.makedirs(made)
    subprocess.run(["localedef", "-i", language, "-f", charset, os.path.join(made, name)],
                   check=True)
    return {"LOCPATH": made}


class Game:
    def __init__(self, program, folder, speech):
        self.speech = speech
        self.stderr = open(os.path.join(folder, "stderr.txt"), "w+")
        # The desktop's language: only the game's, so that Orca speaks as it always does.
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
        environment["LANG"] = T["locale"]
        environment.update(locale_made_where_missing(T["locale"], folder))
        self.process = subprocess.Popen([program], cwd=folder, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr, env=environment)
        self.board = None
        self.tiles = None
        self.cursor = None
        self.points = 0
        self.tap_start = 0
        # A cell's earlier descriptions that Orca may still keep.
        self.earlier = {}

    def find_board(self):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == PROGRAM:
                    for window in app:
                        if window is not None and window.name == MAIN_TITLE:
                            for accessible in pyatspi.findAllDescendants(
                                    window, lambda a: a.getRole() == pyatspi.ROLE_TABLE):
                                self.board = accessible
                                return
            time.sleep(0.1)
        raise Failure("the board is not on the accessibility bus")

    def read_board(self):
        table = self.board.queryTable()
        tiles = [[0] * SIZE for _ in range(SIZE)]
        for y in range(SIZE):
            for x in range(SIZE):
                name = table.getAccessibleAt(y, x).name
                tiles[x][y] = 0 if name.endswith(T["empty"]) else int(name.rsplit(" ", 1)[1])
        self.keep_descriptions(tiles)

    def arrow(self, name):
        """An arrow key: Orca says the new cell and what a tap there lowers, nothing else."""
        dx, dy = {"Left": (-1, 0), "Right": (1, 0), "Up": (0, -1), "Down": (0, 1)}[name]
        x, y = self.cursor
        nx, ny = min(max(x + dx, 0), SIZE - 1), min(max(y + dy, 0), SIZE - 1)
        start = self.speech.mark()
        key(name)
        if (nx, ny) == (x, y):
            self.speech.wait_line(f"notification {T['edge']} {cell_name(self.tiles, x, y)}.",
                                  start)
            said = self.speech.said(start)
            check(len(said) == 1, f"an arrow against the edge says the edge once: {said}")
            return
        self.cursor = (nx, ny)
        self.speech.wait_match(cell_line(self.tiles, nx, ny), start)
        self.wait_description(nx, ny, start)
        said = self.speech.said(start)
        check(len(said) <= LINES_PER_ARROW, f"an arrow says only the new cell: {said}")

    def wait_description(self, x, y, start):
        """Orca says the cell's description: as it is, or as Orca may still keep it."""
        true = description(self.tiles, x, y) + "."
        accepted = {true} | {said + "." for said in self.earlier.get((x, y), [])}
        index = self.speech.wait_for(repr(true), lambda said: said in accepted, start)
        said = self.speech.lines()[index]
        # Read as it is, the cell's earlier descriptions have left Orca's cache; read as it was,
        # that one is still there.
        self.earlier[(x, y)] = [] if said == true else [said[:-1]]

    def keep_descriptions(self, tiles):
        """Takes `tiles` as the board, keeping the descriptions that they change."""
        for x in range(SIZE):
            for y in range(SIZE):
                before = description(self.tiles, x, y) if self.tiles else None
                if before and before != description(tiles, x, y):
                    self.earlier.setdefault((x, y), []).append(before)
        self.tiles = tiles

    def lower_neighbours(self, x, y):
        """Lowers the neighbours of a legal tap at (x, y)."""
        tiles = [column[:] for column in self.tiles]
        for nx, ny, _ in neighbours(x, y):
            tiles[nx][ny] -= 1
        self.keep_descriptions(tiles)

    def move_to(self, x, y):
        while self.cursor != (x, y):
            cx, cy = self.cursor
            if cx != x:
                self.arrow("Right" if cx < x else "Left")
            else:
                self.arrow("Down" if cy < y else "Up")

    def tap(self):
        """Space on the cursor's cell: a legal tap says the score and the lowered tiles at
        once; an illegal one says so."""
        x, y = self.cursor
        start = self.tap_start = self.speech.mark()
        was_legal = legal(self.tiles, x, y)
        key("space")
        if was_legal:
            self.lower_neighbours(x, y)
            self.points += 1
            line = (f"notification {T['score'].format(self.points)}. "
                    f"{description(self.tiles, x, y)}.")
        else:
            line = f"notification {T['illegal']} {description(self.tiles, x, y)}."
        self.speech.wait_line(line, start)
        said = spoken(self.speech.said(start), "space")
        # A tap that clears the board opens a box, which close_box checks.
        if any(map(any, self.tiles)):
            check(len(said) <= 2, f"a tap says its result alone: {said}")

    def first_arrow(self):
        """The first arrow: Orca says the cell that the cursor is on, as a player finds it."""
        start = self.speech.mark()
        key("Right")
        index = self.speech.wait_for("a cell", lambda said: CELL.fullmatch(said), start)
        row, column = map(int, CELL.fullmatch(self.speech.lines()[index]).groups()[:2])
        self.cursor = (column - 1, row - 1)
        self.speech.wait_match(cell_line(self.tiles, *self.cursor), start)
        self.wait_description(*self.cursor, start)

    def illegal_tap_nearby(self):
        x, y = min(((x, y) for x in range(SIZE) for y in range(SIZE)
                    if not legal(self.tiles, x, y)),
                   key=lambda c: abs(c[0] - self.cursor[0]) + abs(c[1] - self.cursor[1]))
        self.move_to(x, y)
        self.tap()

    def play_board(self, points=None):
        """Taps that clear the board, row by row, until the score is `points` if given. Any
        order of a clearing's taps is legal, so each of them is."""
        taps = sorted(solve(self.tiles), key=lambda c: (c[1], c[0] if c[1] % 2 == 0 else -c[0]))
        for x, y in taps:
            if self.points == points:
                return
            self.move_to(x, y)
            self.tap()
        check(all(v == 0 for column in self.tiles for v in column), "the board is cleared")

    def close_box(self, message, then, since):
        """The box says its message, from `since` (a mark before the box opened) on; Return
        closes it, and Orca says where the focus lands, `then` (a pattern of a line of the
        game's own) and nothing of the rest of the board."""
        start = since
        self.speech.wait_for(f"the box {message}", lambda said: message in said, start)
        # The box's OK takes the focus after the message is said; Return before Orca has said
        # it would leave its lines to be counted as the landing's.
        self.speech.wait_line(BOX_OK_TOOL_TIP, start)
        start = self.speech.mark()
        key("Return")
        self.speech.wait_match(then, start)
        self.read_board()
        self.expect_landing(start, "return")

    def expect_landing(self, start, key_name):
        """After the key that closed a window, counted from its echo: Orca says the window
        the focus lands in, the board and the cursor's cell, and a message of the game's."""
        start = self.speech.wait_for(f"the echo of {key_name}",
                                     lambda said: echo_of(key_name, said), start) + 1
        x, y = self.cursor
        self.speech.wait_match(cell_line(self.tiles, x, y), start)
        self.wait_description(x, y, start)
        said = self.speech.said(start)
        check(len(said) <= LINES_AFTER_CLOSING, f"closing says where the focus lands: {said}")
        cells = [line for line in said if line.startswith(T["row"] + " ")]
        check(len(cells) == 1, f"one cell, not the row: {said}")

    def finish(self):
        self.process.terminate()
        code = self.process.wait(timeout=30)
        self.stderr.seek(0)
        errors = self.stderr.read()
        check(code == 0, f"the game ended with {code}; its error output:\n{errors}")
        check(errors == "", "the game's error output with Orca running:\n" + errors)


def read_down(speech, what, matches):
    """Down to the next line of a list or a text: Orca says that line alone. Its index."""
    start = speech.mark()
    key("Down")
    index = speech.wait_for(what, matches, start)
    check(len(speech.said(start)) == 1, f"a line a key: {speech.said(start)}")
    return index


def play_series(game):
    speech = game.speech
    start = speech.mark()
    key("F2")
    speech.wait_line("notification " + T["series started"], start)
    game.read_board()
    game.first_arrow()
    game.illegal_tap_nearby()
    game.move_to(game.cursor[0], 0)
    game.arrow("Up")  # against the edge
    game.play_board()
    # The next board: the box closes, and the board is told as it comes.
    game.close_box(T["cleared"], re.escape("notification " + T["board"].format(2, game.points)),
                   since=game.tap_start)
    check(sum(map(sum, game.tiles)) > 0, "a new board")
    # Enough of it for the list's last place, 35 points in a new list.
    game.play_board(points=LIST_POINTS)

    # F2 ends the series; the score enters the list and the name window says score and rank.
    start = speech.mark()
    key("F2")
    speech.wait_line("notification " + T["series over"].format(game.points), start)
    result = T["result"].format(game.points)
    index = speech.wait_for("the score and the rank",
                            lambda said: re.fullmatch(result, said), start)
    # The window shows the place as the list numbers it, from 1.
    rank = int(re.fullmatch(result, speech.lines()[index])[1])
    subprocess.run(["xdotool", "type", "Sokea"], check=True)
    start = speech.mark()
    key("Return")
    # The top ten opens with OK; Tab reads its first row, Down the next, one row a key.
    speech.wait_match(rf"OK {BUTTON}\.", start)
    start = speech.mark()
    key("Tab")
    speech.wait_for("the first row", lambda said: re.fullmatch(r"1\. .*, \d+\.", said), start)
    for row in range(2, rank + 1):
        index = read_down(speech, f"row {row}",
                          lambda said: re.fullmatch(rf"{row}\. .*, \d+\.", said))
    check(speech.lines()[index] == f"{rank}. Sokea, {game.points}.",
          "the new row: " + speech.lines()[index])
    start = speech.mark()
    key("Escape")
    game.expect_landing(start, "escape")


def read_rules(game):
    speech = game.speech
    start = speech.mark()
    key("F1")
    speech.wait_for("the help window", lambda said: said.startswith(T["help"]), start)
    start = speech.mark()
    key("Tab")
    speech.wait_line(T["rules"][0], start)
    for line in T["rules"][1:]:
        read_down(speech, repr(line), lambda said: said == line)
    start = speech.mark()
    key("Escape")
    game.expect_landing(start, "escape")


def play_timed_game(game):
    speech = game.speech
    # The settings by keys: the time limit on, its time down to TIME_LIMIT seconds.
    start = speech.mark()
    key("F4")
    speech.wait_for("the check box", lambda said: said.startswith(T["time limit"]), start)
    start = speech.mark()
    key("space")
    speech.wait_for("the box checked", lambda said: said == "checked", start)
    start = speech.mark()
    key("Tab")
    speech.wait_for("the bar", lambda said: said.startswith(T["starting time"]), start)
    key("Home")
    for _ in range(TIME_LIMIT):
        key("Right")
    start = speech.mark()
    key("Escape")
    game.expect_landing(start, "escape")

    start = speech.mark()
    key("F3")
    speech.wait_line("notification " + T["game started"].format(TIME_LIMIT), start)
    time_told = re.compile("notification " + re.escape(T["time"]).replace(r"\{\}", r"(\d+)"))
    speech.wait_line(f"notification {T['time'].format(0)}", start, timeout=WAIT + TIME_LIMIT)
    told = [int(m[1]) for m in map(time_told.fullmatch, speech.said(start)) if m]
    # Eleven times, at ten and through the last ten seconds. Orca reads a notification's name
    # when it comes to its event: one that has fallen a second behind says the next second.
    check(len(told) == 11 and all(said <= 10 - i for i, said in enumerate(told))
          and told == sorted(told, reverse=True),
          f"the time told at ten and through the last ten: {told}")
    game.close_box(T["time up"], re.escape(MAIN_TITLE) + r" frame\.?",
                   since=start)


def wait_for_file(path, what, timeout):
    deadline = time.monotonic() + timeout
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            raise SystemExit(f"FAILED: waited in vain for {what}")
        time.sleep(0.05)


def wait_for_main_window(game, speech):
    """The window, then the cell that has the focus in it; behind a loaded machine Orca may
    find both events in its queue and say the cell alone, within its window. Orca still busy
    with its own start-up may let the window's first activation pass unsaid: then the window
    is put away and brought back, as a player would, and Orca must say it then."""
    def said_window(said):
        return said.startswith(MAIN_TITLE) or CELL.fullmatch(said)
    try:
        speech.wait_for("the main window", said_window, 0, timeout=WAIT)
    except Failure:
        windows = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                  str(game.process.pid)], check=True, capture_output=True,
                                 text=True).stdout.split()
        since = speech.mark()
        subprocess.run(["xdotool", "windowminimize", "--sync", windows[0]], check=True)
        subprocess.run(["xdotool", "windowactivate", "--sync", windows[0]], check=True)
        speech.wait_for("the main window, activated again", said_window, since, timeout=60)


def main():
    if len(sys.argv) != 2 + ENGLISH:
        sys.exit("usage: orca_play.py [--english] PROGRAM")
    speech = Speech(os.environ["ORCA_SPEECH_LOG"])
    # As on a player's desktop, the screen reader is running when the game starts.
    wait_for_file(os.environ["ORCA_LISTENING"], "Orca to start handling events", timeout=90)
    with tempfile.TemporaryDirectory() as folder:
        game = Game(os.path.abspath(sys.argv[-1]), folder, speech)
        try:
            wait_for_main_window(game, speech)
            game.find_board()
            game.read_board()  # the board that Orca reads before the first game
            play_series(game)
            read_rules(game)
            play_timed_game(game)
            game.finish()
        except Failure as failure:
            print("FAILED:", failure, file=sys.stderr)
            print("Orca's last lines:", *speech.lines()[-25:], sep="\n  ", file=sys.stderr)
            game.stderr.seek(0)
            print("The game's error output:", game.stderr.read(), sep="\n", file=sys.stderr)
            sys.exit(1)
        finally:
            if game.process.poll() is None:
                game.process.kill()
                game.process.wait()
    print(f"played a series to {game.points} points and a timed game; Orca said "
          f"{len(speech.lines())} lines, each checked at its step")


if __name__ == "__main__":
    main()
