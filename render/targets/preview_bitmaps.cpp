/*
 * Draws a preview request off screen by pointing the target's data at a memory device, running the
 * ordinary drawing code, and reading the bitmap back. The main picture goes through the chain this
 * target already belongs to, the passes through a second chain built on a copy of the data. Both
 * chains share one canvas that is not cleared between passes, except that pass 3 starts on black,
 * so the order of the steps decides what each image shows. A failure at any step frees the images
 * made so far, and the request ends with none.
 */
#include "render/targets/preview_bitmaps.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "color/cms_context.h"
#include "color/ui/cms_screen_palette.h"
#include "color/ui/color_brush.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "render/dev/dev_calls.h"
#include "render/pipeline.h"
#include "render/rp_calls.h"
#include "render/targets/gdi_target.h"

namespace {

// A memory device over a bitmap of the preview's size, with the screen palette on displays;
// all of it released when the canvas goes.
struct PreviewCanvas {
  DevRecord* device = nullptr;
  HBITMAP bitmap = 0;
  HGDIOBJ oldBitmap = 0;
  HPALETTE oldPalette = 0;
  // A flag of its own, since a null old palette could not tell a failed selection from no
  // selection.
  bool paletteSelected = false;
  int width = 0, height = 0;

  ~PreviewCanvas() {
    // Everything else in the canvas is made after the device, so without one there is nothing to
    // release.
    if (device == nullptr) return;
    if (paletteSelected) SelectPalette(device->dc, oldPalette, FALSE);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    if (oldBitmap != 0) SelectObject(device->dc, oldBitmap);
    if (bitmap != 0) DeleteObject(bitmap);
    DevDeleteDC(device);
  }

  // Paints the whole bitmap and a pixel around it with the brush; false when it cannot.
  bool Clear(HBRUSH brush) {
    // The corners are given in device pixels and converted, so clearing works both before the
    // mapping is set and later, under the preview's mapping, for pass 3. The margin keeps the
    // edges covered when the conversion rounds.
    POINT corners[2] = {{-1, -1}, {width + 1, height + 1}};
    DevDPtoLP(device, corners, corners, 2);
    const HGDIOBJ old = SelectObject(device->dc, brush);
    const int done = DevPatBlt(device, corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                               corners[1].y - corners[0].y, PATCOPY);
    // The caller may delete its brush right after this call, so it must not stay selected.
    SelectObject(device->dc, old);
    return done != 0;
  }

  // The bitmap read back as a 24-bit image, or null.
  ImageHeader* ReadBack() const {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // DIB rows are padded to four bytes: a width of 5 needs 15 bytes and takes 16, a width of 4
    // takes exactly 12.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> rows(stride * height);
    if (GetDIBits(device->dc, bitmap, 0, height, rows.data(), &info, DIB_RGB_COLORS) != height) return nullptr;
    ImageHeader* image = ImgCreate(IMG_RGB24, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    if (image == nullptr) return nullptr;
    // Both count their rows from the bottom.
    if (!ImgWriteRect(image, 0, 0, width, height, static_cast<int32_t>(stride), rows.data(), 0)) {
      ImgFree(image);
      return nullptr;
    }
    return image;
  }
};

// The printer's scaling exponents; 0 and 0 where the device has none.
POINT ScalingExponents(HDC dc) {
  POINT exponents = {0, 0};
  // The exponents are used as right shifts, 1 halving the size and 2 quartering it. A failed
  // escape may leave anything in the point, so it is zeroed again, and the clamp keeps the shift
  // count valid.
  if (Escape(dc, GETSCALINGFACTOR, 0, nullptr, &exponents) <= 0) exponents = {0, 0};
  return {std::clamp<LONG>(exponents.x, 0, 30), std::clamp<LONG>(exponents.y, 0, 30)};
}

// Colour correction off for the life of the guard.
class CorrectionOff {
 public:
  explicit CorrectionOff(ColorContext* context) : context_(context), saved_(CmsIsCorrecting(context)) {
    // With a null context the guard changes no setting; passes that keep correction rely on this.
    if (context_ != nullptr) CmsSetCorrection(context_, CMS_CORRECT_QUIET);
  }
  ~CorrectionOff() {
    if (context_ != nullptr) CmsSetCorrection(context_, saved_ | CMS_CORRECT_QUIET);
  }
  // A copy would restore the setting a second time, possibly in the middle of another pass.
  CorrectionOff(const CorrectionOff&) = delete;
  CorrectionOff& operator=(const CorrectionOff&) = delete;

