#include "raster/masks/mask_median.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/memory/memory.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_bands.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_lines.h"
#include "raster/masks/mask_median_counts.h"

namespace {

// Slides along a row whose levels entering and leaving are gathered at a time, one bit each:
// as many as one unaligned word holds from any bit.
constexpr int32_t CHUNK = 56;
// Bytes after each padded row, so that its bits may be found 64 bytes at a time.
constexpr int32_t ROW_SLACK = 64;
constexpr int64_t OUT_BLOCK_BYTES = 256 * 1024;
// Pixels of 0 or 255 in a row that end a run of other pixels to slide over: a window carried
// down costs about what sliding over a dozen or two pixels does.
constexpr int32_t MERGE_AFTER = 16;
// A run slides from the pixel at or before its start that is a multiple of ANCHOR, from a window
// there that is carried down from row to row (two bytes a disc column) while runs keep starting
// near it, and dropped after CARRY_ROWS rows without one.
constexpr int32_t ANCHOR = 8;
constexpr int32_t CARRY_ROWS = 4;
constexpr int32_t NOT_CARRIED = INT32_MIN / 2;

// The levels inside the window of a pixel. Carried from row to row, its counts of 0 and 255
// are not kept (the disc's counts of both are kept for every pixel apart).
struct Window {
  int32_t count[256];
};

// The window as it slides along a row: only the levels 1 .. 254 are counted; with the count of
// 0s of each pixel's disc they tell its median where its disc holds at most half its values at
// 0 and at most half at 255 (undecided), which is then one of 1 .. 254. `below` counts the
// values below m, the 0s among them.
struct Slide {
  int32_t count[256];
  int32_t m;
  int32_t below;
};

// The values of the sixteen levels from 16b.
inline int32_t Sixteen(const Slide* s, int32_t b) {
#if defined(__SSE2__)
  const __m128i* p = reinterpret_cast<const __m128i*>(s->count + 16 * b);
  __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                              _mm_add_epi32(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4E));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
  return _mm_cvtsi128_si32(sum);
#else
  int32_t sum = 0;
  for (int32_t v = 16 * b; v < 16 * b + 16; ++v) sum += s->count[v];
  return sum;
#endif
}

// The median of an undecided pixel found again from where m was: the median is the level m
// with below <= half < below + count[m]. Within m's sixteen level by level, then by sixteens.
inline void Refind(Slide* s, int32_t half) {
  int32_t m = s->m, below = s->below;
  if (below > half) {
    const int32_t floor = m & ~15;
    while (m > floor) {
      below -= s->count[--m];
      if (below <= half) {
        s->m = m;
        s->below = below;
        return;
      }
    }
    int32_t b = (m >> 4) - 1, sum;
    while (below - (sum = Sixteen(s, b)) > half) {
      below -= sum;
      --b;
    }
    m = b * 16 + 16;
    do {
      below -= s->count[--m];
    } while (below > half);
  } else if (below + s->count[m] <= half) {
    below += s->count[m++];
    while (m & 15) {
      if (below + s->count[m] > half) {
        s->m = m;
        s->below = below;
        return;
      }
      below += s->count[m++];
    }
    int32_t b = m >> 4, sum;
    while (below + (sum = Sixteen(s, b)) <= half) {
      below += sum;
      ++b;
    }
    m = b * 16;
    while (below + s->count[m] <= half) below += s->count[m++];
  }
  s->m = m;
  s->below = below;
}

// The slide of a pixel from the window there, before its median is found.
void StartSlide(const Window* w, Slide* s) {
  std::memcpy(s->count, w->count, sizeof(s->count));
  s->count[0] = s->count[255] = 0;
}

// The first median of a slide, from the bottom: the 0s below every level, then by sixteens.
void FindMedian(Slide* s, int32_t zeros, int32_t half) {
  int32_t below = zeros, b = 0, sum;
  while (below + (sum = Sixteen(s, b)) <= half) {
    below += sum;
    ++b;
  }
  int32_t m = b * 16;
  while (below + s->count[m] <= half) below += s->count[m++];
  s->m = m;
  s->below = below;
}

