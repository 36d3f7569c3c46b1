#include "raster/masks/bit_morph.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/merge_codes.h"
#include "raster/runs/row_access.h"
#include "raster/transfer.h"

namespace {

// The three source rows a kernel sees, aligned to the destination span: bit 7 - k of byte
// j + 1 is the source pixel that lands on pixel 8j + k of the span, and bytes 0 and count + 1
// hold the pixels beyond the span's ends.
struct MorphRows {
  const uint8_t* before;  // row y - 1
  const uint8_t* current;
  const uint8_t* after;   // row y + 1
};

// The left, centre and right neighbours of the eight pixels of span byte j.
inline uint8_t Left(const uint8_t* r, int32_t j) { return uint8_t(r[j] << 7 | r[j + 1] >> 1); }
inline uint8_t Centre(const uint8_t* r, int32_t j) { return r[j + 1]; }
inline uint8_t Right(const uint8_t* r, int32_t j) { return uint8_t(r[j + 1] << 1 | r[j + 2] >> 7); }

enum Family { CRACK, OUTLINE, DIFFERENCE };

template <Family F>
inline uint8_t Eight(const MorphRows& rows, int32_t j) {
  const uint8_t c = Centre(rows.current, j);
  if (F == CRACK) {
    return uint8_t((c ^ Centre(rows.before, j)) | (c ^ Right(rows.before, j)) |
                   (c ^ Right(rows.current, j)));
  }
  const uint8_t around[8] = {Left(rows.before, j),  Centre(rows.before, j), Right(rows.before, j),
                             Left(rows.current, j), Right(rows.current, j), Left(rows.after, j),
                             Centre(rows.after, j), Right(rows.after, j)};
  uint8_t any = 0;
  for (const uint8_t n : around) any |= F == OUTLINE ? n : uint8_t(c ^ n);
  return F == OUTLINE ? uint8_t(~c & any) : any;
}

// Writes span bytes 0 .. count - 1 of `out`; the last byte's bits past the span stay.
template <Family F, bool Or>
void Kernel(const MorphRows& rows, uint8_t* out, int32_t count, uint8_t lastMask) {
  for (int32_t j = 0; j < count; ++j) {
    const uint8_t mask = j == count - 1 ? lastMask : 0xFF;
    const uint8_t bits = uint8_t(Eight<F>(rows, j) & mask);
    out[j] = Or ? uint8_t(out[j] | bits) : uint8_t((out[j] & ~mask) | bits);
  }
}

using MorphKernel = void (*)(const MorphRows& rows, uint8_t* out, int32_t count,
                             uint8_t lastMask);

// By table entry, replacing or ORing: entries 0, 1 and 2 the crack in general, from column 0
// and over one byte, 3 and 4 the outline with its first-byte variant, 5 the difference. The
// rows carry the zero pixels beyond the source and are aligned to the span, so that one kernel
// of a family serves each of its variants.
constexpr MorphKernel KERNELS[6][2] = {
    {Kernel<CRACK, false>, Kernel<CRACK, true>},           {Kernel<CRACK, false>, Kernel<CRACK, true>},
    {Kernel<CRACK, false>, Kernel<CRACK, true>},           {Kernel<OUTLINE, false>, Kernel<OUTLINE, true>},
    {Kernel<OUTLINE, false>, Kernel<OUTLINE, true>},       {Kernel<DIFFERENCE, false>, Kernel<DIFFERENCE, true>},
};

int32_t Entry(int32_t flags, bool fromColumn0, bool oneByte) {
  if (flags & BIT_MORPH_OUTLINE_ALT) return 3;
  if (flags & BIT_MORPH_OUTLINE) return 4;
  if (flags & BIT_MORPH_DIFFERENCE) return 5;
  if (flags & BIT_MORPH_CRACK_TOP) return !fromColumn0 ? 0 : oneByte ? 2 : 1;
  return 0;
}

struct Morph {
  ImageHeader* source;
  ImageHeader* destination;
  RectL rect;
  int32_t dx;
  int32_t width;   // pixels of the span
  int32_t count;   // bytes of the span
  int64_t stride;  // bytes of a row buffer: count + 2
};

// Source row y (all 0 outside the source) aligned to the span: pixels x0 - 1 .. x1 + 1, as far
// as the source reaches.
int LoadRow(const Morph& m, int32_t y, uint8_t* row) {
  std::memset(row, 0, size_t(m.stride));
  if (y < 0 || y >= m.source->height) return 1;
  const int32_t a = std::max(0, m.rect.x0 - 1), b = std::min(m.source->width - 1, m.rect.x1 + 1);
  return ImgReadRectBits(m.source, a, y, b - a + 1, 1, int32_t(m.stride), 8 + a - m.rect.x0, row);
}

// One destination row of the span from the rows given: read first when the kernel ORs into it.
int WriteRow(const Morph& m, int32_t y, MorphKernel kernel, bool readFirst, const MorphRows& rows,
             uint8_t* out) {
  const int32_t tail = m.width % 8;
  const uint8_t lastMask = tail ? uint8_t(0xFF << (8 - tail)) : 0xFF;
  if (readFirst &&
      !ImgReadRectBits(m.destination, m.dx, y, m.width, 1, int32_t(m.stride), 0, out)) {
    return 0;
  }
  kernel(rows, out, m.count, lastMask);
  return ImgWriteRect(m.destination, m.dx, y, m.width, 1, int32_t(m.stride), out, COMP_PLAIN);
}

}  // namespace

