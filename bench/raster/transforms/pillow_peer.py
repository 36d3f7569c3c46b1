"""Pillow's peer of the transform benchmark: a 30 degree turn of an 8000 x 6000 RGB image
with expand=True, NEAREST and BILINEAR, on one thread in a process of its own, best of three."""
import os
import time

from PIL import Image

WIDTH, HEIGHT = 8000, 6000
image = Image.frombytes("RGB", (WIDTH, HEIGHT), os.urandom(WIDTH * HEIGHT * 3))
for name, method in (("NEAREST", Image.Resampling.NEAREST), ("BILINEAR", Image.Resampling.BILINEAR)):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        turned = image.rotate(30, resample=method, expand=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    pixels = turned.width * turned.height
    print(f"pillow rotate 30 {name:8s} 1 thread: {best * 1000:8.1f} ms, "
          f"{pixels / 1e6 / best:7.1f} MPix/s ({turned.width} x {turned.height})")
