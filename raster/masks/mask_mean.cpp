#include "raster/masks/mask_mean.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/image.h"
#include "raster/kernels/vector_clones.h"
#include "raster/masks/mask_bands.h"
#include "raster/masks/mask_lines.h"

namespace {

constexpr int64_t BLOCK_BYTES = 256 * 1024;

struct MeanRun {
  ImageHeader* mask;
  RectL rect;
  MaskBands bands;
  int32_t chunk;  // rows of a block
  // For each band the padded rows just below and just above it as the pass began, read before
  // any band is written: the rows a band needs that another one writes.
  uint8_t* edges;
  MaskScratch scratch;
  MaskProgress progress;
};

int32_t Width(const MeanRun* run) { return RectWidth(run->rect); }
int64_t Stride(const MeanRun* run) { return int64_t{Width(run)} + 2; }

// A thread's scratch: the column sums of a row, the output rows, then the padded rows read.
int64_t ColumnBytes(int32_t width) { return 2 * int64_t{width + 2}; }
int64_t ScratchBytes(int32_t chunk, int32_t width) {
  return ColumnBytes(width) + int64_t{chunk} * width + int64_t{chunk + 2} * (width + 2);
}

// `count` rows of the rect from row y (held to the mask) into padded rows `stride` bytes apart,
// each with its first and last level repeated once before and after it.
int ReadPadded(const MeanRun* run, int32_t y, int32_t count, uint8_t* rows) {
  const int32_t width = Width(run);
  const int64_t stride = Stride(run);
  y = std::clamp(y, 0, run->mask->height - 1);
  if (!MaskReadRows(run->mask, run->rect.x0, y, width, count, rows + 1, stride)) return 0;
  for (int32_t j = 0; j < count; ++j) {
    uint8_t* row = rows + j * stride;
    row[0] = row[1];
    row[width + 1] = row[width];
  }
  return 1;
}

int ReadEdges(MeanRun* run) {
  const int64_t stride = Stride(run);
  for (int32_t b = 0; b < MaskBandCount(run->bands); ++b) {
    int32_t first, last;
    MaskBandLines(run->bands, b, &first, &last);
    uint8_t* edges = run->edges + 2 * b * stride;
    if (!ReadPadded(run, first - 1, 1, edges) || !ReadPadded(run, last + 1, 1, edges + stride)) {
      return 0;
    }
  }
  return 1;
}

// ((sum + 1) x 455) >> 12 as the high half of (sum + 1) x 7280, exact for sums up to 9 x 255,
// the column sums of three rows first, each in 16 bits. Built for the wider vectors as well,
// taken where the processor has them.
LIMNER_VECTOR_CLONES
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
  const uint8_t* edges = run->edges + 2 * index * int64_t{stride};
  int32_t first, last;
  MaskBandLines(run->bands, index, &first, &last);
  // The rows at - 1 .. at + count of a block as they were: the row below from the band's edge or
  // kept from the block before, the rows of the block, the row above from the mask or, past the
  // band, from its edge.
  for (int32_t at = first, before = 0; at <= last; at += before) {
    const int32_t count = std::min(run->chunk, last - at + 1);
    std::memmove(rows, at == first ? edges : rows + int64_t{before} * stride, size_t(stride));
    if (!ReadPadded(run, at, count, rows + stride)) return 0;
    uint8_t* above = rows + int64_t{count + 1} * stride;
    if (at + count > last) {
      std::memcpy(above, edges + stride, size_t(stride));
    } else if (!ReadPadded(run, at + count, 1, above)) {
      return 0;
    }
    before = count;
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
  run.edges = static_cast<uint8_t*>(MemAlloc(size_t(2 * bands * Stride(&run))));
  int ok = run.edges && ReadEdges(&run);
  if (ok) {
    MaskProgressBegin(&run.progress, ctx, uint32_t(RectHeight(run.rect)) / 2);
    ok = MaskRunBands(&run.progress, bands, MeanBand, &run);
  }
  MemFree(run.edges);
  MaskScratchFree(&run.scratch);
  return ok;
}
