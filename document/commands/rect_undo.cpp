/*
 * Keeps the pixels, and where needed the object mask, of one rectangle so that a change inside it
 * can be undone and redone. Save fills the record before the change, either with one rendered
 * image or with separate parts per target. Restore exchanges the kept state with the present one,
 * so the same record serves for the next step in the other direction. The free functions below do
 * the rendering, copying and writing back.
 */
#include "document/commands/rect_undo.h"

#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/render.h"
#include "document/selection.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/runs/mask_rec.h"

IMPLEMENT_DYNAMIC(CRectUndo, CUndoRecord)

int UndoCaptureFlags(int flags, const ObjectNode* maskObject) {
  // With no object mask to keep, the mask flag is dropped; if it was the only flag, the area is
  // captured instead, so that the record does not end up with nothing to keep.
  if (!(flags & UNDO_CAPTURE_ACTIVE_MASK) || maskObject) return flags;
  return flags == UNDO_CAPTURE_ACTIVE_MASK ? UNDO_CAPTURE_AREA : flags & ~UNDO_CAPTURE_ACTIVE_MASK;
}

CRectUndo::CRectUndo(CImageDocument* doc, const char* text, UINT id, const RectL& rect,
                     int flags, ImageHeader* image, ImageHeader* mask)
    : CUndoRecord(doc, text, id), area(rect), areaImage(image), areaMask(mask) {
  // MaskObject reads captureFlags, so the raw flags must be stored before they are narrowed on the
  // next line.
  captureFlags = flags;
  captureFlags = UndoCaptureFlags(flags, MaskObject());
  DocAddDirtyRect(doc->record, &area);
}

CRectUndo::~CRectUndo() {
  // The record owns its images, including those handed to the constructor; callers must not free
  // them.
  ImgFree(areaImage);
  ImgFree(areaMask);
  TargetPartsFree(&parts);
}

ObjectNode* CRectUndo::MaskObject() const {
  const DocRecord* record = document->record;
  // The node is looked up anew at each call and not stored, so Save and Restore both depend on the
  // document's object state at that moment. A node without a mask counts as none.
  ObjectNode* node = (captureFlags & UNDO_CAPTURE_THROUGH_OBJECTS) &&
                             (DocObjectModes(record) & DOC_OBJECTS_WHOLE)
                         ? DocObjectAtPoint(record, nullptr, 0)
                         : DocActiveObjectNode(record);
  return node && node->nodeMask ? node : nullptr;
}

bool CRectUndo::Save() {
  if (RectIsEmpty(&area)) return false;
  const int32_t w = RectWidth(area), h = RectHeight(area);
  DocRecord* record = document->record;
  const bool throughObjects = captureFlags & UNDO_CAPTURE_THROUGH_OBJECTS;
  // An image handed in by the caller is used as it is, provided its size matches the area exactly;
  // nothing is rendered then.
  if (areaImage) {
    if (areaImage->width != w || areaImage->height != h) return false;
  } else if ((captureFlags & UNDO_CAPTURE_AREA) &&
             ((DocObjectModes(record) & DOC_OBJECTS_WHOLE) ||
              (captureFlags & UNDO_CAPTURE_BY_TARGET))) {
    // The drawn area would flatten each object through its mask and opacity.
    byTarget = true;
    if (!TargetPartsKeep(record, area, throughObjects, &parts)) return false;
  } else if ((captureFlags & UNDO_CAPTURE_AREA) &&
             !(areaImage = UndoRenderArea(document, record->objects->bitmap, area,
                                          throughObjects))) {
    return false;
  }
  if (areaMask) return areaMask->width == w && areaMask->height == h;
  ObjectNode* node = MaskObject();
  if ((captureFlags & UNDO_CAPTURE_ACTIVE_MASK) && (DocObjectModes(record) & DOC_OBJECTS_WHOLE) &&
      node) {
    // Mask coordinates count from the node's own left, bottom corner: an area starting at x 30
    // over a node starting at x 10 is copied from x 20.
    areaMask = UndoCopyMask(record, node->nodeMask, area.x0 - node->rect.x0,
                            area.bottom - node->rect.bottom, area);
    if (!areaMask) return false;
  }
  return true;
}

bool CRectUndo::Restore(int) {
  // As in the image record: present pixels through the present mask, kept ones through the
  // kept mask.
  ImageHeader* present = nullptr;
  // The present pixels must be rendered before the mask is exchanged below; afterwards they would
  // be drawn through the kept mask.
  if (areaImage && !(present = UndoRenderArea(document, areaImage, area,
                                               captureFlags & UNDO_CAPTURE_THROUGH_OBJECTS))) {
    return false;
  }
  if (areaMask) {
    ObjectNode* node = MaskObject();
    if (!node || !UndoExchangeNodeMask(document, node, area, &areaMask)) {
      ImgFree(present);
      return false;
    }
  }
  // Save sets byTarget only when there is no areaImage, so present is null here and needs no
  // freeing.
  if (byTarget) return TargetPartsExchange(document, area, &parts);
  if (!present) return true;
  if (!RectUndoWriteBack(document, area, areaImage, captureFlags & UNDO_CAPTURE_THROUGH_OBJECTS)) {
    ImgFree(present);
    UndoOutOfMemory(document->record);
    return false;
  }
  // The old pixels are now in the document, so the record takes the replaced ones, ready for the
  // opposite step.
  ImgFree(areaImage);
  areaImage = present;
  return true;
}

