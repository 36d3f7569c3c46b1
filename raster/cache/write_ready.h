// Tiles readied in bulk for a run that writes an area: what each tile's first write lock would
// do with the tile cache held whole, while every other thread of the run waits for it, is done
// for the whole area at once, the bytes moved by the worker pool with the cache's lock left: a
// tile whose data is shared copy on write with another image gets its own copy, a tile that has
// never held data its zeroed page, or, for a run that writes every pixel of the area, a page
// whose pixels' bytes it leaves for the run to write.
#pragma once
#include <vector>

#include "raster/rect.h"

struct ImageHeader;
struct TileRec;

// Readies every unlocked tile of the image meeting the rect; the pixels of this image and of
// every other are unchanged. A tile that cannot be readied so (locked, not in memory, no page to
// be had) is left for its write lock as ever. With one worker thread, a strip, a null image or
// an empty rect: nothing.
// With `unset`, for a run that writes every pixel of the rect: a tile that has never held data
// and lies inside the rect with its rows whole (TileOverwriteBytes) gets a page zeroed only past
// its pixels' bytes, which hold anything until written, and is added to `unset`; with one
// worker thread those tiles are readied too, and nothing else.
// With `unzeroed` as well, for a run whose jobs each write one tile: every tile readied from
// having held no data (the rect need not cover it) gets a page whose bytes are all old, and is
// added to `unzeroed` and to `unset`; the job that writes it zeroes what the run does not write
// (ImgZeroUnwritten) once it holds the tile's write lock and before it writes, so the zeroing
// runs in the run's own jobs.
void ImgReadyTilesForWrite(ImageHeader* image, const RectL& rect,
                           std::vector<TileRec*>* unset = nullptr,
                           std::vector<TileRec*>* unzeroed = nullptr);
// Zeroes the page of a tile locked for writing but for its pixels' bytes when the tile lies
// inside the rect with its rows whole (TileOverwriteBytes), which the run writes.
void ImgZeroUnwritten(TileRec* tile, const RectL& rect, int32_t bitsPerPixel);
// Zeroes the pages of the tiles, which a run left unwritten when it stopped short: they read as
// zero again, as before it. 1, or 0 when a tile cannot be locked.
int ImgZeroTiles(const std::vector<TileRec*>& tiles);
