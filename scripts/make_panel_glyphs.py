#!/usr/bin/env python3
"""Draws the pictures of the objects and channels panels in res/images: the cell images of the
eye, the pencil and the pencil of the one edited object or channel (marked) (16 x 32, the upper half for a cell that is on, the lower for
one that is off, over dark magenta, which the list turns into the window colour), and the
objects and the channels panels' button strips (21 pixels high). Run it from the source tree's root."""
from make_glyphs import write_bmp4, K, PU, LG, GR, W, R

EYE = ["................",
       "................",
       "................",
       "................",
       ".....XXXXXX.....",
       "...XX......XX...",
       "..X....XX....X..",
       ".X....XXXX....X.",
       ".X....XXXX....X.",
       "..X....XX....X..",
       "...XX......XX...",
       ".....XXXXXX.....",
       "................",
       "................",
       "................",
       "................"]
PENCIL = ["................",
          "................",
          "...........XX...",
          "..........X..X..",
          ".........X..X...",
          "........X..X....",
          ".......X..X.....",
          "......X..X......",
          ".....X..X.......",
          "....X..X........",
          "...XX.X.........",
          "...XXX..........",
          "...XX...........",
          "................",
          "................",
          "................"]
PICK = [row[:13] + "XX." if 12 <= i <= 13 else row for i, row in enumerate(PENCIL)]


def cell(art, off_art=None):
    """The on image over the off image (the faint outline of the picture, or nothing)."""
    pix = []
    for row in art:
        pix.append([K if c == 'X' else PU for c in row])
    for row in (off_art or ["." * 16] * 16):
        pix.append([GR if c == 'X' else PU for c in row])
    return 16, 32, pix


# The buttons: 21 x 21 pictures at 0 (delete), 21 (float), 42 (forward), 63 (back), 84 (lock
# the others), 105 (all editable), 294 (new object); 56 x 21 mode buttons at 126 (none), 182
# (one editable), 238 (object mode).
def buttons():
    w, h = 315, 21
    pix = [[LG] * w for _ in range(h)]

    def put(x, y, c):
        if 0 <= x < w and 0 <= y < h:
            pix[y][x] = c

    def line(x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def box(x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill is not None:
                    put(x, y, fill)
        line(x0, y0, x1, y0, c), line(x1, y0, x1, y1, c), line(x1, y1, x0, y1, c), line(x0, y1, x0, y0, c)

    def arrow(x, up):
        tip, base = (5, 15) if up else (15, 5)
        line(x + 10, tip, x + 10, base, K)
        d = 1 if up else -1
        for i in range(5):
            line(x + 10 - i, tip + i * d, x + 10 + i, tip + i * d, K)

    # 119 delete: a cross.
    for t in range(2):
        line(5 + t, 5, 15 + t, 15, R), line(15 + t, 5, 5 + t, 15, R)
    # 120 float: a dashed square with a solid one lifted off it.
    for x in range(21 + 4, 21 + 13, 2):
        put(x, 16, K), put(x, 8, K)
    for y in range(8, 17, 2):
        put(21 + 4, y, K), put(21 + 12, y, K)
    box(21 + 8, 4, 21 + 16, 12, K, W)
    arrow(42, True)
    arrow(63, False)
    # 116 lock the others: a padlock.
    box(84 + 6, 10, 84 + 14, 16, K, GR)
    line(84 + 7, 10, 84 + 7, 6, K), line(84 + 13, 10, 84 + 13, 6, K), line(84 + 7, 5, 84 + 13, 5, K)
    # 115 all editable: two pencils.
    for dx in (0, 5):
        line(105 + 4 + dx, 16, 105 + 11 + dx, 5, K)
        line(105 + 5 + dx, 16, 105 + 12 + dx, 5, K)
    # 145 new object: a square with a plus.
    box(294 + 5, 5, 294 + 15, 15, K, W)
    line(294 + 10, 7, 294 + 10, 13, K), line(294 + 7, 10, 294 + 13, 10, K)
    # The mode buttons: a dotted outline (all objects), one square (one editable), a square with
    # a dot. Ink, not grey: a pressed button's face takes the shadow grey.
    for x in range(126 + 20, 126 + 36, 2):
        put(x, 5, K), put(x, 15, K)
    for y in range(5, 16, 2):
        put(126 + 20, y, K), put(126 + 34, y, K)
    box(182 + 22, 5, 182 + 33, 15, K, W)
    box(238 + 22, 5, 238 + 33, 15, K, W)
    box(238 + 26, 9, 238 + 29, 11, K, K)
    return w, h, pix


# The channels panel's buttons, 21 x 21 at 0 (the mask to a new channel), 21 (a channel to the
# mask), 42 (the channel replaced by the mask) and 63 (the channel deleted).
def channel_buttons():
    w, h = 84, 21
    pix = [[LG] * w for _ in range(h)]

    def put(x, y, c):
        if 0 <= x < w and 0 <= y < h:
            pix[y][x] = c

    def dashed(x0, y0, x1, y1):
        for x in range(x0, x1 + 1, 2):
            put(x, y0, K), put(x, y1, K)
        for y in range(y0, y1 + 1, 2):
            put(x0, y, K), put(x1, y, K)

    def sheet(x0, y0):
        for y in range(y0, y0 + 9):
            for x in range(x0, x0 + 9):
                put(x, y, W if y in (y0, y0 + 8) or x in (x0, x0 + 8) else GR)
        for x in range(x0, x0 + 9):
            put(x, y0, K), put(x, y0 + 8, K)
        for y in range(y0, y0 + 9):
            put(x0, y, K), put(x0 + 8, y, K)

    dashed(3, 3, 11, 11), sheet(9, 9)          # mask to a channel
    sheet(21 + 3, 3), dashed(21 + 9, 9, 21 + 17, 17)  # channel to the mask
    dashed(42 + 3, 3, 42 + 11, 11), sheet(42 + 9, 9)
    for i in range(3):
        put(42 + 14 + i, 4 + i, K), put(42 + 16, 4 + i, K)
    sheet(63 + 6, 6)
    for t in range(9):
        put(63 + 5 + t, 5 + t, R), put(63 + 13 - t, 5 + t, R)
    return w, h, pix


def main():
    write_bmp4('res/images/panel_eye.bmp', *cell(EYE))
    write_bmp4('res/images/panel_pencil.bmp', *cell(PENCIL))
    write_bmp4('res/images/panel_pick.bmp', *cell(PICK))
    write_bmp4('res/images/objects_buttons.bmp', *buttons())
    write_bmp4('res/images/channels_buttons.bmp', *channel_buttons())


if __name__ == '__main__':
    main()
