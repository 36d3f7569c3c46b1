#!/usr/bin/env python3
"""Draws the 14 x 14 glyph strips of the status bar's indicators into res/images, in the colours
and with the shapes of make_glyphs.py. Run it from the source tree's root."""
from make_glyphs import K, B, R, G, W, strip, write_bmp4


def link(c):
    c.box(1, 5, 8, 10, edge=K)
    c.box(7, 5, 14, 10, edge=B)


def mask(c):
    c.box(1, 2, 14, 13, edge=K, dashed=True)


def mask_floating(c):
    mask(c)
    c.box(5, 5, 10, 10, fill=R, edge=K)


def frames(c):
    c.box(1, 3, 14, 12, fill=K)
    for x in (3, 7, 11):
        c.box(x, 5, x + 2, 10, fill=W)


def mode(mark):
    def draw(c):
        c.box(1, 1, 9, 9, edge=K, dashed=True)
        if mark in '+-x':
            c.line(9, 12, 15, 12, G if mark == '+' else R, 2)
        if mark == '+':
            c.line(12, 9, 12, 15, G, 2)
        if mark == 'x':
            c.line(9, 9, 15, 15, R, 2)
            c.line(15, 9, 9, 15, R, 2)
    return draw


def image_mode(c):
    c.box(2, 2, 13, 13, fill=B)


def object_mode(c):
    c.box(2, 2, 13, 13, edge=K)
    c.box(5, 5, 10, 10, fill=B)


def all_objects(c):
    c.box(1, 1, 9, 9, fill=B, edge=K)
    c.box(6, 6, 14, 14, fill=G, edge=K)


def main():
    strips = {'indicator_link': [link], 'indicator_mask': [mask, mask_floating],
              'indicator_frames': [frames],
              'indicator_mask_mode': [mode(m) for m in ' +-x'],
              'indicator_object_mode': [image_mode, object_mode, all_objects]}
    for name, cells in strips.items():
        write_bmp4('res/images/%s.bmp' % name, *strip([cells], 14))


if __name__ == '__main__':
    main()
