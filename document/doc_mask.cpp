/*
 * Manages the record's mask together with its outline, bounds, saved copy and parked pair. Images
 * move between these slots by pointer or by copy, and a slot's old image is freed when it is
 * replaced. Node bitmaps hold the mask only as an attachment, so code that swaps the mask has to
 * attach it again, through DocAttachMask or DocMaskChanged. DocRedrawMask then brings the outline
 * and bounds in line with the pixels.
 */
#include "document/doc_mask.h"

#include <cstring>

#include "document/doc_hooks.h"
#include "document/doc_modes.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "foundation/memory/mem_helpers.h"
#include "platform/base/codepage.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/convert/threshold.h"
#include "raster/image.h"

namespace {

char g_maskFilePath[DOC_NAME_BYTES];

// A null image gives false, so callers need no check of their own.
bool DocumentSized(const DocRecord* record, const ImageHeader* image) {
  return image && image->width == record->width && image->height == record->height;
}

void FreeImage(ImageHeader** image) {
  ImgFree(*image);
  *image = nullptr;
}

// `*slot` becomes a copy of the image, the old one freed, and `*slotBounds` the bounds; false
// when the copy fails (reported).
bool TakeCopy(DrawContext* ctx, ImageHeader** slot, RectL* slotBounds, ImageHeader* image,
              const RectL& bounds) {
  // The copy is made before the old image is freed, so a failure leaves the slot and its bounds as
  // they were, and the source may even be the image in the slot.
  ImageHeader* copy = DocCopyMaskImage(ctx, image);
  if (!copy) return false;
  ImgFree(*slot);
  *slot = copy;
  *slotBounds = bounds;
  return true;
}

}  // namespace

// The mask is not attached to the nodes here; a caller that needs edits clipped to a newly made
// mask attaches it afterwards.
ImageHeader* DocGetMask(DocRecord* record, int fill, int level) {
  if (!record->mask && record->parkedMask) {
    if (DocumentSized(record, record->parkedMask)) {
      record->mask = record->parkedMask;
      FreeImage(&record->maskOutline);
      record->maskOutline = record->parkedOutline;
      // The parked outline still shows the mask it was parked with, so its bits are cleared before
      // reuse.
      if (record->maskOutline) ImgFill(record->maskOutline, 0);
    } else {
      ImgFree(record->parkedMask);
      ImgFree(record->parkedOutline);
    }
    // The parked images have either moved to the active slots or been freed, so both pointers are
    // cleared in either case.
    record->parkedMask = nullptr;
    record->parkedOutline = nullptr;
  }
  if (!record->mask) {
    record->mask = ImgCreate(IMG_MASK8, record->width, record->height, record->xResolution,
                             record->yResolution, IMG_STORE_TILES, nullptr, nullptr);
    if (!record->mask) {
      DocNoMemory();
      return nullptr;
    }
  }
  // Without fill, a mask taken from the parked slot still holds its old pixels.
  if (fill) ImgFill(record->mask, level);
  return record->mask;
}

ImageHeader* DocEnsureMask(DocRecord* record) {
  return record->mask ? record->mask : DocGetMask(record, 1, 0);
}

// The record owns the image from here on. It must not be the current mask, which is freed before
// the new one is stored. The bounds stay those of the old mask until a redraw finds them again, as
// DocPrepareMaskOutline does.
int DocReplaceMask(DocRecord* record, ImageHeader* image) {
  if (record->maskOutline && !DocumentSized(record, record->maskOutline)) {
    FreeImage(&record->maskOutline);
  }
  // The parked outline is taken only when no outline is left and its size fits; otherwise it is
  // freed, so the parked slot ends up empty both ways.
  if (!record->maskOutline && DocumentSized(record, record->parkedOutline)) {
    record->maskOutline = record->parkedOutline;
  } else {
    ImgFree(record->parkedOutline);
  }
  record->parkedOutline = nullptr;
  if (record->mask) {
    ImgFree(record->mask);
  } else {
    FreeImage(&record->parkedMask);
  }
  record->mask = image;
  // No node keeps the old mask attached.
  DocAttachMask(record, nullptr);
  return 1;
}

