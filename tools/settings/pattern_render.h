// The tiled pattern of a full-colour pattern fill: the pattern image scaled to the tile size of
// its settings and laid over an area in rows (or columns) shifted against each other.
#pragma once
#include <cstdint>

#include "tools/settings/fill_records.h"

struct DrawContext;
struct ImageHeader;

// What a pattern fill draws with: the pattern image and its tile settings, neither owned.
struct PatternFillContext {
  ImageHeader* image;
  const BitmapFillParams* tile;
};

// The tile's size in pixels for an area of width x height of an image at the resolutions (dots
// per 1000 m; 0 counts as 72 dots per inch).
void PatternTileSize(const PatternFillContext& pattern, int32_t resolutionX, int32_t resolutionY,
                     int32_t width, int32_t height, int32_t* tileWidth, int32_t* tileHeight);

// Fills the top left width x height of the target with the pattern, tiles in the target's type,
// merged by the context's merge mode. The target, or null when the tile is below one pixel or a
// tile cannot be made or laid.
ImageHeader* PatternRender(const PatternFillContext& pattern, DrawContext* context,
                           ImageHeader* target, int32_t width, int32_t height);

// The fill callback of a pattern fill; `data` is a PatternFillContext.
ImageHeader* BitmapFillCallback(intptr_t data, DrawContext* context, ImageHeader* target,
                                int32_t width, int32_t height);
