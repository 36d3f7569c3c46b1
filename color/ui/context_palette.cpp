/*
 * Keeps one palette handle per colour context and the flags that tell whether it was prepared and
 * is in force. Preparing fetches it once and later only realises it again; selecting prepares on
 * demand; detaching clears the flags, so the next selection starts afresh. The handle is changed
 * through SetPalette at the end of each route, which keeps the display context's copy equal.
 */
#include "color/ui/context_palette.h"

#include "color/cms_context.h"
#include "color/ui/cms_screen_palette.h"
#include "platform/gdi/palette.h"
#include "platform/user/paint.h"
#include "raster/screen/display_context.h"

namespace {

constexpr int DITHER_SMOOTH = 6, DITHER_ORDERED = 3;

void SetPalette(ColorContext* context, HPALETTE palette) {
  context->screenPalette = palette;
  if (context->display) context->display->systemPalette = palette;
}

}  // namespace

int CmsPrepareScreenPalette(ColorContext* context, HDC dc) {
  if (context == nullptr) return 0;
  const HDC screen = dc ? 0 : GetDC(0);
  const HDC target = dc ? dc : screen;
  int realised = 0;
  if (!context->screenPalettePrepared) {
    HPALETTE palette = context->screenPalette;
    // The local handle goes in as the current palette and comes back as the one to use, possibly
    // null.
    realised = int(CmsScreenPalette(target, context->table, &palette));
    context->screenPalette = palette;
    context->screenPaletteInForce = palette != 0;
  } else if (context->screenPalette) {
    SelectPalette(target, context->screenPalette, FALSE);
    realised = int(RealizePalette(target));
  }
  // Set even when no palette resulted, so "prepared, but none" is not tried again until a detach.
  context->screenPalettePrepared = true;
  SetPalette(context, context->screenPalette);
  if (screen) ReleaseDC(0, screen);
  return realised;
}

HPALETTE CmsSelectScreenPalette(ColorContext* context, HDC dc) {
  if (context == nullptr) return 0;
  if (!context->screenPalettePrepared) CmsPrepareScreenPalette(context, dc);
  // Applies even when the context has no palette; dither modes other than DITHER_SMOOTH stay as
  // they are.
  if (context->display && ImgDisplayGetDither(context->display) == DITHER_SMOOTH)
    ImgDisplaySetDither(context->display, DITHER_ORDERED);
  return context->screenPalette ? SelectPalette(dc, context->screenPalette, FALSE) : 0;
}

HPALETTE CmsGetScreenPalette(const ColorContext* context) {
  return context && context->screenPalettePrepared ? context->screenPalette : 0;
}

HPALETTE CmsDetachScreenPalette(ColorContext* context) {
  if (context == nullptr) return 0;
  // Read before the flag is cleared, since CmsGetScreenPalette gives null for an unprepared
  // context.
  const HPALETTE old = CmsGetScreenPalette(context);
  SetPalette(context, 0);
  context->screenPalettePrepared = false;
  context->screenPaletteInForce = false;
  return old;
}

HPALETTE CmsAttachScreenPalette(ColorContext* context, HPALETTE palette, int inForce,
                                int inForceFromPalette) {
  if (context == nullptr) return 0;
  const HPALETTE old = CmsGetScreenPalette(context);
  // Marks the attached palette as prepared, which stops CmsPrepareScreenPalette from fetching
  // another in its place.
  context->screenPalettePrepared = true;
  SetPalette(context, palette);
  context->screenPaletteInForce = inForceFromPalette && !inForce ? palette != 0 : inForce != 0;
  return old;
}

void CmsRenewScreenPalette(ColorContext* context) {
  CmsDetachScreenPalette(context);
  if (CmsDeviceCaps(context) & CMS_CORRECT_FAST) CmsPrepareScreenPalette(context, 0);
}
