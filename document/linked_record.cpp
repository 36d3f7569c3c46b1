/*
 * Moves pixels between a linked image and the records that stand for it. The area is copied into a
 * bitmap that becomes a record, and a modified record's output image is stored back over the same
 * area. For a save of the whole image, the area is written back first, so that the full image
 * loaded afterwards includes the record's changes. That second record borrows its image, palette
 * and two texts, so it has to end in the release function, together with the record it was made
 * from.
 */
#include "document/linked_record.h"

#include "document/composite.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/linked_image.h"
#include "document/object_node.h"
#include "raster/image.h"

DocRecord* DocFromLinkedImage(LinkedImage* linked) {
  if (!LinkedImageAreaValid(linked)) return nullptr;
  ImageHeader* full = LinkedImageLoad(linked);
  ImageHeader* image = full ? LinkedImageLike(full, LinkedImageAreaWidth(linked), LinkedImageAreaHeight(linked)) : nullptr;
  // The full image serves only as the pattern for the area's bitmap, so it is let go before the
  // area is read.
  LinkedImageUnload(linked);
  if (image == nullptr) return nullptr;
  if (!LinkedImageLoadArea(linked, image)) {
    ImgFree(image);
    return nullptr;
  }
  DocRecord* record = DocFromBitmap(image);
  if (record == nullptr) return nullptr;
  // The record takes the linked image only here; on each null return above it stays with the
  // caller.
  record->linkedImage = linked;
  DocSetModified(record, 0);
  return record;
}

int DocWriteBackLinked(DocRecord* record) {
  if (record == nullptr || record->linkedImage == nullptr || !record->modified) return 1;
  int compositeUsed = 0, callerFrees = 0;
  ImageHeader* output = DocGetOutputImage(record, &compositeUsed, &callerFrees);
  const bool ok = output && LinkedImageStoreArea(record->linkedImage, output);
  // The mark is cleared only after a successful store, so a failed write is tried again on the
  // next call.
  if (ok) DocSetModified(record, 0);
  if (callerFrees) ImgFree(output);
  if (compositeUsed) DocBuildComposite(record, record->compositeScope);
  return ok ? 1 : 0;
}

DocRecord* LinkedImageWholeRecord(DocRecord* record) {
  LinkedImage* linked = record->linkedImage;
  if (linked == nullptr || !DocWriteBackLinked(record)) return nullptr;
  ImageHeader* full = LinkedImageLoad(linked);
  DocRecord* whole = full ? DocFromBitmap(full) : nullptr;
  if (whole == nullptr) {
    // DocFromBitmap frees the image it cannot take.
    if (full) linked->fullImage = nullptr;
    LinkedImageUnload(linked);
    return nullptr;
  }
  DocSetFileName(whole, record->fileName);
  whole->formatId = record->formatId;
  whole->formatOptions = record->formatOptions;
  whole->xResolution = record->xResolution;
  whole->yResolution = record->yResolution;
  // Only the pointers of these two texts are copied; LinkedImageReleaseWhole nulls them before the
  // whole record is freed.
  whole->formatText3 = record->formatText3;
  whole->formatText4 = record->formatText4;
  DocSetModified(whole, 1);
  return whole;
}

void LinkedImageReleaseWhole(DocRecord* record, DocRecord** whole) {
  DocRecord* w = whole ? *whole : nullptr;
  if (w == nullptr) return;
  // The image, its palette and the texts stay with their owners.
  if (w->objects) w->objects->bitmap = nullptr;
  // When image and record share one palette, the image is made its owner again before the record
  // drops its pointer.
  if (ImageHeader* full = record->linkedImage->fullImage; full && full->palette == w->palette)
    full->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  w->palette = nullptr;
  w->formatText3 = w->formatText4 = nullptr;
  DocFree(whole);
  LinkedImageUnload(record->linkedImage);
}
