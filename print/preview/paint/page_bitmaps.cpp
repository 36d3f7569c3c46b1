/*
 * Renders the job's current page into a bitmap, keeps it in the page's record and stretches it
 * onto a device. A request looks in the cache first; on a miss it sizes a bitmap, renders through
 * a temporary device chain, recolours a single plate if needed, converts to a packed DIB where
 * device bitmaps won't do, and stores the result. One shared setting tells whether the cached
 * handles are device bitmaps or packed DIBs, and the drawing code relies on it to read a handle.
 * The page, plate and device option are taken from the job at each call, so they must not change
 * between the lookup and the store.
 */
#include "print/preview/paint/page_bitmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "color/ui/context_palette.h"
#include "foundation/memory/memory.h"
#include "foundation/ui/wait_cursor.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/region.h"
#include "platform/kernel/memory.h"
#include "platform/profile/profile.h"
#include "print/output/sheet_draw.h"
#include "print/page_table.h"
#include "print/preview/paint/sheet_common.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/targets/print_targets.h"
#include "print/ui/print_run.h"
#include "raster/convert/convert.h"
#include "raster/display/dib_image.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/engine.h"
#include "render/dev/dev_calls.h"
#include "render/rp_calls.h"
#include "render/rp_engine.h"
#include "render/targets/gdi_target_data.h"

namespace {

constexpr int32_t kTargetGdi = 1;
constexpr int32_t kNoSinglePlate = 100;
constexpr int32_t kStretchLimitLow = 0;
constexpr int32_t kStretchLimitHigh = 6000;

bool Recolours(const PrintJob* job) { return !(job->markFlags & MARK_IN_COLOR); }

// The record of the page the slot loop draws.
PrintPageRec* CurrentPage(PrintJob* job) {
  if (!job->pageRecs || job->pageRecCount <= 0 || !job->outputState) return nullptr;
  return &job->pageRecs[PrnPageIndexOf(job, job->outputState->pageNumber)];
}

// The cache entry of the job's current page for a kind, by the job's device option; its plate
// stamp (null for the composite kind).
struct CacheSlot {
  PrintPageRec* page = nullptr;
  int index = 0;
  int32_t* stamp = nullptr;
};

// Finds the cache entry for the job's state at this moment; `page` stays null when there is no
// current page, and callers must test it before using the rest.
CacheSlot SlotOf(PrintJob* job, int recolour) {
  CacheSlot slot;
  slot.page = CurrentPage(job);
  if (!slot.page) return slot;
  const int variant = (job->outputFlags & OUT_DEVICE_OPTION) ? 1 : 0;
  // Recolouring takes precedence over the plate filter, so a recoloured page never lands in the
  // composite or plate entries.
  const int kind = recolour                                         ? PREVIEW_KIND_RECOLOURED
                   : PreviewPlateFilter(job) == PREVIEW_ALL_PLATES ? PREVIEW_KIND_COMPOSITE
                                                                   : PREVIEW_KIND_PLATE;
  // Two variants for each kind: a recoloured page with the device option on is 2 * 2 + 1 = 5, the
  // last of six entries.
  slot.index = kind * 2 + variant;
  // Plate and recoloured entries hold one plate at a time and need a stamp to tell which. The
  // composite entry has none, so it matches whatever plate is set.
  if (kind == PREVIEW_KIND_PLATE) slot.stamp = &slot.page->plateStamps[variant];
  if (kind == PREVIEW_KIND_RECOLOURED) slot.stamp = &slot.page->previewMarks[variant];
  return slot;
}

void Dib24Header(BITMAPINFOHEADER* h, int32_t width, int32_t height) {
  std::memset(h, 0, sizeof *h);
  h->biSize = sizeof *h;
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = 24;
  h->biCompression = BI_RGB;
  // DIB rows are padded to four bytes: 5 pixels take 15 bytes, stored as 16, so 10 rows need 160.
  // The positive height makes the rows run from the bottom up.
  h->biSizeImage = DWORD(((width * 3 + 3) & ~3) * height);
}

// A 24-bit DIB needs no colour table, so the pixels start right after the header.
size_t Dib24Bytes(const BITMAPINFOHEADER& h) { return sizeof h + h.biSizeImage; }

bool BitmapSize(HBITMAP bitmap, int32_t* width, int32_t* height) {
  BITMAP info = {};
  if (!GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
    return false;
  *width = info.bmWidth;
  *height = info.bmHeight;
  return true;
}

// A packed 24-bit DIB of the bitmap in a moveable global block, or 0.
HGLOBAL PackedDibOf(HDC dc, HBITMAP bitmap) {
  int32_t w, h;
  if (!BitmapSize(bitmap, &w, &h)) return 0;
  BITMAPINFOHEADER header;
  Dib24Header(&header, w, h);
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Dib24Bytes(header));
  auto* bytes = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    return 0;
  }
  std::memcpy(bytes, &header, sizeof header);
  // The header already copied into the block tells GetDIBits the format to write. The bitmap must
  // not be selected into a device context at this point.
  const int rows = GetDIBits(dc, bitmap, 0, UINT(h), bytes + sizeof header,
                             reinterpret_cast<BITMAPINFO*>(bytes), DIB_RGB_COLORS);
  GlobalUnlock(block);
  // A partial read counts as a failure. On success the caller owns the block and still owns the
  // bitmap.
  if (rows == h) return block;
  GlobalFree(block);
  return 0;
}

