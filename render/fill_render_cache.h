// The fill renderers' cache: one offscreen image of a fixed size that every fountain fitting in
// it reuses, and one growing row buffer of 3-byte pixels, so that repeated fountains on a screen
// allocate nothing. The rendering engine makes the one cache at its start and frees it at its
// stop; the image is an engine image when the bound target's colour context dithers, else a
// bitmap section.
#pragma once
#include <cstdint>

#include "render/offscreen.h"

struct GdiTargetData;

inline constexpr int32_t FILL_CACHE_WIDTH = 512;
inline constexpr int32_t FILL_CACHE_HEIGHT = 512;

struct FillRenderCache {
  uint8_t* row;
  int32_t rowCapacity;  // pixels
  COffscreenImage* image;
  COffscreenImage* second;  // released only by the cache
  bool dither;
  GdiTargetData* target;
};

FillRenderCache* FillRenderCacheCreate();  // null when memory runs out
void FillRenderCacheFree(FillRenderCache* cache);  // null accepted
// Binds the target; a change between dithering and not drops the cached image.
void FillRenderCacheBind(FillRenderCache* cache, GdiTargetData* target);
// The cached image for sizes that fit it (made on first use), else a new image of exactly the
// size that the caller hands back with FillRenderCacheRelease; null without pixel memory.
COffscreenImage* FillRenderCacheImage(FillRenderCache* cache, int32_t width, int32_t height);
// Destroys an image unless it is one of the cache's own.
void FillRenderCacheRelease(FillRenderCache* cache, COffscreenImage* image);
// A row buffer of at least count pixels; null, with capacity 0, when memory runs out.
uint8_t* FillRenderCacheRow(FillRenderCache* cache, int32_t count);
