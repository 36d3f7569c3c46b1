// The row kernel of the window filters. The block's source rows are first copied into rows
// padded by the radius on both sides, windows past the bounds repeating the edge pixels, so
// that every mode then slides over plain arrays: sums and extremes column by column, weighted
// kernels by their non-zero taps, medians through a histogram (or a sorting network for 3 x 3).
// The 3 x 3 median and despeckle of a tiled source pad each row from the tiles as they come to
// it instead (form D).
#include <algorithm>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/window_rows.h"

namespace {

enum Scratch { PADDED = 0, ROW_POINTERS = 1, COLUMNS = 2, LINE = 3, TAPS = 4 };

// v / d for 0 <= v < 2^20 and 1 <= d <= 1681, by one multiplication.
struct Divider {
  uint64_t m;
  explicit Divider(uint32_t d) : m((uint64_t{1} << 40) / d + 1) {}
  int32_t operator()(int32_t v) const { return static_cast<int32_t>((uint64_t(v) * m) >> 40); }
};

// Result and blend shared by every mode (steps 6 and 7 for one channel value).
struct Finish {
  int32_t strength;  // the final blend's
  int32_t Blend(int32_t t, int32_t x) const {
    t = t < 0 ? 0 : t > 255 ? 255 : t;
    return strength >= 100 ? t : x + (t - x) * strength / 100;
  }
};

struct Job : FxWindowShape {
  int32_t rowBytes;  // of a padded row: (w + 2R) x bpp
  uint8_t** rows;    // h + 2R padded rows, from the row R below the block
  uint8_t* dst;
  int32_t dstStride;
  FxKernelProgress progress;
  EffectDesc* desc;
};

// Centre value of output byte b (pixel b / bpp) of output row j.
inline int32_t Centre(const Job& job, int32_t j, int32_t b) {
  return job.rows[j + job.R][job.R * job.bpp + b];
}

// Pixels of a padded row of `pw` pixels before `in0` and after `in1` repeat those two.
void RepeatEdges(uint8_t* out, int32_t in0, int32_t in1, int32_t pw, int32_t bpp) {
  for (int32_t px = 0; px < in0; ++px) std::memcpy(out + px * bpp, out + in0 * bpp, size_t(bpp));
  for (int32_t px = in1 + 1; px < pw; ++px)
    std::memcpy(out + px * bpp, out + in1 * bpp, size_t(bpp));
}

// Fills the padded rows: rows and columns outside the bounds repeat the nearest inside. A block
// whose windows stay between the bounds' left and right reads the source rows in place.
bool PadRows(Job* job, const uint8_t* src, int32_t srcStride, int32_t x, int32_t y,
             const RectL& bounds) {
  const int32_t count = job->h + 2 * job->R;
  job->rows = static_cast<uint8_t**>(
      FxScratch(job->desc, ROW_POINTERS, int64_t{count} * int64_t(sizeof(uint8_t*))));
  if (!job->rows) return false;
  const int32_t bpp = job->bpp;
  const int32_t left = x - job->R;
  const int32_t pw = job->w + 2 * job->R;
  if (left >= bounds.x0 && left + pw - 1 <= bounds.x1) {
    for (int32_t i = 0; i < count; ++i) {
      const int32_t yy = std::clamp(y - job->R + i, bounds.bottom, bounds.top);
      job->rows[i] = const_cast<uint8_t*>(src + int64_t{yy} * srcStride + int64_t{left} * bpp);
    }
    return true;
  }
  uint8_t* block = static_cast<uint8_t*>(
      FxScratch(job->desc, PADDED, int64_t{count} * job->rowBytes + 16));
  if (!block) return false;
  // The inside columns: from max(left, x0) to min(left + pw - 1, x1).
  const int32_t in0 = std::max(left, bounds.x0);
  const int32_t in1 = std::min(left + pw - 1, bounds.x1);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t yy = std::clamp(y - job->R + i, bounds.bottom, bounds.top);
    const uint8_t* row = src + int64_t{yy} * srcStride;
    uint8_t* out = block + int64_t{i} * job->rowBytes;
    job->rows[i] = out;
    std::memcpy(out + (in0 - left) * bpp, row + int64_t{in0} * bpp, size_t(in1 - in0 + 1) * bpp);
    RepeatEdges(out, in0 - left, in1 - left, pw, bpp);
  }
  return true;
}

// Bytes of a pixel that a mode works on: mode 1 on Lab only L, the others kept.
int32_t WorkedBytes(const FxWindowFilter* f) {
  return f->mode == FX_WINDOW_EXTREMES && f->type == 11 ? 1 : f->bytesPerPixel;
}

