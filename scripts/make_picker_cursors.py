#!/usr/bin/env python3
"""Draws the colour controls' cursors of res/images: the palette entry being dragged (an arrow
with a swatch), the picker's drag over its markers (a four-way arrow) and its pick (a cross
hair), with the cursor writer of make_glyphs.py. Run it from the source tree's root."""
import make_glyphs as g

SWATCH = ['#', '##', '#.#', '#..#', '#...#', '#....#', '#.....#', '#......#', '#.....###',
          '#..#..#', '#.# #..#', '##  #..#', '#    ##', '', '      ########', '      #......#',
          '      #......#', '      #......#', '      ########']
MOVE = ['       #', '      #.#', '     #...#', '    ###.###', '  ##  #.#  ##', ' #.#  #.#  #.#',
        '#.##########.#', '#.............#', '#.##########.#', ' #.#  #.#  #.#', '  ##  #.#  ##',
        '    ###.###', '     #...#', '      #.#', '       #']
CROSS = ['     #', '     #', '     #', '     #', '', '####   ####', '', '     #', '     #',
         '     #', '     #']


def cursor(shape, left, top):
    art = [' ' * 32 for _ in range(32)]
    for y, row in enumerate(shape):
        art[y + top] = (' ' * left + row).ljust(32)
    return art


def main():
    g.write_cursor('res/images/palette_drag.cur', cursor(SWATCH, 0, 0), (0, 0))
    g.write_cursor('res/images/picker_drag.cur', cursor(MOVE, 9, 9), (16, 16))
    g.write_cursor('res/images/picker_pick.cur', cursor(CROSS, 11, 11), (16, 16))


if __name__ == '__main__':
    main()
