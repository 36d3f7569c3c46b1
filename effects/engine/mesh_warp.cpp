#include "effects/engine/mesh_warp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/spline_slopes.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

constexpr uint32_t DIRECT = 0xC0000;  // straight into the pixels, no mask or transparency
constexpr int32_t STRIP_LINES = 32;   // lines a job of a strip image takes

// Blocks owned for the length of a pass, freed together.
struct Owned {
  void* blocks[16] = {};
  int32_t count = 0;
  bool failed = false;
  float* Floats(int64_t n) {
    void* p = FxAlloc(sizeof(float) * size_t(std::max<int64_t>(n, 1)));
    if (!p) failed = true;
    blocks[count++] = p;
    return static_cast<float*>(p);
  }
  ~Owned() {
    for (int32_t i = 0; i < count; ++i) FxFreeBlock(blocks[i]);
  }
};

// The splines of one pass direction: for every line (image row in the first pass, column in the
// second) the knots along it and their values and slopes, `count` a line.
struct LineSplines {
  const float* knots;
  const float* values;
  const float* slopes;
  int32_t count;
  int32_t lines;
  int32_t samples;  // positions along a line
};

// The knots of a line cover its positions and no segment is empty, so that evaluation cannot
// fail once the slopes are known.
bool Fits(const float* knots, int32_t count, int32_t samples) {
  if (knots[0] > 0 || knots[count - 1] < float(samples - 1)) return false;
  for (int32_t a = 0; a + 1 < count; ++a)
    if (knots[a + 1] == knots[a]) return false;
  return true;
}

// The spline through each of `nodes` node lines of the meshes (node n of line m at
// m x strideM + n x strideN, `along` nodes a line), knots from `knotMesh` and values from
// `valueMesh`, sampled at every position 0 .. positions - 1: out[position x nodes + m].
int SampleNodeLines(const FxSplineWork* work, const float* knotMesh, const float* valueMesh,
                    int32_t nodes, int32_t along, int32_t strideM, int32_t strideN,
                    int32_t positions, float* line, float* out) {
  float knots[FX_MESH_STRIDE], values[FX_MESH_STRIDE];
  for (int32_t m = 0; m < nodes; ++m) {
    for (int32_t n = 0; n < along; ++n) {
      knots[n] = knotMesh[m * strideM + n * strideN];
      values[n] = valueMesh[m * strideM + n * strideN];
    }
    if (FxSplineSample(work, knots, values, along, line, positions)) return FX_UNSUPPORTED;
    for (int32_t p = 0; p < positions; ++p) out[int64_t{p} * nodes + m] = line[p];
  }
  return FX_DONE;
}

// Slopes of every line's spline; -9987 when one cannot be built or does not fit.
int LineSlopes(const FxCurveWork* work, const float* knots, const float* values, float* slopes,
               int32_t count, int32_t lines, int32_t samples) {
  for (int32_t l = 0; l < lines; ++l) {
    const int64_t at = int64_t{l} * count;
    if (!Fits(knots + at, count, samples) ||
        FxCurveSlopes(work, knots + at, values + at, slopes + at, count))
      return FX_UNSUPPORTED;
  }
  return FX_DONE;
}

struct Pass {
  ImageHeader* dst;
  ImageHeader* src;
  int32_t dx, dy, sx, sy, width, height;
  int32_t bpp;
  bool rows;  // lines are rows
  // The second pass: the lines' source is the destination's block (the first pass's result),
  // which is also copied back to the source's block when the two images differ.
  bool fromTarget;
  LineSplines splines;
  int32_t group;  // lines of the first job, then of every job: aligned to destination tiles
  int32_t first;
};

void LinesOf(const Pass& pass, int32_t index, int32_t* begin, int32_t* end) {
  const int32_t lines = pass.splines.lines;
  *begin = index ? pass.first + (index - 1) * pass.group : 0;
  *end = std::min(lines, index ? *begin + pass.group : pass.first);
}

enum { MAP, REACHED, SOURCE, TARGET };

// Bytes of source and target a piece of a job holds at once, so that the lines it resamples stay
// in the processor's own cache while it walks them.
constexpr int64_t PIECE_BYTES = int64_t{512} << 10;

