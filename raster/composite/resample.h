// Resampling rows: when a source rect is merged into a destination rect of another size, every
// destination row first gets a row of source pixels at the destination's resolution. Point
// sampling copies, for destination column X of the map, source column ((X + 1) SW - 1) / DW and
// source row Y SH / DH. Weighted resampling treats each axis apart: a shrinking axis takes the
// box average of the source pixels a destination pixel covers (never rounded up), a growing one
// interpolates linearly between the two nearest source pixel centres (the pixels past the first
// and last centres copy them), an axis of equal size copies. With the source's mask image the
// weighted rows count only covered source pixels and say which destination pixels got any.
// Source rows are read a line at a time into the compositor's buffers, converted to the working
// type; columns and rows beyond the source image repeat its edge pixels.
#pragma once
#include <cstdint>

#include "raster/composite/compositor_rec.h"

// Installs the rows of the working type: 1-bit types sample points only (a weighted mode
// becomes point sampling); 0 for a type that cannot be resampled under the mode.
int PixSetupResampling(Compositor* comp);

// Channels (bytes) of a pixel of the working type in the weighted rows: 3 for types 1 and 11,
// 4 for type 3, 1 for the others.
int32_t PixChannelsOf(int32_t workType);

// Source pixels x0 .. x1 of row y into srcBuffer in the working type (with the source's mask
// bytes into srcMask when the mask is resampled too). 0 when a tile is missing or cannot be
// locked.
// Scaled rows keep the source tiles they read locked (see PixReleaseHeldTiles).
int PixResampleSourceRow(Compositor* comp, int32_t y, int32_t x0, int32_t x1);

// Unlocks the source tiles scaled rows kept locked; the region's finish calls it.
void PixReleaseHeldTiles(Compositor* comp);

// The preparers of destination row y into rowImage, for the current region: 1, or 0 when a
// source row cannot be read (or, weighted, no row has any weight).
int PixPreparePointRow(Compositor* comp, int32_t y);
int PixPrepareBlendRow(Compositor* comp, int32_t y);