// The middle bits of a padded row of `length` bytes: bit p of `bits` set where byte p is neither
// 0 nor 255, every bit from `length` on clear. `words` words are written.
void MiddleBits(const uint8_t* row, int32_t length, uint64_t* bits, int32_t words) {
  for (int32_t w = 0; w < words; ++w) {
    const int32_t p0 = w * 64;
    uint64_t word = 0;
    if (p0 < length) {
#if defined(__SSE2__)
      const __m128i none = _mm_setzero_si128(), all = _mm_set1_epi8(-1);
      for (int32_t i = 0; i < 64; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + p0 + i));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, none), _mm_cmpeq_epi8(v, all));
        word |= uint64_t(uint16_t(~_mm_movemask_epi8(ends))) << i;
      }
#else
      for (int32_t i = 0; i < 64; ++i) {
        word |= uint64_t{row[p0 + i] != 0 && row[p0 + i] != 255} << i;
      }
#endif
      if (length - p0 < 64) word &= (uint64_t{1} << (length - p0)) - 1;
    }
    bits[w] = word;
  }
}

// CHUNK middle bits from bit p on, and some more.
inline uint64_t BitsFrom(const uint64_t* bits, int32_t p) {
  uint64_t word;
  std::memcpy(&word, reinterpret_cast<const uint8_t*>(bits) + (p >> 3), sizeof(word));
  return word >> (p & 7);
}

struct MedianRun {
  ImageHeader* mask;
  ImageHeader* before;  // the levels as the pass began
  int32_t r;
  int32_t rows;  // 2r + 1
  const int32_t* lo;
  const int32_t* hi;
  int32_t length;   // of a padded row: width + 2r
  int64_t stride;   // bytes of a padded row, its middle bits right after them
  int32_t words;    // of a row's middle bits
  int64_t countBits;  // where a row's bits for the counts start, from the row
  int64_t entry;    // bytes of one ring buffer: row, middle bits, bits for the counts
  int32_t outRows;  // rows of the output block
  int32_t half;     // of the disc's odd count of values
  const int32_t* top;     // per disc column c (0 .. 2r): its first ring row
  const int32_t* bottom;  // and its last
  MaskBands bands;
  MaskScratch scratch;
  MaskProgress progress;
};

inline const uint64_t* BitsOf(const MedianRun* run, const uint8_t* row) {
  return reinterpret_cast<const uint64_t*>(row + run->stride);
}

// One thread's scratch: the ring of 2r + 2 padded rows, the disc's and the next row read (its
// references twice over, so that the window turns by moving its start), the top and bottom row
// of each disc column and references for the counts, the counts of
// 0s and 255s in the disc of each pixel of the row, the sliding window, the levels entering and
// leaving at each slide of a chunk and the output rows.
struct Slot {
  const uint8_t** ring;
  const uint8_t** tops;
  const uint8_t** bottoms;
  const uint8_t** countRefs;
  int32_t* zeros;
  int32_t* fulls;
  Slide* slide;
  uint8_t** entered;  // the end of the levels entering at each slide, CHUNK entries
  uint8_t** left;     // and leaving
  uint8_t* ins;      // the levels entering, 2r + 1 for each slide
  uint8_t* outs;     // and leaving
  Window* anchors;   // per ANCHOR pixels: the window at the first of them
  int32_t* usedAt;   // and the row it last served (NOT_CARRIED: no window)
  uint8_t* out;
  uint8_t* rowBytes;
};

int32_t AnchorCount(const MedianRun* run) { return (run->mask->width + ANCHOR - 1) / ANCHOR; }

int64_t SlotBytes(const MedianRun* run) {
  const int64_t rows = run->rows;
  return (rows * 8 + 2) * int64_t{sizeof(uint8_t*)} + 8 * int64_t{run->mask->width} +
         int64_t{sizeof(Slide)} + CHUNK * 16 + rows * CHUNK * 2 +
         AnchorCount(run) * int64_t{sizeof(Window) + sizeof(int32_t)} +
         int64_t{run->outRows} * run->mask->width + 32 + (rows + 1) * run->entry;
}

