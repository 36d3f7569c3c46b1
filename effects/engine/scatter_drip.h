// The block scatter, which pastes the area's blocks at random offsets right and up over a
// background, and the drip, which lets brighter (or darker) pixels run down into the pixels
// below them. Each run draws one seed; a draw is 15 bits of the seed's hash with a position, so
// a run's bytes depend neither on threads nor on tiles.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/effect_desc.h"

struct ImageHeader;
struct TileRec;

struct FxScatterArgs {
  ImageHeader* dst;
  RectL dstRect;
  ImageHeader* src;
  RectL srcRect;
  RectL area;
  FxProgress* progress;
  int32_t blockWidth;   // 1..100
  int32_t blockHeight;  // 1..100
  int32_t percent;      // the largest offset, percent of the block size, 0..200
  int32_t background;   // 1 black, 2 white, 3 the colour, 4 the source from the origin, 5 the
                        // source from the source rect's corner, merged
  ColorRec colour;
  uint64_t seed;
};

// Engine result: 0, 1 when stopped, -108 when memory, a tile, the background or a lock fails.
// The same seed gives the same pixels.
int FxScatterRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                 const RectL* area, FxProgress* progress, int32_t blockWidth,
                 int32_t blockHeight, int32_t percent, int32_t background,
                 const ColorRec& colour, uint64_t seed);
// FxScatterRun with its arguments in one record.
int FxScatterImage(const FxScatterArgs* args);

// One piece of the drip: a part of a write-locked destination tile (and of a write-locked tile
// of the destination's mask), walked from its top row down.
struct FxDripPieceArgs {
  ImageHeader* dst;
  TileRec* tile;
  RectL piece;  // destination coordinates
  RectL area;   // source coordinates
  const ImageHeader* src;
  int32_t dx;  // source minus destination
  int32_t dy;
  TileRec* maskTile;  // null unmasked
  FxProgress* progress;
  int32_t strength;
  int32_t run;
  uint64_t seed;
};
int FxDripPiece(const FxDripPieceArgs* args);

// Strength 0..100, run setting -50..50. Engine result; the same seed gives the same pixels.
int FxDripRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
              const RectL* area, FxProgress* progress, int32_t strength, int32_t run,
              uint64_t seed);
