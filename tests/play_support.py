# SPDX-License-Identifier: MIT
"""What the tests that play the game by keys beside a screen reader share (atspi_play.py,
orca_play.py): how they fail, the board's cells, and the taps that clear a board."""

SIZE = 12


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def neighbours(x, y):
    """The cells beside (x, y) on the board, not diagonally: left, above, right, below."""
    for nx, ny in ((x - 1, y), (x, y - 1), (x + 1, y), (x, y + 1)):
        if 0 <= nx < SIZE and 0 <= ny < SIZE:
            yield nx, ny


def solve(board):
    """Taps that clear `board` (board[x][y]); any order of them is legal.

    The topmost, then leftmost, non-empty tile can only be lowered by tapping one of its
    neighbours, so trying each of those that may be tapped, depth first, finds a solution
    when there is one; every board of the game has one."""
    tiles = [column[:] for column in board]
    taps = []
    budget = [200000]

    def lower(cell, step):
        for nx, ny in neighbours(*cell):
            tiles[nx][ny] -= step

    def search():
        budget[0] -= 1
        check(budget[0] > 0, "no solution found in time")
        first = next(((x, y) for y in range(SIZE) for x in range(SIZE) if tiles[x][y]), None)
        if first is None:
            return True
        for cell in neighbours(*first):
            if all(tiles[nx][ny] > 0 for nx, ny in neighbours(*cell)):
                lower(cell, 1)
                taps.append(cell)
                if search():
                    return True
                taps.pop()
                lower(cell, -1)
        return False

    check(search(), "the board cannot be cleared")
    return taps