// Lines `begin` .. `end` of a pass: read, resampled and written back as one block.
int LinePiece(const Pass& pass, int32_t begin, int32_t end, EffectDesc* desc, float* map,
              uint8_t* reached, FxKernelProgress* k, uint32_t done) {
  const int32_t n = end - begin, length = pass.splines.samples, bpp = pass.bpp;
  // The block of lines: rows of the image either way, `n` wide or `length` wide.
  const int32_t w = pass.rows ? length : n, h = pass.rows ? n : length;
  const int32_t stride = FxStride(w, bpp);
  auto* in = static_cast<uint8_t*>(FxScratch(desc, SOURCE, int64_t{stride} * h));
  auto* out = static_cast<uint8_t*>(FxScratch(desc, TARGET, int64_t{stride} * h));
  if (!in || !out) return FX_NO_MEMORY;
  const int32_t ox = pass.rows ? 0 : begin, oy = pass.rows ? begin : 0;
  ImgReadRequest source = {pass.src, pass.sx + ox, pass.sy + oy, w, h, in};
  ImgReadRequest target = {pass.dst, pass.dx + ox, pass.dy + oy, w, h, out};
  if (!ImgReadRect(&target)) return FX_NO_MEMORY;
  if (!pass.fromTarget) {
    if (!ImgReadRect(&source)) return FX_NO_MEMORY;
  } else {
    std::memcpy(in, out, size_t(stride) * h);
    if (pass.src != pass.dst &&
        !ImgWriteRect(pass.src, pass.sx + ox, pass.sy + oy, w, h, stride, in, DIRECT))
      return FX_NO_MEMORY;
  }
  const LineSplines& s = pass.splines;
  for (int32_t l = 0; l < n; ++l) {
    const int64_t at = int64_t{begin + l} * s.count;
    FxSplineEvaluate(s.knots + at, s.values + at, s.slopes + at, s.count, map, length);
    const int64_t first = pass.rows ? int64_t{l} * stride : int64_t{l} * bpp;
    FxResampleSpan(map, in + first, out + first, length, bpp, pass.rows ? bpp : stride, reached);
    if (!FxKernelAt(k, done + uint32_t(l + 1))) return FX_CANCELLED;
  }
  return ImgWriteRect(pass.dst, pass.dx + ox, pass.dy + oy, w, h, stride, out, DIRECT)
             ? FX_DONE
             : FX_NO_MEMORY;
}

int LineJob(const FxJobRun* run, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const auto& pass = *static_cast<const Pass*>(run->data);
  int32_t begin, end;
  LinesOf(pass, index, &begin, &end);
  const int32_t length = pass.splines.samples;
  auto* map = static_cast<float*>(FxScratch(desc, MAP, int64_t{length} * 4));
  auto* reached = static_cast<uint8_t*>(FxScratch(desc, REACHED, length));
  if (!map || !reached) return FX_NO_MEMORY;
  const int64_t lineBytes = 2 * int64_t{length} * pass.bpp;
  const int32_t piece = int32_t(std::clamp<int64_t>(PIECE_BYTES / lineBytes, 1, end - begin));
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(end - begin));
  for (int32_t at = begin; at < end; at += piece)
    if (const int result = LinePiece(pass, at, std::min(end, at + piece), desc, map, reached, &k,
                                     uint32_t(at - begin)))
      return result;
  return FX_DONE;
}

int RunLines(Pass* pass, EffectDesc* desc, FxProgress* progress) {
  // Jobs end where the destination's tiles do, so that no two write one tile.
  const bool tiled = ImgIsTiled(pass->dst);
  const int32_t tile = pass->rows ? pass->dst->tileHeight : pass->dst->tileWidth;
  pass->group = tiled && tile > 0 ? tile : STRIP_LINES;
  const int32_t origin = pass->rows ? pass->dy : pass->dx;
  pass->first = tiled && tile > 0 ? tile - origin % tile : STRIP_LINES;
  const int32_t lines = pass->splines.lines;
  const int32_t rest = std::max(0, lines - pass->first);
  const int32_t count = 1 + (rest + pass->group - 1) / pass->group;
  FxJobRun run = {desc, progress, count, lines, LineJob, nullptr, pass};
  return FxRunJobs(&run);
}

}  // namespace