int DocRedrawMaskAnew(CImageView* view, DocRecord* record, int flag) {
  // Bounds that are not empty are found again over the whole mask.
  if (record->mask) record->maskBounds = {0, record->height - 1, record->width - 1, 0};
  return DocRedrawMask(view, record, nullptr, flag);
}

int DocPrepareMaskOutline(DocRecord* record, ImageHeader* image) {
  DocReplaceMask(record, image);
  return DocRedrawMaskAnew(nullptr, record, 0);
}

int DocParkMask(DocRecord* record) {
  if (!record->mask) return 0;
  // An earlier parked pair is freed first, since its pointers are about to be overwritten.
  ImgFree(record->parkedOutline);
  ImgFree(record->parkedMask);
  record->parkedOutline = record->maskOutline;
  record->parkedMask = record->mask;
  record->maskOutline = nullptr;
  record->mask = nullptr;
  // With the mask slot already empty, this call removes the mask from every node bitmap; before
  // the slot was cleared it would have attached it again.
  DocAttachMask(record, nullptr);
  return 1;
}

int DocAttachMask(DocRecord* record, ObjectNode* node) {
  // With a node given the loop runs once, for that node; without one it walks the whole list.
  for (ObjectNode* n = node ? node : record->objects; n; n = node ? nullptr : n->next) {
    if (!n->bitmap) continue;
    if (!record->mask) {
      ImgSetMask(nullptr, nullptr, n->bitmap, nullptr, nullptr);
      continue;
    }
    // The document's rectangle in the node's own coordinates, with inclusive edges. In a document
    // of 100 x 80, a node with x0 = 10 and bottom = 5 gets {-10, 74, 89, -5}, which is again 100
    // wide and 80 high.
    const RectL at = {-n->rect.x0, record->height - n->rect.bottom - 1,
                      record->width - n->rect.x0 - 1, -n->rect.bottom};
    ImgSetMask(nullptr, nullptr, n->bitmap, record->mask, &at);
  }
  return 1;
}

int DocMaskChanged(DocRecord* record) {
  // During mask editing the display bit stays even without a mask.
  if (!record->mask && record->editMode != DOC_EDIT_MASK) {
    DocSetDisplayMode(record, record->displayMode & ~DOC_SHOW_MASK);
  }
  return DocAttachMask(record, nullptr);
}

int DocRedrawMask(CImageView* view, DocRecord* record, const RectL* rect, int flag) {
  const DocHooks& hooks = DocHooksOf();
  if (!record && view) record = hooks.viewRecord(view);
  if (!record) return 1;
  if (!record->mask) {
    FreeImage(&record->maskOutline);
  } else {
    // Whether there were bounds, and which, is noted before they are overwritten below.
    const bool hadBounds = !RectIsEmpty(&record->maskBounds);
    const RectL oldBounds = record->maskBounds;
    if (!record->maskOutline && !(record->maskOutline = DocNewOutlineImage(record))) return 0;
    RectL whole, area;
    RectOfImage(&whole, record->maskOutline);
    area = rect ? *rect : whole;
    RectL part;
    // Only the part of the changed rect inside the image is thresholded again; the rest of the
    // outline keeps its bits.
    if (RectIntersect(&part, &area, &whole)) {
      ImgThresholdToBits(record->maskOutline, part.x0, part.bottom, record->mask, part.x0,
                         part.bottom, RectWidth(part), RectHeight(part),
                         uint8_t(hooks.displayThreshold()));
    }
    // Bounds that were empty take the changed rect as it is; others are found again over
    // their union with it.
    RectL maskRect;
    RectOfImage(&maskRect, record->mask);
    if (hadBounds) {
      // The old bounds belong to the search because an edit can also shrink the mask. With old
      // bounds from x 10 to 50 and a change from 40 to 60, columns 10 to 60 are searched; outside
      // them the mask was zero already.
      RectUnion(&area, &area, &oldBounds);
      const ColorRec zero = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
      if (RectIntersect(&part, &area, &maskRect)) {
        ImgFindBounds(record->mask, &record->maskBounds, part.x0, part.bottom, RectWidth(part),
                      RectHeight(part), &zero, &zero);
      } else {
        // A right edge of -1 with a left edge of 0 makes a width of 0, the form used here for
        // empty bounds.
        record->maskBounds = {0, 0, -1, 0};
      }
    } else if (!RectIntersect(&record->maskBounds, &area, &maskRect)) {
      record->maskBounds = {0, 0, -1, 0};
    }
  }
  if (view) {
    if (DocShowsMaskOverImage(record) && record->document) {
      hooks.invalidateViews(record->document, rect, flag);
    }
    hooks.rebuildMarquee(view, 0, rect);
  }
  return 1;
}

