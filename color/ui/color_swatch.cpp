/*
 * Draws palette entries and single colours as swatches, and colour buttons on a 3-D face. Both
 * swatch routines end in Draw, which first makes the three cached images fit the rectangle and
 * then has PalViewPaintColor paint with them; buttons bypass the cache and fill with a brush. The
 * images live in the context's interface fields, so swatches of one size drawn in turn share them,
 * while a change of size rebuilds them.
 */
#include "color/ui/color_swatch.h"

#include <cstdlib>

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/ui/color_brush.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/context_palette.h"
#include "color/ui/picker_palette_view.h"
#include "foundation/ui/ui_draw.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "raster/image.h"

int g_swatchCacheBuilds = 0;

namespace {

void Cross(HDC dc, const RECT* rect) {
  FillRect(dc, rect, GetSysColorBrush(COLOR_BTNFACE));
  // LineTo leaves out its end point, so the ends given lie one pixel beyond: in a 10 by 10
  // rectangle at 0,0 the strokes run from 0,0 to 9,9 and from 9,0 to 0,9.
  MoveToEx(dc, rect->left, rect->top, nullptr);
  LineTo(dc, rect->right, rect->bottom);
  MoveToEx(dc, rect->right - 1, rect->top, nullptr);
  LineTo(dc, rect->left - 1, rect->bottom);
}

int Width(const RECT& r) { return std::abs(int(r.right - r.left)); }
int Height(const RECT& r) { return std::abs(int(r.bottom - r.top)); }

void Draw(ColorContext* context, HDC dc, const RECT* rect, const ColorRec* colour) {
  if (!SwatchCacheFit(context, rect)) return;
  ColorUiFields* ui = context->ui;
  PalViewPaintColor(ui->swatchRgb, ui->swatchCmyk, ui->swatchLab, ui->swatchCtx, context->display,
                    dc, rect, colour);
}

}  // namespace

int SwatchCacheFit(ColorContext* context, const RECT* rect) {
  if (context == nullptr || context->ui == nullptr) return 0;
  ColorUiFields* ui = context->ui;
  const int w = Width(*rect), h = Height(*rect);
  // Only the size counts, so an equal rectangle elsewhere reuses the images. A missing image
  // forces a rebuild, which also retries after a failed creation.
  if (ui->swatchRgb && ui->swatchCmyk && ui->swatchLab && w == Width(ui->swatchRect) &&
      h == Height(ui->swatchRect))
    return 1;
  ImgFree(ui->swatchRgb);
  ImgFree(ui->swatchCmyk);
  ImgFree(ui->swatchLab);
  // Cleared before the size test, so that an empty rectangle leaves no freed pointers behind for
  // the next call or for ColorUiContextRelease.
  ui->swatchRgb = ui->swatchCmyk = ui->swatchLab = nullptr;
  if (w <= 0 || h <= 0) return 0;
  ++g_swatchCacheBuilds;
  ui->swatchRgb = ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ui->swatchCmyk = ImgCreate(IMG_CMYK32, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ui->swatchLab = ImgCreate(IMG_LAB24, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ui->swatchRect = *rect;
  return ui->swatchRgb && ui->swatchCmyk && ui->swatchLab;
}

void PalEntrySwatchDraw(HDC dc, const RECT* rect, int entry, ColorContext* context) {
  // Comes before the context test, so the cross is drawn without a context too.
  if (entry < 0) {
    Cross(dc, rect);
    return;
  }
  if (context == nullptr) return;
  ColorRec colour = {};
  if (!PalKindEntry(context, context->currentKind, entry, &colour, nullptr)) return;
  colour.name = nullptr;
  Draw(context, dc, rect, &colour);
}

int ColorSwatchDraw(ColorContext* context, HDC dc, const RECT* rect, const ColorRec* colour) {
  if (colour && colour->model != 0) Draw(context, dc, rect, colour);
  return 1;
}

void ColorButtonDraw(ColorContext* context, HDC dc, const RECT* rect, const ColorRec* colour,
                     BOOL pressed, BOOL enabled, BOOL arrow, BOOL focus) {
  if (context) CmsSelectScreenPalette(context, dc);
  const UINT state =
      (pressed ? UIB_LATCHED : 0) | (enabled ? 0 : UIB_DISABLED) | (arrow ? UIB_GLYPH_DOWN : 0);
  RECT inner = *rect;
  UiDrawButtonFace(dc, rect, &inner, state);
  const bool plain = colour == nullptr || colour->model == 0;
  if (plain) {
    Cross(dc, &inner);
  } else if (!enabled) {
    FillRect(dc, &inner, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  } else if (HBRUSH brush = CmsCreateBrush(context, dc, colour, CMS_BRUSH_DITHERED)) {
    FillRect(dc, &inner, brush);
    DeleteObject(brush);
  }
  if (arrow) UiDrawButtonGlyph(dc, &inner, UIB_GLYPH_DOWN | (enabled ? 0 : UIB_DISABLED));
  // DrawFocusRect inverts pixels, and a second call on the same ones would remove the rectangle;
  // it relies on the face having been redrawn above.
  if (focus) DrawFocusRect(dc, rect);
}
