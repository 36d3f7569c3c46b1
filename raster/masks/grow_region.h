// Region growing from a seed pixel: the connected area whose colours lie within a tolerance of
// the seed's, grown by spans on a stack, one tile of the source (with the output's and the
// limit's tiles) at a time while the spans of other tiles wait in one list per tile, into an
// 8-bit mask with soft edges or into a 1-bit image. The tiles of recent passes stay locked for
// the passes that come back to them. Runs on the caller's thread; every stack, list, image,
// context and tile lock is released before it returns.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DrawContext;
struct FillRec;
struct ImageHeader;

// Span flags.
enum : int32_t {
  GROW_UP = 1,               // continue the runs found into row y + 1
  GROW_DOWN = 2,             // into row y - 1
  GROW_LEFT = 4,             // a run may reach left of x0
  GROW_RIGHT = 8,            // a run may reach right of x1
  GROW_SOFT = 0x10,          // only give pixel (x0, y) its soft value
  GROW_COLUMN_RIGHT = 0x20,  // the column right of a solid tile, one entry per tile row to come
  GROW_COLUMN_LEFT = 0x40,   // the column left of a solid tile
  GROW_CORNERS = 0x80,       // the pixel beyond a run at a tile's edge: when it grows nothing,
                             // x0 of rows y + 1 and y - 1 is still to be grown from
};

inline constexpr int32_t GROW_STACK_STEP = 0x4000;  // entries at creation and at each growth

struct GrowSpan {
  int32_t x0;
  int32_t x1;  // inclusive
  int32_t y;
  int32_t flags;
};

struct GrowStack {
  GrowSpan* first;
  GrowSpan* limit;  // the last entry of the array; a push that finds top here grows it first
  GrowSpan* top;    // next free entry
  int32_t capacity;
  int32_t maxX;
  int32_t maxY;
  int32_t peak;       // most entries held at once
  int32_t regrowths;  // reallocations
};

// A stack of GROW_STACK_STEP entries for an image of the size: 1, or 0 when memory runs out.
int GrowStackInit(GrowStack* stack, int32_t width, int32_t height);
void GrowStackFree(GrowStack* stack);

// Pushes the span cut to the image (rows outside it, and spans left empty, are dropped),
// growing the array by GROW_STACK_STEP entries when it is full: 1, or 0 when it cannot grow.
int GrowStackPush(GrowStack* stack, int32_t x0, int32_t x1, int32_t y, int32_t flags);

// Moves every entry of `from` onto `to`, leaving out the part of each that lies inside the rect
// (the part left of it loses GROW_RIGHT, the part right of it GROW_LEFT): 1, or 0 when `to`
// cannot grow.
int ImgSpanStackCutRect(GrowStack* from, GrowStack* to, const RectL* rect);

// What a grow did, for those who measure it: the most spans held at once by the stack or by
// the waiting lists, and the reallocations of both.
struct GrowStats {
  int32_t peakEntries;
  int32_t regrowths;
};

// Grows into the 8-bit mask (type 99, the source's size, cleared by the caller) 255 for the
// region and soft values beside it. The source has type 1, 3, 5, 6, 10, 11 or 99; `tolerance`
// gives the colours below and above the seed and the connectivity (fill rule 2: eight
// neighbours). Only the context's progress callback is used. 1 on success, also when nothing
// could be grown (the seed outside the image, its transparency record or its mask image); 0 on
// failure, for an output of another size or type, and on cancel, which sets `*cancelled`.
int ImgGrowRegion(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                  const FillRec* tolerance, int32_t x, int32_t y, int* cancelled);

// The same into a 1-bit image (type 6), without soft values.
int ImgGrowRegionBits(DrawContext* ctx, ImageHeader* bits, ImageHeader* source,
                      const FillRec* tolerance, int32_t x, int32_t y, int* cancelled);

// ImgGrowRegion or ImgGrowRegionBits by the output's type, reporting the stacks' use.
int ImgGrowRegionStats(DrawContext* ctx, ImageHeader* out, ImageHeader* source,
                       const FillRec* tolerance, int32_t x, int32_t y, int* cancelled,
                       GrowStats* stats);
