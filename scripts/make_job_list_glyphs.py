#!/usr/bin/env python3
"""Draws the job list's priority glyphs in res/images/job_priority.bmp: 16 x 16 each, side by
side, an arrow up (raise) then an arrow down (lower), navy with a black edge, over light grey,
which the drawing kit turns into the button face. Run it from the source tree's root."""
from make_glyphs import write_bmp4, K, LG, NV

SIDE = 16


def up_arrow():
    """A head from row 2 to row 8 over a stem three pixels wide down to row 13."""
    pix = [[LG] * SIDE for _ in range(SIDE)]
    for row in range(7):
        y = 2 + row
        for x in range(7 - row, 9 + row):
            edge = x in (7 - row, 8 + row) or row == 6
            pix[y][x] = K if edge else NV
    for y in range(9, 14):
        for x in range(6, 10):
            pix[y][x] = K if x in (6, 9) or y == 13 else NV
    pix[8][6] = pix[8][9] = NV
    return pix


def main():
    up = up_arrow()
    down = up[::-1]
    pix = [up[y] + down[y] for y in range(SIDE)]
    write_bmp4("res/images/job_priority.bmp", SIDE * 2, SIDE, pix)


if __name__ == "__main__":
    main()