 private:
  ColorContext* context_;
  int saved_;
};

}  // namespace

void PreviewFreeOutputs(PreviewRequest* request) {
  ImgFree(request->mainOutput);
  request->mainOutput = nullptr;
  for (PreviewPass& pass : request->passes) {
    ImgFree(pass.output);
    pass.output = nullptr;
  }
}

int32_t CGdiTarget::RenderToBitmaps(PreviewRequest* request) {
  // The places are cleared before anything can fail, because the cleanup below frees whatever they
  // hold. Images left from an earlier render are not freed here; the caller must have done that.
  request->mainOutput = nullptr;
  for (PreviewPass& pass : request->passes) pass.output = nullptr;
  const int32_t done = RenderPreview(request);
  if (!done) PreviewFreeOutputs(request);
  return done;
}

int32_t CGdiTarget::RenderPreview(PreviewRequest* request) {
  DevRecord* device = m_data->device;
  // The area in device pixels, two more on every side.
  POINT area[2] = {{request->rect.x0, request->rect.top}, {request->rect.x1, request->rect.bottom}};
  DevLPtoDP(device, area, area, 2);
  POINT pixels[2] = {{std::min(area[0].x, area[1].x) - 2, std::min(area[0].y, area[1].y) - 2},
                     {std::max(area[0].x, area[1].x) + 2, std::max(area[0].y, area[1].y) + 2}};
  POINT corners[2];
  DevDPtoLP(device, pixels, corners, 2);

  PreviewCanvas canvas;
  const POINT exponents = ScalingExponents(device->dc);
  // For an area from 10 to 110 the pixels run from 8 to 112, which gives a width of 105, or 52
  // with an exponent of 1. The difference is taken in 64 bits so that it cannot overflow.
  canvas.width = std::max<int>(1, static_cast<int>((static_cast<int64_t>(pixels[1].x) - pixels[0].x + 1) >> exponents.x));
  canvas.height = std::max<int>(1, static_cast<int>((static_cast<int64_t>(pixels[1].y) - pixels[0].y + 1) >> exponents.y));
  canvas.device = DevCreateCompatibleDC(device);
  if (canvas.device == nullptr) return 0;
  HDC dc = canvas.device->dc;
  if (m_data->colorContext != nullptr && DevGetDeviceCaps(device, TECHNOLOGY) == DT_RASDISPLAY) {
    HPALETTE palette = 0;
    if (CmsScreenPalette(dc, m_data->colorContext->table, &palette) != 0 && palette != 0) {
      canvas.oldPalette = SelectPalette(dc, palette, FALSE);
      canvas.paletteSelected = true;
      RealizePalette(dc);
    }
  }
  // Made for the original device: a new memory context holds a monochrome bitmap, and one
  // compatible with it would be monochrome too.
  canvas.bitmap = CreateCompatibleBitmap(device->dc, canvas.width, canvas.height);
  if (canvas.bitmap == 0) return 0;
  canvas.oldBitmap = SelectObject(dc, canvas.bitmap);
  if (canvas.oldBitmap == 0) return 0;
  if (request->image == nullptr) {
    const HBRUSH brush = CmsCreateBrush(m_data->colorContext, dc, &request->background, m_data->colorMode);
    if (brush == 0) return 0;
    const bool cleared = canvas.Clear(brush);
    DeleteObject(brush);
    if (!cleared) return 0;
  }
  DevSetMapMode(canvas.device, MM_ANISOTROPIC);
  // The mapping puts the area's first corner on pixel 0 and the opposite one on the last pixel,
  // hence the extents of one less than the size. Drawing code can go on using the request's own
  // units.
  DevSetWindowOrg(canvas.device, corners[0].x, corners[0].y, nullptr);
  if (!DevSetWindowExt(canvas.device, corners[1].x - corners[0].x, corners[1].y - corners[0].y, nullptr)) return 0;
  DevSetViewportOrg(canvas.device, 0, 0, nullptr);
  DevSetViewportExt(canvas.device, std::max(1, canvas.width - 1), std::max(1, canvas.height - 1), nullptr);

  // The main picture: the image and the client's drawing through the chain, onto the canvas.
  COutputDevice* head = owner != nullptr ? owner : this;
  // Targets draw on whatever record the data names, so this swap redirects the whole chain. It
  // must be undone before any return, as the canvas deletes its device on leaving.
  m_data->device = canvas.device;
  int32_t drawn = RP_OK;
  if (request->image != nullptr) drawn = RpDrawBitmap(head, request->image, &request->imageRect);
  if (drawn == RP_OK && m_client.callbacks[2] != nullptr)
    m_client.callbacks[2](reinterpret_cast<intptr_t>(head), reinterpret_cast<intptr_t>(request->clientWords),
                          m_client.context);
  m_data->device = device;
  if (drawn != RP_OK) return 0;
  request->mainOutput = canvas.ReadBack();
  if (request->mainOutput == nullptr) return 0;
  if (request->mainOnly) return 1;

  // Copied after the swap is undone, so the target's own data keeps its device while the passes
  // draw on the canvas. Copy and canvas are declared before the chain and so outlive it.
  GdiTargetData copy = *m_data;
  copy.device = canvas.device;
  copy.callbacks = m_client;
  CDevicePipeline chain(1, &copy);
  const RectL& r = request->rect;
  for (int i = 0; i < PREVIEW_PASSES; ++i) {
    PreviewPass& pass = request->passes[i];
    if (!pass.present) continue;
    const bool uncorrected = i == 2 || i == 3;
    // Lives for one turn of the loop, so correction comes back after the pass and also when the
    // pass returns early.
    CorrectionOff off(uncorrected ? m_data->colorContext : nullptr);
    int32_t result = RP_OK;
    if (i == 0 || i == 3) {
      if (i == 3 && !canvas.Clear(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)))) return 0;
      result = chain.DrawImage(&request->style, pass.image, request->mode, &request->source, &request->matrix,
                               &request->destination, 0, 0);
    } else {
      StyleRec style = {pass.fill, nullptr, nullptr, 0, nullptr, nullptr};
      result = chain.DrawRectangle(&style, (r.x0 + r.x1) / 2, (r.top + r.bottom) / 2, std::abs(r.x1 - r.x0),
                                   std::abs(r.top - r.bottom), 0, 0, &pass.bounds, 0);
    }
    if (result != RP_OK) return 0;
    pass.output = canvas.ReadBack();
    if (pass.output == nullptr) return 0;
  }
  return 1;
}
