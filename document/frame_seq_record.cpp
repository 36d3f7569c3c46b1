#include "document/frame_seq_record.h"

#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

DocRecord* DocFromFrameSeq(FrameSeq* seq, int32_t number) {
  ImageHeader* current = FrameSeqGoTo(seq, number);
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
  DocRecord* record = shown ? DocFromBitmap(shown) : nullptr;
  if (record == nullptr) {
    ImgFree(shown);
    return nullptr;
  }
  record->frames = seq;
  return record;
}
