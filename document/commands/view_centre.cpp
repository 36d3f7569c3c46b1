/*
 * Maps the middle of the active view's client area through its draw context, or halves the image
 * size when the window, context or client rect is missing.
 */
#include "document/commands/view_centre.h"

#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "platform/user/position.h"
#include "raster/view_map.h"

POINT ViewClientCentre(const DocRecord* record) {
  CImageView* view = DocGetActiveView(record);
  const HWND window = view ? DocHooksOf().viewWindow(view) : 0;
  const DrawContext* ctx = view ? DocHooksOf().viewContext(view) : nullptr;
  RECT client;
  if (!window || !ctx || !GetClientRect(window, &client))
    return {record->width / 2, record->height / 2};
  // A client rect starts at 0,0, so right and bottom are its size.
  const POINT device = {client.right / 2, client.bottom / 2};
  POINT image;
  CtxDeviceToImage(&image, ctx, &device);
  return image;
}
