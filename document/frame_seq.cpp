#include "document/frame_seq.h"

#include <cstring>

#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/temp_image.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

namespace {

// The info block's word that names a store released with the sequence.
constexpr int INFO_BLOCK_WORD = 5;

}  // namespace

FrameSeq* FrameSeqNew(int32_t count) {
  if (count < 1) count = 1;
  FrameSeq* seq = static_cast<FrameSeq*>(MemAllocZero(sizeof(FrameSeq)));
  TEMPID* blocks = seq ? static_cast<TEMPID*>(MemAllocZero(sizeof(TEMPID) * size_t(count))) : nullptr;
  if (blocks == nullptr) {
    MemRelease(seq);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  seq->frameCount = count;
  seq->frameBlocks = blocks;
  seq->firstNumber = 1;
  seq->rangeTotal = seq->rangeMark = count;
  return seq;
}

FrameSeq* FrameSeqCreate(int32_t count, int32_t type, const PaletteRec* palette, int32_t width,
                         int32_t height, int fill) {
  FrameSeq* seq = FrameSeqNew(count);
  if (seq == nullptr) return nullptr;
  // The trial store: the rows of every frame at once, released at once.
  const int64_t rowBytes = ImgRowBytesFor(width > 0 ? width : 0, TempImageBits(type));
  const uint64_t all = uint64_t(seq->frameCount) *
                       (uint64_t(rowBytes > 0 ? rowBytes : 0) * uint64_t(height > 0 ? height : 0) +
                        uint64_t(TEMP_IMAGE_SPARE_BYTES));
  TEMPID trial = 0;
  HMMIO file = TempFileCreate(&trial, all);
  if (file) TempFileClose(file);
  if (trial) TempBlockFree(trial);
  bool ok = file != 0;
  for (int32_t i = 0; ok && i < seq->frameCount; ++i)
    ok = TempImageWrite(&seq->frameBlocks[i], type, palette, width, height, fill) != 0;
  if (!ok) {
    FrameSeqFree(&seq);
    FrameError(ResLoadString(FRAME_STR_NO_STORAGE));
  }
  return seq;
}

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
  DocRecord* record = shown ? DocFromBitmap(shown) : nullptr;
  if (record == nullptr) {
    ImgFree(shown);
    return nullptr;
  }
  record->frames = seq;
  return record;
}

void FrameSeqCloseCurrent(FrameSeq* seq) { TempImageClose(&seq->file, &seq->mappedView); }

void FrameSeqFree(FrameSeq** pointer) {
  FrameSeq* seq = pointer ? *pointer : nullptr;
  if (seq == nullptr) return;
  ImgFree(seq->image);
  seq->image = nullptr;
  FrameSeqCloseCurrent(seq);
  for (int32_t i = 0; i < seq->frameCount; ++i)
    if (seq->frameBlocks[i]) TempBlockFree(seq->frameBlocks[i]);
  MemRelease(seq->frameBlocks);
  if (seq->info) {
    const TEMPID block = LeGetU32(static_cast<const uint8_t*>(seq->info) + 4 * INFO_BLOCK_WORD);
    if (block) TempBlockFree(block);
    MemRelease(seq->info);
  }
  MemRelease(seq);
  *pointer = nullptr;
}

int FrameSeqStoreFrame(FrameSeq* seq, int32_t number, int32_t type, const PaletteRec* palette,
                       int32_t width, int32_t height, LPSTR name, int size) {
  const int32_t index = FrameSeqIndexOf(seq, number);
  if (index < 0 || index >= seq->frameCount) return 0;
  TEMPID block = 0;
  if (!TempImageWrite(&block, type, palette, width, height, 0)) {
    if (block) TempBlockFree(block);
    FrameError(ResLoadString(FRAME_STR_NO_STORAGE));
    return 0;
  }
  if (seq->frameBlocks[index]) TempBlockFree(seq->frameBlocks[index]);
  seq->frameBlocks[index] = block;
  TempBlockGetName(block, name, size);
  return 1;
}

ImageHeader* FrameSeqGoTo(FrameSeq* seq, int32_t number) {
  FrameSeqCloseCurrent(seq);
  // Counted in 64 bits, so that no number from a script wraps round.
  int64_t index = int64_t(number) - seq->firstNumber;
  if (index < 0) index = seq->frameCount - 1;
  if (index >= seq->frameCount) index %= seq->frameCount;
  seq->current = int32_t(index);
  if (!TempImageRead(nullptr, seq->frameBlocks[index], &seq->file, &seq->mappedView, &seq->image))
    return nullptr;
  return seq->image;
}

int FrameSeqSetInfo(FrameSeq* seq, const void* block) {
  void* copy = MemAllocZero(FRAME_INFO_BYTES);
  if (copy == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  std::memcpy(copy, block, FRAME_INFO_BYTES);
  MemRelease(seq->info);
  seq->info = copy;
  return 1;
}

const void* FrameSeqGetInfo(const FrameSeq* seq) { return seq->info; }

int FrameSeqResetRange(FrameSeq* seq) {
  if (seq->partial) {
    seq->firstNumber = 1;
    seq->partial = 0;
    seq->rangeTotal = seq->rangeMark = seq->frameCount;
  }
  return 1;
}

int DocShowFrameImage(DocRecord* record, const ImageHeader* image) {
  ObjectNode* base = record ? record->objects : nullptr;
  ImageHeader* shown = base ? ShownHeader(image) : nullptr;
  if (shown == nullptr) return 0;
  ImgFree(base->bitmap);
  base->bitmap = shown;
  if (CImageDocument* doc = record->document) {
    const DocHooks& hooks = DocHooksOf();
    hooks.setViewsState(doc, 0);
    hooks.invalidateViews(doc, nullptr, 0);
    hooks.setViewsState(doc, 1);
  }
  return 1;
}