ImageHeader* DocCopyMaskImage(DrawContext* ctx, ImageHeader* image) {
  ImageHeader* copy = CreateImageLike(image, image->width, image->height);
  if (!copy) return nullptr;
  // The copy is cleared first because the image is composited over it, not stored into it.
  if (!ImgFill(copy, 0) || !ImgComposite(ctx, copy, 0, 0, image->width, image->height, nullptr,
                                         image, 0, 0, image->width, image->height, nullptr, 0)) {
    ImgFree(copy);
    DocNoMemory();
    return nullptr;
  }
  return copy;
}

DocRecord* DocCopyMaskAsRecord(DrawContext* ctx, const DocRecord* record) {
  if (!record->mask) return nullptr;
  // Zero-filled memory leaves the record's other pointers null; the new record and its mask belong
  // to the caller.
  auto* copy = static_cast<DocRecord*>(MemAllocZero(sizeof(DocRecord)));
  if (!copy) return nullptr;
  copy->mask = DocCopyMaskImage(ctx, record->mask);
  if (!copy->mask) {
    MemRelease(copy);
    return nullptr;
  }
  copy->maskBounds = record->maskBounds;
  return copy;
}

int DocSetMaskFrom(DrawContext* ctx, DocRecord* record, const DocRecord* source) {
  if (!source || !source->mask) return 0;
  if (!TakeCopy(ctx, &record->mask, &record->maskBounds, source->mask, source->maskBounds)) {
    return 0;
  }
  // The copy replaced and freed the old mask, so the node bitmaps have to be given the new one
  // before they are used again.
  return DocMaskChanged(record);
}

int DocSaveMask(DrawContext* ctx, DocRecord* record) {
  if (!record->mask) return 0;
  if (!TakeCopy(ctx, &record->savedMask, &record->savedMaskBounds, record->mask,
                record->maskBounds)) {
    return 0;
  }
  return DocMaskChanged(record);
}

// The saved mask is copied, not moved, so it can be restored more than once, until
// DocFreeSavedMask drops it.
int DocRestoreMask(DrawContext* ctx, DocRecord* record) {
  if (!record->savedMask) return 0;
  DocMaskChanged(record);
  if (!TakeCopy(ctx, &record->mask, &record->maskBounds, record->savedMask,
                record->savedMaskBounds)) {
    return 0;
  }
  return DocMaskChanged(record);
}

void DocFreeSavedMask(DocRecord* record) {
  FreeImage(&record->savedMask);
  record->savedMaskBounds = {0, 0, -1, 0};
}

ImageHeader* DocNewOutlineImage(const DocRecord* record) {
  return ImageNewFilled(IMG_BITS1, record->width, record->height, 0);
}

int SetMaskFilePath(LPCSTR path) {
  lstrcpynA(g_maskFilePath, path, sizeof g_maskFilePath);
  // The length is that of the stored path, after any cut: "abc" gives 4.
  return int(strlen(g_maskFilePath)) + 1;
}

LPCSTR GetMaskFilePath() { return g_maskFilePath; }

int DocInvertImage(DrawContext* ctx, ImageHeader* image) {
  // Composite op 6 with no source inverts the destination.
  constexpr uint32_t COMPOSITE_INVERT = 6;
  return ImgComposite(ctx, image, 0, 0, image->width, image->height, nullptr, nullptr, 0, 0,
                      image->width, image->height, nullptr, COMPOSITE_INVERT | COMP_PLAIN);
}
