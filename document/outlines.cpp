#include "document/outlines.h"

#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "raster/cache/image_fill.h"

int DocRefreshOutlines(CImageView* view, DocRecord* record, const RectL* rect) {
  if (view) {
    DocHooksOf().rebuildMarquee(view, 1, rect);
    if (!record) record = DocHooksOf().viewRecord(view);
  }
  if (!record) return 1;
  const ColorRec zero = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  for (ObjectNode* n = record->objects; n; n = n->next) {
    if (!n->nodeMask) {
      n->box = n->rect;
      continue;
    }
    RectL area = n->rect;
    if (rect && !RectIntersect(&area, &n->rect, rect)) continue;
    RectUnion(&area, &area, &n->box);
    RectIntersect(&area, &area, &n->rect);
    RectOffset(&area, -n->rect.x0, -n->rect.bottom);
    RectL found;
    ImgFindBounds(n->nodeMask, &found, area.x0, area.bottom, RectWidth(area), RectHeight(area),
                  &zero, &zero);
    RectOffset(&found, n->rect.x0, n->rect.bottom);
    n->box = found;
  }
  return 1;
}
