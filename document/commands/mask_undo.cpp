#include "document/commands/mask_undo.h"

#include <new>

#include "document/commands/mask_commands.h"
#include "document/commands/undo_settings.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/edit_modes.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/painting/paint_rect.h"

IMPLEMENT_DYNAMIC(CMaskUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CMaskedAreaUndo, CRectUndo)
IMPLEMENT_DYNAMIC(CMaskImageUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CMaskInvertUndo, CUndoRecord)

namespace {

constexpr RectL kNoRect = {0, 0, -1, 0};

// The mask outline of the active view redrawn over the rect grown by the handle margin, and
// the rect invalidated in the views while the record is idle.
void RedrawMaskRect(CImageDocument* document, RectL rect) {
  DocRecord* record = document->record;
  if (RectIsEmpty(&rect)) return;
  CImageView* view = DocGetActiveView(record);
  DocRectAddHandleMargin(&rect, view);
  DocRedrawMask(view, record, &rect, 1);
  if (DocIsIdle(record)) DocHooksOf().invalidateViews(document, &rect, 1);
}

// Level 0 over the rect of the mask (without a drawing context over all of it).
void ClearMaskRect(DocRecord* record, const RectL& rect) {
  if (RectIsEmpty(&rect)) return;
  DrawContext* ctx = DocNewContext();
  if (!ctx) {
    ImgFill(record->mask, 0);
    return;
  }
  const ColorRec zero = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  ImgPaintBox(ctx, record->mask, rect.x0, rect.bottom, RectWidth(rect), RectHeight(rect), &zero);
  CtxFree(ctx);
}

}  // namespace

CMaskUndo::~CMaskUndo() {
  if (snapshot) ImgFree(snapshot->image);
  delete snapshot;
}

bool CMaskUndo::Save() { return SaveCurrent(); }

bool CMaskUndo::SaveCurrent() {
  DocRecord* record = document->record;
  if (!snapshot) {
    snapshot = new (std::nothrow) MaskSnapshot{nullptr, kNoRect, nullptr, false};
    if (!snapshot) {
      UndoOutOfMemory(record);
      return false;
    }
  }
  ImgFree(snapshot->image);
  snapshot->image = nullptr;
  snapshot->record = record;
  snapshot->hadMask = record->mask != nullptr;
  snapshot->rect = record->mask ? record->maskBounds : kNoRect;
  if (RectIsEmpty(&snapshot->rect)) return true;
  const RectL& rect = snapshot->rect;
  snapshot->image = UndoCopyPart(IMG_GRAY8, record->mask, rect.x0, rect.bottom, RectWidth(rect),
                             RectHeight(rect));
  if (!snapshot->image) {
    DocNoMemory();
    delete snapshot;
    snapshot = nullptr;
    return false;
  }
  return true;
}

bool CMaskUndo::Restore(int fromState) {
  if (fromState == 0 || !snapshot) return false;
  DocRecord* record = document->record;
  ImageHeader* kept = snapshot->image;
  const RectL keptRect = snapshot->rect;
  const bool keptMask = snapshot->hadMask;
  snapshot->image = nullptr;
  const RectL presentRect = record->mask ? record->maskBounds : kNoRect;
  bool ok = SaveCurrent();
  RectL redraw[2] = {keptRect, presentRect};
  if (kept || keptMask) {
    // The present mask is cleared (or a cleared one made) and takes the kept pixels, if any.
    if (record->mask) {
      ClearMaskRect(record, presentRect);
      DocMaskAreaChanged(record, &presentRect);
    } else if (DocGetMask(record, 1, 0)) {
      DocMaskChanged(record);
    }
    if (!record->mask ||
        (kept && !ImgComposite(nullptr, record->mask, keptRect.x0, keptRect.bottom, kept->width,
                               kept->height, nullptr, kept, 0, 0, kept->width, kept->height,
                               nullptr, COMP_PLAIN))) {
      if (record->mask) DocNoMemory();
      ok = false;
    }
    ImgFree(kept);
    // The kept rect bounded the kept pixels.
    if (record->mask) record->maskBounds = keptRect;
  } else {
    // No mask was kept: the present one is parked, and a mask that was shown leaves the whole
    // image to redraw.
    if (record->editMode != DOC_EDIT_MASK && (record->displayMode & DOC_SHOW_MASK)) {
      redraw[0] = record->objects->rect;
      redraw[1] = kNoRect;
    }
    DocParkMask(record);
    DocMaskChanged(record);
  }
  for (const RectL& rect : redraw) RedrawMaskRect(document, rect);
  // An empty mask stays empty: the redraw of a mask without bounds takes the rect redrawn.
  if (!kept && keptMask && record->mask) record->maskBounds = keptRect;
  MaskTellChanged(record);
  return ok;
}

