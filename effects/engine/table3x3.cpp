/*
 * Builds the 3 x 3 effects and runs them over tiles. An FxMake function picks the weights and a
 * row function, and Make creates the description together with an FxTableObject that holds each
 * weight's products with 0..255. The description then owns that object; its row kernel,
 * FxTableRows, fetches it back, finds the neighbouring rows and calls the row function. Settings
 * such as `level` and `mode` are written after creation, so they must be in place before the
 * description is run.
 */
#include "effects/engine/table3x3.h"

#include <algorithm>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/table3x3_rows.h"
#include "raster/image_rec.h"

namespace {

constexpr FxKernelDesc EDGE = {3, 1, 1.0, {-1, -1, -1, -1, 8, -1, -1, -1, -1}};
constexpr FxKernelDesc ALL_ONE = {3, 1, 1.0, {1, 1, 1, 1, 1, 1, 1, 1, 1}};
constexpr FxKernelDesc BELL = {3, 16, 1.0, {1, 2, 1, 2, 4, 2, 1, 2, 1}};

FxTableObject* Make(int32_t id, int32_t type, const FxKernelDesc& kernel, int32_t strength,
                    FxTableRowFn row, EffectDesc** desc) {
  *desc = FxCreate(id, type);
  if (!*desc) return nullptr;
  FxTableObject* object = FxTableObjectCreate(*desc, &kernel, strength, row);
  // FxTableObjectCreate has already freed the description on failure, so the caller's pointer to
  // it is cleared.
  if (!object) *desc = nullptr;
  return object;
}

}  // namespace

// Takes over `desc`: on failure it is freed here, on success it owns the new object. A strength of
// -1 means that the effect has none, and the strength and clamp tables are left out.
FxTableObject* FxTableObjectCreate(EffectDesc* desc, const FxKernelDesc* kernel,
                                   int32_t strength, FxTableRowFn rowFunction) {
  auto* object = static_cast<FxTableObject*>(FxAllocZero(sizeof(FxTableObject)));
  if (object) {
    object->tables = static_cast<int16_t*>(FxAlloc(sizeof(int16_t) * 9 * 256));
    if (strength != -1) {
      object->strengthBlock = static_cast<int16_t*>(FxAlloc(sizeof(int16_t) * 512));
      object->clampBlock = static_cast<uint8_t*>(FxAlloc(768));
    }
  }
  if (!object || !object->tables ||
      (strength != -1 && (!object->strengthBlock || !object->clampBlock))) {
    FxTableObjectFree(object);
    // The object is not attached yet, so freeing the description cannot reach it a second time.
    FxFree(desc);
    return nullptr;
  }
  object->type = desc->type;
  object->bytesPerPixel = desc->bytesPerPixel;
  object->rowFunction = rowFunction;
  object->divisor = kernel->divisor;
  object->size = 3;
  std::memcpy(object->weights, kernel->weights, sizeof(object->weights));
  for (int32_t k = 0; k < 9; ++k) {
    // The products of weight k start at entry k * 256: with EDGE, table[4][100] is 800. The
    // weights defined in this file run from -3 to 8, so their products fit 16 bits.
    object->table[k] = object->tables + k * 256;
    for (int32_t v = 0; v < 256; ++v)
      object->table[k][v] = static_cast<int16_t>(v * kernel->weights[k]);
  }
  if (strength != -1) {
    const int32_t scale = static_cast<int32_t>(kernel->factor * strength);
    // The pointer sits mid-block so that differences of -256..255 index it directly. The division
    // cuts toward zero: at scale 50, -5 gives -2.
    object->strength = object->strengthBlock + 256;
    for (int32_t d = -256; d < 256; ++d)
      object->strength[d] = static_cast<int16_t>(d * scale / 100);
    // Indexable from -256 to 511, wide enough for a byte plus an entry of the strength table at
    // scales of 0 to 100.
    object->clamp = object->clampBlock + 256;
    for (int32_t i = -256; i < 512; ++i) object->clamp[i] = FxClampByte(i);
  }
  object->dark = desc->type == 3 ? 255 : 0;
  object->light = desc->type == 3 ? 0 : 255;
  desc->rowKernel = FxTableRows;
  desc->mapping = FxGrowByOne;
  desc->ownedKind = FX_OWN_TABLES;
  desc->owned = object;
  desc->releaseOwned = [](void* owned) { FxTableObjectFree(static_cast<FxTableObject*>(owned)); };
  return object;
}

