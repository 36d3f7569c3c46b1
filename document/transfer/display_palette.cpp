/*
 * Realises the current colour context's palette on the given device context if that is a palette
 * device, otherwise (a null one included) on a temporary screen context deleted before returning.
 */
#include "document/transfer/display_palette.h"

#include "color/cms_context.h"
#include "color/ui/cms_screen_palette.h"
#include "platform/gdi/dc.h"

int DocRealizePalette(const DocRecord*, HDC dc) {
  const ColorContext* context = CmsCurrentContext();
  if (context == nullptr) return 0;
  if (dc && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE))
    return int(CmsScreenPalette(dc, context->table, nullptr));
  const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (screen == 0) return 0;
  const int realised = int(CmsScreenPalette(screen, context->table, nullptr));
  DeleteDC(screen);
  return realised;
}
