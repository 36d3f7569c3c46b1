/*
 * Smears an image along streamlines of a noise field. The factory builds one block with the
 * shuffled table, the gradients and the Gaussians, and later calls only read those. The
 * whole-image handler cuts the destination into blocks and hands them to the job runner; each job
 * copies its source with a border into scratch memory, has the block function compute the pixels,
 * and writes the result back. Noise depends on source position and not on the block, so
 * neighbouring blocks agree on the flow.
 */
#include "effects/engine/flow_streaks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_run.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

// Parameter words.
enum { TURBULENCE = 1, ANGLE = 2, SCALE = 3, RADIUS = 4, ONE_SIDED = 5 };

// 4096 x 4 + 264 x 8 + 4 x 4 = 18512. FxFlowNoiseBytes repeats this number as a literal, so a new
// field has to change both.
static_assert(sizeof(FlowNoiseBlock) == 18512);

constexpr double G1 = 1.0 / 32767;  // the generator's range onto 0..2 with G2
constexpr double G2 = 2;
constexpr double KG = -2;            // the Gaussian's exponent
constexpr double K4 = 1.0 / 128;     // turbulence: the hash's deviation, and the percentage
constexpr double K5 = 1.0 / 200;
constexpr double A = 3, B = -2;      // the smoothstep
constexpr double Z = 0;              // the gradients' third coordinate
constexpr double K6 = 2;             // one-sided differences on the central scale
constexpr double KDEG = std::numbers::pi / 180;
constexpr double K7 = 1;             // streamlines stay this far inside the right and top
constexpr uint32_t DIRECT = 0xC0000;

// A sum as a byte: truncated, held to 0..255 before it is made an integer.
uint8_t ByteOf(double v) { return v > 0 ? v < 255 ? uint8_t(int32_t(v)) : 255 : 0; }

// The widest read a block can need, in pixels: the block itself and a border of radius + 2 on both
// sides. Radius 30 gives 224.
int32_t Side(int32_t radius) { return 2 * radius + FX_FLOW_MAX_BLOCK + 4; }

// The factory's generator: state x 214013 + 2531011, bits 16 to 30.
struct Draws {
  uint32_t state;
  int32_t Next() {
    state = state * 214013u + 2531011u;
    return int32_t((state >> 16) & 0x7FFF);
  }
};

// Both terms of the exclusive or stay below 4096, so the second lookup stays inside the table. The
// result is 0 to 255, which leaves room for the three consecutive gradient entries read from it.
int32_t Hash(const int32_t* P, int32_t a, int32_t b) {
  return P[P[a & 0xFFF] ^ (b & 0xFFF)] & 0xFF;
}

struct Blocks {
  ImageHeader* dst;
  ImageHeader* src;
  RectL dstRect;
  RectL bounds;
  int32_t dx, dy;  // source minus destination
  int32_t side[2];
  int32_t across;
  int32_t count;
  bool masks;
};

// Blocks count from the left along the bottom row, then upwards. Rect edges are inclusive, hence
// the - 1, and the last column and row are cut to the rect: 400 pixels from x 0 in blocks of 160
// give 0 to 159, 160 to 319 and 320 to 399.
RectL BlockOf(const Blocks& b, int32_t index) {
  const int32_t column = index % b.across, row = index / b.across;
  const int32_t x0 = b.dstRect.x0 + column * b.side[0];
  const int32_t y0 = b.dstRect.bottom + row * b.side[1];
  return {x0, std::min(y0 + b.side[1] - 1, b.dstRect.top), std::min(x0 + b.side[0] - 1, b.dstRect.x1),
          y0};
}

enum { SOURCE, OUT, SOURCE_MASK, OUT_MASK, PLANES };

