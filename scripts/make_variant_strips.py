#!/usr/bin/env python3
"""Draws the brush families' variant strips (bitmaps 2843, 2844 and 2845: one 32 x 32 cell a
variant, in a row) with the shapes of make_glyphs.py: each cell a stroke across a white card, its
width, colour and touch (solid, dotted, sprayed, doubled) telling the variants apart; the
effect brushes' strokes carry a mark of their effect and the clone brushes' a source cross. Run
it from the source tree's root."""
import make_glyphs as g

SIZE = 32
INKS = [g.K, g.NV, g.DR, g.DG, g.PU, g.TE, g.OL, g.B, g.R]
# A gentle wave across the cell, in 16-unit coordinates.
WAVE = [(2, 11), (5, 7), (8, 6), (11, 8), (14, 5)]


def card(c):
    c.box(0, 0, 15, 15, g.W, g.GR)


def stroke(c, index, touch):
    ink = INKS[index % len(INKS)]
    width = 0.5 + (index % 4) * 0.5
    if touch == 'solid':
        c.poly(WAVE, ink, closed=False, thick=width)
    elif touch == 'dotted':
        for x, y in WAVE:
            c.box(x - width / 2, y - width / 2, x + width / 2, y + width / 2, ink)
    elif touch == 'sprayed':
        for k, (x, y) in enumerate(WAVE):
            for dx, dy in ((-1, 0), (1, 1), (0, -1), (1, -1)):
                if (k + dx + dy) % 2 == 0:
                    c.put(c.p(x + dx * width), c.p(y + dy * width), ink)
    else:  # doubled
        c.poly(WAVE, ink, closed=False, thick=width)
        c.poly([(x, y + 3) for x, y in WAVE], ink, closed=False, thick=0.5)


TOUCHES = ['solid', 'dotted', 'sprayed', 'doubled']


def paint_cell(index):
    def draw(c):
        card(c)
        stroke(c, index, TOUCHES[index % len(TOUCHES)])
    return draw


def effect_cell(index):
    def draw(c):
        card(c)
        stroke(c, index, 'solid')
        # The effect's mark: a small star whose arms count the variant.
        for k in range(1 + index % 4):
            x, y = 10 + k, 12
            c.line(x, y - 1, x, y + 1, g.M, 0.5)
    return draw


def clone_cell(index):
    def draw(c):
        card(c)
        stroke(c, index, TOUCHES[index % len(TOUCHES)])
        c.line(3, 11, 5, 13, g.R, 0.5)
        c.line(5, 11, 3, 13, g.R, 0.5)
    return draw


def main():
    for path, count, cell in (('res/images/variants_paint.bmp', 15, paint_cell),
                              ('res/images/variants_effect.bmp', 11, effect_cell),
                              ('res/images/variants_clone.bmp', 4, clone_cell)):
        g.write_bmp4(path, *g.strip([[cell(i) for i in range(count)]], SIZE))


if __name__ == '__main__':
    main()