Slot SlotOf(const MedianRun* run, uint8_t* block) {
  const int64_t rows = run->rows;
  Slot s;
  s.ring = reinterpret_cast<const uint8_t**>(block);
  s.tops = s.ring + 2 * (rows + 1);
  s.bottoms = s.tops + rows;
  s.countRefs = s.bottoms + rows;
  s.zeros = reinterpret_cast<int32_t*>(s.countRefs + 4 * rows);
  s.fulls = s.zeros + run->mask->width;
  s.slide = reinterpret_cast<Slide*>(s.fulls + run->mask->width);
  s.entered = reinterpret_cast<uint8_t**>(s.slide + 1);
  s.left = s.entered + CHUNK;
  s.ins = reinterpret_cast<uint8_t*>(s.left + CHUNK);
  s.outs = s.ins + rows * CHUNK;
  s.anchors = reinterpret_cast<Window*>(
      (reinterpret_cast<uintptr_t>(s.outs + rows * CHUNK) + 3) & ~uintptr_t{3});
  s.usedAt = reinterpret_cast<int32_t*>(s.anchors + AnchorCount(run));
  s.out = reinterpret_cast<uint8_t*>(s.usedAt + AnchorCount(run));
  const uintptr_t end = reinterpret_cast<uintptr_t>(s.out + int64_t{run->outRows} * run->mask->width);
  s.rowBytes = reinterpret_cast<uint8_t*>((end + 31) & ~uintptr_t{31});
  return s;
}

// The window of pixel a: the middle levels of its rows (its 0s and 255s are not counted).
void BuildWindow(const MedianRun* run, const uint8_t* const* ring, int32_t a, Window* window) {
  std::memset(window, 0, sizeof(*window));
  for (int32_t k = 0; k < run->rows; ++k) {
    const uint8_t* row = ring[k];
    const uint64_t* bits = BitsOf(run, row);
    const int32_t p = run->lo[k] + a, q = run->hi[k] + a;
    for (int32_t word = p >> 6; word <= q >> 6; ++word) {
      uint64_t b = bits[word];
      if (word == p >> 6) b &= ~uint64_t{0} << (p & 63);
      if (word == q >> 6 && (q & 63) != 63) b &= (uint64_t{2} << (q & 63)) - 1;
      for (; b; b &= b - 1) ++window->count[row[word * 64 + __builtin_ctzll(b)]];
    }
  }
}

// The window of pixel p moved to pixel q at once: the middle levels of each ring row that leave
// and enter between them.
void MoveWindow(const MedianRun* run, const uint8_t* const* ring, int32_t p, int32_t q,
                Window* window) {
  const int32_t from = std::min(p, q), to = std::max(p, q), sign = q > p ? 1 : -1;
  for (int32_t k = 0; k < run->rows; ++k) {
    const uint8_t* row = ring[k];
    const uint64_t* bits = BitsOf(run, row);
    for (int32_t i = from; i < to; i += CHUNK) {
      const uint64_t valid = (uint64_t{1} << std::min(CHUNK, to - i)) - 1;
      const int32_t left = run->lo[k] + i, right = run->hi[k] + i + 1;
      for (uint64_t b = BitsFrom(bits, left) & valid; b; b &= b - 1) {
        window->count[row[left + __builtin_ctzll(b)]] -= sign;
      }
      for (uint64_t b = BitsFrom(bits, right) & valid; b; b &= b - 1) {
        window->count[row[right + __builtin_ctzll(b)]] += sign;
      }
    }
  }
}

// The window of an anchor without one: moved from the nearest anchor that has one, up to NEAR
// anchors away, else built from the rows.
constexpr int32_t NEAR = 4;
void MakeWindow(const MedianRun* run, const Slot& s, const uint8_t* const* ring, int32_t anchor) {
  const int32_t anchors = AnchorCount(run);
  for (int32_t d = 1; d <= NEAR; ++d) {
    for (int32_t from : {anchor - d, anchor + d}) {
      if (from < 0 || from >= anchors || s.usedAt[from] == NOT_CARRIED) continue;
      s.anchors[anchor] = s.anchors[from];
      MoveWindow(run, ring, from * ANCHOR, anchor * ANCHOR, &s.anchors[anchor]);
      return;
    }
  }
  BuildWindow(run, ring, anchor * ANCHOR, &s.anchors[anchor]);
}

