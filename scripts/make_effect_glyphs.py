#!/usr/bin/env python3
"""Draws the effect dialogs' button glyphs (20 x 20, two to a strip where a button has two
states), the lighting dialog's strip of five 19 x 19 glyphs, the page curl's corner pictures
(24 x 24) and the image view's cursors of res/images,
with the shapes of make_glyphs.py. Run it from the source tree's root."""
import make_glyphs as g


def cell(draw):
    c = g.Cell(20)
    draw(c)
    return c.px


def strip(*cells):
    w = 20 * len(cells)
    pix = [[g.LG] * w for _ in range(20)]
    for i, px in enumerate(cells):
        for y in range(20):
            for x in range(20):
                pix[y][i * 20 + x] = px[y][x]
    return w, 20, pix


def panes(c, two):
    if two:
        c.box(1, 3, 7, 12, g.W, g.K)
        c.box(8, 3, 14, 12, g.C, g.K)
    else:
        c.box(2, 3, 13, 12, g.W, g.K)


def eye(c):
    c.oval(1, 4, 14, 11, g.W, g.K)
    c.oval(5, 5, 10, 10, g.B, g.K)


def hand(c):
    c.shape([(4, 7), (4, 3), (6, 3), (6, 6), (7, 2), (9, 2), (9, 6), (10, 3), (12, 3), (12, 10),
             (10, 14), (6, 14), (2, 10), (3, 8)], g.W, g.K)


def dropper(c):
    c.line(4, 12, 10, 6, g.K, 2)
    c.shape([(9, 3), (12, 2), (14, 4), (13, 7)], g.K, g.K)
    c.line(2, 14, 4, 12, g.B, 1)


def cross(c):
    c.line(8, 1, 8, 15, g.K)
    c.line(1, 8, 15, 8, g.K)
    c.oval(5, 5, 11, 11, None, g.R)


def gear(c):
    c.oval(3, 3, 12, 12, g.GR, g.K)
    c.oval(6, 6, 9, 9, g.LG, g.K)


# A sheet with one corner turned over: 0 top-right, 1 top-left, 2 bottom-right, 3 bottom-left.
def dog_ear(c, corner):
    right, top = corner in (0, 2), corner in (0, 1)

    def at(x, y):
        return (x if right else 15 - x, y if top else 15 - y)
    c.box(1, 1, 14, 14, g.W, g.K)
    c.shape([at(7, 0), at(16, 0), at(16, 9)], g.LG, g.LG)
    c.shape([at(8, 1), at(14, 7), at(8, 7)], g.GR, g.K)


# The lighting dialog's buttons, 19 x 19 from x 1: new light, delete light, handles shown,
# save preset, delete preset.
def bulb(c, sign):
    c.oval(3, 1, 11, 9, g.Y, g.K)
    c.box(5, 9, 9, 12, g.GR, g.K)
    if sign:
        c.line(10, 13, 15, 13, g.K)
        if sign == '+':
            c.line(12.5, 11, 12.5, 15, g.K)


def handles(c):
    c.oval(2, 9, 7, 14, g.W, g.K)
    c.line(5, 11, 11, 4, g.K)
    c.box(10, 2, 13, 5, g.W, g.K)


def bin_can(c):
    c.box(4, 4, 11, 14, g.W, g.K)
    c.line(2, 3, 13, 3, g.K)
    c.line(6, 6, 6, 12, g.GR)
    c.line(9, 6, 9, 12, g.GR)


def lighting_strip():
    w, h = 1 + 5 * 19, 19
    pix = [[g.LG] * w for _ in range(h)]
    for i, draw in enumerate((lambda c: bulb(c, '+'), lambda c: bulb(c, '-'), handles, g.floppy,
                              bin_can)):
        c = g.Cell(19)
        draw(c)
        for y in range(h):
            for x in range(19):
                pix[y][1 + i * 19 + x] = c.px[y][x]
    return w, h, pix


def cursor(shape):
    art = [' ' * 32 for _ in range(32)]
    for y, row in enumerate(shape):
        art[y + 8] = ' ' * 8 + row.ljust(24)
    return art


HAND = ['   ## ##', '  #..#..##', '  #..#..#.#', ' ##..#..#.#', '#.#......#', '#........#',
        ' #.......#', '  #.....#', '   #####']
GLASS = ['  ####', ' #....#', '#......#', '#......#', '#......#', ' #....#', '  ####.#',
         '       #.#', '        #.#', '         ##']
PICK = ['      ##', '     #..#', '    #..#', '   #..#', '  #..#', ' #..#', '#..#', '##']
POINT = ['    #', '    #', '    #', '#########', '    #', '    #', '    #']


def main():
    g.write_bmp4('res/images/effect_layout_preview.bmp',
                 *strip(cell(lambda c: panes(c, False)), cell(eye)))
    g.write_bmp4('res/images/effect_pan.bmp', *strip(cell(hand)))
    g.write_bmp4('res/images/effect_zoom.bmp', *strip(cell(lambda c: g.magnifier(c, '+'))))
    g.write_bmp4('res/images/effect_auto.bmp',
                 *strip(cell(lambda c: (eye(c), c.line(1, 14, 14, 14, g.G, 2))), cell(eye)))
    g.write_bmp4('res/images/effect_pick.bmp', *strip(cell(dropper)))
    g.write_bmp4('res/images/effect_own.bmp', *strip(cell(gear)))
    g.write_bmp4('res/images/effect_point.bmp', *strip(cell(cross)))
    g.write_bmp4('res/images/lighting_buttons.bmp', *lighting_strip())
    for corner in range(4):
        c = g.Cell(24)
        dog_ear(c, corner)
        g.write_bmp4('res/images/curl_corner_%d.bmp' % corner, 24, 24, c.px)
    for name, shape, hot in (('pan', HAND, (12, 12)), ('zoom', GLASS, (11, 11)),
                             ('pick', PICK, (8, 15)), ('point', POINT, (12, 11))):
        g.write_cursor('res/images/view_%s.cur' % name, cursor(shape), hot)


if __name__ == '__main__':
    main()
