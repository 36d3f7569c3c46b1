/*
 * Keeps a table of temporary store ids, one a frame, and maps one frame's store at a time as the
 * current image. Callers pass frame numbers, which become table indices by taking off firstNumber,
 * while the current frame is kept as an index. Inserting, deleting and moving build a second table
 * beside the old one, swap it in once the steps that can fail before it are done, then reopen the
 * current frame through FrameSeqGoTo. FrameSeqCreate leaves no frame open, so FrameSeqGoTo has to
 * come before FrameSeqInsertFrames, which takes its type and size from the open image.
 */
#include "document/frame_seq.h"

#include <cstring>

#include "document/doc_hooks.h"
#include "document/image_like.h"
#include "document/temp_image.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/base/bytes.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"

namespace {

// The info block's word that names a store released with the sequence.
constexpr int INFO_BLOCK_WORD = 5;
// The dither of a frame converted to a palette on its way in.
constexpr int32_t FRAME_DITHER_MODE = 2;

}  // namespace

FrameSeq* FrameSeqNew(int32_t count) {
  if (count < 1) count = 1;
  FrameSeq* seq = static_cast<FrameSeq*>(MemAllocZero(sizeof(FrameSeq)));
  // A failed first allocation leaves blocks null too, so the one test below covers both. The
  // zeroed ids mark frames that have no store yet.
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

namespace {

// Whether the swap store has room for `count` frames of the type and size: a trial store of
// all their rows at once, released at once (64-bit, so that no count or size wraps round).
bool RoomForFrames(int64_t count, int32_t type, int32_t width, int32_t height) {
  const int64_t rowBytes = ImgRowBytesFor(width > 0 ? width : 0, TempImageBits(type));
  // 1000 frames of 2000 rows at 4000 bytes come to 8,000,000,000 bytes before the spare bytes,
  // more than 32 bits can hold.
  const uint64_t all = uint64_t(count) *
                       (uint64_t(rowBytes > 0 ? rowBytes : 0) * uint64_t(height > 0 ? height : 0) +
                        uint64_t(TEMP_IMAGE_SPARE_BYTES));
  TEMPID trial = 0;
  HMMIO file = TempFileCreate(&trial, all);
  if (file) TempFileClose(file);
  // Tested apart from the file, so that an id handed out without an open file is released as well.
  if (trial) TempBlockFree(trial);
  return file != 0;
}

}  // namespace

FrameSeq* FrameSeqCreate(int32_t count, int32_t type, const PaletteRec* palette, int32_t width,
                         int32_t height, int fill) {
  FrameSeq* seq = FrameSeqNew(count);
  if (seq == nullptr) return nullptr;
  bool ok = RoomForFrames(seq->frameCount, type, width, height);
  // Stops at the first store that fails; FrameSeqFree then releases those already written and
  // passes over the ids still zero.
  for (int32_t i = 0; ok && i < seq->frameCount; ++i)
    ok = TempImageWrite(&seq->frameBlocks[i], type, palette, width, height, fill) != 0;
  if (!ok) {
    FrameSeqFree(&seq);
    FrameError(ResLoadString(FRAME_STR_NO_STORAGE));
  }
  return seq;
}

// Leaves seq->image in place, though its pixels lie in the mapping that goes. FrameSeqGoTo has to
// run before that image is read or written again.
void FrameSeqCloseCurrent(FrameSeq* seq) { TempImageClose(&seq->file, &seq->mappedView); }

ImageHeader* FrameSeqOpenFrame(FrameSeq* seq, int32_t number, FrameOpened* opened) {
  *opened = {};
  const int64_t index = int64_t(number) - seq->firstNumber;
  if (index < 0 || index >= seq->frameCount) return nullptr;
  // The view is tested as well as the image, because an image can outlast its mapping. `opened`
  // stays empty here, so closing it later does not touch the sequence's own image.
  if (index == seq->current && seq->image && seq->mappedView) return seq->image;
  if (!TempImageRead(nullptr, seq->frameBlocks[index], &opened->file, &opened->view, &opened->image))
    return nullptr;
  return opened->image;
}

void FrameSeqCloseOpened(FrameOpened* opened) { TempImageFree(&opened->image, &opened->file, &opened->view); }

void FrameSeqFree(FrameSeq** pointer) {
  FrameSeq* seq = pointer ? *pointer : nullptr;
  if (seq == nullptr) return;
  // The image goes before the mapping its rows lie in.
  ImgFree(seq->image);
  seq->image = nullptr;
  FrameSeqCloseCurrent(seq);
  for (int32_t i = 0; i < seq->frameCount; ++i)
    if (seq->frameBlocks[i]) TempBlockFree(seq->frameBlocks[i]);
  MemRelease(seq->frameBlocks);
  if (seq->info) {
    // The id is the little-endian word at bytes 20 to 23 of the 36-byte block. The sequence owns
    // the store it names, so it must be read before the block itself is released.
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
  // The new store is written under a local id first, so a failure leaves the frame with its old
  // store.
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
  // With five frames numbered from 1, number 0 gives index -1 and opens index 4, the last; number
  // 7 gives index 6 and wraps to index 1. The count is at least 1, so the remainder is defined.
  if (index < 0) index = seq->frameCount - 1;
  if (index >= seq->frameCount) index %= seq->frameCount;
  // Set before the store is read, so after a failed read the sequence already stands on the new
  // frame.
  seq->current = int32_t(index);
  if (!TempImageRead(nullptr, seq->frameBlocks[index], &seq->file, &seq->mappedView, &seq->image))
    return nullptr;
  return seq->image;
}

int FrameSeqSetInfo(FrameSeq* seq, const void* block) {
  // Copied before the old block is released: a failed allocation keeps the old info, and a pointer
  // got from FrameSeqGetInfo can be passed back in.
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

// The block stays the sequence's own; the pointer holds until the next FrameSeqSetInfo or
// FrameSeqFree. Null when no info was set.
const void* FrameSeqGetInfo(const FrameSeq* seq) { return seq->info; }

int FrameSeqResetRange(FrameSeq* seq) {
  if (seq->partial) {
    // Four frames numbered 10 to 13 become 1 to 4. The current frame is held as an index, so it
    // stays the same frame under its new number, but numbers a caller kept from before no longer
    // fit.
    seq->firstNumber = 1;
    seq->partial = 0;
    seq->rangeTotal = seq->rangeMark = seq->frameCount;
  }
  return 1;
}

namespace {

// Takes indices, not frame numbers; both ends belong to the range.
bool ValidRange(const FrameSeq* seq, int32_t first, int32_t last) {
  return first >= 0 && first <= last && last < seq->frameCount;
}

// Writes the pixels of `source` (of the store's type and size) into the store of `block`.
bool CopyIntoStore(TEMPID block, ImageHeader* source) {
  const int64_t rowBytes = ImgRowBytesFor(source->width, source->bitsPerPixel);
  uint8_t* rows = static_cast<uint8_t*>(MemAllocZero(size_t(rowBytes) * size_t(source->height)));
  HANDLE file = 0;
  void* view = nullptr;
  ImageHeader* target = nullptr;
  const ImgReadRequest read = {source, 0, 0, source->width, source->height, rows};
  // The rows pass through a buffer, and the target is mapped by handles of its own, so the source
  // may be the sequence's open frame. Each step runs only if the one before it succeeded, and the
  // cleanup below runs either way.
  const bool ok = rows && ImgReadRect(&read) && TempImageRead(nullptr, block, &file, &view, &target) &&
                  ImgWriteRect(target, 0, 0, source->width, source->height, int32_t(rowBytes), rows, 0);
  TempImageFree(&target, &file, &view);
  MemRelease(rows);
  if (!ok) ReportNoMemoryAt(__FILE__, __LINE__);
  return ok;
}

// Puts `n` new stores before index `position`; `fill(i, block)` fills new store i. 0 (the
// sequence as it was) when the room, a store or a fill fails.
template <class Fill>
int InsertStores(FrameSeq* seq, int32_t n, int32_t position, Fill fill) {
  if (n < 1 || position < 0 || position > seq->frameCount) return 0;
  // Opens the current frame again, since its image gives the type, size and palette of the new
  // stores and may be the source that `fill` copies.
  ImageHeader* current = FrameSeqGoTo(seq, FrameSeqCurrentNumber(seq));
  if (current == nullptr) return 0;
  const int32_t type = current->type, width = current->width, height = current->height;
  if (!RoomForFrames(n, type, width, height)) {
    FrameError(ResLoadString(FRAME_STR_NO_STORAGE));
    return 0;
  }
  TEMPID* blocks =
      static_cast<TEMPID*>(MemAllocZero(sizeof(TEMPID) * (size_t(seq->frameCount) + size_t(n))));
  if (blocks == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  for (int32_t i = 0; i < n; ++i) {
    // New ids go straight to their final slots in the new table. The sequence's own table is not
    // touched until all of them are filled.
    TEMPID* block = &blocks[position + i];
    if (!TempImageWrite(block, type, current->palette, width, height, 1) || !fill(i, *block)) {
      // Runs up to and including i, because the store that failed to fill may already exist.
      for (int32_t j = 0; j <= i; ++j)
        if (blocks[position + j]) TempBlockFree(blocks[position + j]);
      MemRelease(blocks);
      return 0;
    }
  }
  std::memcpy(blocks, seq->frameBlocks, sizeof(TEMPID) * size_t(position));
  // With four frames, n = 2 and position 1, old index 0 stays, the new stores take 1 and 2, and
  // old 1 to 3 move to 3 to 5.
  std::memcpy(blocks + position + n, seq->frameBlocks + position,
              sizeof(TEMPID) * size_t(seq->frameCount - position));
  MemRelease(seq->frameBlocks);
  seq->frameBlocks = blocks;
  seq->frameCount += n;
  // Keeps the same frame current: in that example index 1 becomes 3 and index 0 stays. A frame
  // standing exactly at the position is pushed back too.
  if (seq->current >= position) seq->current += n;
  return FrameSeqGoTo(seq, FrameSeqCurrentNumber(seq)) != nullptr;
}

}  // namespace

int FrameSeqInsertBlankFrames(FrameSeq* seq, int32_t n, int copyCurrent, int32_t number) {
  const int32_t position = FrameSeqIndexOf(seq, number);
  // seq->image is read when the fill runs, after InsertStores has opened the current frame again,
  // so it is the mapped image that gets copied.
  return InsertStores(seq, n, position, [&](int32_t, TEMPID block) {
    return !copyCurrent || CopyIntoStore(block, seq->image);
  });
}

namespace {

// Writes `source` (of any type and size) into the store of `block`, whose frames are like
// `like`: scaled smoothly to their size in a copy of its own type, converted to theirs (to a
// palette with dithering), then copied in.
bool ConvertIntoStore(TEMPID block, ImageHeader* source, const ImageHeader* like) {
  const int32_t w = like->width, h = like->height;
  DrawContext* ctx = CtxCreate();
  ImageHeader* scaled = nullptr;
  ImageHeader* converted = ctx ? CreateImageLike(like, w, h) : nullptr;
  bool ok = converted != nullptr;
  if (ok) {
    CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
    ctx->ditherMode = FRAME_DITHER_MODE;
    ImageHeader* from = source;
    if (source->width != w || source->height != h) {
      // Scaled in the source's own type first, so that the conversion and its dithering work on
      // pixels already at their final size.
      from = scaled = CreateImageLike(source, w, h);
      ok = scaled && ImgComposite(ctx, scaled, 0, 0, w, h, nullptr, source, 0, 0, source->width,
                                  source->height, nullptr, 0);
    }
    ok = ok && ImgConvert(ctx, converted, 0, 0, from, 0, 0, w, h);
  }
  ImgFree(scaled);
  if (ctx) CtxFree(ctx);
  // Reported before the copy, because CopyIntoStore reports its own failure and one error should
  // not be reported twice.
  if (!ok) ReportNoMemoryAt(__FILE__, __LINE__);
  ok = ok && CopyIntoStore(block, converted);
  ImgFree(converted);
  return ok;
}

}  // namespace

int FrameSeqInsertFrames(FrameSeq* seq, FrameSeq* other, int32_t number) {
  if (other == nullptr || seq->image == nullptr) return 0;
  const int32_t position = FrameSeqIndexOf(seq, number);
  const int32_t type = seq->image->type, width = seq->image->width, height = seq->image->height;
  return InsertStores(seq, other->frameCount, position, [&](int32_t i, TEMPID block) {
    // Opening a frame makes it current in `other`, so after a full insert `other` stands on its
    // last frame, not on the one it showed before.
    ImageHeader* frame = FrameSeqGoTo(other, FrameSeqNumberOf(other, i));
    if (frame == nullptr) return false;
    // Frames of this sequence's type and size are copied as they are, others converted.
    if (frame->type == type && frame->width == width && frame->height == height)
      return CopyIntoStore(block, frame);
    return ConvertIntoStore(block, frame, seq->image);
  });
}

FrameSeq* FrameSeqFromImage(int32_t count, ImageHeader* image) {
  if (image == nullptr) return nullptr;
  PaletteRec* palette = image->palette ? PalCopy(image->palette) : nullptr;
  if (image->palette && palette == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  FrameSeq* seq = FrameSeqCreate(count, image->type, palette, image->width, image->height, 1);
  // The stores carry their own copies of the palette, so this one is finished with whether or not
  // the sequence was made.
  PalFree(palette);
  for (int32_t i = 0; seq && i < seq->frameCount; ++i) {
    // FrameSeqFree nulls seq, which both ends the loop and makes the result null.
    if (!CopyIntoStore(seq->frameBlocks[i], image)) FrameSeqFree(&seq);
  }
  return seq;
}

int FrameSeqDeleteFrames(FrameSeq* seq, int32_t firstNumber, int32_t lastNumber, FrameSeq** removed) {
  if (removed) *removed = nullptr;
  const int32_t first = FrameSeqIndexOf(seq, firstNumber), last = FrameSeqIndexOf(seq, lastNumber);
  // A sequence keeps one frame at least.
  if (!ValidRange(seq, first, last) || last - first + 1 >= seq->frameCount) return 0;
  const int32_t count = last - first + 1;
  TEMPID* blocks = static_cast<TEMPID*>(MemAllocZero(sizeof(TEMPID) * size_t(seq->frameCount - count)));
  FrameSeq* taken = removed ? FrameSeqNew(count) : nullptr;
  // Both allocations are settled before anything changes, so a failure here leaves the sequence
  // whole.
  if (blocks == nullptr || (removed && taken == nullptr)) {
    MemRelease(blocks);
    FrameSeqFree(&taken);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  FrameSeqCloseCurrent(seq);
  // A current frame inside the range gives way to the one after it, or before it at the end.
  int32_t current = seq->current;
  // With five frames and 1 to 2 removed, current 2 becomes 3, then 1 once the count is taken off.
  // With 3 to 4 removed, current 4 becomes 2. The result cannot be -1: a range starting at 0
  // always leaves a frame after it.
  if (current >= first && current <= last) current = last + 1 < seq->frameCount ? last + 1 : first - 1;
  if (current > last) current -= count;
  std::memcpy(blocks, seq->frameBlocks, sizeof(TEMPID) * size_t(first));
  std::memcpy(blocks + first, seq->frameBlocks + last + 1,
              sizeof(TEMPID) * size_t(seq->frameCount - last - 1));
  for (int32_t i = 0; i < count; ++i) {
    // The ids themselves pass to the new sequence, which then owns the stores; no pixels are
    // copied.
    if (taken)
      taken->frameBlocks[i] = seq->frameBlocks[first + i];
    else if (seq->frameBlocks[first + i])
      TempBlockFree(seq->frameBlocks[first + i]);
  }
  MemRelease(seq->frameBlocks);
  seq->frameBlocks = blocks;
  seq->frameCount -= count;
  seq->current = current;
  if (removed) *removed = taken;
  return FrameSeqGoTo(seq, FrameSeqCurrentNumber(seq)) != nullptr;
}

int FrameSeqMoveFrames(FrameSeq* seq, int32_t firstNumber, int32_t lastNumber, int32_t targetNumber) {
  const int32_t first = FrameSeqIndexOf(seq, firstNumber), last = FrameSeqIndexOf(seq, lastNumber);
  int32_t target = FrameSeqIndexOf(seq, targetNumber);
  if (!ValidRange(seq, first, last) || target < 0 || target > seq->frameCount ||
      (target >= first && target <= last))
    return 0;
  const int32_t count = last - first + 1;
  // From here the target counts only the frames that stay. Moving 1 to 2 before index 4 of A B C D
  // E gives target 2 and the order A D B C E. A target just after the range comes out as `first`
  // and keeps the order.
  if (target > last) target -= count;
  const int32_t movedTo = target;
  TEMPID* blocks = static_cast<TEMPID*>(MemAllocZero(sizeof(TEMPID) * size_t(seq->frameCount)));
  if (blocks == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  FrameSeqCloseCurrent(seq);
  // The frames outside the range up to the target, the range, then the rest.
  int32_t at = 0;
  for (int32_t i = 0; i < seq->frameCount; ++i) {
    if (i >= first && i <= last) continue;
    if (at == target) {
      for (int32_t j = first; j <= last; ++j) blocks[at++] = seq->frameBlocks[j];
      // Marks the range as placed, so that it is not written a second time here or after the loop.
      target = -1;
    }
    blocks[at++] = seq->frameBlocks[i];
  }
  // Still unplaced when the target is the end: no staying frame is left to put the range before,
  // so it is appended.
  if (target >= 0)
    for (int32_t j = first; j <= last; ++j) blocks[at++] = seq->frameBlocks[j];
  MemRelease(seq->frameBlocks);
  seq->frameBlocks = blocks;
  seq->current = movedTo;
  return FrameSeqGoTo(seq, FrameSeqCurrentNumber(seq)) != nullptr;
}