int BlockJob(const FxJobRun* run, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const auto& b = *static_cast<const Blocks*>(run->data);
  const int32_t bpp = desc->bytesPerPixel, r = desc->param[RADIUS];
  const RectL dstBlock = BlockOf(b, index);
  RectL block = dstBlock;
  RectOffset(&block, b.dx, b.dy);
  RectL grown, read;
  FxGrowWithin(&block, &b.bounds, r + 2, r + 2, &grown);
  // The block joins its clipped border again because its own pixels are needed as centres even
  // where they lie outside the bounds. The union never exceeds the block grown by r + 2, so it
  // still fits the planes.
  if (RectIsEmpty(&grown) || !RectUnion(&read, &grown, &block)) read = block;
  const int32_t w = RectWidth(block), h = RectHeight(block);
  const int32_t aw = RectWidth(read), ah = RectHeight(read);
  const int32_t stride = FxStride(aw, bpp), outStride = FxStride(w, bpp);
  const int32_t maskStride = FxStride(aw, 1), outMaskStride = FxStride(w, 1);
  auto* source = static_cast<uint8_t*>(FxScratch(desc, SOURCE, int64_t{stride} * ah));
  auto* out = static_cast<uint8_t*>(FxScratch(desc, OUT, int64_t{outStride} * h));
  // The caller's thread works in the planes of the noise block, every other in its own.
  auto* noise = static_cast<FlowNoiseBlock*>(desc->workBuffer);
  // Each block overwrites its planes with its own noise and flow, so two threads must never share
  // them.
  double* planes =
      desc == run->desc
          ? reinterpret_cast<double*>(reinterpret_cast<uint8_t*>(noise) + noise->noisePlane)
          : static_cast<double*>(FxScratch(desc, PLANES, FxFlowPlaneDoubles(r) * 8));
  if (!source || !out || !planes) return FX_NO_MEMORY;
  // A private copy: the turbulence scales these bytes in place, and the source image must stay as
  // it is for the blocks whose borders overlap this one.
  ImgReadRequest request = {b.src, read.x0, read.bottom, aw, ah, source};
  if (!ImgReadRect(&request)) return FX_NO_MEMORY;
  uint8_t* sourceMask = nullptr;
  uint8_t* outMask = nullptr;
  if (b.masks) {
    sourceMask = static_cast<uint8_t*>(FxScratch(desc, SOURCE_MASK, int64_t{maskStride} * ah));
    outMask = static_cast<uint8_t*>(FxScratch(desc, OUT_MASK, int64_t{outMaskStride} * h));
    if (!sourceMask || !outMask) return FX_NO_MEMORY;
    // Any mask byte the read below leaves alone then counts as weight zero.
    std::memset(sourceMask, 0, size_t(maskStride) * ah);
    ImgReadRequest maskRequest = {b.src->mask, read.x0 - b.src->maskRect.x0,
                                  read.bottom - b.src->maskRect.bottom, aw, ah, sourceMask};
    // Pixels whose weight comes to nothing keep the destination's.
    ImgReadRequest before = {b.dst, dstBlock.x0, dstBlock.bottom, w, h, out};
    if (!ImgReadRect(&maskRequest) || !ImgReadRect(&before)) return FX_NO_MEMORY;
  }
  // Both buffers addressed by source coordinates.
  const int64_t srcAt = -int64_t{read.bottom} * stride - int64_t{read.x0} * bpp;
  // Shifts the pointer so that source coordinates index the buffer directly. With the block at x
  // 20, y 10, a stride of 600 and 3 bytes a pixel the shift is -6060, and pixel (20, 10) at 6000 +
  // 60 lands on byte 0.
  const int64_t outAt = -int64_t{block.bottom} * outStride - int64_t{block.x0} * bpp;
  const int64_t srcMaskAt = -int64_t{read.bottom} * maskStride - read.x0;
  const int64_t outMaskAt = -int64_t{block.bottom} * outMaskStride - block.x0;
  int result = FxFlowStreaksBlock(out + outAt, outStride, block.x0, block.bottom, w, h,
                                  source + srcAt, stride, &read,
                                  outMask ? outMask + outMaskAt : nullptr, outMaskStride,
                                  sourceMask ? sourceMask + srcMaskAt : nullptr, maskStride,
                                  &b.bounds, progress, desc, planes);
  // Leaves before the write, so a cancelled block does not reach the destination.
  if (result) return result;
  if (!ImgWriteRect(b.dst, dstBlock.x0, dstBlock.bottom, w, h, outStride, out, DIRECT))
    return FX_NO_MEMORY;
  // Masks have their own origin, so the place is taken relative to the mask's rect, as in the mask
  // read above.
  if (b.masks && !ImgWriteRect(b.dst->mask, dstBlock.x0 - b.dst->maskRect.x0,
                               dstBlock.bottom - b.dst->maskRect.bottom, w, h, outMaskStride,
                               outMask, DIRECT))
    return FX_NO_MEMORY;
  return FX_DONE;
}

}  // namespace

