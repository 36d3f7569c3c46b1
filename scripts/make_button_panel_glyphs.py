#!/usr/bin/env python3
"""Draws the button panel's pictures in res/images: the pinned cell's glyph (17 x 17, a crossed
white box, the empty choice) and the expand button's 11 x 9 glyphs side by side (1 to 4
unused arrows, 5 down for a panel at the top, 6 up at the bottom, 7 left at the right, 8 right
at the left), over light grey, which the drawing kit turns into the button face. Run it from the
source tree's root."""
from make_glyphs import write_bmp4, K, LG, GR, W

DOWN = ["...........",
        "...........",
        ".XXXXXXXXX.",
        "..XXXXXXX..",
        "...XXXXX...",
        "....XXX....",
        ".....X.....",
        "...........",
        "..........."]


def rotate(art, turns):
    """The 11 x 9 arrow turned a quarter `turns` times, centred in 11 x 9."""
    grid = [list(r) for r in art]
    for _ in range(turns):
        # Rotate the 9 x 9 middle square, which holds the arrow.
        sq = [row[1:10] for row in grid]
        sq = [list(r) for r in zip(*sq[::-1])]
        grid = [['.'] + r + ['.'] for r in sq]
    return grid


def expand_glyphs():
    up = rotate(DOWN, 2)
    left = rotate(DOWN, 1)
    right = rotate(DOWN, 3)
    glyphs = [right, left, up, DOWN, DOWN, up, left, right]
    w, h = 11 * len(glyphs), 9
    pix = [[LG] * w for _ in range(h)]
    for n, g in enumerate(glyphs):
        for y in range(h):
            for x in range(11):
                if g[y][x] == 'X':
                    pix[y][n * 11 + x] = K
    return w, h, pix


def pinned_glyph():
    s = 17
    pix = [[LG] * s for _ in range(s)]
    for y in range(2, s - 2):
        for x in range(2, s - 2):
            edge = x in (2, s - 3) or y in (2, s - 3)
            pix[y][x] = GR if edge else W
    for i in range(3, s - 3):
        pix[i][i] = K
        pix[i][s - 1 - i] = K
    return s, s, pix


def main():
    write_bmp4("res/images/panel_expand.bmp", *expand_glyphs())
    write_bmp4("res/images/panel_pinned.bmp", *pinned_glyph())


if __name__ == "__main__":
    main()
