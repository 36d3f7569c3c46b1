// Screen refreshes that a command queues while it changes a document and carries out at the end
// of its Done, after it went onto the undo list: a view's object outlines, the mask outline and
// the invalidation of the document's views. A queue owns its records and empties itself when
// it runs. GUI thread only for Run; records may be queued anywhere.
#pragma once
#include <memory>
#include <vector>

#include "framework/core/object.h"
#include "raster/rect.h"

class CImageDocument;
class CImageView;
struct DocRecord;

class CPendingRefresh : public CFwObject {
 public:
  // A null rect stands for the whole area.
  CPendingRefresh(CImageDocument* document, const RectL* rect, int flag);
  // Carries out the refresh; nonzero when it did something.
  virtual int Apply() = 0;

  CImageDocument* document;
  int32_t hasRect;
  RectL rect;
  int32_t flag;

 protected:
  const RectL* Area() const { return hasRect ? &rect : nullptr; }
};

// The view's object outlines over the rect, and the boxes of the document's current record.
class CPendingOutlineRefresh : public CPendingRefresh {
 public:
  CPendingOutlineRefresh(CImageDocument* document, CImageView* view, const RectL* rect, int flag);
  int Apply() override;

  CImageView* view;
};

// The mask outline of the record (and the view's marquee) over the rect.
class CPendingMaskRedraw : public CPendingRefresh {
 public:
  CPendingMaskRedraw(CImageDocument* document, CImageView* view, DocRecord* record,
                     const RectL* rect, int flag);
  int Apply() override;

  CImageView* view;
  DocRecord* record;
};

// The rect invalidated in every view of the document, only while its current record is idle.
class CPendingViewInvalidate : public CPendingRefresh {
 public:
  using CPendingRefresh::CPendingRefresh;
  int Apply() override;
};

// Records in the order they were queued.
class CPendingQueue {
 public:
  // Takes the record; a null record (out of memory) queues nothing and answers false.
  bool Add(CPendingRefresh* refresh);
  // Applies and drops every record in order; the OR of their answers.
  int Run();
  bool Empty() const { return m_items.empty(); }

 private:
  std::vector<std::unique_ptr<CPendingRefresh>> m_items;
};