// Output pixels a .. b of a row from the window of a, sliding one column at a time. A pixel
// whose disc holds more than half its values at 0 or at 255 takes that level; the others take
// their median from the middle levels of the window and the count of 0s of their disc. So a
// slide changes the window only where a ring row's byte entering or leaving is a middle level,
// found a chunk of slides at a time from the rows' middle bits.
void MedianRow(const MedianRun* run, const Slot& slot, const uint8_t* const* ring,
               const Window* window, int32_t a, int32_t b, uint8_t* out) {
  const int32_t rows = run->rows, half = run->half;
  const int32_t* lo = run->lo;
  const int32_t* hi = run->hi;
  const int32_t* zeros = slot.zeros;
  const int32_t* fulls = slot.fulls;
  Slide* s = slot.slide;
  StartSlide(window, s);
  // m and below hold for the window once a median was found; until then nothing is below m.
  bool found = false;
  s->m = 1;
  s->below = zeros[a];
  const auto emit = [&](int32_t x) {
    if (zeros[x] > half) {
      out[x] = 0;
    } else if (fulls[x] > half) {
      out[x] = 255;
    } else {
      if (found) {
        Refind(s, half);
      } else {
        FindMedian(s, zeros[x], half);
        found = true;
      }
      out[x] = uint8_t(s->m);
    }
  };
  emit(a);
  for (int32_t x0 = a + 1; x0 <= b; x0 += CHUNK) {
    const int32_t length = std::min(CHUNK, b + 1 - x0);
    const uint64_t valid = (uint64_t{1} << length) - 1;
    for (int32_t i = 0; i < length; ++i) {
      slot.entered[i] = slot.ins + i * rows;
      slot.left[i] = slot.outs + i * rows;
    }
    for (int32_t k = 0; k < rows; ++k) {
      const uint8_t* row = ring[k];
      const uint64_t* bits = BitsOf(run, row);
      const int32_t in = hi[k] + x0, gone = lo[k] + x0 - 1;
      const uint64_t entering = BitsFrom(bits, in) & valid;
      const uint64_t leaving = BitsFrom(bits, gone) & valid;
      for (uint64_t e = entering; e; e &= e - 1) {
        const int32_t at = __builtin_ctzll(e);
        *slot.entered[at]++ = row[in + at];
      }
      for (uint64_t l = leaving; l; l &= l - 1) {
        const int32_t at = __builtin_ctzll(l);
        *slot.left[at]++ = row[gone + at];
      }
    }
    for (int32_t i = 0; i < length; ++i) {
      const int32_t x = x0 + i, m = s->m;
      int32_t below = s->below + zeros[x] - zeros[x - 1];
      const uint8_t* v = slot.ins + i * rows;
      for (const uint8_t* end = slot.entered[i]; v < end; ++v) {
        ++s->count[*v];
        below += *v < m;
      }
      v = slot.outs + i * rows;
      for (const uint8_t* end = slot.left[i]; v < end; ++v) {
        --s->count[*v];
        below -= *v < m;
      }
      s->below = below;
      emit(x);
    }
  }
}

// Row y of the levels as they were, padded, into a ring buffer, with its middle bits.
bool ReadRow(const MedianRun* run, uint8_t* row, int32_t y) {
  if (!ImgMaskLineOp(row, run->before, y, 0, run->mask->width, run->r)) return false;
  MiddleBits(row, run->length, reinterpret_cast<uint64_t*>(row + run->stride), run->words);
  MaskCountBits(row, run->length, row + run->countBits);
  return true;
}