void FxTableObjectFree(FxTableObject* object) {
  if (!object) return;
  FxFreeBlock(object->tables);
  // `strength` and `clamp` point inside these blocks, so it is the blocks' own starts that must be
  // freed.
  FxFreeBlock(object->strengthBlock);
  FxFreeBlock(object->clampBlock);
  FxFreeBlock(object);
}

int FxTableRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  const auto* object = static_cast<const FxTableObject*>(desc->owned);
  const int32_t bpp = object->bytesPerPixel;
  // `src` is indexed by x and y, while `dst` starts at the tile's own first pixel. On a side where
  // the tile does not touch the bounds, the source must hold the pixels just beyond it.
  const bool left = x == bounds->x0;
  const bool right = x + width - 1 == bounds->x1;
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  const uint8_t* first = src + int64_t{y} * srcStride + int64_t{x} * bpp;
  if (object->rowFunction == FxWeightedRow) {
    // One bit for each side where the tile meets the bounds: left 1, right 2, bottom 4, top 8, so
    // a bottom left corner gives 5. The block is done in one call, so a cancel is noticed only
    // after it.
    const int32_t edges = (left ? 1 : 0) | (right ? 2 : 0) | (y == bounds->bottom ? 4 : 0) |
                          (y + height - 1 == bounds->top ? 8 : 0);
    FxWeightedBlock(dst, dstStride, first, srcStride, width, height, object, edges);
    return FxKernelAt(&k, uint32_t(height)) ? FX_DONE : FX_CANCELLED;
  }
  for (int32_t j = 0; j < height; ++j) {
    const int32_t row = y + j;
    const uint8_t* at = first + int64_t{j} * srcStride;
    // Rows go up from the bottom, so the one below lies a stride back. At the bottom or top bound
    // the edge row stands in for its missing neighbour.
    const uint8_t* below = row == bounds->bottom ? at : at - srcStride;
    const uint8_t* above = row == bounds->top ? at : at + srcStride;
    uint8_t* out = dst + int64_t{j} * dstStride;
    for (int32_t c = 0; c < bpp; ++c)
      object->rowFunction(below + c, at + c, above + c, out + c, c, width, bpp, object, left,
                          right);
    if (!FxKernelAt(&k, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

EffectDesc* FxMakeEdgeEnhance(int32_t type, int32_t detail, int32_t keep) {
  FxKernelDesc kernel = EDGE;
  kernel.factor = 0.5;
  EffectDesc* desc;
  FxTableObject* object = Make(FX_ID_EDGE_ENHANCE, type, kernel, -1, FxEdgeEnhanceRow, &desc);
  if (!object) return nullptr;
  object->detail = std::clamp(detail, 0, 100);
  object->keep = std::clamp(keep, 0, 200);
  return desc;
}

EffectDesc* FxMakeEdgeOnColour(int32_t type, int32_t colourMode, int32_t gain,
                               const ColorRec& colour) {
  EffectDesc* desc;
  FxTableObject* object = Make(FX_ID_EDGE_ON_COLOUR, type, EDGE, -1, FxEdgeOnColourRow, &desc);
  if (!object) return nullptr;
  object->mode = std::clamp(colourMode, 0, 2);
  object->level = std::clamp(gain, 1, 10);
  // Mode 2 takes the caller's colour, mode 0 a grey of 255 and mode 1 a grey of 0, put into the
  // image's pixel form once for all rows.
  const ColorRec grey = ClrPlain(CLR_GRAY, object->mode == 0 ? 255 : 0, 0, 0, 0);
  FxColorToPixel(object->mode == 2 ? colour : grey, object->colour, object->bytesPerPixel,
                 FxColorForm(type));
  return desc;
}

EffectDesc* FxMakeSoften3(int32_t type, int32_t strength) {
  const FxKernelDesc kernel = {3, 10, 1.0, {1, 1, 1, 1, 2, 1, 1, 1, 1}};
  EffectDesc* desc;
  // The clamp also keeps a caller's -1 from meaning no strength: it becomes 0, and the tables are
  // still built.
  return Make(FX_ID_SOFTEN3, type, kernel, std::clamp(strength, 0, 100), FxSoften3Row, &desc)
             ? desc
             : nullptr;
}

EffectDesc* FxMakeBlur3(int32_t type, int32_t strength) {
  EffectDesc* desc;
  return Make(FX_ID_BLUR3, type, BELL, std::clamp(strength, 0, 100), FxBlur3Row, &desc)
             ? desc
             : nullptr;
}

EffectDesc* FxMakeLineSmooth(int32_t type, int32_t strength) {
  EffectDesc* desc;
  if (!Make(FX_ID_LINE_SMOOTH, type, ALL_ONE, std::clamp(strength, 0, 100), FxLineSmoothRow,
            &desc)) {
    return nullptr;
  }
  desc->fillsBlocks = 1;
  return desc;
}

EffectDesc* FxMakeLineContrast(int32_t type, int32_t strength) {
  EffectDesc* desc;
  return Make(FX_ID_LINE_CONTRAST, type, ALL_ONE, std::clamp(strength, 0, 100),
              FxLineContrastRow, &desc)
             ? desc
             : nullptr;
}

EffectDesc* FxMakeLocalContrast(int32_t type, int32_t amount) {
  FxKernelDesc kernel = ALL_ONE;
  // Nine unit weights over 9 make a mean; ALL_ONE itself carries a divisor of 1.
  kernel.divisor = 9;
  EffectDesc* desc;
  FxTableObject* object =
      Make(FX_ID_LOCAL_CONTRAST, type, kernel, -1, FxLocalContrastRow, &desc);
  if (!object) return nullptr;
  object->level = std::clamp(amount, 0, 100);
  return desc;
}

EffectDesc* FxMakeTable78(int32_t type, int32_t amount) {
  EffectDesc* desc;
  FxTableObject* object = Make(FX_ID_TABLE78, type, BELL, -1, FxTable78Row, &desc);
  if (!object) return nullptr;
  object->level = std::clamp(amount, 0, 255);
  return desc;
}

EffectDesc* FxMakeFindEdges(int32_t type, int32_t thresholdMode, int32_t level) {
  // The weights cancel, so a flat area sums to 0 and a change across the diagonal does not.
  const FxKernelDesc kernel = {3, 1, 1.0, {3, 3, 0, 3, 0, -3, 0, -3, -3}};
  EffectDesc* desc;
  FxTableObject* object = Make(FX_ID_FIND_EDGES, type, kernel, -1, FxFindEdgesRow, &desc);
  if (!object) return nullptr;
  object->mode = thresholdMode > 0 ? 1 : 0;
  // Percent to byte scale, rounded down: 1 gives 2, 50 gives 127 and 100 gives 255, so the level
  // is never 0.
  object->level = std::clamp(level, 1, 100) * 255 / 100;
  return desc;
}

EffectDesc* FxMakeContour(int32_t type, int32_t side, int32_t level) {
  EffectDesc* desc;
  FxTableObject* object = Make(FX_ID_CONTOUR, type, EDGE, -1, FxContourRow, &desc);
  if (!object) return nullptr;
  object->mode = side > 0 ? 1 : 0;
  object->level = std::clamp(level, 1, 255);
  return desc;
}

EffectDesc* FxMakeMedian3(int32_t type, int32_t threshold, int32_t medianFlag) {
  EffectDesc* desc;
  FxTableObject* object = Make(FX_ID_MEDIAN3, type, ALL_ONE, -1, FxMedian3Row, &desc);
  if (!object) return nullptr;
  // The threshold travels in `detail`; `level` is left at the 0 of the zeroed allocation.
  object->detail = std::clamp(threshold, 0, 255);
  object->mode = medianFlag ? 1 : 0;
  return desc;
}

int FxFindEdgesWhole(ImageHeader* dst, ImageHeader* src, FxProgressFn callback, void* data,
                     int32_t thresholdMode, int32_t level) {
  if (!src) return FX_NO_MEMORY;
  EffectDesc* desc = FxMakeFindEdges(src->type, thresholdMode, level);
  if (!desc) return FX_NO_MEMORY;
  const int result = FxRunWholeProgress(dst, src, desc, callback, data);
  // The description serves this one run and is freed whatever the result.
  FxFree(desc);
  return result;
}
