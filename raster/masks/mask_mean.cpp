#include "raster/masks/mask_mean.h"

#include <algorithm>
#include <cstring>

#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_bands.h"
#include "raster/masks/mask_lines.h"

namespace {

constexpr int64_t BLOCK_BYTES = 256 * 1024;

struct MeanRun {
  ImageHeader* mask;
  ImageHeader* before;  // the levels as the pass began
  RectL rect;
  MaskBands bands;
  int32_t chunk;  // rows of a block
  MaskScratch scratch;
  MaskProgress progress;
};

int32_t Width(const MeanRun* run) { return RectWidth(run->rect); }

// A thread's scratch: the column sums of a row, the output rows, then the padded rows read.
int64_t ColumnBytes(int32_t width) { return 2 * int64_t{width + 2}; }
int64_t ScratchBytes(int32_t chunk, int32_t width) {
  return ColumnBytes(width) + int64_t{chunk} * width + int64_t{chunk + 2} * (width + 2);
}

// The rows at - 1 .. at + count of the levels as they were, each with its first and last level
// repeated once before and after it, `width + 2` bytes apart; rows outside the mask repeat its
// first or last row.
int ReadPadded(const MeanRun* run, int32_t at, int32_t count, uint8_t* rows) {
  const int32_t width = Width(run), stride = width + 2;
  const int32_t lo = std::max(at - 1, 0), hi = std::min(at + count, run->mask->height - 1);
  uint8_t* first = rows + int64_t{lo - (at - 1)} * stride;
  if (!MaskReadRows(run->before, run->rect.x0, lo, width, hi - lo + 1, first + 1, stride)) {
    return 0;
  }
  if (lo > at - 1) std::memcpy(rows, first, size_t(stride));
  if (hi < at + count) {
    std::memcpy(rows + int64_t{count + 1} * stride, rows + int64_t{count} * stride,
                size_t(stride));
  }
  for (int32_t j = 0; j < count + 2; ++j) {
    uint8_t* row = rows + int64_t{j} * stride;
    row[0] = row[1];
    row[width + 1] = row[width];
  }
  return 1;
}

// ((sum + 1) x 455) >> 12 as the high half of (sum + 1) x 7280, exact for sums up to 9 x 255,
// the column sums of three rows first, each in 16 bits. Built for the wider vectors as well,
// taken where the processor has them.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void MeanRow(const uint8_t* below, const uint8_t* centre, const uint8_t* above, int32_t width,
             uint16_t* columns, uint8_t* out) {
  for (int32_t i = 0; i < width + 2; ++i) {
    columns[i] = uint16_t(below[i] + centre[i] + above[i]);
  }
  for (int32_t i = 0; i < width; ++i) {
    const uint16_t sum = uint16_t(columns[i] + columns[i + 1] + columns[i + 2] + 1);
    out[i] = uint8_t((uint32_t{sum} * 7280) >> 16);
  }
}

int MeanBand(int32_t index, int32_t worker, void* data) {
  auto* run = static_cast<MeanRun*>(data);
  uint8_t* block = MaskScratchOf(&run->scratch, worker);
  if (!block) return 0;
  const int32_t width = Width(run), stride = width + 2;
  auto* columns = reinterpret_cast<uint16_t*>(block);
  uint8_t* out = block + ColumnBytes(width);
  uint8_t* rows = out + int64_t{run->chunk} * width;
  int32_t first, last;
  MaskBandLines(run->bands, index, &first, &last);
  for (int32_t at = first; at <= last; at += run->chunk) {
    const int32_t count = std::min(run->chunk, last - at + 1);
    if (!ReadPadded(run, at, count, rows)) return 0;
    int32_t done = 0;
    for (; done < count; ++done) {
      if ((at + done) % 2 == 1 && !MaskProgressLine(&run->progress, worker)) break;
      const uint8_t* below = rows + int64_t{done} * stride;
      MeanRow(below, below + stride, below + 2 * stride, width, columns,
              out + int64_t{done} * width);
    }
    if (done > 0 && !MaskWriteRows(run->mask, run->rect.x0, at, width, done, out, width)) {
      return 0;
    }
    if (done < count) return 0;
  }
  return 1;
}

}  // namespace

int ImgMaskMean3x3(DrawContext* ctx, ImageHeader* mask, const RectL* rect) {
  if (!mask || mask->type != IMG_MASK8) return 0;
  MeanRun run;
  run.mask = mask;
  RectOfImage(&run.rect, mask);
  if ((rect && !RectIntersect(&run.rect, &run.rect, rect)) || RectIsEmpty(&run.rect)) return 1;
  const int32_t width = Width(&run);
  run.bands = MaskRowBands(mask, run.rect);
  run.chunk = int32_t(std::clamp<int64_t>(BLOCK_BYTES / width, 1, run.bands.size));
  const int32_t bands = MaskBandCount(run.bands);
  if (!MaskScratchInit(&run.scratch, bands, ScratchBytes(run.chunk, width))) {
    return 0;
  }
  run.before = ImgDuplicate(mask);
  int ok = 0;
  if (run.before) {
    MaskProgressBegin(&run.progress, ctx, uint32_t(RectHeight(run.rect)) / 2);
    ok = MaskRunBands(&run.progress, bands, MeanBand, &run);
  }
  ImgFree(run.before);
  MaskScratchFree(&run.scratch);
  return ok;
}