// One output row: a pixel whose disc holds more than half its values at 0 or at 255 has that
// median; every run of other pixels (with the short runs between them) slides from a window of
// the anchor at or before its start (pixels decided again come out the same).
void MedianLine(const MedianRun* run, const Slot& s, const uint8_t* const* ring, int32_t y,
                uint8_t* out) {
  const int32_t width = run->mask->width, half = run->half;
  int32_t x = 0;
  for (;;) {
    x = MaskCountDecide(s.zeros, s.fulls, half, x, width, out);
    if (x == width) return;
    int32_t end = x, decided = 0;
    for (int32_t p = x + 1; p < width && decided < MERGE_AFTER; ++p) {
      if (s.fulls[p] > half || s.zeros[p] > half) {
        ++decided;
      } else {
        end = p;
        decided = 0;
      }
    }
    const int32_t anchor = x / ANCHOR;
    if (s.usedAt[anchor] == NOT_CARRIED) MakeWindow(run, s, ring, anchor);
    s.usedAt[anchor] = y;
    MedianRow(run, s, ring, &s.anchors[anchor], anchor * ANCHOR, end, out);
    x = end + 1;
  }
}

// The bytes of the disc columns at each anchor: its top ones carried out of its window and the
// ones below its bottom into it; an anchor without a run for CARRY_ROWS rows up to row y is
// dropped instead.
void CarryAnchors(const MedianRun* run, const Slot& s, int32_t y) {
  const int32_t anchors = AnchorCount(run), rows = run->rows;
  for (int32_t k = 0; k < anchors; ++k) {
    if (s.usedAt[k] == NOT_CARRIED) continue;
    if (y - s.usedAt[k] >= CARRY_ROWS) {
      s.usedAt[k] = NOT_CARRIED;
      continue;
    }
    Window* w = &s.anchors[k];
    const int32_t x = k * ANCHOR;
    for (int32_t c = 0; c < rows; ++c) {
      // Most bytes are 0 or 255, whose counts are not kept: skipping them spares chains of
      // increments of one count.
      const uint8_t gone = s.tops[c][x + c], in = s.bottoms[c][x + c];
      if (uint8_t(gone + 1) > 1) --w->count[gone];
      if (uint8_t(in + 1) > 1) ++w->count[in];
    }
  }
}

int MedianBand(int32_t index, int32_t worker, void* data) {
  auto* run = static_cast<MedianRun*>(data);
  uint8_t* block = MaskScratchOf(&run->scratch, worker);
  if (!block) return 0;
  const Slot s = SlotOf(run, block);
  const int32_t width = run->mask->width, rows = run->rows, r = run->r;
  int32_t first, last;
  MaskBandLines(run->bands, index, &first, &last);
  // The ring of the first row and the counts of 0s and 255s in its discs.
  std::fill(s.zeros, s.zeros + width, 0);
  std::fill(s.fulls, s.fulls + width, 0);
  std::fill(s.usedAt, s.usedAt + AnchorCount(run), NOT_CARRIED);
  const int32_t buffers = rows + 1;
  for (int32_t k = 0; k < buffers; ++k) {
    uint8_t* row = s.rowBytes + k * run->entry;
    s.ring[k] = s.ring[k + buffers] = row;
    if (k == rows) break;
    if (!ReadRow(run, row, first + k - r)) return 0;
    MaskCountRowSpan(row, run->lo[k], run->hi[k], width, s.zeros, s.fulls);
  }
  int32_t base = 0, at = first, done = 0;
  for (int32_t y = first; y <= last; ++y) {
    if (!MaskProgressLine(&run->progress, worker)) break;
    MedianLine(run, s, s.ring + base, y, s.out + int64_t{y - at} * width);
    ++done;
    if (y == last || done == run->outRows) {
      if (!MaskWriteRows(run->mask, 0, at, width, done, s.out, width)) return 0;
      at = y + 1;
      done = 0;
    }
    if (y == last) return 1;
    // The next row, read into the spare buffer: each disc column loses its top byte and gains
    // the one below its bottom.
    const uint8_t* const* ring = s.ring + base;
    if (!ReadRow(run, const_cast<uint8_t*>(ring[rows]), y + 1 + r)) return 0;
    for (int32_t c = 0; c < rows; ++c) {
      s.tops[c] = ring[run->top[c]];
      s.bottoms[c] = ring[run->bottom[c] + 1];
    }
    MaskCountChange(s.tops, s.bottoms, rows, run->countBits, run->length, width, s.countRefs,
                    s.zeros, s.fulls);
    CarryAnchors(run, s, y);
    base = (base + 1) % buffers;
  }
  // Stopped: the rows done are written.
  if (done > 0) MaskWriteRows(run->mask, 0, at, width, done, s.out, width);
  return 0;
}

