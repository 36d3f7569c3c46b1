#!/usr/bin/env python3
"""Draws the frame buttons of the open dialog's frame preview in res/images: six 21 x 21 glyphs
side by side, in this order: previous frame (two small triangles pointing left), play (one
large triangle pointing right), first frame (a bar and a triangle pointing left), next frame
(two small triangles pointing right), last frame (a triangle pointing right and a bar), stop (a
square). Black over light grey, which the drawing kit turns into the button text and face. Run
it from the source tree's root."""
from make_glyphs import write_bmp4, K, LG

SIDE = 21


def triangle(pix, x0, tip_x, cy, half):
    """A filled triangle whose flat side stands at x0 and whose tip is at tip_x."""
    step = 1 if tip_x > x0 else -1
    length = abs(tip_x - x0)
    for i in range(length + 1):
        x = x0 + i * step
        reach = half - (half * i) // max(1, length)
        for y in range(cy - reach, cy + reach + 1):
            pix[y][x] = K


def bar(pix, x, cy, half):
    for y in range(cy - half, cy + half + 1):
        pix[y][x] = K
        pix[y][x + 1] = K


def glyph(kind):
    pix = [[LG] * SIDE for _ in range(SIDE)]
    c = SIDE // 2
    if kind == "previous":
        triangle(pix, 10, 5, c, 5)
        triangle(pix, 15, 10, c, 5)
    elif kind == "play":
        triangle(pix, 6, 15, c, 7)
    elif kind == "first":
        bar(pix, 5, c, 5)
        triangle(pix, 14, 7, c, 5)
    elif kind == "next":
        triangle(pix, 5, 10, c, 5)
        triangle(pix, 10, 15, c, 5)
    elif kind == "last":
        triangle(pix, 6, 13, c, 5)
        bar(pix, 14, c, 5)
    elif kind == "stop":
        for y in range(c - 5, c + 6):
            for x in range(c - 5, c + 6):
                pix[y][x] = K
    return pix


def main():
    kinds = ["previous", "play", "first", "next", "last", "stop"]
    glyphs = [glyph(k) for k in kinds]
    w = SIDE * len(glyphs)
    pix = [[LG] * w for _ in range(SIDE)]
    for n, g in enumerate(glyphs):
        for y in range(SIDE):
            for x in range(SIDE):
                pix[y][n * SIDE + x] = g[y][x]
    write_bmp4("res/images/frame_buttons.bmp", w, SIDE, pix)


if __name__ == "__main__":
    main()