// A new image of `type` converted from `source`, which is freed; null when a step fails.
ImageHeader* ConvertInto(DrawContext* ctx, ImageHeader* source, int32_t type) {
  ImageHeader* out = ImgCreate(type, source->width, source->height, source->resolutionX,
                               source->resolutionY, IMG_STORE_STRIP, nullptr, nullptr);
  if (out && !ImgConvert(ctx, out, 0, 0, source, 0, 0, source->width, source->height)) {
    ImgFree(out);
    out = nullptr;
  }
  // The source goes on failure too, so a caller can overwrite its pointer with the result and has
  // nothing else to free.
  ImgFree(source);
  return out;
}

// The bitmap's size in pixels for the page's bounds on the slot device.
bool ThumbSize(PrintJob* job, DevRecord* device, const PrnRect& bounds, int32_t* w, int32_t* h) {
  // The page may run up or down in y, so the sides are taken as absolute values, in double to keep
  // the subtraction from overflowing.
  const double pw = std::abs(double(bounds.right) - bounds.left);
  const double ph = std::abs(double(bounds.top) - bounds.bottom);
  if (pw == 0 || ph == 0) return false;
  if (job->request && (job->request->callerOptions & CALLER_OWN_RECTS)) {
    // Pages placed by their own rectangles show at the device's size, a small page enlarged.
    PrnRect r = bounds;
    // The largest scale at which the page still fits the paper: a 10000 by 4000 page on 20000 by
    // 10000 paper gives min(2.5, 2) = 2. A scale of 1 or less leaves the page as it is.
    const double s = std::min(job->paperHeight / ph, job->paperWidth / pw);
    if (s > PREVIEW_ASPECT_LIMIT) {
      r.right = r.left + int32_t((r.right - r.left) * s);
      r.bottom = r.top + int32_t((r.bottom - r.top) * s);
    }
    POINT c[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // Uses the mapping set on the device at the time of the call, so the bitmap's size follows the
    // caller's current zoom.
    DevLPtoDP(device, c, c, 2);
    *w = std::abs(c[1].x - c[0].x);
    *h = std::abs(c[1].y - c[0].y);
  } else {
    // The longer side gets 512 pixels: an aspect of 2 gives 512 by 256, 0.5 gives 256 by 512. An
    // aspect of 1000 would give height 0, which the lower limit of 1 below prevents.
    const double a = pw / ph;
    const double c = PREVIEW_THUMB_SIZE;
    if (a > PREVIEW_ASPECT_LIMIT) {
      *w = PREVIEW_THUMB_SIZE;
      *h = int32_t(c / a);
    } else {
      *h = PREVIEW_THUMB_SIZE;
      *w = int32_t(a * c);
    }
  }
  *w = std::max(*w, 1);
  *h = std::max(*h, 1);
  return true;
}

bool DibOverride() {
  return GetPrivateProfileIntA(PREVIEW_OVERRIDE_SECTION, PREVIEW_OVERRIDE_KEY, 0,
                               PrnSettingsPath()) != 0;
}

}  // namespace

