#include "document/commands/object_merge_undo.h"

#include "document/commands/object_redraw.h"
#include "document/commands/rect_undo.h"
#include "document/commands/undo_settings.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/selection.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_rec.h"

IMPLEMENT_DYNAMIC(CObjectMergeUndo, CRestoreObjectsUndo)

namespace {

// The base image's pixels of the area, as they are; null when out of memory.
ImageHeader* CopyBase(DocRecord* record, const RectL& area) {
  ImageHeader* base = DocNodeShownImage(record, record->objects);
  return base ? UndoCopyPart(base->type, base, area.x0, area.bottom, RectWidth(area),
                             RectHeight(area))
              : nullptr;
}

}  // namespace

CObjectMergeUndo::CObjectMergeUndo(CImageDocument* doc, UINT id, DocRecord* held, int32_t whole)
    : CRestoreObjectsUndo(doc, nullptr, id, held), wholeBase(whole) {}

CObjectMergeUndo::~CObjectMergeUndo() { ImgFree(baseImage); }

bool CObjectMergeUndo::Save() {
  DocRecord* record = document->record;
  if (wholeBase) {
    baseArea = record->objects->rect;
  } else {
    DocSelectionBounds(&baseArea, record);
  }
  if (RectIsEmpty(&baseArea)) return true;
  if (!(baseImage = CopyBase(record, baseArea))) {
    UndoOutOfMemory(record);
    return false;
  }
  return true;
}

bool CObjectMergeUndo::SwapBase() {
  if (!baseImage) return true;
  ImageHeader* now = CopyBase(document->record, baseArea);
  if (!now) {
    UndoOutOfMemory(document->record);
    return false;
  }
  WriteBaseBack();
  ImgFree(baseImage);
  baseImage = now;
  return true;
}

void CObjectMergeUndo::WriteBaseBack() {
  DocRecord* record = document->record;
  ImageHeader* base = baseImage ? DocNodeShownImage(record, record->objects) : nullptr;
  if (!base) return;
  // Written as it was, past the base image's mask and coverage.
  ImgComposite(nullptr, base, baseArea.x0, baseArea.bottom, baseImage->width, baseImage->height,
               nullptr, baseImage, 0, 0, baseImage->width, baseImage->height, nullptr,
               COMP_PLAIN);
}

bool CObjectMergeUndo::Restore(int fromState) {
  const bool keptPixels = baseImage != nullptr;
  // The present pixels are copied first, so that a failure changes nothing.
  if (!SwapBase()) return false;
  if (!CRestoreObjectsUndo::Restore(fromState)) {
    // The objects stayed where they were: so do the pixels.
    if (keptPixels) SwapBase();
    return false;
  }
  ObjectsChanged(document, baseArea);
  ObjectsRedraw(document, baseArea);
  return true;
}
