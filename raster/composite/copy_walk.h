// The walk of a plain copy: pixels of one type copied from a source image (or from another
// place of the same image) into a destination rect, with no mask, record or opacity taking
// part. Rows are moved as bytes, a tile's rows at a time where the tiles lay them out alike.
#pragma once
#include "raster/rect.h"

struct Compositor;
struct DrawContext;

// Copies the source pixels under `dstRect` (the compositor's clipped destination rect) into
// it, each destination tile locked for writing and the source tiles under it for reading (for
// writing within one image), with progress as a walk of every pair of tiles would report it.
// `inPlace`: the source is the destination and the rects overlap; the tiles are then taken in
// the direction of the shift, so that every pixel is read before it is written. 1, or 0 when a
// lock failed or the progress callback cancelled.
int CompCopyWalk(DrawContext* ctx, Compositor* comp, const RectL& dstRect, bool inPlace);