int PreviewRenderPageDirect(PreviewPainter* painter, DevRecord* device, const PrnRect* source,
                            const PrnRect* destination) {
  PrintJob* job = painter->job;
  // The engine is entered last in this test, so a refusal here needs no leave; from here on the
  // function runs to the single leave at its end.
  if (!job->outputState || !RpEngineEnter()) return 0;
  GdiTargetData* target = PreviewTarget(job);
  DevRecord* const targetDevice = target->device;

  // The job's target data made for the device, as the printer's would be.
  const HANDLE printer = job->printerDevice;
  const int mode = PrnOutputMode(job);
  // The setup reads the job's fields, so the device and the driver mode are put in place just for
  // that call. The mode and printer handle go back at once, but the target keeps this device until
  // the chain has finished drawing.
  target->device = device;
  job->printerDevice = device->dc;
  PrnSetOutputMode(job, PRN_MODE_DRIVER);
  PrnSetupTargetData(job);
  PrnSetOutputMode(job, mode);
  job->printerDevice = printer;

  const bool composite = PreviewPlateFilter(job) == PREVIEW_ALL_PLATES;
  // A composite page goes straight to the GDI target, while a single plate goes through the
  // preview target, which is made from the job itself.
  COutputDevice* chain =
      composite ? RpCreate(kTargetGdi, target) : RpCreate(PRN_TARGET_PREVIEW, job);
  int result = 0;
  if (chain) {
    job->deviceChain = chain;
    // The flag is set just for composites; a single plate is recoloured later, on its finished
    // bitmap.
    ClrFilter* filter = PrnPushColorFilter(job, chain, Recolours(job) && composite);
    const bool mapped = source && destination;
    if (mapped) {
      const RectL from = {source->left, source->top, source->right, source->bottom};
      const RectL to = {destination->left, destination->top, destination->right,
                        destination->bottom};
      RpPushViewMap(chain, &from, &to);
    }
    SIZE extent = {};
    DevGetViewportExt(device, &extent);
    // Without a viewport extent or a drawing callback nothing is drawn, and the result then
    // depends on the cancel flag alone.
    if (extent.cx && extent.cy && job->drawPage)
      job->drawPage(chain, chain, job->outputState->pageNumber,
                    (job->outputFlags & OUT_DEVICE_OPTION) ? 1 : 0, job->request);
    // Undone in the reverse order of setup: view map, colour filter, then the chain they were
    // pushed on.
    if (mapped) RpPopViewMap(chain);
    PrnPopColorFilter(job, chain, filter);
    RpDestroy(chain);
    job->deviceChain = nullptr;
    // A cancelled page returns 0, which keeps a half-drawn bitmap out of the cache.
    result = job->cancelled ? 0 : 1;
  }
  target->device = targetDevice;
  RpEngineLeave();
  return result;
}

HANDLE PreviewGetPageBitmap(PreviewPainter* painter, DevRecord* device, RECT* out) {
  PrintJob* job = painter->job;
  const int recolour = Recolours(job) ? 1 : 0;
  if (HANDLE cached = PreviewFindCachedPageBitmap(painter, out, recolour)) return cached;
  const PrintPageRec* page = CurrentPage(job);
  int32_t w, h;
  // The page test also covers the slot taken below, which resolves the same current page.
  if (!page || !ThumbSize(job, device, page->rect, &w, &h)) return 0;

  // A stale plate bitmap of the page goes before its replacement is made.
  const CacheSlot slot = SlotOf(job, recolour);
  PrnFreePreviewImage(&slot.page->previewImages[slot.index]);

  if (job->colorContext) CmsSelectScreenPalette(job->colorContext, device->dc);
  DevRecord* memory = DevCreateCompatibleDC(device);
  if (!memory) return 0;
  // Made for the device and not for the new memory context, whose initial bitmap is monochrome and
  // would yield a monochrome one. The extra pixel each way holds the far edges at w and h.
  HBITMAP bitmap = CreateCompatibleBitmap(device->dc, w + 1, h + 1);
  if (!bitmap) {
    DevDeleteDC(memory);
    return 0;
  }
  const HPALETTE palette =
      job->colorContext ? CmsSelectScreenPalette(job->colorContext, memory->dc) : 0;
  const HGDIOBJ old = SelectObject(memory->dc, bitmap);

  // White paper, then the page's bounds onto the bitmap in the page's own y direction.
  const RECT rect = {0, 0, w + 1, h + 1};
  // Text mapping lets the white fill count in pixels; the page's mapping replaces it afterwards.
  DevSetMapMode(memory, PREVIEW_MAP_TEXT);
  DevSetViewportOrg(memory, 0, 0, nullptr);
  SelectClipRgn(memory->dc, 0);
  DevFillRect(memory, &rect, HBRUSH(GetStockObject(WHITE_BRUSH)));
  const PrnRect& b = page->rect;
  DevSetMapMode(memory, PREVIEW_MAP_ANISOTROPIC);
  DevSetViewportOrg(memory, 0, 0, nullptr);
  DevSetViewportExt(memory, w, h, nullptr);
  DevSetWindowOrg(memory, b.left, b.top, nullptr);
  // The extent grows by one unit away from zero, whichever way y runs: top 5000 and bottom -5000
  // give -10001, and the negative sign turns a y-up page the right way round in the bitmap.
  DevSetWindowExt(memory, b.right - b.left + 1, b.bottom - b.top + (b.bottom < b.top ? -1 : 1),
                  nullptr);

  WaitCursorBegin();
  HANDLE result = 0;
  if (PreviewRenderPageDirect(painter, memory, nullptr, nullptr)) {
    const bool stretch = (DevGetDeviceCaps(device, RASTERCAPS) & RC_STRETCHBLT) && !DibOverride();
    // Recorded only after a successful render, and before the store, so that the drawing code
    // reads the new handle as the right type.
    PrnSetPreviewImagesAreBitmaps(stretch);
    // Deselected first, because GetDIBits, used by both conversions below, needs a bitmap that no
    // device context holds.
    SelectObject(memory->dc, old);
    result = bitmap;
    if (recolour && job->singlePlate != kNoSinglePlate) {
      // The plain bitmap is deleted whether or not this works; a failure leaves `result` 0 and
      // nothing is cached.
      result = PreviewRecolourPlateBitmap(device, bitmap);
      DeleteObject(bitmap);
    }
    // From here the handle is a global memory block and no longer a GDI object, so it must not be
    // selected or passed to DeleteObject.
    if (!stretch && result) {
      if (const HGLOBAL dib = PackedDibOf(memory->dc, HBITMAP(result))) {
        DeleteObject(result);
        result = dib;
      } else {
        DeleteObject(result);
        result = 0;
      }
    }
    // The cache now owns the handle that is also returned, so the caller must not free it.
    if (result) PreviewStorePageBitmap(painter, result, rect, recolour);
  } else {
    SelectObject(memory->dc, old);
    DeleteObject(bitmap);
  }
  if (palette) SelectPalette(memory->dc, palette, FALSE);
  WaitCursorEnd();
  DevDeleteDC(memory);
  *out = rect;
  return result;
}

