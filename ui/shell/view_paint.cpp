#include "ui/shell/view_paint.h"

#include <algorithm>
#include <cmath>

#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "foundation/report.h"
#include "platform/base/codepage.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fills/pattern.h"
#include "raster/image.h"
#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_view.h"
#include "ui/shell/preferences.h"

int g_paintShortPaths = 0;
int g_paintComposites = 0;
bool (*g_paintFailHook)(const char* step) = nullptr;

namespace {

constexpr uint32_t OBJECT_MERGE_FLAGS = 0xA0000;

ColorRec g_maskOverlay = ClrPlain(CLR_RGB, 255, 0, 0, 0);
ColorRec g_checkerFirst = ClrPlain(CLR_RGB, 255, 255, 255, 0);
ColorRec g_checkerSecond = ClrPlain(CLR_RGB, 192, 192, 192, 0);
int g_channelTint = 0;

constexpr UINT STR_SECTION = 2604;
constexpr UINT STR_CHANNEL_TINT = 2615;
constexpr UINT STR_MASK_OVERLAY = 2616;
constexpr UINT STR_CHECKER_FIRST = 2625;
constexpr UINT STR_CHECKER_SECOND = 2626;

bool Fails(const char* step) { return g_paintFailHook && g_paintFailHook(step); }

// A display mode that shows one layer: the image, the mask or a channel alone.
bool SingleLayer(int displayMode) {
  return displayMode == 1 || displayMode == 2 || displayMode == 4;
}

bool Meets(const RectL& rect, int32_t x, int32_t y, int32_t w, int32_t h) {
  return rect.x0 < x + w && rect.x1 >= x && rect.bottom < y + h && rect.top >= y;
}

// The work image and the coverage of one paint, freed however the paint ends; the display's
// tint code goes back to 0 with them.
struct PaintScratch {
  DisplayContext* display;
  ImageHeader* work = nullptr;
  ImageHeader* coverage = nullptr;
  ~PaintScratch() {
    if (work) ImgFree(work);
    if (coverage) ImgFree(coverage);
    display->channelTint = 0;
  }
};

int Failed() {
  ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  return 0;
}

// The shown nodes from the base up composited into the work image, which lies at (x, y).
int Compose(DrawContext* ctx, ObjectNode* base, ImageHeader* work, ImageHeader* coverage,
            int32_t x, int32_t y, int32_t w, int32_t h) {
  for (ObjectNode* node = base; node; node = node->next) {
    if (!node->visible || !node->bitmap || !Meets(node->rect, x, y, w, h)) continue;
    ++g_paintComposites;
    int ok;
    if (node == base) {
      ok = !Fails("composite") && ImgComposite(ctx, work, 0, 0, w, h, nullptr, node->bitmap,
                                               x - node->rect.x0, y - node->rect.bottom, w, h,
                                               nullptr, 0);
    } else {
      ImageHeader* previousMask;
      RectL previousRect;
      ImgSetMask(&previousMask, &previousRect, node->bitmap, node->nodeMask, nullptr);
      const int opacity = CtxSetOpacity(ctx, (uint8_t)(node->opacity * 255 / 100));
      const int32_t dx = node->rect.x0 - x, dy = node->rect.bottom - y;
      const int32_t bw = RectWidth(node->rect), bh = RectHeight(node->rect);
      const uint32_t flags = (uint32_t)(node->mergeMode & 0xFFFF) | OBJECT_MERGE_FLAGS;
      if (Fails("composite"))
        ok = 0;
      else if (coverage)
        ok = ImgCompositeMasked(ctx, work, dx, dy, bw, bh, coverage, 0, node->bitmap, 0, 0,
                                flags);
      else
        ok = ImgComposite(ctx, work, dx, dy, bw, bh, nullptr, node->bitmap, 0, 0, bw, bh,
                          nullptr, flags);
      CtxSetOpacity(ctx, (uint8_t)opacity);
      ImgSetMask(nullptr, nullptr, node->bitmap, previousMask, &previousRect);
    }
    if (!ok) return 0;
  }
  return 1;
}

}  // namespace