namespace {

// llround, without the call: the nearest whole number, halves away from zero.
inline int64_t RoundHalfAway(double x) {
  int64_t t = int64_t(x);
  const double rest = x - double(t);  // exact: t is x cut towards zero
  if (rest >= 0.5) ++t;
  if (rest <= -0.5) --t;
  return t;
}

// A position to the nearest 1/256, so that a map a rounding error off the pixels still takes
// them whole.
inline int64_t Steps256(double u) { return RoundHalfAway(u * 256); }

bool HasNaN(const float* map, int32_t length) {
  bool nan = false;
  for (int32_t i = 0; i < length; ++i) nan |= map[i] != map[i];
  return nan;
}

// FxResampleSpan for pixels of BPP bytes (0: of `bpp` bytes).
template <int32_t BPP>
void ResampleSpan(const float* map, const uint8_t* in, uint8_t* out, int32_t length, int32_t bpp,
                  int32_t step, uint8_t* reached) {
  const int32_t channels = BPP ? BPP : bpp;
  const auto mix = [&](int32_t d, int64_t q) {
    const int32_t i0 = std::clamp(int32_t(q >> 8), 0, length - 1);
    const int32_t i1 = std::min(i0 + 1, length - 1);
    const int32_t f = int32_t(q & 255);
    const uint8_t* a = in + int64_t{i0} * step;
    const uint8_t* b = in + int64_t{i1} * step;
    uint8_t* o = out + int64_t{d} * step;
    for (int32_t c = 0; c < channels; ++c)
      o[c] = uint8_t((a[c] * (256 - f) + b[c] * f + 128) >> 8);
  };
  // Where interval i first reaches d.
  const auto position = [&](int32_t i, double dd) {
    const double a = map[i], b = map[i + 1];
    return a == b ? double(i) : i + (dd - a) / (b - a);
  };
  if (length == 1) {
    if (map[0] == 0) mix(0, Steps256(0));
    return;
  }
  if (HasNaN(map, length)) {
    std::memset(reached, 0, size_t(length));
    for (int32_t i = 0; i + 1 < length; ++i) {
      const double a = map[i], b = map[i + 1];
      const double lo = std::max(std::ceil(std::min(a, b)), 0.0);
      const double hi = std::min(std::floor(std::max(a, b)), double(length - 1));
      for (double dd = lo; dd <= hi; ++dd) {
        const int32_t d = int32_t(dd);
        if (reached[d]) continue;
        mix(d, Steps256(position(i, dd)));
        reached[d] = 1;
      }
    }
    return;
  }
  // The map is unbroken, so the intervals before i reach every whole d between the least and
  // the greatest of their ends, and interval i only those it passes beyond either: a walk out
  // from both ends of that span, the pixels gathered a run at a time, each step of a run apart
  // so that its divisions overlap.
  constexpr int32_t RUN = 256;
  int32_t ds[RUN], at[RUN];
  int64_t qs[RUN];
  int32_t n = 0;
  const auto flush = [&] {
    for (int32_t k = 0; k < n; ++k) qs[k] = Steps256(position(at[k], ds[k]));
    for (int32_t k = 0; k < n; ++k) mix(ds[k], qs[k]);
    n = 0;
  };
  const auto reach = [&](int32_t d, int32_t i) {
    ds[n] = d;
    at[n] = i;
    if (++n == RUN) flush();
  };
  const double first = std::min(map[0], map[1]), last = std::max(map[0], map[1]);
  const double top = double(length - 1);
  for (double dd = std::max(std::ceil(first), 0.0); dd <= std::min(std::floor(last), top); ++dd)
    reach(int32_t(dd), 0);
  // The next whole d above the span and below it, held to the line.
  int32_t up = int32_t(std::clamp(std::floor(last) + 1, 0.0, double(length)));
  int32_t down = int32_t(std::clamp(std::ceil(first) - 1, -1.0, top));
  for (int32_t i = 1; i + 1 < length; ++i) {
    const double b = map[i + 1];
    while (up < length && up <= b) reach(up++, i);
    while (down >= 0 && down >= b) reach(down--, i);
  }
  flush();
  // Beyond the map's reach at either end: the source where the map comes nearest.
  const int64_t least = std::min_element(map, map + length) - map;
  const int64_t greatest = std::max_element(map, map + length) - map;
  for (; up < length; ++up) mix(up, greatest * 256);
  for (; down >= 0; --down) mix(down, least * 256);
}

}  // namespace