ImageHeader* UndoRenderArea(CImageDocument* document, const ImageHeader* like, const RectL& area,
                            bool nodesOnly) {
  DocRecord* record = document->record;
  // The image takes its format from the given bitmap and its size from the area, so its pixel (0,
  // 0) is the area's left, bottom corner.
  ImageHeader* image = CreateImageLike(like, RectWidth(area), RectHeight(area));
  const auto render = nodesOnly ? DocRenderNodes : DocRender;
  // What the new image holds stays where no editable object lies.
  if (!image || !render(image, 0, 0, record, &area, DOC_RENDER_EDITABLE,
                        DOC_BACK_OPAQUE_OTHERS | DOC_BACK_OPAQUE_EDITABLE | DOC_BACK_NONE)) {
    ImgFree(image);
    UndoOutOfMemory(record);
    return nullptr;
  }
  return image;
}

uint32_t CoverageFlag(const ImageHeader* bitmap, const RectL& part) {
  return ImgTransparencyOpen(bitmap, part) ? COMP_IGNORE_TRANSPARENCY : 0;
}

bool RectUndoWriteBack(CImageDocument* document, const RectL& rect, ImageHeader* image,
                       bool throughAll) {
  if (RectIsEmpty(&rect)) return false;
  DocRecord* record = document->record;
  // Writes the part of the image that falls on one node. A node without a bitmap or outside the
  // rectangle counts as success, so the loop below goes on.
  const auto write = [&](ObjectNode* node) {
    RectL part;
    if (!node->bitmap || !RectIntersect(&part, &rect, &node->rect)) return true;
    const int32_t w = RectWidth(part), h = RectHeight(part);
    ImageHeader* mask;
    RectL maskRect;
    // The bitmap's mask is taken off for the copy and put back straight after it, before the
    // result is checked, so that a failed copy leaves the mask in place too.
    ImgSetMask(&mask, &maskRect, node->bitmap, nullptr, nullptr);
    const RectL local = {part.x0 - node->rect.x0, part.top - node->rect.bottom,
                         part.x1 - node->rect.x0, part.bottom - node->rect.bottom};
    // Target and source have different origins. For a rectangle from x 100 and a node from x 120,
    // the shared part starts at 0 in the node and at 20 in the image.
    const int ok = ImgComposite(nullptr, node->bitmap, local.x0, local.bottom, w, h, nullptr,
                                image, part.x0 - rect.x0, part.bottom - rect.bottom, w, h, nullptr,
                                CoverageFlag(node->bitmap, local));
    ImgSetMask(nullptr, nullptr, node->bitmap, mask, &maskRect);
    if (!ok) DocNoMemory();
    return ok != 0;
  };
  // A floating object takes the pixels alone unless throughAll is set; otherwise each editable
  // node in the list gets its part.
  if (record->floating && !throughAll) {
    if (!write(record->floating)) return false;
  } else {
    for (ObjectNode* n = record->objects; n; n = n->next) {
      if (n->editable && !write(n)) return false;
    }
  }
  DocAddDirtyRect(record, &rect);
  document->InvalidateViews(&rect, 0);
  return true;
}

ImageHeader* UndoCopyPart(int32_t type, ImageHeader* source, int32_t x, int32_t y, int32_t w,
                          int32_t h) {
  // A paletted copy keeps the indices as they are, over a palette of its own: the source's may
  // be replaced while the copy waits for an undo.
  ImageHeader* copy =
      type == IMG_PALETTED
          ? ImgCreatePaletted(source->palette, w, h, source->bitsPerPixel, 1, source->resolutionX,
                              source->resolutionY, IMG_STORE_TILES, nullptr, nullptr)
          : ImgCreate(type, w, h, source->resolutionX, source->resolutionY, IMG_STORE_TILES,
                      nullptr, nullptr);
  // The copy needs its own palette before the pixels go in. On failure it is freed and null
  // returned without a report, which is left to the caller.
  if (copy && (!ImageOwnPalette(copy) || !ImgComposite(nullptr, copy, 0, 0, w, h, nullptr, source,
                                                       x, y, w, h, nullptr, COMP_PLAIN))) {
    ImgFree(copy);
    copy = nullptr;
  }
  return copy;
}

ImageHeader* UndoCopyMask(DocRecord* record, ImageHeader* source, int32_t x, int32_t y,
                          const RectL& area) {
  ImageHeader* copy = UndoCopyPart(IMG_MASK8, source, x, y, RectWidth(area), RectHeight(area));
  if (!copy) UndoOutOfMemory(record);
  return copy;
}

bool UndoExchangeNodeMask(CImageDocument* document, ObjectNode* node, const RectL& area,
                          ImageHeader** kept) {
  DocRecord* record = document->record;
  const int32_t x = area.x0 - node->rect.x0, y = area.bottom - node->rect.bottom;
  // The present mask is copied before it is overwritten. If either step fails, *kept still holds
  // the old mask and stays the caller's.
  ImageHeader* present = UndoCopyMask(record, node->nodeMask, x, y, area);
  if (!present) return false;
  if (!ImgComposite(nullptr, node->nodeMask, x, y, RectWidth(area), RectHeight(area), nullptr,
                    *kept, 0, 0, RectWidth(area), RectHeight(area), nullptr, COMP_PLAIN)) {
    ImgFree(present);
    UndoOutOfMemory(record);
    return false;
  }
  ImgFree(*kept);
  *kept = present;
  // What painting reaches and what the views outline follow the mask.
  DocUpdateCoverage(record, &area);
  DocRefreshOutlines(DocGetActiveView(record), record, &area);
  return true;
}
