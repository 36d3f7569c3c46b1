// Tiles readied in bulk for a run that writes an area: what each tile's first write lock would
// do with the tile cache held whole, while every other thread of the run waits for it, is done
// for the whole area at once, the bytes moved by the worker pool with the cache's lock left: a
// tile whose data is shared copy on write with another image gets its own copy, a tile that has
// never held data its zeroed page.
#pragma once
#include "raster/rect.h"

struct ImageHeader;

// Readies every unlocked tile of the image meeting the rect; the pixels of this image and of
// every other are unchanged. A tile that cannot be readied so (locked, not in memory, no page to
// be had) is left for its write lock as ever. With one worker thread, a strip, a null image or
// an empty rect: nothing.
void ImgReadyTilesForWrite(ImageHeader* image, const RectL& rect);
