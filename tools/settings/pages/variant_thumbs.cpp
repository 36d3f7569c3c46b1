/*
 * Cuts variant thumbnails out of a strip bitmap, fits them to a button and draws them, keeping
 * them in one of three caches. Drawing looks in the given slot first; on a miss it loads the strip
 * unless the cache already holds it, composites one cell into a new image and puts that in the
 * slot. ThumbCacheCreate has to run before a slot can keep anything, while a negative slot draws
 * without one. ThumbCacheFree releases the thumbnails, the slot array and the strip together.
 */
#include "tools/settings/pages/variant_thumbs.h"

#include "document/image_like.h"
#include "document/tool_ids.h"
#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "platform/gdi/draw.h"
#include "platform/resource/images.h"
#include "platform/user/frame_draw.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/display/dib_image.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "tools/tool_shell.h"

namespace {

constexpr int CELL = 32, DITHER_DIFFUSE = 1, NO_FRAME = 0;

// Owns everything it points to. `view`, `strip` and `stripId` are set together and cleared
// together, and a `stripId` of 0 means that no strip is loaded.
struct Cache {
  ImageHeader** slots = nullptr;
  int count = 0;
  ImageHeader* view = nullptr;   // the strip bitmap as the module holds it, with its palette
  ImageHeader* strip = nullptr;  // the 8-bit strip the thumbnails are cut from
  UINT stripId = 0;
};
Cache g_caches[3];

Cache* CacheOf(int list) {
  if (list == THUMBS_PAGE) return &g_caches[0];
  if (list == THUMBS_STROKE_DIALOG) return &g_caches[1];
  if (list == THUMBS_BAR_PICKER) return &g_caches[2];
  return nullptr;
}

// The family's strip as an 8-bit image over the bitmap's palette (a strip of fewer bits is
// converted, dithered); the view of the bitmap stays with it.
bool LoadStrip(Cache* cache, UINT id) {
  ResImage res;
  if (!ResGetBitmap(AppGetResourceModule(), id, &res)) return false;
  ImageHeader* view = ImgFromDib(const_cast<BYTE*>(res.dib), res.dibBytes);
  if (view == nullptr) return false;
  ImageHeader* eight = nullptr;
  // Only a paletted strip of fewer than 8 bits needs the conversion; anything else is duplicated
  // as it is.
  if (view->type != IMG_PALETTED || view->bitsPerPixel == 8) {
    eight = ImgDuplicate(view);
  } else if ((eight = ImgCreatePaletted(view->palette, view->width, view->height, 8, 1, 0, 0, 1,
                                        nullptr, nullptr)) != nullptr) {
    DrawContext* ctx = CtxCreate();
    CtxSetDitherMode(ctx, DITHER_DIFFUSE);
    if (ctx == nullptr || !ImgConvert(ctx, eight, 0, 0, view, 0, 0, view->width, view->height)) {
      ImgFree(eight);
      eight = nullptr;
    }
    CtxFree(ctx);
  }
  // The cache fields are written only after both images exist, so a failed load leaves `stripId`
  // at 0 and the next thumbnail tries again.
  if (eight == nullptr) {
    ImgFree(view);
    return false;
  }
  cache->view = view;
  cache->strip = eight;
  cache->stripId = id;
  return true;
}

void FreeStrip(Cache* cache) {
  ImgFree(cache->strip);
  ImgFree(cache->view);
  cache->strip = cache->view = nullptr;
  cache->stripId = 0;
}

// The variant's cell fitted to w x h, smoothed.
ImageHeader* MakeThumb(Cache* cache, UINT stripId, int index, int32_t w, int32_t h) {
  // A cache holds one strip at a time. Asking for another family replaces the strip, but
  // thumbnails already in slots are images of their own and stay valid.
  if (cache->stripId != stripId) {
    FreeStrip(cache);
    LoadStrip(cache, stripId);
  }
  // Cell `index` ends at column (index + 1) * 32: a strip 320 wide serves 0 to 9, and index 10
  // would need 352 columns and gives null. A strip that failed to load ends here too.
  if (cache->strip == nullptr || (index + 1) * CELL > cache->strip->width) return nullptr;
  ImageHeader* thumb = CreateImageLike(cache->strip, w, h);
  DrawContext* ctx = thumb ? CtxCreate() : nullptr;
  if (ctx == nullptr) {
    ImgFree(thumb);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
  // The source starts at row height - 32, so a strip 40 rows high is read from row 8 on.
  const int ok = ImgComposite(ctx, thumb, 0, 0, w, h, nullptr, cache->strip, index * CELL,
                              cache->strip->height - CELL, CELL, CELL, nullptr, MERGE_NORMAL);
  CtxFree(ctx);
  if (!ok) {
    ImgFree(thumb);
    return nullptr;
  }
  return thumb;
}

}  // namespace

bool ThumbCacheCreate(int list, int count) {
  Cache* cache = CacheOf(list);
  if (cache == nullptr || count < 0) return false;
  // Freeing comes before the test for zero, so a count of 0 empties the cache and still succeeds.
  ThumbCacheFree(list);
  if (count == 0) return true;
  // The slots must start zeroed, since null marks an empty slot and ThumbCacheFree walks all of
  // them.
  cache->slots = static_cast<ImageHeader**>(MemCalloc(size_t(count), sizeof(ImageHeader*)));
  if (cache->slots == nullptr) return false;
  cache->count = count;
  return true;
}

ImageHeader* ThumbCacheGet(int list, int i) {
  const Cache* cache = CacheOf(list);
  return cache && i >= 0 && i < cache->count ? cache->slots[i] : nullptr;
}

void ThumbCachePut(int list, int i, ImageHeader* image) {
  Cache* cache = CacheOf(list);
  if (cache == nullptr || i < 0 || i >= cache->count) {
    ImgFree(image);
    return;
  }
  // Putting back the image a slot already holds must not free it, or the slot would keep a dead
  // pointer.
  if (cache->slots[i] != image) ImgFree(cache->slots[i]);
  cache->slots[i] = image;
}

void ThumbCacheFree(int list) {
  Cache* cache = CacheOf(list);
  if (cache == nullptr) return;
  for (int i = 0; i < cache->count; ++i) ImgFree(cache->slots[i]);
  MemFree(cache->slots);
  cache->slots = nullptr;
  cache->count = 0;
  FreeStrip(cache);
}

// The 0 for other tools makes DrawVariantImage return before it touches a strip.
UINT VariantStripId(int tool) {
  switch (tool) {
    case TOOL_PAINT_FAMILY: return 2843;
    case TOOL_EFFECT_FAMILY: return 2844;
    case TOOL_CLONE_FAMILY: return 2845;
    default: return 0;
  }
}

void DrawVariantThumb(const DRAWITEMSTRUCT* item, int list, int tool, int index, int count,
                      bool pressed) {
  DrawVariantThumbAt(item, list, index, tool, index, count, pressed);
}

void DrawVariantThumbAt(const DRAWITEMSTRUCT* item, int list, int slot, int tool, int index,
                        int count, bool pressed) {
  RECT r = item->rcItem;
  const bool beyond = index < 0 || index >= count;
  FillRect(item->hDC, &r, GetSysColorBrush(beyond ? COLOR_3DLIGHT : COLOR_BTNFACE));
  // BF_ADJUST shrinks `r` to the inside of the edge, so a 40 x 40 button leaves 36 x 36 for the
  // thumbnail. Raised and sunken edges are equally wide, and the shift when pressed keeps the
  // size, so one cached thumbnail fits both states.
  DrawEdge(item->hDC, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
  if (beyond) return;
  if (pressed) OffsetRect(&r, 1, 1);
  DrawVariantImage(item->hDC, r, list, slot, tool, index);
}

void DrawVariantImage(HDC dc, const RECT& r, int list, int slot, int tool, int index) {
  const UINT stripId = VariantStripId(tool);
  Cache* cache = CacheOf(list);
  if (cache == nullptr || index < 0 || stripId == 0 || r.right <= r.left || r.bottom <= r.top)
    return;
  const bool keep = slot >= 0;
  // A hit goes by the slot number alone; tool, index and size are not compared. A slot must
  // therefore stand for the same variant at the same size until its cache is freed.
  ImageHeader* thumb = keep ? ThumbCacheGet(list, slot) : nullptr;
  if (thumb == nullptr) {
    thumb = MakeThumb(cache, stripId, index, r.right - r.left, r.bottom - r.top);
    if (thumb == nullptr) return;
    if (keep) {
      ThumbCachePut(list, slot, thumb);
      // ThumbCachePut frees an image it has no slot for, so reading the slot back tells whether
      // `thumb` is still alive to be drawn.
      if (ThumbCacheGet(list, slot) != thumb) return;  // no slot for it: freed
    }
  }
  const RECT box = {r.left, r.top, r.right - 1, r.bottom - 1};
  ToolShell().drawThumbnail(dc, &box, thumb, COLOR_BTNFACE, NO_FRAME);
  if (!keep) ImgFree(thumb);
  // A cache that no window made keeps nothing after the drawing: no one would free its strip.
  if (cache->count == 0) FreeStrip(cache);
}