CMaskedAreaUndo::CMaskedAreaUndo(CImageDocument* doc, const char* text, UINT id,
                                 const RectL& rect)
    : CRectUndo(doc, text, id, rect,
                UNDO_CAPTURE_AREA | UNDO_CAPTURE_ACTIVE_MASK | UNDO_CAPTURE_BY_TARGET, nullptr,
                nullptr) {}

CMaskedAreaUndo::~CMaskedAreaUndo() { ImgFree(maskCopy); }

bool CMaskedAreaUndo::Save() {
  if (!CRectUndo::Save()) return false;
  ImgFree(maskCopy);
  maskCopy = document->record->mask ? ImgDuplicate(document->record->mask) : nullptr;
  return maskCopy != nullptr;
}

bool CMaskedAreaUndo::Restore(int fromState) {
  if (!CRectUndo::Restore(fromState)) return false;
  DocRecord* record = document->record;
  if (fromState == UNDO_STATE_DONE) {
    // Undo: the dropped mask comes back.
    if (!maskCopy) return false;
    DocPrepareMaskOutline(record, maskCopy);
    maskCopy = nullptr;
    DocMaskChanged(record);
  } else {
    // Redo: the mask goes again.
    ImgFree(maskCopy);
    maskCopy = record->mask ? ImgDuplicate(record->mask) : nullptr;
    if (record->mask && !maskCopy) {
      UndoOutOfMemory(record);
      return false;
    }
    DocParkMask(record);
    DocMaskChanged(record);
  }
  RedrawMaskRect(document, redrawArea);
  MaskTellChanged(record);
  return true;
}

bool CMaskInvertUndo::Restore(int fromState) {
  DocRecord* record = document ? document->record : nullptr;
  if (fromState == 0 || !record) return false;
  auto* invert = new (std::nothrow) CMaskInvertCommand(document, DocGetActiveView(record));
  if (!invert) {
    DocNoMemory();
    return false;
  }
  invert->byUndo = 1;
  // An invert that emptied the mask removed it: the parked mask comes back to be inverted.
  if (!record->mask && DocGetMask(record, 0, 0)) DocMaskChanged(record);
  if (!invert->Run(RUN_NO_UNDO)) delete invert;
  return true;
}

CMaskImageUndo::CMaskImageUndo(CImageDocument* doc, const char* text, UINT id)
    : CUndoRecord(doc, text, id) {
  ImageHeader* mask = doc->record->mask;
  if (!mask) return;
  maskImage = UndoCopyPart(mask->type, mask, 0, 0, mask->width, mask->height);
  if (!maskImage) UndoOutOfMemory(doc->record);
}

CMaskImageUndo::~CMaskImageUndo() { ImgFree(maskImage); }

bool CMaskImageUndo::Restore(int) {
  DocRecord* record = document->record;
  ImageHeader* mask = record->mask;
  if (!mask || !maskImage || mask->width != maskImage->width ||
      mask->height != maskImage->height) {
    return false;
  }
  ImageHeader* present = UndoCopyPart(mask->type, mask, 0, 0, mask->width, mask->height);
  if (!present || !ImgComposite(nullptr, mask, 0, 0, mask->width, mask->height, nullptr,
                                maskImage, 0, 0, mask->width, mask->height, nullptr, COMP_PLAIN)) {
    ImgFree(present);
    return false;
  }
  ImgFree(maskImage);
  maskImage = present;
  // The whole mask changed: its view hears of it (without one the bounds are found anew).
  const RectL before = record->maskBounds;
  const RectL whole = {0, mask->height - 1, mask->width - 1, 0};
  if (CImageView* view = DocGetActiveView(record)) {
    ViewMaskChanged(view, &whole, &before);
  } else {
    DocRedrawMaskAnew(nullptr, record, 1);
    MaskTellChanged(record);
  }
  return true;
}
