/*
 * Draws a stored pattern record in two colours and hands the image to the full-colour pattern
 * fill. The callback checks its inputs, has TwoColourImage render the pattern in the target's
 * pixel type, lays it with BitmapFillCallback and frees it again.
 */
#include "tools/settings/two_colour_fill.h"

#include "platform/base/bytes.h"
#include "raster/fills/bit_pattern.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tools/settings/pattern_library.h"
#include "tools/settings/pattern_render.h"

ImageHeader* TwoColourImage(const MemBlock* pattern, const ColorRec& fore, const ColorRec& back,
                            int32_t type) {
  if (pattern == nullptr) return nullptr;
  MemBlock* block = const_cast<MemBlock*>(pattern);
  const auto* record = static_cast<const uint8_t*>(MemBlockLock(block));
  ImageHeader* image = nullptr;
  // The record is checked before its width and height are read; a null record, or one
  // PatternRecordBytes answers 0 for, gives a null image, and the unlock below still runs.
  if (record && PatternRecordBytes(record, MemBlockSize(block)) != 0) {
    const int32_t width = int32_t(LeGetU32(record + 4)), height = int32_t(LeGetU32(record + 8));
    const uint8_t* bits = record + PATTERN_HEAD_BYTES;
    const size_t rowBytes = PatternRowBytes(width);
    image = ImgBitPatternImage(type, bits, width, height, rowBytes, &fore, &back);
    if (image == nullptr && type != IMG_RGB24)
      image = ImgBitPatternImage(IMG_RGB24, bits, width, height, rowBytes, &fore, &back);
  }
  MemBlockUnlock(block);
  return image;
}

ImageHeader* TwoColourFillCallback(intptr_t data, DrawContext* context, ImageHeader* target,
                                   int32_t width, int32_t height) {
  const auto* fill = reinterpret_cast<const TwoColourFill*>(data);
  if (fill == nullptr || fill->tile == nullptr || target == nullptr) return nullptr;
  ImageHeader* image = TwoColourImage(fill->pattern, fill->fore, fill->back, target->type);
  if (image == nullptr) return nullptr;
  // This context borrows the image and the tiles, so the image is freed only after
  // BitmapFillCallback has returned.
  const PatternFillContext pattern = {image, fill->tile};
  ImageHeader* result = BitmapFillCallback(reinterpret_cast<intptr_t>(&pattern), context, target,
                                           width, height);
  ImgFree(image);
  return result;
}