int SumRows(Job* job, const Finish& fin) {
  const int32_t bpp = job->bpp;
  const int32_t pb = job->rowBytes;
  auto* cols = static_cast<int32_t*>(FxScratch(job->desc, COLUMNS, int64_t{pb} * 4));
  if (!cols) return FX_NO_MEMORY;
  const Divider divide(uint32_t(job->n * job->n));
  const int32_t id = job->f->id;
  std::memset(cols, 0, size_t(pb) * 4);
  for (int32_t i = 0; i < job->n; ++i) {
    const uint8_t* r = job->rows[i];
    for (int32_t b = 0; b < pb; ++b) cols[b] += r[b];
  }
  for (int32_t j = 0; j < job->h; ++j) {
    if (j > 0) {
      const uint8_t* gone = job->rows[j - 1];
      const uint8_t* come = job->rows[j + job->n - 1];
      for (int32_t b = 0; b < pb; ++b) cols[b] += come[b] - gone[b];
    }
    uint8_t* out = job->dst + int64_t{j} * job->dstStride;
    for (int32_t c = 0; c < bpp; ++c) {
      int32_t total = 0;
      for (int32_t k = 0; k < job->n; ++k) total += cols[k * bpp + c];
      for (int32_t px = 0; px < job->w; ++px) {
        const int32_t b = px * bpp + c;
        const int32_t x = Centre(*job, j, b);
        const int32_t mean = divide(total);
        int32_t t;
        if (id == FX_ID_SHARPEN)
          t = 2 * x - mean;
        else if (id == FX_ID_HIGH_PASS)
          t = mean + x * (x - mean - 128) / 128 + 128;
        else
          t = mean;
        out[b] = static_cast<uint8_t>(fin.Blend(t, x));
        if (px + 1 < job->w) total += cols[(px + job->n) * bpp + c] - cols[px * bpp + c];
      }
    }
    if (!FxKernelAt(&job->progress, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

int ExtremeRows(Job* job, const Finish& fin) {
  const int32_t bpp = job->bpp;
  const int32_t pb = job->rowBytes;
  auto* cols = static_cast<uint8_t*>(FxScratch(job->desc, COLUMNS, pb));
  if (!cols) return FX_NO_MEMORY;
  const bool most = job->f->id == FX_ID_MAXIMUM;
  const int32_t worked = WorkedBytes(job->f);
  for (int32_t j = 0; j < job->h; ++j) {
    std::memcpy(cols, job->rows[j], pb);
    for (int32_t i = 1; i < job->n; ++i) {
      const uint8_t* r = job->rows[j + i];
      if (most)
        for (int32_t b = 0; b < pb; ++b) cols[b] = std::max(cols[b], r[b]);
      else
        for (int32_t b = 0; b < pb; ++b) cols[b] = std::min(cols[b], r[b]);
    }
    uint8_t* out = job->dst + int64_t{j} * job->dstStride;
    for (int32_t px = 0; px < job->w; ++px) {
      for (int32_t c = 0; c < bpp; ++c) {
        const int32_t b = px * bpp + c;
        const int32_t x = Centre(*job, j, b);
        if (c >= worked) {
          out[b] = static_cast<uint8_t>(x);
          continue;
        }
        int32_t e = cols[b];
        for (int32_t k = 1; k < job->n; ++k) {
          const int32_t v = cols[b + k * bpp];
          e = most ? std::max(e, v) : std::min(e, v);
        }
        out[b] = static_cast<uint8_t>(fin.Blend(e, x));
      }
    }
    if (!FxKernelAt(&job->progress, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

struct Tap {
  int32_t row;     // padded row offset from the output row
  int32_t offset;  // byte offset from the output byte in the padded row
  int32_t weight;
};

int KernelRows(Job* job, const Finish& fin) {
  const FxWindowFilter* f = job->f;
  const int32_t bpp = job->bpp;
  const int32_t R = job->R;
  const int32_t n = job->n;
  // The taps of the kernel's middle n x n (the whole kernel unless the radius was reduced).
  const int32_t side = 2 * f->radius + 1;
  const int32_t skip = f->radius - R;
  auto* taps = static_cast<Tap*>(FxScratch(job->desc, TAPS, int64_t{n} * n * int64_t(sizeof(Tap))));
  const int32_t lineBytes = job->w * bpp;
  auto* acc = static_cast<int64_t*>(FxScratch(job->desc, LINE, int64_t{lineBytes} * 8));
  if (!taps || !acc) return FX_NO_MEMORY;
  int32_t count = 0;
  for (int32_t r = 0; r < n; ++r) {
    for (int32_t c = 0; c < n; ++c) {
      const int32_t weight = f->kernel[(r + skip) * side + c + skip];
      if (weight) taps[count++] = {r, c * bpp, weight};
    }
  }
  const int64_t divisor = f->kernel[side * side];
  const int64_t offset = f->kernel[side * side + 1];
  const int32_t id = f->id;
  for (int32_t j = 0; j < job->h; ++j) {
    std::memset(acc, 0, size_t(lineBytes) * 8);
    for (int32_t t = 0; t < count; ++t) {
      const uint8_t* s = job->rows[j + taps[t].row] + taps[t].offset;
      const int64_t weight = taps[t].weight;
      for (int32_t b = 0; b < lineBytes; ++b) acc[b] += weight * s[b];
    }
    uint8_t* out = job->dst + int64_t{j} * job->dstStride;
    for (int32_t b = 0; b < lineBytes; ++b) {
      const int32_t x = Centre(*job, j, b);
      const int32_t c = b % bpp;
      int64_t t;
      if (id == FX_ID_RELIEF) {
        t = acc[b] * f->strength / 25600;
        if (f->type == 11) {
          if (c == 0)
            t += f->colourMode ? f->colour[0] : x;
          else
            t = f->colourMode ? f->colour[c] : x;
        } else {
          t += f->colourMode ? f->colour[c] : x;
        }
      } else {
        t = offset + acc[b] / divisor;
        if (id == FX_ID_RING) {
          t = std::clamp<int64_t>(t, 0, 255);
          t = x + (t - x) * f->strength / 100;
        }
      }
      out[b] = static_cast<uint8_t>(fin.Blend(int32_t(std::clamp<int64_t>(t, 0, 255)), x));
    }
    if (!FxKernelAt(&job->progress, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

int RankRows(Job* job, const FxPaddedTileRows* pull) {
  const bool despeckle = job->f->id == FX_ID_DESPECKLE;
  FxMedianRows rows = {job->rows, pull, job->R, job->bpp, job->w, job->h, job->dst,
                       job->dstStride, despeckle ? job->f->strength : 0, despeckle,
                       &job->progress, job->desc};
  return FxMedianRowsRun(&rows);
}

// The block's window and its destination.
Job JobFor(uint8_t* dst, int32_t dstStride, int32_t width, int32_t height, const RectL* bounds,
           FxProgress* progress, EffectDesc* desc) {
  const auto* f = static_cast<const FxWindowFilter*>(desc->owned);
  const int32_t bw = RectWidth(*bounds);
  const int32_t bh = RectHeight(*bounds);
  Job job = {};
  static_cast<FxWindowShape&>(job) = FxWindowShapeFor(f, std::min(bw, bh), width, height);
  job.rowBytes = (width + 2 * job.R) * job.bpp;
  job.dst = dst;
  job.dstStride = dstStride;
  job.desc = desc;
  FxKernelBegin(&job.progress, progress, uint32_t(height));
  return job;
}

}  // namespace

void FxPadTileRows(const FxPaddedTileRows* pad, int32_t i0, int32_t i1, uint8_t* const* out) {
  const FxTileRows* rows = pad->rows;
  const RectL& read = rows->rect;
  const int32_t bpp = pad->bytesPerPixel;
  // Runs of rows read in one tile row; a row held to the rect's bottom or top is a run alone.
  for (int32_t i = i0; i < i1;) {
    const int32_t y = std::clamp(pad->y + i, read.bottom, read.top);
    const int32_t n = y != pad->y + i ? 1 : std::min(i1 - i, FxTileRowEnd(rows, y) - y + 1);
    if (n == 1)
      FxTileRowsRead(rows, y, out[i - i0] + (read.x0 - pad->left) * bpp);
    else
      FxTileRowsReadRun(rows, y, n, out + (i - i0), (read.x0 - pad->left) * bpp);
    i += n;
  }
  if (read.x0 > pad->left || read.x1 < pad->left + pad->width - 1) {
    for (int32_t k = 0; k < i1 - i0; ++k)
      RepeatEdges(out[k], read.x0 - pad->left, read.x1 - pad->left, pad->width, bpp);
  }
}

void FxPadTileRow(const FxPaddedTileRows* pad, int32_t i, uint8_t* out) {
  FxPadTileRows(pad, i, i + 1, &out);
}

FxTileSpan FxPadTileAhead(const FxPaddedTileRows* pad, int32_t i0, int32_t i1, int32_t spare) {
  const RectL& read = pad->rows->rect;
  return FxTileRowsAhead(pad->rows, std::clamp(pad->y + i0, read.bottom, read.top),
                         std::clamp(pad->y + i1, read.bottom, read.top), spare);
}

int FxWindowTileRowKernel(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                          int32_t height, const FxTileRows* rows, const RectL* bounds,
                          FxProgress* progress, EffectDesc* desc) {
  Job job = JobFor(dst, dstStride, width, height, bounds, progress, desc);
  const FxPaddedTileRows pull = {rows, x - job.R, y - job.R, width + 2 * job.R, job.bpp};
  return RankRows(&job, &pull);
}

int FxWindowRowKernel(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                      int32_t height, const uint8_t* src, int32_t srcStride, int32_t,
                      int32_t, const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  const auto* f = static_cast<const FxWindowFilter*>(desc->owned);
  Job job = JobFor(dst, dstStride, width, height, bounds, progress, desc);
  // The source pointer addresses pixel (x, y) of source coordinates; rows are read through it.
  if (!PadRows(&job, src, srcStride, x, y, *bounds)) return FX_NO_MEMORY;
  Finish fin = {f->strength};
  if (f->id == FX_ID_RING || f->id == FX_ID_RELIEF || f->id == FX_ID_DESPECKLE) fin.strength = 100;
  switch (f->mode) {
    case FX_WINDOW_SUMS:
      return SumRows(&job, fin);
    case FX_WINDOW_EXTREMES:
      return ExtremeRows(&job, fin);
    case FX_WINDOW_KERNEL:
      return KernelRows(&job, fin);
    default:
      return RankRows(&job, nullptr);
  }
}