void DrawViewGrid(CImageView* view, HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) {
  DocRecord* record = view ? view->GetRecord() : nullptr;
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  if (record == nullptr || doc == nullptr || DocGetActiveView(record) != view) return;
  CAppPreferences* prefs = GetPreferences();
  const ColorRec color = prefs ? prefs->m_gridColor : ClrPlain(CLR_RGB, 204, 204, 255, 0);
  const HPEN pen = ::CreatePen(prefs ? prefs->m_gridStyle : PS_SOLID, 1,
                               RGB(color.comp[2], color.comp[1], color.comp[0]));
  const HGDIOBJ previousPen = ::SelectObject(dc, pen);
  const int previousMode = ::SetROP2(dc, R2_COPYPEN);
  const ZoomRatio r = view->GetRatio();
  const double perPixel = (double)r.device / r.image;
  int32_t step[2];
  for (int axis = 0; axis < 2; ++axis) {
    const double res = axis ? record->yResolution : record->xResolution;
    step[axis] = std::max(1, (int)std::lround(UnitFromInternal(UNIT_PIXEL, res, doc->origin[axis])));
  }
  POINT o;
  CtxGetDeviceOrigin(&o, view->m_ctx);
  // The area inside the image, in device pixels.
  const int32_t x0 = std::max({x, o.x, 0}), y0 = std::max({y, o.y, 0});
  const int32_t x1 = std::min<int32_t>(x + width, o.x + (int32_t)std::lround(record->width * perPixel));
  const int32_t y1 = std::min<int32_t>(y + height, o.y + (int32_t)std::lround(record->height * perPixel));
  auto first = [&](int32_t start, int32_t origin, int32_t spacing) {
    const int32_t pixel = (int32_t)std::floor((start - origin) / perPixel);
    return pixel - pixel % spacing;
  };
  for (int32_t row = first(y0, o.y, step[1]);; row += step[1]) {
    const int32_t dy = o.y + (int32_t)std::lround(row * perPixel);
    if (dy >= y1) break;
    if (dy < y0) continue;
    ::MoveToEx(dc, x0, dy, nullptr);
    ::LineTo(dc, x1, dy);
  }
  for (int32_t column = first(x0, o.x, step[0]);; column += step[0]) {
    const int32_t dx = o.x + (int32_t)std::lround(column * perPixel);
    if (dx >= x1) break;
    if (dx < x0) continue;
    ::MoveToEx(dc, dx, y0, nullptr);
    ::LineTo(dc, dx, y1);
  }
  ::SetROP2(dc, previousMode);
  ::SelectObject(dc, previousPen);
  ::DeleteObject(pen);
}

int ChannelTintCode(int colorMode, int shownChannel, int baseIsGrey, int tintOn) {
  if (!tintOn || !baseIsGrey) return 0;
  const int n = shownChannel;
  switch (colorMode) {
    case DOC_MODE_RGB:
      return n >= 0 ? n + 1 : 0;
    case DOC_MODE_CMYK:
      return n >= 0 && n != 3 ? n + 4 : 0;
    case DOC_MODE_LAB:
      return n > 0 ? n + 6 : 0;
    default:
      return 0;
  }
}

