/*
 * Packs 1-bit rows into run records and expands them again. Packing reads each row, turns it into
 * runs and gathers the records in a growing block, then copies them over the pixels of a duplicate
 * if they are smaller. Unpacking walks the records by their byte lengths and paints the set runs
 * into a fresh plain image, giving up at the first record that does not fit.
 */
#include "render/one_bit.h"

#include <cstring>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "platform/base/bytes.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/transfer.h"

namespace {

constexpr size_t kGrowth = 4096;

// Pixel 10 is bit 5 of byte 1: 10 >> 3 is 1, and 7 - (10 & 7) is 5.
bool PixelSet(const uint8_t* row, int32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// A block that grows by 4096 bytes whenever the next value would not fit.
struct CodeWriter {
  MemBlock* block;
  size_t used = 0;

  bool Room(size_t bytes) {
    while (used + bytes > block->size)
      if (!MemBlockRealloc(block, block->size + kGrowth)) return false;
    return true;
  }
  // One row as its record: the byte length, then the runs.
  bool PutRow(const uint8_t* row, int32_t width, std::vector<uint16_t>& runs) {
    const int32_t count = ImgOneBitRowRuns(row, width, runs.data());
    const size_t bytes = 4 + 2 * size_t(count);
    if (!Room(bytes)) return false;
    // Taken after Room, since growing the block may move its data.
    uint8_t* out = static_cast<uint8_t*>(block->data) + used;
    LePutU32(out, uint32_t(bytes));
    for (int32_t i = 0; i < count; ++i) LePutU16(out + 4 + 2 * i, runs[size_t(i)]);
    used += bytes;
    return true;
  }
};

// The plain rows of the image, read through the raster engine.
bool ReadRow(ImageHeader* image, int32_t y, uint8_t* row) {
  const ImgReadRequest request = {image, 0, y, image->width, 1, row};
  return ImgReadRect(&request) != 0;
}

}  // namespace

int32_t ImgOneBitRowRuns(const uint8_t* row, int32_t width, uint16_t* runs) {
  int32_t count = 0;
  bool set = false;
  int32_t x = 0;
  // Runs once even for width 0. A row that starts with a set pixel gets a clear run of 0 first,
  // and a clear stretch of 70000 becomes 65528, 0, 4472.
  do {
    int32_t run = 0;
    while (x < width && PixelSet(row, x) == set && run < ONE_BIT_MAX_RUN) ++x, ++run;
    runs[count++] = uint16_t(run);
    set = !set;
  } while (x < width);
  return count;
}

ImageHeader* ImgOneBitPack(ImageHeader* image) {
  if (image->bitsPerPixel != 1) return ImgDuplicate(image);
  if (image->packing == IMG_PACK_RUNS) {
    ImageHeader* copy = ImgDuplicate(image);
    if (copy) copy->packing = IMG_PACK_RUNS, copy->codedLength = image->codedLength;
    return copy;
  }
  // Six bytes a row, the record of a single run, rounded up to 4096: 1000 rows need 6000 bytes, so
  // 8192.
  const size_t first = (size_t(image->height) * 6 + kGrowth - 1) / kGrowth * kGrowth;
  CodeWriter writer{MemBlockAlloc(first ? first : kGrowth)};
  if (!writer.block) return nullptr;
  std::vector<uint8_t> row(size_t(image->rowBytes));
  std::vector<uint16_t> runs(size_t(ImgOneBitMaxRuns(image->width)));
  bool coded = true;
  for (int32_t y = 0; y < image->height && coded; ++y)
    coded = ReadRow(image, y, row.data()) && writer.PutRow(row.data(), image->width, runs);
  ImageHeader* copy = coded ? ImgDuplicate(image) : nullptr;
  // The records go into the duplicate's own pixel memory, so an image that gains nothing, or is
  // not a strip, stays plain.
  if (copy && ImgIsStrip(copy) && copy->totalBytes > int64_t(writer.used)) {
    std::memcpy(ImgPixelAddress(copy, 0, 0), writer.block->data, writer.used);
    copy->codedLength = int64_t(writer.used);
    copy->packing = IMG_PACK_RUNS;
  }
  MemBlockFree(writer.block);
  return copy;
}

ImageHeader* ImgOneBitUnpack(ImageHeader* image) {
  if (image->bitsPerPixel != 1) return nullptr;
  ImageHeader* plain = ImgCreate(IMG_BITS1, image->width, image->height, image->resolutionX,
                                 image->resolutionY, IMG_STORE_STRIP, nullptr, nullptr);
  if (!plain) return nullptr;
  if (image->packing != IMG_PACK_RUNS) {
    if (ImgComposite(nullptr, plain, 0, 0, image->width, image->height, nullptr, image, 0, 0,
                     image->width, image->height, nullptr, 0))
      return plain;
    ImgFree(plain);
    return nullptr;
  }
  // Every record is checked against the coded data before its runs are read.
  const uint8_t* data = ImgPixelAddress(image, 0, 0);
  const int64_t coded = image->codedLength;
  int64_t at = 0;
  bool sound = data && coded >= 0 && coded <= image->totalBytes;
  for (int32_t y = 0; y < image->height && sound; ++y) {
    sound = at + 4 <= coded;
    if (!sound) break;
    const uint32_t length = LeGetU32(data + at);
    // An odd length would split a run, and one below 4 would not cover its own field. The sum is
    // 64-bit, so a huge length cannot wrap past the test.
    sound = length >= 4 && length % 2 == 0 && at + length <= coded;
    if (!sound) break;
    uint8_t* row = ImgPixelAddress(plain, 0, y);
    std::memset(row, 0, size_t(plain->rowBytes));
    int64_t x = 0;
    bool set = false;
    // The row starts out cleared, so clear runs only advance x.
    for (uint32_t k = 4; k < length; k += 2, set = !set) {
      const int64_t run = LeGetU16(data + at + k);
      // Keeps the bit writes below inside the row.
      sound = x + run <= image->width;
      if (!sound) break;
      if (set)
        for (int64_t i = x; i < x + run; ++i) row[i >> 3] |= uint8_t(0x80 >> (i & 7));
      x += run;
    }
    at += length;
  }
  if (sound) return plain;
  ImgFree(plain);
  return nullptr;
}