void FxResampleSpan(const float* map, const uint8_t* in, uint8_t* out, int32_t length,
                    int32_t bpp, int32_t step, uint8_t* reached) {
  switch (bpp) {
    case 1: return ResampleSpan<1>(map, in, out, length, bpp, step, reached);
    case 3: return ResampleSpan<3>(map, in, out, length, bpp, step, reached);
    case 4: return ResampleSpan<4>(map, in, out, length, bpp, step, reached);
    default: return ResampleSpan<0>(map, in, out, length, bpp, step, reached);
  }
}

int FxResampleLine(const float* map, ImageHeader* src, int32_t sx, int32_t sy, ImageHeader* dst,
                   int32_t dx, int32_t dy, int32_t length, int32_t direction) {
  if (!map || !src || !dst || length < 1 || src->type != dst->type) return 0;
  const int32_t bpp = ImgBytesPerPixel(src->type);
  const int32_t w = direction ? length : 1, h = direction ? 1 : length;
  const int32_t stride = FxStride(w, bpp);
  const int32_t step = direction ? bpp : stride;
  auto* work = static_cast<uint8_t*>(FxAlloc(size_t(stride) * h * 2 + length));
  if (!work) return 0;
  uint8_t* in = work;
  uint8_t* out = work + size_t(stride) * h;
  ImgReadRequest source = {src, sx, sy, w, h, in};
  ImgReadRequest target = {dst, dx, dy, w, h, out};
  int done = ImgReadRect(&source) && ImgReadRect(&target);
  if (done) {
    FxResampleSpan(map, in, out, length, bpp, step, out + size_t(stride) * h);
    done = ImgWriteRect(dst, dx, dy, w, h, stride, out, DIRECT);
  }
  FxFreeBlock(work);
  return done;
}

int FxWarpMeshPass(ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src, int32_t sx,
                   int32_t sy, int32_t width, int32_t height, FxProgress* progress,
                   int32_t meshColumns, int32_t meshRows, const float* srcX, const float* srcY,
                   const float* dstX, const float* dstY) {
  const int32_t cols = meshColumns, rows = meshRows;
  if (cols < 3 || rows < 3 || cols > FX_MESH_STRIDE || rows > FX_MESH_STRIDE || width < 1 ||
      height < 1)
    return FX_UNSUPPORTED;
  if (!dst || !src || dst->type != src->type) return FX_UNSUPPORTED;
  const int32_t nodes = std::max(cols, rows);
  Owned owned;
  FxSplineWork work = {{owned.Floats(nodes), owned.Floats(nodes), owned.Floats(nodes),
                        owned.Floats(nodes)},
                       owned.Floats(nodes)};
  float* line = owned.Floats(std::max(width, height) + 1);
  float* rowKnots = owned.Floats(int64_t{height} * cols);
  float* rowValues = owned.Floats(int64_t{height} * cols);
  float* rowSlopes = owned.Floats(int64_t{height} * cols);
  float* colKnots = owned.Floats(int64_t{width} * rows);
  float* colValues = owned.Floats(int64_t{width} * rows);
  float* colSlopes = owned.Floats(int64_t{width} * rows);
  if (owned.failed) return FX_NO_MEMORY;
  const int32_t S = FX_MESH_STRIDE;
  // Every map of both passes is built before any pixel moves. First pass: each mesh column's
  // source and destination x at every image row, then each row's spline from the one to the
  // other. Second pass: each mesh row's source and destination y at every image column, then
  // each column's spline.
  if (SampleNodeLines(&work, srcY, srcX, cols, rows, 1, S, height, line, rowKnots) ||
      SampleNodeLines(&work, dstY, dstX, cols, rows, 1, S, height, line, rowValues) ||
      LineSlopes(&work.curve, rowKnots, rowValues, rowSlopes, cols, height, width) ||
      SampleNodeLines(&work, srcX, srcY, rows, cols, S, 1, width, line, colKnots) ||
      SampleNodeLines(&work, dstX, dstY, rows, cols, S, 1, width, line, colValues) ||
      LineSlopes(&work.curve, colKnots, colValues, colSlopes, rows, width, height))
    return FX_UNSUPPORTED;
  EffectDesc* desc = FxCreate(0, src->type);
  if (!desc) return FX_NO_MEMORY;
  FxProgressBlock block;
  FxProgressBegin(&block, progress, 1, 2);
  Pass pass = {dst, src, dx, dy, sx, sy, width, height, desc->bytesPerPixel, true, false,
               {rowKnots, rowValues, rowSlopes, cols, height, width}, 0, 0};
  int result = RunLines(&pass, desc, progress);
  if (!result && !FxProgressStep(&block, 1)) result = FX_CANCELLED;
  // The second pass reads the first one's result where it was written and leaves a copy of it
  // in the source, each job for its own lines.
  if (!result) {
    pass.rows = false;
    pass.fromTarget = true;
    pass.splines = {colKnots, colValues, colSlopes, rows, width, height};
    result = RunLines(&pass, desc, progress);
  }
  if (!result && !FxProgressStep(&block, 1)) result = FX_CANCELLED;
  FxProgressEnd(&block, progress);
  FxFree(desc);
  return result;
}

