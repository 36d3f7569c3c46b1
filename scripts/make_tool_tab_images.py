#!/usr/bin/env python3
"""Draws the tool settings roll-up's tab images (bitmap 200: 51 cells of 23 x 23 in a row) with
the shapes of make_glyphs.py: cell 0 the pointer of the tools without settings of their own,
cell 9 the hand; the cells of pages still to come show a settings mark. Run it from the source
tree's root."""
import make_glyphs as g

CELLS = 51
SIZE = 23


def settings_mark(c):
    # Two sliders on their rails.
    for y, x in ((5, 10), (10, 5)):
        c.line(2, y, 13, y, g.GR, 1)
        c.box(x - 1, y - 2, x + 1, y + 2, g.W, g.K)


def main():
    cells = [settings_mark] * CELLS
    cells[0] = g.TOOLS[0]
    cells[9] = g.TOOLS[12]
    g.write_bmp4('res/images/tool_tabs.bmp', *g.strip([cells], SIZE))


if __name__ == '__main__':
    main()
