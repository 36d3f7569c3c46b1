"""scikit-image's flood on the grow benchmark's images, timed in its own process.

Reads the inputs.txt and PGM files that bench_raster_grow --write-inputs=DIR writes, and prints
the best of three runs of skimage.segmentation.flood at 4 and 8 neighbours for each image."""
import sys
import time

import numpy as np
from skimage.segmentation import flood


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    return np.frombuffer(fields[4][: width * height], dtype=np.uint8).reshape(height, width)


def main(folder):
    with open(f"{folder}/inputs.txt") as f:
        lines = [line.split() for line in f if line.strip()]
    for name, path, row, col, tolerance in lines:
        image = read_pgm(path)
        for connectivity, label in ((1, 4), (2, 8)):
            best = None
            for _ in range(3):
                start = time.perf_counter()
                grown = flood(image, (int(row), int(col)), connectivity=connectivity,
                              tolerance=int(tolerance))
                elapsed = time.perf_counter() - start
                best = elapsed if best is None else min(best, elapsed)
            print(f"skimage flood {name}, {label} neighbours: {best * 1000:.0f} ms, "
                  f"{int(grown.sum())} pixels")


if __name__ == "__main__":
    main(sys.argv[1])
