#!/usr/bin/env python3
"""Draws the print preview's cursors of res/images: the magnifier with a plus (zoom in) and a
minus (zoom out), the two-headed arrows over a margin line (up and down, left and right) and
over an item's edges and corners, and the four-headed arrow of a corner being dragged, with the
cursor writer of make_glyphs.py. Run it from the source tree's root."""
import make_glyphs as g

LENS = ['   #####', '  #.....#', ' #.......#', '#.........#', '#.........#', '#.........#',
        '#.........#', '#.........#', ' #.......#', '  #.....#', '   ######', '         ###',
        '          ###', '           ###', '            ##']
PLUS = [(5, 3), (5, 4), (5, 5), (5, 6), (5, 7), (3, 5), (4, 5), (6, 5), (7, 5)]
MINUS = [(3, 5), (4, 5), (5, 5), (6, 5), (7, 5)]
UP_DOWN = ['    #', '   #.#', '  #...#', ' #.....#', '####.####', '   #.#', '   #.#', '   #.#',
           '   #.#', '   #.#', '####.####', ' #.....#', '  #...#', '   #.#', '    #']
LEFT_RIGHT = ['    #     #', '   ##     ##', '  #.#######.#', ' #...........#', '#.............#',
              ' #...........#', '  #.#######.#', '   ##     ##', '    #     #']
DIAGONAL = ['#######', '#....#', '#...#', '#....#', '#.#..#', '##  #..#', '     #..#.#',
            '      #....#', '       #...#', '      #....#', '      #######']
MOVE = ['       #', '      #.#', '     #...#', '    ###.###', '  ##  #.#  ##', ' #.#  #.#  #.#',
        '#.##########.#', '#.............#', '#.##########.#', ' #.#  #.#  #.#', '  ##  #.#  ##',
        '    ###.###', '     #...#', '      #.#', '       #']


def cursor(shape, left, top, marks=()):
    art = [list(' ' * 32) for _ in range(32)]
    for y, row in enumerate(shape):
        for x, ch in enumerate(row):
            art[y + top][x + left] = ch
    for x, y in marks:
        art[y + top][x + left] = '#'
    return [''.join(row) for row in art]


def main():
    g.write_cursor('res/images/preview_zoom_in.cur', cursor(LENS, 0, 0, PLUS), (5, 5))
    g.write_cursor('res/images/preview_zoom_out.cur', cursor(LENS, 0, 0, MINUS), (5, 5))
    g.write_cursor('res/images/preview_size_ns.cur', cursor(UP_DOWN, 12, 9), (16, 16))
    g.write_cursor('res/images/preview_size_we.cur', cursor(LEFT_RIGHT, 9, 12), (16, 16))
    g.write_cursor('res/images/preview_move.cur', cursor(MOVE, 9, 9), (16, 16))
    g.write_cursor('res/images/preview_size_corner.cur', cursor(DIAGONAL, 11, 11), (16, 16))


if __name__ == '__main__':
    main()
