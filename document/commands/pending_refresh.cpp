/*
 * Carries out screen refreshes that were recorded earlier: each record keeps its arguments until
 * the queue's Run calls Apply, which passes them on to the outline, mask or view drawing.
 */
#include "document/commands/pending_refresh.h"

#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/outlines.h"

// The rect is copied, so the caller's may go away before Run; without one an empty rect is stored
// and Area() answers null.
CPendingRefresh::CPendingRefresh(CImageDocument* doc, const RectL* area, int value)
    : document(doc),
      hasRect(area != nullptr),
      rect(area ? *area : RectL{0, 0, -1, 0}),
      flag(value) {}

CPendingOutlineRefresh::CPendingOutlineRefresh(CImageDocument* doc, CImageView* target,
                                               const RectL* area, int value)
    : CPendingRefresh(doc, area, value), view(target) {}

int CPendingOutlineRefresh::Apply() {
  return DocRefreshOutlines(view, document ? document->record : nullptr, Area());
}

CPendingMaskRedraw::CPendingMaskRedraw(CImageDocument* doc, CImageView* target, DocRecord* masked,
                                       const RectL* area, int value)
    : CPendingRefresh(doc, area, value), view(target), record(masked) {}

int CPendingMaskRedraw::Apply() { return DocRedrawMask(view, record, Area(), flag); }

int CPendingViewInvalidate::Apply() {
  if (!document || !DocIsIdle(document->record)) return 0;
  return document->InvalidateViews(Area(), flag);
}

bool CPendingQueue::Add(CPendingRefresh* refresh) {
  if (!refresh) return false;
  m_items.emplace_back(refresh);
  return true;
}

int CPendingQueue::Run() {
  int answer = 0;
  // The |= calls Apply on every record even after one answered nonzero. An Apply must not add to
  // this queue, since the loop is walking m_items.
  for (auto& item : m_items) answer |= item->Apply();
  m_items.clear();
  return answer;
}
