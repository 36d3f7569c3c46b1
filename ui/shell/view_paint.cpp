#include "ui/shell/view_paint.h"

#include "document/doc_record.h"
#include "document/object_node.h"
#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_draw.h"
#include "ui/shell/image_view.h"

int g_paintShortPaths = 0;

namespace {

// A display mode that shows one layer: the image, the mask or a channel alone.
bool SingleLayer(int displayMode) {
  return displayMode == 1 || displayMode == 2 || displayMode == 4;
}

}  // namespace

int PaintDocumentView(CImageView* view, HDC dc, const RECT* rect, const BlitGeometry* geometry,
                      int overlays) {
  (void)overlays;
  DocRecord* record = view ? view->GetRecord() : nullptr;
  if (record == nullptr || record->objects == nullptr || view->m_display == nullptr) return 1;
  int32_t x = rect->left, y = rect->top, w = rect->right - rect->left,
          h = rect->bottom - rect->top;
  if (w <= 0 || h <= 0) return 1;
  ImgBlitSnapRect(geometry, &x, &y, &w, &h);
  if (w <= 0 || h <= 0) return 1;
  ObjectNode* base = record->objects;
  const bool shortPath = base->next == nullptr && record->floating == nullptr &&
                         SingleLayer(record->displayMode) && base->visible;
  if (shortPath) ++g_paintShortPaths;
  return ImgDisplayDrawMapped(view->m_display, view->m_ctx, dc, x, y, w, h, base->bitmap,
                              geometry, nullptr);
}