// The three planes take 3 x (2r + 164)^2 doubles, which is 3 x (r + 82)^2 x 32 bytes. The
// Gaussians take 8 (r + 1)^2 bytes and their directory 4 (r + 1), together (8r + 12)(r + 1).
// Radius 30 gives 1230548. The layout in the factory must add up to the same total.
int64_t FxFlowNoiseBytes(int32_t radius) {
  const int64_t r = radius;
  return 18512 + 3 * (r + 82) * (r + 82) * 32 + (8 * r + 12) * (r + 1);
}

int64_t FxFlowPlaneDoubles(int32_t radius) {
  const int64_t side = Side(radius);
  return 3 * side * side;
}

// Goes through byte offsets counted from the block's start: entry i of the directory, then the
// taps. The index is not checked and must lie in 0 to block->radius.
const double* FxFlowGaussian(const FlowNoiseBlock* block, int32_t i) {
  const auto* base = reinterpret_cast<const uint8_t*>(block);
  const auto* directory = reinterpret_cast<const uint32_t*>(base + block->directory);
  return reinterpret_cast<const double*>(base + directory[i]);
}

EffectDesc* FxCreateFlowStreaks(int32_t type, int32_t turbulence, int32_t angle, int32_t scale,
                                int32_t radius, int32_t oneSided, uint32_t seed) {
  // Held to its range before anything else, because the allocation, the offsets and the planes are
  // all sized from it.
  const int32_t R = std::clamp(radius, 0, FX_FLOW_MAX_RADIUS);
  auto* block = static_cast<FlowNoiseBlock*>(FxAlloc(size_t(FxFlowNoiseBytes(R))));
  if (!block) return nullptr;
  Draws draws = {seed};
  for (int32_t i = 0; i < 4096; ++i) block->permutation[i] = i;
  // Swapping keeps every value 0 to 4095 in the table exactly once. These 4096 draws come before
  // those for the gradients, which are filled from the last to the first; changing either order
  // changes the picture a seed gives.
  for (int32_t n = 4095; n >= 0; --n)
    std::swap(block->permutation[n], block->permutation[draws.Next() & 0xFFF]);
  for (int32_t i = 263; i >= 0; --i) block->gradient[i] = draws.Next() * G1 * G2 - 1;
  // The planes, then the Gaussians, then their directory, so that the doubles stay aligned.
  const int64_t plane = int64_t{Side(R)} * Side(R) * 8;
  block->noisePlane = sizeof(FlowNoiseBlock);
  block->flowPlane = uint32_t(block->noisePlane + plane);
  uint32_t at = uint32_t(block->flowPlane + 2 * plane);
  // Radii 0 to R have 1 + 3 + 5 + ... taps, which add up to (R + 1)^2 doubles; R = 2 gives 9.
  block->directory = uint32_t(at + 8 * (R + 1) * (R + 1));
  block->radius = uint32_t(R);
  auto* base = reinterpret_cast<uint8_t*>(block);
  auto* directory = reinterpret_cast<uint32_t*>(base + block->directory);
  for (int32_t i = 0; i <= R; ++i) {
    directory[i] = at;
    auto* taps = reinterpret_cast<double*>(base + at);
    at += uint32_t(8 * (2 * i + 1));
    // The formula below would divide by zero here.
    if (i == 0) {
      taps[0] = 1.0;
      continue;
    }
    double all = 0, half = 0;
    for (int32_t k = 0; k <= 2 * i; ++k) {
      // The outermost taps come to exp(-2), about 0.135 of the centre. For i = 1 the taps 0.135,
      // 1, 0.135 become about 0.107, 0.787, 0.107 once divided by their sum.
      taps[k] = std::exp(KG * double(k - i) * (k - i) / (double(i) * i));
      all += taps[k];
      if (k <= i) half += taps[k];
    }
    // One-sided streaks use the centre and the forward taps alone. The curve is symmetric, so the
    // sum up to the centre equals the sum from it, and the taps in use still add up to 1.
    const double sum = oneSided ? half : all;
    for (int32_t k = 0; k <= 2 * i; ++k) taps[k] /= sum;
  }
  EffectDesc* desc = FxCreate(FX_ID_FLOW_STREAKS, type);
  if (!desc) {
    // Until it hangs in workBuffer the block belongs to this function, which has to free it on
    // failure.
    FxFreeBlock(block);
    return nullptr;
  }
  desc->param[TURBULENCE] = turbulence;
  desc->param[ANGLE] = angle;
  // Keeps scale + 1, a divisor later, at 1 or more.
  desc->param[SCALE] = std::max(scale, 0);
  desc->param[RADIUS] = R;
  desc->param[ONE_SIDED] = oneSided ? 1 : 0;
  desc->workBuffer = block;
  desc->wholeImage = FxFlowStreaksImage;
  desc->fillsBlocks = 1;
  return desc;
}

