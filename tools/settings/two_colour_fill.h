// The two-colour pattern fill: a pattern of the pattern library drawn in two colours and laid
// over an area by tile settings, as a full-colour pattern's image is laid.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "tools/settings/fill_records.h"

struct DrawContext;
struct ImageHeader;

// What a two-colour fill draws with, none of it owned: the pattern's stored record, the colour
// of its 0 bits (the ones the pattern editor paints black) and of its 1 bits, and the tiles.
struct TwoColourFill {
  MemBlock* pattern;
  ColorRec fore;
  ColorRec back;
  const BitmapFillParams* tile;
};

// A new image of the pattern in the colours, of `type` when it has whole bytes a pixel (1, 3 or
// 4), else 24-bit RGB; null for a record that is not a whole pattern or without memory.
ImageHeader* TwoColourImage(const MemBlock* pattern, const ColorRec& fore, const ColorRec& back,
                            int32_t type);

// The fill callback of a two-colour fill; `data` is a TwoColourFill. The pattern drawn in the
// target's pixel type is laid as BitmapFillCallback lays a full-colour pattern.
ImageHeader* TwoColourFillCallback(intptr_t data, DrawContext* context, ImageHeader* target,
                                   int32_t width, int32_t height);
