/*
 * Keeps the pixels and mask under a painting interaction so that they can be swapped with the
 * document's. The constructor brings the composite up to date, rects gather in one area, and
 * Finish copies the old state out of the composite before rebuilding it. Restore then exchanges
 * kept and present images, so the same record serves undo and redo.
 */
#include "document/commands/image_undo.h"

#include "document/commands/rect_undo.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CImageUndo, CUndoRecord)

CImageUndo::CImageUndo(CImageDocument* doc, const char* text, UINT id, int flags)
    : CUndoRecord(doc, text, id) {
  DocRecord* record = doc->record;
  captureFlags = UndoCaptureFlags(flags, DocActiveObjectNode(record));
  if (!DocBuildComposite(record, 1)) UndoOutOfMemory(record);
}

CImageUndo::~CImageUndo() {
  ImgFree(areaImage);
  ImgFree(areaMask);
}

// One bounding rect is kept, not a list: columns 0..9 and then 50..59 give 0..59, gap included.
void CImageUndo::AddRect(const RectL& rect) {
  if (RectIsEmpty(&area)) {
    area = rect;
  } else if (!RectIsEmpty(&rect)) {
    RectUnion(&area, &area, &rect);
  }
}

bool CImageUndo::Finish() {
  if (RectIsEmpty(&area)) return true;
  DocRecord* record = document->record;
  ImageHeader* base = record->objects->bitmap;
  TileAlignRect(&area, &area, base);
  // Corners are inclusive and y counts up: 100 by 80 pixels give columns 0..99 and rows 0..79.
  // Growing to tiles can pass these edges, hence the clipping.
  const RectL image = {0, record->height - 1, record->width - 1, 0};
  if (!RectIntersect(&area, &area, &image)) return true;
  DocAddDirtyRect(record, &area);
  const int32_t w = RectWidth(area), h = RectHeight(area);
  // The composite still shows the area as it was before the first dab.
  ImageHeader* composite = record->composite;
  bool ok = composite != nullptr;
  if (ok && (captureFlags & UNDO_CAPTURE_AREA)) {
    areaImage = CreateImageLike(base, w, h);
    ok = areaImage && ImgComposite(nullptr, areaImage, 0, 0, w, h, nullptr, composite, area.x0,
                                   area.bottom, w, h, nullptr, COMP_PLAIN);
  }
  // The composite's mask mirrors the active object's mask, in the object's own pixels.
  const ObjectNode* node = DocActiveObjectNode(record);
  if (ok && (captureFlags & UNDO_CAPTURE_ACTIVE_MASK) &&
      (DocObjectModes(record) & DOC_OBJECTS_WHOLE) && record->compositeMask && node) {
    // The offsets turn image places into the object's own: area.x0 120 with the object at 100
    // starts at mask column 20.
    areaMask = UndoCopyMask(record, record->compositeMask, area.x0 - node->rect.x0,
                            area.bottom - node->rect.bottom, area);
    if (!areaMask) return false;
  }
  // Only now may the composite be rebuilt, as this overwrites the old pixels copied above.
  ok = ok && DocBuildComposite(record, 1);
  if (!ok) UndoOutOfMemory(record);
  return ok;
}

bool CImageUndo::Restore(int) {
  DocRecord* record = document->record;
  // The present pixels are taken through the present mask, the kept ones written through the
  // kept mask, so that pixels a stroke left outside either still come and go with it.
  ImageHeader* present = nullptr;
  // Taken before anything is written, so a failure here leaves document and record as they were.
  if ((captureFlags & UNDO_CAPTURE_AREA) && areaImage &&
      !(present = UndoRenderArea(document, areaImage, area, false))) {
    return false;
  }
  if ((captureFlags & UNDO_CAPTURE_ACTIVE_MASK) && areaMask) {
    if (ObjectNode* node = DocActiveObjectNode(record)) {
      UndoExchangeNodeMask(document, node, area, &areaMask);
    }
  }
  if (!present) return false;
  if (!RectUndoWriteBack(document, area, areaImage, false)) {
    ImgFree(present);
    UndoOutOfMemory(record);
    return false;
  }
  // The kept pixels are in the document now; the ones they replaced take their place for the next
  // toggle.
  ImgFree(areaImage);
  areaImage = present;
  return true;
}
