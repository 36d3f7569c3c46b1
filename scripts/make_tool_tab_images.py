#!/usr/bin/env python3
"""Draws the tool settings roll-up's tab images (bitmap 200: 51 cells of 23 x 23 in a row) with
the shapes of make_glyphs.py. Cells 0 and 1 are the round and the square nib (the nib buttons'
faces; cell 0 is also the tab of the tools without settings of their own), cell 34 no fill (the
shape tools' outline only) and cells 36 to 39 the four fill kinds (uniform, fountain, full-colour
pattern, texture). A page that belongs to one tool shows that tool's toolbox picture; the pages
of one tool that has several get pictures of their own: the five transform pages, a brush
family's brush image and its run of dabs (shared with the image stamp's stamps page) and the
path stamp's angle. Cells no page uses show a settings mark. Run it from the source tree's
root."""
import make_glyphs as g

CELLS = 51
SIZE = 23


def settings_mark(c):
    # Two sliders on their rails.
    for y, x in ((5, 10), (10, 5)):
        c.line(2, y, 13, y, g.GR, 1)
        c.box(x - 1, y - 2, x + 1, y + 2, g.W, g.K)


def round_nib(c):
    c.oval(3, 3, 12, 12, g.K, g.K)


def square_nib(c):
    c.box(3, 3, 12, 12, g.K, g.K)


def no_fill_face(c):
    # An empty square crossed out.
    c.box(2, 2, 13, 13, g.W, g.K)
    c.line(3, 12, 12, 3, g.R)


def uniform_face(c):
    c.box(2, 2, 13, 13, g.R, g.K)


def fountain_face(c):
    # Bands from dark to light.
    for i, colour in enumerate((g.NV, g.B, g.C, g.W)):
        c.box(2 + 3 * i, 2, 4 + 3 * i, 13, colour)
    c.box(2, 2, 13, 13, None, g.K)


def pattern_face(c):
    # A checkerboard of tiles.
    for ty in range(4):
        for tx in range(4):
            colour = g.Y if (tx + ty) % 2 == 0 else g.DR
            c.box(2 + 3 * tx, 2 + 3 * ty, 4 + 3 * tx, 4 + 3 * ty, colour)
    c.box(2, 2, 13, 13, None, g.K)


def texture_face(c):
    # Scattered grains on a ground.
    c.box(2, 2, 13, 13, g.OL, g.K)
    for x, y in ((4, 4), (9, 3), (6, 7), (11, 8), (3, 10), (8, 11), (12, 12), (5, 12)):
        c.box(x, y, x, y, g.Y)


def tool(tool_id):
    return g.TOOLS[tool_id - 34501]


def head(c, tip, base, other):
    # An arrowhead at tip pointing away from base, drawn as a filled triangle.
    (tx, ty), (bx, by), (ox, oy) = tip, base, other
    c.shape([(tx, ty), (bx + ox, by + oy), (bx - ox, by - oy)], g.K, g.K)


def move_face(c):
    # A box with arrows to the four sides.
    c.box(5, 5, 10, 10, g.C, g.K)
    for tip, base, other in (((7.5, 0), (7.5, 3), (2, 0)), ((7.5, 15), (7.5, 12), (2, 0)),
                             ((0, 7.5), (3, 7.5), (0, 2)), ((15, 7.5), (12, 7.5), (0, 2))):
        head(c, tip, base, other)


def turn_face(c):
    # A box turned from its place, with the arc of the turn.
    c.box(2, 6, 9, 13, None, g.GR, True)
    c.shape([(3, 9), (9, 6), (12, 12), (6, 15)], g.C, g.K)
    c.poly([(2, 4), (5, 1.5), (9, 1.5), (11, 3)], g.K, False)
    head(c, (13.5, 6), (11.5, 3), (1.5, -1.5))


def scale_face(c):
    # A small box grown from its corner into a larger one.
    c.box(1, 1, 14, 14, None, g.GR, True)
    c.box(1, 8, 7, 14, g.C, g.K)
    c.line(8, 7, 12, 3, g.K)
    head(c, (14, 1), (11, 4), (1.5, 1.5))


def size_face(c):
    # A box with its width and its height measured.
    c.box(1, 5, 10, 14, g.C, g.K)
    c.line(1, 2, 10, 2, g.K)
    c.line(1, 1, 1, 3, g.K)
    c.line(10, 1, 10, 3, g.K)
    c.line(13, 5, 13, 14, g.K)
    c.line(12, 5, 14, 5, g.K)
    c.line(12, 14, 14, 14, g.K)


def skew_face(c):
    # A box slanted off its upright place.
    c.box(2, 3, 10, 12, None, g.GR, True)
    c.shape([(6, 3), (14, 3), (10, 12), (2, 12)], g.C, g.K)


def brush_image_face(tip):
    # The brush's image, framed, under a soft dab of the family's colour.
    def draw(c):
        c.box(1, 1, 11, 11, g.C, g.K)
        c.shape([(1, 11), (1, 7), (4, 4), (7, 7), (9, 6), (11, 8), (11, 11)], g.DG, None)
        c.box(7, 2, 9, 4, g.Y)
        c.oval(7, 7, 15, 15, g.LG, g.GR)
        c.oval(9, 9, 13, 13, tip, tip)
    return draw


def dabs_face(c):
    # A run of spaced dabs that vary in colour and fade.
    for (x, y, r), colour in zip(((1, 10, 4), (5, 6, 3.5), (9, 3, 3), (12, 1, 2)), (g.R, g.Y, g.G, g.C)):
        c.oval(x, y, x + r, y + r, colour, g.K)
    c.poly([(2, 15), (6, 11), (10, 8), (14, 5)], g.GR, False)


def angle_face(c):
    # The angle of a copy against the path, with a copy turned by it.
    c.line(1, 14, 14, 14, g.K)
    c.line(1, 14, 10, 5, g.K)
    c.poly([(7, 14), (7, 11.5), (5.5, 9)], g.R, False)
    c.shape([(11, 1), (15, 5), (12, 8), (8, 4)], g.R, g.K)


def main():
    cells = [settings_mark] * CELLS
    cells[0] = round_nib
    cells[1] = square_nib
    cells[3:8] = [move_face, turn_face, scale_face, size_face, skew_face]
    cells[34] = no_fill_face
    cells[36:40] = [uniform_face, fountain_face, pattern_face, texture_face]
    cells[40] = brush_image_face(g.R)
    cells[41] = dabs_face
    cells[42] = brush_image_face(g.M)
    cells[43] = brush_image_face(g.DR)
    cells[46] = angle_face
    for index, tool_id in ((2, 34507), (9, 34513), (10, 34514), (11, 34515), (12, 34516),
                           (13, 34517), (14, 34518), (15, 34519), (17, 34526), (18, 34523),
                           (19, 34527), (20, 34528), (21, 34510), (22, 34521), (23, 34522),
                           (24, 34504), (26, 34505), (27, 34506), (28, 34525), (29, 34524),
                           (30, 34511), (31, 34508), (32, 34502), (33, 34503), (44, 34529),
                           (45, 34530), (47, 34531), (48, 34532), (49, 34533), (50, 34534)):
        cells[index] = tool(tool_id)
    g.write_bmp4('res/images/tool_tabs.bmp', *g.strip([cells], SIZE))


if __name__ == '__main__':
    main()