HANDLE PreviewFindCachedPageBitmap(PreviewPainter* painter, RECT* out, int recolour) {
  const CacheSlot slot = SlotOf(painter->job, recolour);
  if (!slot.page) return 0;
  const HANDLE bitmap = slot.page->previewImages[slot.index];
  // An entry stamped with plate 2 is a miss while plate 3 is shown. The old handle stays in the
  // record until PreviewGetPageBitmap frees it.
  if (!bitmap || (slot.stamp && *slot.stamp != painter->job->singlePlate)) return 0;
  *out = slot.page->previewRects[slot.index];
  return bitmap;
}

// Overwrites the entry without freeing what it held, so the caller must have released the old
// image first.
void PreviewStorePageBitmap(PreviewPainter* painter, HANDLE bitmap, const RECT& rect,
                            int recolour) {
  const CacheSlot slot = SlotOf(painter->job, recolour);
  if (!slot.page) return;
  slot.page->previewImages[slot.index] = bitmap;
  slot.page->previewRects[slot.index] = rect;
  if (slot.stamp) *slot.stamp = painter->job->singlePlate;
}

HBITMAP PreviewRecolourPlateBitmap(DevRecord* device, HBITMAP bitmap) {
  WaitCursorBegin();
  HBITMAP result = 0;
  int32_t w, h;
  DrawContext* ctx = ImgEngineStart() ? CtxCreate() : nullptr;
  BITMAPINFOHEADER header;
  if (ctx && BitmapSize(bitmap, &w, &h)) {
    Dib24Header(&header, w, h);
    const size_t bytes = Dib24Bytes(header);
    auto* dib = static_cast<uint8_t*>(MemAlloc(bytes));
    ImageHeader* image = nullptr;
    if (dib) {
      std::memcpy(dib, &header, sizeof header);
      // Fewer rows than the height leave `image` null, and the buffer is then freed below.
      if (GetDIBits(device->dc, bitmap, 0, UINT(h), dib + sizeof header,
                    reinterpret_cast<BITMAPINFO*>(dib), DIB_RGB_COLORS) == h)
        image = ImgFromDibOwned(dib, bytes);
      // Once the image is made it owns the buffer, so it is freed here only when that did not
      // happen.
      if (!image) MemFree(dib);
    }
    // The plate's inks as they print: grey, then the inks of grey, then the screen's colours.
    if (image) image = ConvertInto(ctx, image, IMG_GRAY8);
    if (image) image = ConvertInto(ctx, image, IMG_CMYK32);
    if (image) image = ConvertInto(ctx, image, IMG_RGB24);
    // The conversions keep width and height, so the first header and byte count serve for the way
    // back as well.
    auto* back = image ? static_cast<uint8_t*>(MemAlloc(bytes)) : nullptr;
    if (back) {
      std::memcpy(back, &header, sizeof header);
      if (ImgConvertToDib(ctx, back, bytes, image))
        result = CreateDIBitmap(device->dc, &header, CBM_INIT, back + sizeof header,
                                reinterpret_cast<BITMAPINFO*>(back), DIB_RGB_COLORS);
      MemFree(back);
    }
    if (image) ImgFree(image);
  }
  if (ctx) {
    CtxFree(ctx);
    ImgEngineStop();
  }
  WaitCursorEnd();
  return result;
}

