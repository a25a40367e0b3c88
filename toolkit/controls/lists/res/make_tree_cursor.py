#!/usr/bin/env python3
"""Writes the tree control's hand cursor, shown over hot labels when the
system has no hand cursor of its own:

  tree_hand.cur  (30264) a pointing hand, the index finger up; 32 x 32,
                 hot spot at the finger tip (6,0)

    python3 make_tree_cursor.py [FOLDER]    (default: beside this script)

The file format helpers are those of make_header_cursors.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_header_cursors import cursor_file  # noqa: E402

# '#' black, '.' white, ' ' transparent.
HAND = [
    "     ##",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..###",
    "    #..#..###",
    "    #..#..#..##",
    " ## #..#..#..#.#",
    "#..##........#.#",
    "#...#..........#",
    " #..#..........#",
    "  #............#",
    "  #...........#",
    "   #..........#",
    "   #.........#",
    "    #........#",
    "    #........#",
    "    ##########",
]


def hand():
    size = 32
    grid = [[" "] * size for _ in range(size)]
    for y, row in enumerate(HAND):
        for x, c in enumerate(row):
            grid[y][x] = c
    return grid


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "tree_hand.cur"), "wb") as f:
        f.write(cursor_file([(hand(), (6, 0))]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
