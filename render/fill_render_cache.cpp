/*
 * Lends the fill renderers an offscreen image and a row buffer and keeps both between fills.
 * Binding a target comes first, because it settles which kind of image is made and which display
 * an engine image uses. A size within 512 by 512 gets the cached image and a larger one a
 * temporary image; both go back through the same release call, which tells them apart by pointer.
 */
#include "render/fill_render_cache.h"

#include "color/cms_context.h"
#include "foundation/memory/memory.h"
#include "raster/screen/display_context.h"
#include "render/targets/gdi_target_data.h"

namespace {

DisplayContext* DisplayOf(const GdiTargetData* target) {
  return target != nullptr && target->colorContext != nullptr ? target->colorContext->display : nullptr;
}

bool HasPixels(const COffscreenImage* image) {
  if (const auto* engine = dynamic_cast<const COffscreenEngineImage*>(image)) return engine->image != nullptr;
  // The static cast holds because MakeImage creates just these two classes; a third kind would
  // need its own test here.
  return static_cast<const COffscreenDib*>(image)->section != 0;
}

COffscreenImage* MakeImage(const FillRenderCache* cache, int32_t width, int32_t height) {
  COffscreenImage* image = cache->dither
                               ? static_cast<COffscreenImage*>(new COffscreenEngineImage(DisplayOf(cache->target), width, height))
                               : new COffscreenDib(width, height, false);
  if (HasPixels(image)) return image;
  delete image;
  return nullptr;
}

}  // namespace

FillRenderCache* FillRenderCacheCreate() {
  // Zeroed memory is the valid empty state: null pointers, row capacity 0 and dither false.
  return static_cast<FillRenderCache*>(MemCalloc(1, sizeof(FillRenderCache)));
}

void FillRenderCacheFree(FillRenderCache* cache) {
  if (cache == nullptr) return;
  delete cache->image;
  delete cache->second;
  MemFree(cache->row);
  MemFree(cache);
}

void FillRenderCacheBind(FillRenderCache* cache, GdiTargetData* target) {
  const bool dither = ImgDisplayGetDither(DisplayOf(target)) > 1;
  if (dither != cache->dither) {
    // The cached image is of the wrong kind now. Pointers to it handed out earlier are dead after
    // this, and the next request that fits makes the other kind.
    delete cache->image;
    cache->image = nullptr;
  }
  cache->dither = dither;
  cache->target = target;
}

COffscreenImage* FillRenderCacheImage(FillRenderCache* cache, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (width > FILL_CACHE_WIDTH || height > FILL_CACHE_HEIGHT) return MakeImage(cache, width, height);
  if (cache->image == nullptr) cache->image = MakeImage(cache, FILL_CACHE_WIDTH, FILL_CACHE_HEIGHT);
  return cache->image;
}

void FillRenderCacheRelease(FillRenderCache* cache, COffscreenImage* image) {
  if (image != cache->image && image != cache->second) delete image;
}

uint8_t* FillRenderCacheRow(FillRenderCache* cache, int32_t count) {
  if (count <= cache->rowCapacity) return cache->row;
  // The old pixels are not carried over, and earlier row pointers end here. A count of 200
  // allocates 600 bytes; a later count of 150 gets that same buffer back.
  MemFree(cache->row);
  cache->row = count > 0 ? static_cast<uint8_t*>(MemAlloc(size_t(count) * 3)) : nullptr;
  cache->rowCapacity = cache->row != nullptr ? count : 0;
  return cache->row;
}