// Works in a fixed order: turbulence on the source, noise, flow from the noise, then the streaks.
// The turbulence comes before the shortcut for radius 0, so it applies there too.
int FxFlowStreaksBlock(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                       int32_t height, uint8_t* src, int32_t srcStride, const RectL* read,
                       uint8_t* dstMask, int32_t dstMaskStride, const uint8_t* srcMask,
                       int32_t srcMaskStride, const RectL* bounds, FxProgress* progress,
                       const EffectDesc* desc, double* planes) {
  const auto* noise = static_cast<const FlowNoiseBlock*>(desc->workBuffer);
  const int32_t* P = noise->permutation;
  const double* G = noise->gradient;
  const int32_t bpp = desc->bytesPerPixel, R = desc->param[RADIUS];
  const int32_t aw = RectWidth(*read), ah = RectHeight(*read);
  const auto pixel = [&](int32_t px, int32_t py) {
    return src + int64_t{py} * srcStride + int64_t{px} * bpp;
  };
  // Turbulence on every point read.
  if (const int32_t turbulence = desc->param[TURBULENCE]) {
    // For Lab only the first byte, the lightness, is scaled.
    const int32_t channels = desc->type == IMG_LAB24 ? 1 : bpp;
    for (int32_t py = read->bottom; py <= read->top; ++py) {
      for (int32_t px = read->x0; px <= read->x1; ++px) {
        const int32_t n = (P[P[(px + 589) & 0xFFF] ^ ((py - 8923) & 0xFFF)] & 0xFF) - 128;
        // The factor runs from 0.5 to just under 1.5 at turbulence 100. A hash of 192 gives n =
        // 64, and with turbulence 50 the factor is 1.125, so a byte of 100 becomes 112. It depends
        // on position alone, so a pixel read by several blocks changes alike in each.
        const double factor = 1 + n * K4 * turbulence * K5;
        uint8_t* p = pixel(px, py);
        for (int32_t c = 0; c < channels; ++c) p[c] = FxClampByte(int32_t(p[c] * factor));
      }
    }
  }
  if (R == 0) {
    for (int32_t j = 0; j < height; ++j) {
      std::memcpy(dst + int64_t{y + j} * dstStride + int64_t{x} * bpp, pixel(x, y + j),
                  size_t(width) * bpp);
      if (dstMask)
        std::memcpy(dstMask + int64_t{y + j} * dstMaskStride + x,
                    srcMask + int64_t{y + j} * srcMaskStride + x, size_t(width));
    }
    return FX_DONE;
  }
  // The noise field over the points read.
  double* N = planes;
  // Packed right behind the aw x ah noise values of this read, not at the block's flowPlane
  // offset.
  double* flow = planes + int64_t{aw} * ah;
  const int32_t W = std::abs(bounds->x1 - bounds->x0) + 1;
  const int32_t H = std::abs(bounds->top - bounds->bottom) + 1;
  const int32_t scale = desc->param[SCALE];
  // An area 400 wide with scale 49 has 8 cells of 50 pixels. There are at least two cells each
  // way, however large the scale.
  const int32_t cellsX = std::max(2, W / (scale + 1)), cellsY = std::max(2, H / (scale + 1));
  const double du = double(cellsX) / W, dv = double(cellsY) / H;
  // h picks three neighbouring gradient entries; the first belongs to the third coordinate and
  // drops out as Z is 0.
  const auto dot = [&](int32_t h, double ex, double ey) {
    return G[h + 1] * ex + G[h + 2] * ey + G[h] * Z;
  };
  for (int32_t j = 0; j < ah; ++j) {
    const double v = (read->bottom + j) * dv;
    const int32_t cj = int32_t(v), cj1 = (cj + 1) % H;
    // The smoothstep 3f^2 - 2f^3 is flat at 0 and 1, so the field's slope does not jump from cell
    // to cell; 0.25 becomes 0.15625.
    const double fv = v - cj, sv = fv * fv * (A + B * fv);
    for (int32_t i = 0; i < aw; ++i) {
      const double u = (read->x0 + i) * du;
      const int32_t ci = int32_t(u), ci1 = (ci + 1) % W;
      const double fu = u - ci, su = fu * fu * (A + B * fu);
      N[int64_t{j} * aw + i] = dot(Hash(P, ci, cj), fu, fv) * (1 - su) * (1 - sv) +
                               dot(Hash(P, ci1, cj), fu - 1, fv) * su * (1 - sv) +
                               dot(Hash(P, ci, cj1), fu, fv - 1) * (1 - su) * sv +
                               dot(Hash(P, ci1, cj1), fu - 1, fv - 1) * su * sv;
    }
  }
  // Its gradient, turned, as unit flow.
  const double c = std::cos(desc->param[ANGLE] * KDEG), s = std::sin(desc->param[ANGLE] * KDEG);
  const auto n = [&](int32_t i, int32_t j) { return N[int64_t{j} * aw + i]; };
  for (int32_t j = 0; j < ah; ++j) {
    for (int32_t i = 0; i < aw; ++i) {
      // Inner points take the difference over two pixels; at the edges it spans one and is doubled
      // to match. A read one pixel wide has no slope this way.
      const double gx = aw == 1       ? 0
                        : i == 0      ? (n(1, j) - n(0, j)) * K6
                        : i == aw - 1 ? (n(aw - 1, j) - n(aw - 2, j)) * K6
                                      : n(i + 1, j) - n(i - 1, j);
      const double gy = ah == 1       ? 0
                        : j == 0      ? (n(i, 1) - n(i, 0)) * K6
                        : j == ah - 1 ? (n(i, ah - 1) - n(i, ah - 2)) * K6
                                      : n(i, j + 1) - n(i, j - 1);
      const double length = std::sqrt(gx * gx + gy * gy);
      double* f = flow + 2 * (int64_t{j} * aw + i);
      // Scaled to length 1, so a step covers one pixel. A gradient of (3, 4) gives (0.6, 0.8) at
      // angle 0, up the slope, and about (0.8, -0.6) at 90, along the contour. Where the noise is
      // level the flow is zero and the streamline stands still.
      f[0] = length ? (gx * c + gy * s) / length : 0;
      f[1] = length ? (gy * c - gx * s) / length : 0;
    }
  }
  // The streaks.
  const double* k = FxFlowGaussian(noise, R);
  const bool oneSided = desc->param[ONE_SIDED];
  const double left = bounds->x0, bottom = bounds->bottom;
  // The max keeps the upper limit from falling below the lower one in an area one pixel wide or
  // high, which std::clamp requires.
  const double right = std::max(left, bounds->x1 - K7), top = std::max(bottom, bounds->top - K7);
  FxKernelProgress kp;
  FxKernelBegin(&kp, progress, uint32_t(height));
  double acc[4];
  for (int32_t j = 0; j < height; ++j) {
    const int32_t py = y + j;
    for (int32_t i = 0; i < width; ++i) {
      const int32_t px = x + i;
      const uint8_t* centre = pixel(px, py);
      // With a mask, weight gathers the Gaussian average of the mask values, and missing the share
      // of the taps that fell on mask value zero. Colour from those places is left out of acc.
      double weight = 0, missing = 0;
      const uint8_t m = srcMask ? srcMask[int64_t{py} * srcMaskStride + px] : 255;
      if (!srcMask || m) {
        for (int32_t ch = 0; ch < bpp; ++ch) acc[ch] = centre[ch] * k[R];
        weight = m * k[R];
      } else {
        for (int32_t ch = 0; ch < bpp; ++ch) acc[ch] = 0;
        missing = k[R];
      }
      // Bilinear in fixed point: the four corner weights add up to 1024 x 1024 = 1 << 20, and 255
      // times that still fits 32 bits. A quarter of the way from 100 to 200 gives 125. The plain
      // path truncates the sum once, the masked one rounds each corner by itself.
      const auto sample = [&](double sx, double sy, double kw) {
        const int32_t L = int32_t(sx), M = int32_t(sy);
        const int32_t fx = int32_t((sx - L) * 1024), fy = int32_t((sy - M) * 1024);
        const int32_t L1 = std::min(L + 1, bounds->x1), M1 = std::min(M + 1, bounds->top);
        const int32_t w00 = (1024 - fx) * (1024 - fy), w10 = fx * (1024 - fy);
        const int32_t w01 = (1024 - fx) * fy, w11 = fx * fy;
        const uint8_t* p00 = pixel(L, M);
        const uint8_t* p10 = pixel(L1, M);
        const uint8_t* p01 = pixel(L, M1);
        const uint8_t* p11 = pixel(L1, M1);
        if (!srcMask) {
          for (int32_t ch = 0; ch < bpp; ++ch)
            acc[ch] += kw * ((p00[ch] * w00 + p10[ch] * w10 + p01[ch] * w01 + p11[ch] * w11) >> 20);
          return;
        }
        const uint8_t* corner[4] = {p00, p10, p01, p11};
        const int32_t cx[4] = {L, L1, L, L1}, cy[4] = {M, M, M1, M1};
        const int32_t cw[4] = {w00, w10, w01, w11};
        for (int32_t q = 0; q < 4; ++q) {
          const int32_t cm = srcMask[int64_t{cy[q]} * srcMaskStride + cx[q]];
          if (!cm) {
            missing += kw * cw[q] * (1.0 / 1048576);
            continue;
          }
          weight += kw * ((cm * cw[q] + 0x80000) >> 20);
          for (int32_t ch = 0; ch < bpp; ++ch)
            acc[ch] += kw * ((corner[q][ch] * cw[q] + 0x80000) >> 20);
        }
      };
      // Reads the flow at the pixel under the current position, moves, then samples, so the centre
      // is not counted twice. R steps of at most one pixel, plus the next pixel for interpolation,
      // are what the border of R + 2 has to hold. At the bounds a streamline is held back and goes
      // on sampling there, so no tap is lost.
      const auto walk = [&](int32_t from, int32_t to, int32_t step, double sign) {
        double sx = px, sy = py;
        for (int32_t t = from; t != to; t += step) {
          const int32_t ix = int32_t(sx) - read->x0, iy = int32_t(sy) - read->bottom;
          const double* f = flow + 2 * (int64_t{iy} * aw + ix);
          sx = std::clamp(sx + sign * f[0], left, right);
          sy = std::clamp(sy + sign * f[1], bottom, top);
          sample(sx, sy, k[t]);
        }
      };
      // For R = 2 the forward walk uses taps 3 and 4 and the backward walk taps 1 and 0.
      walk(R + 1, 2 * R + 1, 1, 1);
      if (!oneSided) walk(R - 1, -1, -1, -1);
      uint8_t* out = dst + int64_t{py} * dstStride + int64_t{px} * bpp;
      if (!dstMask) {
        for (int32_t ch = 0; ch < bpp; ++ch) out[ch] = ByteOf(acc[ch]);
        continue;
      }
      const uint8_t cover = ByteOf(weight);
      dstMask[int64_t{py} * dstMaskStride + px] = cover;
      // The pixel in dst stays as the caller filled it.
      if (!cover) continue;
      // Makes up for the taps that met mask zero: 60 with a quarter missing becomes 60 / 0.75 =
      // 80. A cover above zero means some tap met a set mask, so the divisor is not zero.
      for (int32_t ch = 0; ch < bpp; ++ch)
        out[ch] = ByteOf(missing != 0 ? acc[ch] * (1 / (1 - missing)) : acc[ch]);
    }
    if (!FxKernelAt(&kp, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// Tiles of 128 give blocks of 128, tiles of 256 blocks of 160.
void FxFlowBlockSize(const ImageHeader* dst, int32_t* width, int32_t* height) {
  const bool tiled = ImgIsTiled(dst) && dst->tileWidth > 0 && dst->tileHeight > 0;
  *width = std::min(tiled ? dst->tileWidth : dst->width, FX_FLOW_MAX_BLOCK);
  *height = std::min(tiled ? dst->tileHeight : dst->height, FX_FLOW_MAX_BLOCK);
}

int FxFlowStreaksImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                       const RectL* srcRect, const RectL* bounds, EffectDesc* desc,
                       FxProgress* progress) {
  Blocks b = {};
  b.dst = dst;
  b.src = src;
  b.dstRect = *dstRect;
  b.bounds = *bounds;
  b.dx = srcRect->x0 - dstRect->x0;
  b.dy = srcRect->bottom - dstRect->bottom;
  b.masks = FxBothMasked(dst, src);
  FxFlowBlockSize(dst, &b.side[0], &b.side[1]);
  // Must come before the divisions by the block's sides.
  if (b.side[0] < 1 || b.side[1] < 1 || RectIsEmpty(dstRect)) return FX_DONE;
  b.across = (RectWidth(*dstRect) + b.side[0] - 1) / b.side[0];
  const int32_t down = (RectHeight(*dstRect) + b.side[1] - 1) / b.side[1];
  b.count = b.across * down;
  // The progress total counts the rows of all blocks. A rect of 400 x 300 in blocks of 160 has 3
  // across and 2 down, and 300 x 3 = 900 rows. The jobs read b through the run, so they must be
  // finished before this frame ends.
  FxJobRun run = {desc, progress, b.count, RectHeight(*dstRect) * int64_t{b.across}, BlockJob,
                  nullptr, &b};
  return FxRunJobs(&run);
}
