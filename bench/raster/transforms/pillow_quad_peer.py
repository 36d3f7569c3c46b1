"""Pillow's peer of the four-corner benchmark: Image.transform with QUAD maps the trapezoid of an
8000 x 6000 RGB image whose top corners lie 800 pixels in onto an 8000 x 6000 image (the same
bilinear four-corner mapping, run from the destination back), NEAREST and BILINEAR, on one
thread in a process of its own, best of three."""
import os
import time

from PIL import Image

WIDTH, HEIGHT, INSET = 8000, 6000, 800
image = Image.frombytes("RGB", (WIDTH, HEIGHT), os.urandom(WIDTH * HEIGHT * 3))
# Upper left, lower left, lower right, upper right; rows run downwards.
quad = (INSET, 0, 0, HEIGHT, WIDTH, HEIGHT, WIDTH - INSET, 0)
for name, method in (("NEAREST", Image.Resampling.NEAREST), ("BILINEAR", Image.Resampling.BILINEAR)):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        image.transform((WIDTH, HEIGHT), Image.Transform.QUAD, quad, resample=method)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print(f"pillow quad {name:8s} 1 thread: {best * 1000:8.1f} ms, "
          f"{WIDTH * HEIGHT / 1e6 / best:7.1f} MPix/s")
