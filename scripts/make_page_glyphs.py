#!/usr/bin/env python3
"""Draws the glyphs of two tool settings pages in res/images: the text page's style and
alignment buttons in text_styles.bmp (bitmap 600: six 21 x 21 cells, a bold B, an italic I, an
underlined U, then lines aligned left, centred and aligned right), and the path edit page's mode
and path buttons in path_modes.bmp (bitmap 2933: ten 16 x 16 cells; from x 0 edit nodes, draw a
path, close the path and draw, select paths, move the path, undo the path edits, path from the
mask, stroke the path, mask from the path, fit the path). Run it from the source tree's root."""
import make_glyphs as g

TEXT = 21

# The letters in a 21 x 21 cell, '#' the ink.
BOLD_B = ['#########', '##########', '###    ####', '###     ###', '###     ###', '###    ####',
          '#########', '##########', '###    ####', '###     ###', '###     ###', '###    ####',
          '##########', '#########']
ITALIC_I = ['    #####', '      ##', '      ##', '     ##', '     ##', '     ##', '    ##',
            '    ##', '    ##', '   ##', '   ##', '   ##', '  ##', '#####']
UNDERLINED_U = ['###   ###', ' #     #', ' #     #', ' #     #', ' #     #', ' #     #',
                ' #     #', ' #     #', ' #     #', ' ##   ##', '  #####', '', '', '#########']


def letter(art):
    def draw(c):
        width = max(len(row) for row in art)
        x0, y0 = (TEXT - width) // 2, (TEXT - len(art)) // 2
        for y, row in enumerate(art):
            for x, ch in enumerate(row):
                if ch == '#':
                    c.px[y0 + y][x0 + x] = g.K
    return draw


def aligned(where):
    """Five text lines of alternating length, placed left, centred or right."""
    def draw(c):
        for i, length in enumerate((15, 9, 15, 11, 15)):
            y = 4 + 3 * i
            x0 = {'left': 3, 'centre': 3 + (15 - length) // 2, 'right': 18 - length}[where]
            for x in range(x0, x0 + length):
                c.px[y][x] = g.K
                c.px[y + 1][x] = g.K
    return draw


def pointer(c, x, y):
    c.shape([(x, y), (x, y + 9), (x + 2, y + 7), (x + 4, y + 10), (x + 5, y + 9), (x + 3, y + 6),
             (x + 6, y + 6)], g.W, g.K)


def edit_nodes(c):
    g.path_curve(c, g.NV)
    g.node(c, 6, 6)
    g.node(c, 12, 5)
    pointer(c, 7, 5)


def draw_path(c):
    g.path_curve(c, g.NV)
    c.line(14, 4, 8, 10, g.K, 2)
    c.shape([(6, 10), (8, 12), (4, 14)], g.W, g.K)


def close_path(c):
    c.poly([(2, 11), (4, 4), (10, 2), (14, 7), (10, 13)], g.NV, False)
    c.line(10, 13, 2, 11, g.R)
    g.node(c, 2, 11)
    g.node(c, 10, 13)


def select_paths(c):
    c.box(1, 1, 14, 14, None, g.K, dashed=True)
    g.path_curve(c, g.NV)
    pointer(c, 8, 4)


def move_path(c):
    g.path_curve(c, g.GR)
    for (x0, y0, x1, y1) in ((8, 2, 8, 13), (2, 8, 13, 8)):
        c.line(x0, y0, x1, y1, g.K)
    for pts in (((8, 1), (6, 3), (10, 3)), ((8, 14), (6, 12), (10, 12)),
                ((1, 8), (3, 6), (3, 10)), ((14, 8), (12, 6), (12, 10))):
        c.shape(list(pts), g.K, g.K)


def undo_edits(c):
    g.path_curve(c, g.GR)
    g.curved_arrow(c, False)


def path_from_mask(c):
    c.box(1, 3, 12, 12, None, g.K, dashed=True)
    c.poly([(4, 13), (8, 8), (14, 10)], g.NV, False)
    g.node(c, 8, 8)
    g.node(c, 14, 10)


def stroke_path(c):
    c.poly([(1, 13), (4, 9), (8, 8), (11, 5), (14, 2)], g.NV, False, 2)
    g.brush(c, g.R)


def mask_from_path(c):
    c.oval(2, 2, 13, 13, None, g.NV)
    c.oval(4, 4, 11, 11, g.R, g.K, dashed=True)


def fit_path(c):
    c.poly([(1, 12), (4, 6), (6, 9), (9, 3), (11, 8), (14, 4)], g.GR, False)
    c.poly([(1, 11), (4, 8), (8, 6), (11, 6), (14, 4)], g.NV, False)
    g.node(c, 1, 11)
    g.node(c, 14, 4)


def main():
    g.write_bmp4('res/images/text_styles.bmp', *g.strip(
        [[letter(BOLD_B), letter(ITALIC_I), letter(UNDERLINED_U),
          aligned('left'), aligned('centre'), aligned('right')]], TEXT))
    # The cells in the order of their x: 350, 351, 353, 352, 369, 370, 354, 355, 371, 372.
    g.write_bmp4('res/images/path_modes.bmp', *g.strip(
        [[edit_nodes, draw_path, close_path, select_paths, move_path, undo_edits,
          path_from_mask, stroke_path, mask_from_path, fit_path]], 16))


if __name__ == '__main__':
    main()
