/*
 * Brings a document's derived data up to date after an object change, then shows the result; the
 * second step does nothing unless the record is idle.
 */
#include "document/commands/object_redraw.h"

#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/outlines.h"

void ObjectsChanged(CImageDocument* document, const RectL& rect) {
  DocRecord* record = document->record;
  // Done ahead of the empty test, so the masks are attached even when no area changed.
  DocAttachMask(record, nullptr);
  if (RectIsEmpty(&rect)) return;
  DocAddDirtyRect(record, &rect);
  DocUpdateCoverage(record, &rect);
}

void ObjectsRedraw(CImageDocument* document, const RectL& rect, bool views) {
  DocRecord* record = document->record;
  if (!DocIsIdle(record)) return;
  if (views && !RectIsEmpty(&rect)) {
    CImageView* view = DocGetActiveView(record);
    DocRefreshOutlines(view, record, &rect);
    RectL grown = rect;
    DocRectAddHandleMargin(&grown, view);
    document->InvalidateViews(&grown, 0);
  }
  // Sent for an empty rect or without `views` too.
  DocHooksOf().notifyPanels1233();
}