void PreviewBlitPageBitmap(PreviewPainter* painter, DevRecord* device, const PrnRect& d,
                           const RECT* source, HANDLE bitmap) {
  PrintJob* job = painter->job;
  // Drops surplus rows and columns instead of combining them, as the default mode would, which
  // spoils colours when a page is shrunk.
  SetStretchBltMode(device->dc, COLORONCOLOR);
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  if (PrnPreviewImagesAreBitmaps()) {
    int32_t w, h;
    DevRecord* memory =
        BitmapSize(HBITMAP(bitmap), &w, &h) ? DevCreateCompatibleDC(device) : nullptr;
    if (!memory) return;
    DevSetMapMode(memory, PREVIEW_MAP_TEXT);
    DevSetViewportOrg(memory, 0, 0, nullptr);
    DevSetWindowOrg(memory, 0, 0, nullptr);
    const HPALETTE palette =
        job->colorContext ? CmsSelectScreenPalette(job->colorContext, memory->dc) : 0;
    const HGDIOBJ old = SelectObject(memory->dc, bitmap);
    // A mirrored sheet gives the destination a negative width, which only the unlimited
    // transfer takes.
    POINT c[2] = {{d.left, d.top}, {d.right, d.bottom}};
    // Compared in device pixels, since the mapping decides the direction: a left edge at 400 and a
    // right edge at 100 mean a mirrored sheet.
    DevLPtoDP(device, c, c, 2);
    const bool mirrored = c[1].x < c[0].x;
    if (source)
      DevStretchBlt(device, d.left, d.top, dw, dh, memory, source->left, source->top,
                    source->right - source->left, source->bottom - source->top, SRCCOPY);
    else if (mirrored)
      DevStretchBlt(device, d.left, d.top, dw, dh, memory, 0, 0, w, h, SRCCOPY);
    else
      DevStretchBltLimited(device, d.left, d.top, dw, dh, memory, 0, 0, w, h, SRCCOPY,
                           kStretchLimitLow, kStretchLimitHigh);
    // A bitmap can be selected into one context at a time, so the cached one must be let go before
    // the next drawing or deletion.
    SelectObject(memory->dc, old);
    if (palette) SelectPalette(memory->dc, palette, FALSE);
    DevDeleteDC(memory);
    return;
  }
  // A packed DIB, drawn in device pixels.
  const SIZE_T bytes = GlobalSize(bitmap);
  const auto* dib = static_cast<const uint8_t*>(GlobalLock(bitmap));
  if (!dib) return;
  DibLayout layout;
  // The block's size bounds the check, and a DIB that fails it is not drawn.
  if (DibCheckPacked(dib, bytes, DIB_RGB_COLORS, &layout)) {
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib);
    POINT c[2] = {{d.left, d.top}, {d.right, d.bottom}};
    // Must come before the switch to text mapping below, as the corners are in sheet units and
    // need the caller's mapping.
    DevLPtoDP(device, c, c, 2);
    const RECT whole = {0, 0, info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight)};
    // `source` counts from the top while the transfer counts from the bottom: in a bitmap 400
    // high, rows 0 to 100 start at 400 - 100 = 300.
    const RECT& s = source ? *source : whole;
    DevSaveDC(device);
    DevSetMapMode(device, PREVIEW_MAP_TEXT);
    DevSetWindowOrg(device, 0, 0, nullptr);
    DevSetViewportOrg(device, 0, 0, nullptr);
    // Rows from the bottom, as the platform measures a bottom-up DIB's source.
    StretchDIBits(device->dc, c[0].x, c[0].y, c[1].x - c[0].x, c[1].y - c[0].y, s.left,
                  whole.bottom - s.bottom, s.right - s.left, s.bottom - s.top,
                  dib + layout.headerBytes + layout.colorBytes, info, DIB_RGB_COLORS, SRCCOPY);
    DevRestoreDC(device, -1);
  }
  GlobalUnlock(bitmap);
}