namespace {

// The mask pass. A source mask that does not reach over the whole area (an object's mask under
// a larger area) is warped from a copy of the area that holds 0 beyond the mask's edge.
int WarpMasks(ImageHeader* dstMask, int32_t dx, int32_t dy, ImageHeader* srcMask, int32_t sx,
              int32_t sy, int32_t width, int32_t height, FxProgress* progress,
              int32_t meshColumns, int32_t meshRows, const float* srcX, const float* srcY,
              const float* dstX, const float* dstY) {
  const RectL area = {sx, sy + height - 1, sx + width - 1, sy};
  RectL whole, inside;
  RectOfImage(&whole, srcMask);
  const bool overlaps = RectIntersect(&inside, &area, &whole);
  if (overlaps && RectEqual(&inside, &area)) {
    return FxWarpMeshPass(dstMask, dx, dy, srcMask, sx, sy, width, height, progress, meshColumns,
                          meshRows, srcX, srcY, dstX, dstY);
  }
  ImageHeader* copy =
      ImgCreate(srcMask->type, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  int result = copy && ImgFill(copy, 0) ? FX_DONE : FX_NO_MEMORY;
  if (!result && overlaps &&
      !ImgComposite(nullptr, copy, inside.x0 - sx, inside.bottom - sy, RectWidth(inside),
                    RectHeight(inside), nullptr, srcMask, inside.x0, inside.bottom,
                    RectWidth(inside), RectHeight(inside), nullptr, DIRECT))
    result = FX_NO_MEMORY;
  if (!result)
    result = FxWarpMeshPass(dstMask, dx, dy, copy, 0, 0, width, height, progress, meshColumns,
                            meshRows, srcX, srcY, dstX, dstY);
  ImgFree(copy);
  return result;
}

}  // namespace

int FxWarpMesh(ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src, int32_t sx,
               int32_t sy, int32_t width, int32_t height, FxProgress* progress,
               int32_t meshColumns, int32_t meshRows, const float* srcX, const float* srcY,
               const float* dstX, const float* dstY) {
  if (progress && !progress->callback) progress = nullptr;
  FxProgressPrepare(progress);
  ImageHeader* dstMask = ImgGetMask(dst);
  ImageHeader* srcMask = ImgGetMask(src);
  const bool masks = dstMask && srcMask;
  FxProgressBlock block;
  FxProgressBegin(&block, progress, 1, masks ? 2 : 1);
  int result = FxWarpMeshPass(dst, dx, dy, src, sx, sy, width, height, progress, meshColumns,
                              meshRows, srcX, srcY, dstX, dstY);
  if (!result && !FxProgressStep(&block, 1)) result = FX_CANCELLED;
  if (!result && masks) {
    result = WarpMasks(dstMask, dx - dst->maskRect.x0, dy - dst->maskRect.bottom, srcMask,
                       sx - src->maskRect.x0, sy - src->maskRect.bottom, width, height, progress,
                       meshColumns, meshRows, srcX, srcY, dstX, dstY);
    if (!result && !FxProgressStep(&block, 1)) result = FX_CANCELLED;
  }
  FxProgressEnd(&block, progress);
  return result;
}
