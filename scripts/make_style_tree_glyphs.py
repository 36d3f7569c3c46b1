#!/usr/bin/env python3
"""Draws the pictures of the print style save dialog's tree in res/images/style_tree.bmp: three
16 x 16 cells on pure blue, the colour the tree shows through (0 a closed group, 1 an open one,
2 a setting), the folders and the line of the Customize sheet's trees. Run it from the source
tree's root."""
from make_customize_glyphs import command, folder
from make_glyphs import write_bmp4, B, G

SIDE = 16


def main():
    cells = [folder(False), folder(True), command()]
    pix = [[B if c == G else c for cell in cells for c in cell[y]] for y in range(SIDE)]
    write_bmp4("res/images/style_tree.bmp", SIDE * len(cells), SIDE, pix)


if __name__ == "__main__":
    main()