// The first and last row of each disc column: the rows nearest either end whose span holds it.
void DiscColumns(int32_t r, const int32_t* lo, const int32_t* hi, int32_t* top, int32_t* bottom) {
  for (int32_t c = 0; c <= 2 * r; ++c) {
    int32_t k = 0;
    while (lo[k] > c || hi[k] < c) ++k;
    top[c] = k;
    bottom[c] = 2 * r - k;
  }
}

// Bands of whole tile rows (or strips), as few as the threads need to share the work: each band
// reads 2r rows more than it writes and builds its windows anew.
MaskBands MedianBands(const ImageHeader* mask) {
  RectL whole;
  RectOfImage(&whole, mask);
  MaskBands bands = MaskRowBands(mask, whole);
  const int32_t threads = ImgWorkersCount();
  const int32_t pieces = threads == 1 ? 1 : 4 * threads;
  const int32_t lines = (mask->height + pieces - 1) / pieces;
  bands.size *= std::max(1, (lines + bands.size - 1) / bands.size);
  return bands;
}

}  // namespace

void ImgMaskDiscTable(int32_t radius, int32_t* lo, int32_t* hi) {
  const int32_t r = std::clamp(radius, 1, MASK_MEDIAN_MAX_RADIUS);
  for (int32_t k = 0; k <= 2 * r; ++k) {
    const int32_t dy = std::abs(r - k);
    const int32_t half =
        dy == 0 ? r
                : std::max(1, int32_t(std::sqrt(double(r * r - dy * dy)) + 0.5));
    lo[k] = r - half;
    hi[k] = r + half;
  }
}

int ImgMaskMedianAll(DrawContext* ctx, ImageHeader* mask, int32_t radius) {
  if (!mask || mask->type != IMG_MASK8) return 0;
  if (mask->height < 1 || mask->width < 1) return 1;
  MedianRun run;
  run.mask = mask;
  run.r = std::clamp(radius, 1, MASK_MEDIAN_MAX_RADIUS);
  run.rows = 2 * run.r + 1;
  run.length = mask->width + 2 * run.r;
  run.stride = (int64_t{run.length} + ROW_SLACK + 7) & ~int64_t{7};
  run.words = run.length / 64 + 2;
  run.countBits = (run.stride + 8 * int64_t{run.words} + 31) & ~int64_t{31};
  run.entry = run.countBits + MaskCountBitsBytes(run.length);
  run.outRows = int32_t(std::clamp<int64_t>(OUT_BLOCK_BYTES / mask->width, 1, 256));
  run.bands = MedianBands(mask);
  const int32_t bands = MaskBandCount(run.bands);
  auto* table = static_cast<int32_t*>(MemAlloc(size_t(run.rows) * 4 * sizeof(int32_t)));
  if (!table || !MaskScratchInit(&run.scratch, bands, SlotBytes(&run))) {
    MemFree(table);
    return 0;
  }
  ImgMaskDiscTable(run.r, table, table + run.rows);
  run.lo = table;
  run.hi = table + run.rows;
  DiscColumns(run.r, run.lo, run.hi, table + 2 * run.rows, table + 3 * run.rows);
  run.top = table + 2 * run.rows;
  run.bottom = table + 3 * run.rows;
  run.half = 0;
  for (int32_t k = 0; k < run.rows; ++k) run.half += run.hi[k] - run.lo[k] + 1;
  run.half /= 2;
  run.before = ImgDuplicate(mask);
  int ok = 0;
  if (run.before) {
    MaskProgressBegin(&run.progress, ctx, uint32_t(mask->height));
    ok = MaskRunBands(&run.progress, bands, MedianBand, &run);
  }
  ImgFree(run.before);
  MaskScratchFree(&run.scratch);
  MemFree(table);
  return ok;
}

int ImgMaskMedian(DrawContext* ctx, ImageHeader* mask, int32_t radius) {
  const int ok = ImgMaskMedianAll(ctx, mask, radius);
  if (ok && mask->coverage) ImgRefreshCoverage(mask, nullptr);
  return ok;
}