int ImgBitMorph(ImageHeader* source, ImageHeader* destination, const RectL* rect, int32_t dx,
                int32_t dy, int32_t flags) {
  if (!source || !destination || source->type != IMG_BITS1 || destination->type != IMG_BITS1) {
    return 0;
  }
  Morph m = {source, destination, {}, dx, 0, 0, 0};
  if (rect) {
    RectNormalize(&m.rect, rect);
  } else {
    RectOfImage(&m.rect, source);
  }
  const RectL& r = m.rect;
  const int64_t lastRow = int64_t{dy} + r.top - r.bottom, lastColumn = int64_t{dx} + r.x1 - r.x0;
  if (dx < 0 || dy < 0 || r.x0 < 0 || r.bottom < 0 || r.x1 >= source->width ||
      r.top >= source->height || r.x1 < r.x0 || lastRow >= destination->height ||
      lastColumn >= destination->width) {
    return 0;
  }
  m.width = RectWidth(r);
  m.count = (m.width + 7) / 8;
  m.stride = int64_t{m.count} + 2;
  const int32_t entry = Entry(flags, r.x0 == 0, m.count == 1);
  const bool ors = flags & BIT_MORPH_OR;
  const MorphKernel kernel = KERNELS[entry][ors];
  auto* buffers = static_cast<uint8_t*>(MemAlloc(size_t(m.stride) * 5));
  if (!buffers) return 0;
  uint8_t* ring[3] = {buffers, buffers + m.stride, buffers + 2 * m.stride};
  uint8_t* out = buffers + 3 * m.stride;
  uint8_t* zero = buffers + 4 * m.stride;
  std::memset(zero, 0, size_t(m.stride));
  const auto target = [&](int32_t y) {
    return flags & BIT_MORPH_REVERSE ? int32_t(dy + r.top - y) : int32_t(dy + y - r.bottom);
  };
  int ok = LoadRow(m, r.bottom - 1, ring[0]) && LoadRow(m, r.bottom, ring[1]);
  for (int32_t y = r.bottom; ok && y <= r.top; ++y) {
    ok = LoadRow(m, y + 1, ring[2]) &&
         WriteRow(m, target(y), kernel, ors, {ring[0], ring[1], ring[2]}, out);
    std::rotate(ring, ring + 1, ring + 3);
  }
  // The crack between the top row and the zeros above it, added to the last row written.
  if (ok && entry <= 2 && (flags & BIT_MORPH_CRACK_TOP) && r.top == source->height - 1) {
    ok = WriteRow(m, target(r.top), KERNELS[entry][1], true, {ring[0], zero, nullptr}, out);
  }
  MemFree(buffers);
  return ok;
}

int ImgBitMorphMerge(ImageHeader* image, ImageHeader* other) {
  if (!image || !other || image->type != IMG_BITS1 || other->type != IMG_BITS1) return 0;
  ImageHeader* copy = ImgDuplicate(image);
  if (!copy) return 0;
  int ok = ImgBitMorph(image, copy, nullptr, 0, 0, BIT_MORPH_OUTLINE);
  ok = ok && ImgComposite(nullptr, copy, 0, 0, copy->width, copy->height, nullptr, other, 0, 0,
                          other->width, other->height, nullptr, MERGE_AND_NOT);
  ok = ok && ImgComposite(nullptr, image, 0, 0, image->width, image->height, nullptr, copy, 0, 0,
                          copy->width, copy->height, nullptr, MERGE_NORMAL);
  ImgFree(copy);
  return ok;
}