int PaintDocumentView(CImageView* view, HDC dc, const RECT* rect, const BlitGeometry* geometry,
                      int overlays) {
  DocRecord* record = view ? view->GetRecord() : nullptr;
  DisplayContext* display = view ? view->m_display : nullptr;
  if (record == nullptr || record->objects == nullptr || display == nullptr) return 1;
  int32_t x = rect->left, y = rect->top, w = rect->right - rect->left,
          h = rect->bottom - rect->top;
  if (w <= 0 || h <= 0) return 1;
  ImgBlitSnapRect(geometry, &x, &y, &w, &h);
  if (w <= 0 || h <= 0) return 1;
  PaintScratch scratch{display};
  ObjectNode* base = record->objects;
  display->channelTint = ChannelTintCode(record->colorMode, record->shownChannel,
                                         base->bitmap && base->bitmap->type == IMG_GRAY8,
                                         g_channelTint);
  DrawContext* ctx = view->m_ctx;
  const bool single = SingleLayer(record->displayMode);
  if (base->next == nullptr && record->floating == nullptr && single && base->visible) {
    ++g_paintShortPaths;
    const int drawn =
        ImgDisplayDrawMapped(display, ctx, dc, x, y, w, h, base->bitmap, geometry, nullptr);
    if (view->m_showGrid && overlays) DrawViewGrid(view, dc, x, y, w, h);
    return drawn;
  }
  int32_t ix, iy, iw, ih;
  ImgBlitMapRect(geometry, &ix, &iy, &iw, &ih, x, y, w, h);
  if (!ImgBlitClipRect(geometry, &ix, &iy, &iw, &ih))
    return ImgDisplayDrawMapped(display, ctx, dc, x, y, w, h, base->bitmap, geometry, nullptr);

  const int32_t type = base->bitmap ? base->bitmap->type : IMG_RGB24;
  if (!Fails("work")) {
    if (single || (type != IMG_GRAY8 && type != IMG_MASK8))
      scratch.work = CreateImageLike(base->bitmap, iw, ih);
    else
      scratch.work = ImgCreate(IMG_RGB24, iw, ih, record->xResolution, record->yResolution, 1,
                               nullptr, nullptr);
  }
  if (scratch.work == nullptr) return Failed();
  if (!base->visible) {
    const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    scratch.coverage = ImgCreate(IMG_MASK8, iw, ih, record->xResolution, record->yResolution,
                                 1, &none, nullptr);
    if (scratch.coverage == nullptr) return Failed();
  }
  if (!Compose(ctx, base, scratch.work, scratch.coverage, ix, iy, iw, ih)) return Failed();
  // The checker shows where the objects leave the area open; its phase follows the image, so
  // it stays in place when the view scrolls.
  if (scratch.coverage &&
      !ImgFillPatternMasked(scratch.work, scratch.coverage, nullptr, 0, 0, iw, ih, ix, iy,
                            &g_checkerFirst, &g_checkerSecond))
    return Failed();
  const POINT offset = {ix, iy};
  const int drawn =
      ImgDisplayDrawMapped(display, ctx, dc, x, y, w, h, scratch.work, geometry, &offset);
  if (view->m_showGrid && overlays) DrawViewGrid(view, dc, x, y, w, h);
  return drawn;
}

int LoadDisplayColors() {
  char section[64];
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  g_channelTint = IniGetInt(section, ResLoadString(STR_CHANNEL_TINT), 0);
  IniGetRgb(section, ResLoadString(STR_MASK_OVERLAY), &g_maskOverlay, &g_maskOverlay);
  IniGetRgb(section, ResLoadString(STR_CHECKER_FIRST), &g_checkerFirst, &g_checkerFirst);
  IniGetRgb(section, ResLoadString(STR_CHECKER_SECOND), &g_checkerSecond, &g_checkerSecond);
  return 1;
}

int SaveDisplayColors() {
  char section[64];
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  IniSetInt(section, ResLoadString(STR_CHANNEL_TINT), g_channelTint);
  IniSetRgb(section, ResLoadString(STR_MASK_OVERLAY), &g_maskOverlay);
  IniSetRgb(section, ResLoadString(STR_CHECKER_FIRST), &g_checkerFirst);
  IniSetRgb(section, ResLoadString(STR_CHECKER_SECOND), &g_checkerSecond);
  return 1;
}

void GetMaskOverlayColor(ColorRec* out) { *out = g_maskOverlay; }
void SetMaskOverlayColor(const ColorRec* color) { g_maskOverlay = *color; }
void GetCheckerColors(ColorRec* first, ColorRec* second) {
  *first = g_checkerFirst;
  *second = g_checkerSecond;
}
void SetCheckerColors(const ColorRec* first, const ColorRec* second) {
  g_checkerFirst = *first;
  g_checkerSecond = *second;
}
int GetChannelTint() { return g_channelTint; }
void SetChannelTint(int flag) { g_channelTint = flag; }
