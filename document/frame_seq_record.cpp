#include "document/frame_seq_record.h"

#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/frame_seq.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

namespace {

// A header of the record's own over the frame's pixels; null when it cannot be made.
ImageHeader* ShownHeader(const ImageHeader* current) {
  ImageHeader* shown = current ? ImgCloneHeader(current) : nullptr;
  if (shown && shown->palette) {
    // The record takes the palette it is shown with: a copy, the sequence keeps its own.
    shown->palette = PalCopy(current->palette);
    shown->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
    if (shown->palette == nullptr) {
      ImgFree(shown);
      shown = nullptr;
    }
  }
  return shown;
}

}  // namespace

DocRecord* DocFromFrameSeq(FrameSeq* seq, int32_t number) {
  ImageHeader* shown = ShownHeader(FrameSeqGoTo(seq, number));
  DocRecord* record = DocFromBitmap(shown);
  if (record == nullptr) return nullptr;
  record->frames = seq;
  return record;
}

void DocReplaceBaseBitmap(DocRecord* record, ImageHeader* image) {
  ObjectNode* base = record->objects;
  // The old bitmap lets go of the record's mask, which it would free with itself.
  if (base->bitmap) ImgSetMask(nullptr, nullptr, base->bitmap, nullptr, nullptr);
  ImgFree(base->bitmap);
  base->bitmap = image;
  DocAttachMask(record, base);
}

int DocShowFrameImage(DocRecord* record, const ImageHeader* image) {
  ObjectNode* base = record ? record->objects : nullptr;
  ImageHeader* shown = base ? ShownHeader(image) : nullptr;
  if (shown == nullptr) return 0;
  DocReplaceBaseBitmap(record, shown);
  if (CImageDocument* doc = record->document) {
    const DocHooks& hooks = DocHooksOf();
    hooks.setViewsState(doc, 0);
    hooks.invalidateViews(doc, nullptr, 0);
    hooks.setViewsState(doc, 1);
  }
  return 1;
}
