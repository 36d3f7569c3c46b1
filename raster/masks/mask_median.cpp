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

// Slides along a row whose changes are gathered at a time, one bit each.
constexpr int32_t CHUNK = 64;
// Bytes before each padded row (so that its first boundary bit may compare a byte before it)
// and after it (so that a chunk's bits may be read past the row's end).
constexpr int32_t ROW_FRONT = 16;
constexpr int32_t ROW_SLACK = CHUNK;
constexpr int64_t OUT_BLOCK_BYTES = 256 * 1024;
// Pixels of 0 or 255 in a row that end a run of other pixels to slide over: a window built anew
// costs about what sliding over a dozen or two pixels does.
constexpr int32_t MERGE_AFTER = 16;

// The levels inside the window of a pixel, and their counts by sixteens.
struct Window {
  int32_t count[256];
  int32_t sixteens[16];
};

// The window as it slides along a row, at slide x. The counts change at every slide by their
// rates, the ring rows whose entering byte holds the level less those whose leaving byte does;
// a rate changes only where a ring row's entering or leaving byte crosses a boundary of its
// row. So a count is held as a straight line in x, base + x rate (likewise the counts by
// sixteens; the lines wrap around in unsigned sums, their values at any x fitting), and the
// count below the median m moves by the rates of the levels below it. The median m and the
// count below it: below <= half < below + count(m).
struct Slide {
  uint32_t base[256];
  int32_t rate[256];
  uint32_t binBase[16];
  int32_t binRate[16];
  int32_t x;
  int32_t half;
  int32_t m;
  int32_t below;
  int32_t rateBelow;  // of the levels below m
};

inline int32_t CountOf(const Slide* s, int level) {
  return int32_t(s->base[level] + uint32_t(s->x) * uint32_t(s->rate[level]));
}
inline int32_t BinOf(const Slide* s, int bin) {
  return int32_t(s->binBase[bin] + uint32_t(s->x) * uint32_t(s->binRate[bin]));
}

// The level's rate changed by `by` from slide x on: its count at slide x - 1 stays. Answers the
// change of the rates below m.
inline int32_t ChangeRate(Slide* s, int level, int32_t by, int32_t m) {
  const uint32_t kept = uint32_t(s->x - 1) * uint32_t(by);
  s->base[level] -= kept;
  s->rate[level] += by;
  s->binBase[level >> 4] -= kept;
  s->binRate[level >> 4] += by;
  return level < m ? by : 0;
}

// The rates of the levels below `level`.
inline int32_t RatesBelow(const Slide* s, int32_t level) {
  int32_t sum = 0;
  for (int32_t b = 0; b < level >> 4; ++b) sum += s->binRate[b];
  for (int32_t v = level & ~15; v < level; ++v) sum += s->rate[v];
  return sum;
}

// The nearest level below (above) m that the window holds; there is one.
inline int32_t Lower(const Slide* s, int32_t m) {
  while (m & 15) {
    if (CountOf(s, --m)) return m;
  }
  int32_t b = (m >> 4) - 1;
  while (!BinOf(s, b)) --b;
  m = b * 16 + 15;
  while (!CountOf(s, m)) --m;
  return m;
}
inline int32_t Higher(const Slide* s, int32_t m) {
  while ((m & 15) != 15) {
    if (CountOf(s, ++m)) return m;
  }
  int32_t b = (m >> 4) + 1;
  while (!BinOf(s, b)) ++b;
  m = b * 16;
  while (!CountOf(s, m)) ++m;
  return m;
}

// m, below and the rates below found again after the counts changed, from where they were.
inline void Refind(Slide* s) {
  const int32_t was = s->m;
  while (s->below > s->half) {
    s->m = Lower(s, s->m);
    s->below -= CountOf(s, s->m);
  }
  while (s->below + CountOf(s, s->m) <= s->half) {
    s->below += CountOf(s, s->m);
    s->m = Higher(s, s->m);
  }
  if (s->m != was) s->rateBelow = RatesBelow(s, s->m);
}

// With no rate changes up to slide `last`: m stays the median from the slide after s->x to
// `last` (the counts are straight lines in x, so both ends tell).
inline bool KeepsMedian(const Slide* s, int32_t last) {
  const int32_t next = s->below + s->rateBelow;
  const int32_t atNext = CountOf(s, s->m) + s->rate[s->m];
  const int32_t steps = last - s->x;
  const int32_t end = s->below + s->rateBelow * steps;
  const int32_t atEnd = CountOf(s, s->m) + s->rate[s->m] * steps;
  return next <= s->half && s->half < next + atNext && end <= s->half && s->half < end + atEnd;
}

// The slide of a pixel from the window there, no rates yet, and its median.
void StartSlide(const Window* w, int32_t half, Slide* s) {
  std::memcpy(s->base, w->count, sizeof(s->base));
  std::memset(s->rate, 0, sizeof(s->rate));
  std::memcpy(s->binBase, w->sixteens, sizeof(s->binBase));
  std::memset(s->binRate, 0, sizeof(s->binRate));
  s->x = 0;
  s->half = half;
  s->m = 0;
  s->below = 0;
  s->rateBelow = 0;
  if (!CountOf(s, 0)) s->m = Higher(s, 0);
  Refind(s);
}

// The boundaries of a padded row of `length` bytes: bit p of `bits` set where byte p differs
// from byte p - 1 (p >= 1), every bit from `length` on clear. The row has ROW_FRONT bytes before
// it; `words` words are written.
void Boundaries(const uint8_t* row, int32_t length, uint64_t* bits, int32_t words) {
  for (int32_t w = 0; w < words; ++w) {
    const int32_t p0 = w * 64;
    uint64_t word = 0;
    if (p0 < length) {
#if defined(__SSE2__)
      for (int32_t i = 0; i < 64; i += 16) {
        const __m128i same =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + p0 + i)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + p0 + i - 1)));
        word |= uint64_t(uint16_t(~_mm_movemask_epi8(same))) << i;
      }
#else
      for (int32_t i = 0; i < 64; ++i) word |= uint64_t{row[p0 + i] != row[p0 + i - 1]} << i;
#endif
      if (length - p0 < 64) word &= (uint64_t{1} << (length - p0)) - 1;
      if (w == 0) word &= ~uint64_t{1};
    }
    bits[w] = word;
  }
}

// Bit i set where a[i] and b[i] differ, for i below `length` (at most CHUNK); both are readable
// for CHUNK bytes.
inline uint64_t DiffBits(const uint8_t* a, const uint8_t* b, int32_t length) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  for (int32_t i = 0; i < CHUNK; i += 16) {
    const __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
    bits |= uint64_t(uint16_t(~_mm_movemask_epi8(same))) << i;
  }
  if (length < CHUNK) bits &= (uint64_t{1} << length) - 1;
#else
  for (int32_t i = 0; i < length; ++i) bits |= uint64_t{a[i] != b[i]} << i;
#endif
  return bits;
}

// 64 boundary bits from bit p on.
inline uint64_t BitsFrom(const uint64_t* bits, int32_t p) {
  const int32_t shift = p & 63;
  const uint64_t low = bits[p >> 6] >> shift;
  return shift ? low | bits[(p >> 6) + 1] << (64 - shift) : low;
}

struct MedianRun {
  ImageHeader* mask;
  ImageHeader* before;  // the levels as the pass began
  int32_t r;
  int32_t rows;  // 2r + 1
  const int32_t* lo;
  const int32_t* hi;
  int32_t length;   // of a padded row: width + 2r
  int64_t stride;   // bytes of a padded row, its boundary bits right after them
  int32_t words;    // of a row's boundary bits
  int64_t entry;    // bytes of one ring buffer: front, row, bits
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

// One thread's scratch: the ring of padded rows (its references twice over, so that a window of
// 2r + 1 references turns by moving its start), a reference for each disc column, the counts of
// 0s and 255s in the disc of each pixel of the row, the sliding window, the rate changes of a
// chunk by slide and the output rows.
struct Slot {
  const uint8_t** ring;
  const uint8_t** columns;
  int32_t* zeros;
  int32_t* fulls;
  Slide* slide;
  uint8_t* byRate;   // per ring row: 1 while its bytes count through the rates
  int32_t* filled;   // the rate changes of each slide, CHUNK entries
  int32_t* moved;    // the count changes of each slide, CHUNK entries
  uint8_t* changes;  // pairs of levels losing and gaining a rate, 2(2r + 1) for each slide
  uint8_t* moves;    // pairs of levels entering and leaving, 2r + 1 for each slide
  uint8_t* out;
  uint8_t* rowBytes;
};

int64_t SlotBytes(const MedianRun* run) {
  const int64_t rows = run->rows;
  return rows * 3 * int64_t{sizeof(uint8_t*)} + 8 * int64_t{run->mask->width} +
         int64_t{sizeof(Slide)} + rows + 16 + CHUNK * 8 +
         rows * CHUNK * 6 + int64_t{run->outRows} * run->mask->width + 16 + rows * run->entry;
}

Slot SlotOf(const MedianRun* run, uint8_t* block) {
  const int64_t rows = run->rows;
  Slot s;
  s.ring = reinterpret_cast<const uint8_t**>(block);
  s.columns = s.ring + 2 * rows;
  s.zeros = reinterpret_cast<int32_t*>(s.columns + rows);
  s.fulls = s.zeros + run->mask->width;
  s.slide = reinterpret_cast<Slide*>(s.fulls + run->mask->width);
  s.byRate = reinterpret_cast<uint8_t*>(s.slide + 1);
  const uintptr_t flags = reinterpret_cast<uintptr_t>(s.byRate + rows);
  s.filled = reinterpret_cast<int32_t*>((flags + 15) & ~uintptr_t{15});
  s.moved = s.filled + CHUNK;
  s.changes = reinterpret_cast<uint8_t*>(s.moved + CHUNK);
  s.moves = s.changes + rows * CHUNK * 4;
  s.out = s.moves + rows * CHUNK * 2;
  const uintptr_t end = reinterpret_cast<uintptr_t>(s.out + int64_t{run->outRows} * run->mask->width);
  s.rowBytes = reinterpret_cast<uint8_t*>((end + 15) & ~uintptr_t{15});
  return s;
}

// A count changed by `by` from slide x on; answers the change of the count below m.
inline int32_t Move(Slide* s, int level, int32_t by, int32_t m) {
  s->base[level] += uint32_t(by);
  s->binBase[level >> 4] += uint32_t(by);
  return level < m ? by : 0;
}

// Set bits of a word (without a processor instruction for it).
inline int32_t Ones(uint64_t v) {
  v -= (v >> 1) & 0x5555555555555555u;
  v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return int32_t((v * 0x0101010101010101u) >> 56);
}

// The levels of padded-row bytes p .. q into the counts, run by run along the row's boundary
// bits (the counts by sixteens are left to the caller).
void CountRuns(int32_t* count, const uint8_t* row, const uint64_t* bits, int32_t p, int32_t q) {
  int32_t start = p;
  for (int32_t word = (p + 1) >> 6; word <= q >> 6; ++word) {
    uint64_t b = bits[word];
    if (word == (p + 1) >> 6) b &= ~uint64_t{0} << ((p + 1) & 63);
    if (word == q >> 6 && (q & 63) != 63) b &= (uint64_t{2} << (q & 63)) - 1;
    for (; b; b &= b - 1) {
      const int32_t at = word * 64 + __builtin_ctzll(b);
      count[row[start]] += at - start;
      start = at;
    }
  }
  count[row[start]] += q + 1 - start;
}

// Output pixels a .. b of a row from the window of a, built anew, sliding one column at a time.
// Each ring row counts a chunk of slides one of two ways, whichever costs less: through the
// rates, which change where its entering or leaving byte crosses one of its row's boundaries
// (its boundary bits), or by moving the counts where the byte entering differs from the one
// leaving (vector compares). Long runs of differing bytes cost nothing through the rates; a row
// of flat runs costs little more than its width and its boundaries, whatever the radius.
void MedianRow(const MedianRun* run, const Slot& slot, const uint8_t* const* ring, int32_t a,
               int32_t b, uint8_t* out) {
  const int32_t rows = run->rows;
  const int32_t* lo = run->lo;
  const int32_t* hi = run->hi;
  Window window = {};
  for (int32_t k = 0; k < rows; ++k)
    CountRuns(window.count, ring[k], BitsOf(run, ring[k]), lo[k] + a, hi[k] + a);
  for (int32_t v = 0; v < 256; ++v) window.sixteens[v >> 4] += window.count[v];
  Slide* s = slot.slide;
  StartSlide(&window, run->half, s);
  out[a] = uint8_t(s->m);
  if (a == b) return;
  // Every ring row begins through the rates, with the bytes that entered and left to make the
  // window of a (the byte before a padded row repeats its first).
  s->x = a + 1;
  for (int32_t k = 0; k < rows; ++k) {
    s->rateBelow += ChangeRate(s, ring[k][hi[k] + a], 1, s->m);
    s->rateBelow += ChangeRate(s, ring[k][lo[k] + a - 1], -1, s->m);
    slot.byRate[k] = 1;
  }
  s->x = a;  // the last slide done
  const int64_t room = 2 * int64_t{rows};  // rate changes a slide may have
  for (int32_t x0 = a + 1; x0 <= b; x0 += CHUNK) {
    const int32_t length = std::min(CHUNK, b + 1 - x0);
    const uint64_t valid = length < 64 ? (uint64_t{1} << length) - 1 : ~uint64_t{0};
    std::fill(slot.filled, slot.filled + length, 0);
    std::fill(slot.moved, slot.moved + length, 0);
    uint64_t any = 0;
    s->x = x0;  // rates changed here hold from the chunk's first slide
    for (int32_t k = 0; k < rows; ++k) {
      const uint8_t* row = ring[k];
      const uint64_t* bits = BitsOf(run, row);
      const int32_t in = hi[k] + x0, gone = lo[k] + x0 - 1;
      const uint64_t entering = BitsFrom(bits, in) & valid;
      const uint64_t leaving = BitsFrom(bits, gone) & valid;
      // A row through the rates with no crossings costs nothing; so does a row by moves whose
      // bytes entering and leaving agree.
      if (slot.byRate[k] && !(entering | leaving)) continue;
      const uint64_t differ = DiffBits(row + in, row + gone, length);
      if (!slot.byRate[k] && !differ) continue;
      // A crossing costs about what a differing slide does, and a change of way the rate of
      // the slide before.
      const int32_t byRate = Ones(entering) + Ones(leaving) + (slot.byRate[k] ? 0 : 1);
      const int32_t byMoves = Ones(differ) + (slot.byRate[k] ? 1 : 0);
      const bool rate = byRate < byMoves;
      if (rate != bool(slot.byRate[k])) {
        const int32_t by = rate ? 1 : -1;
        s->rateBelow += ChangeRate(s, row[in - 1], by, s->m);
        s->rateBelow += ChangeRate(s, row[gone - 1], -by, s->m);
        slot.byRate[k] = rate;
      }
      if (rate) {
        any |= entering | leaving;
        for (uint64_t b = entering; b; b &= b - 1) {
          const int32_t at = __builtin_ctzll(b);
          uint8_t* pair = slot.changes + 2 * (at * room + slot.filled[at]++);
          pair[0] = row[in + at - 1];
          pair[1] = row[in + at];
        }
        for (uint64_t b = leaving; b; b &= b - 1) {
          const int32_t at = __builtin_ctzll(b);
          uint8_t* pair = slot.changes + 2 * (at * room + slot.filled[at]++);
          pair[0] = row[gone + at];
          pair[1] = row[gone + at - 1];
        }
      } else {
        any |= differ;
        for (uint64_t b = differ; b; b &= b - 1) {
          const int32_t at = __builtin_ctzll(b);
          uint8_t* pair = slot.moves + 2 * (at * int64_t{rows} + slot.moved[at]++);
          pair[0] = row[in + at];
          pair[1] = row[gone + at];
        }
      }
    }
    s->x = x0 - 1;
    if (!any && KeepsMedian(s, x0 + length - 1)) {
      // No changes but the rates, and the counts, straight lines in x, keep m at both ends of
      // the chunk: m stays throughout.
      std::memset(out + x0, s->m, size_t(length));
      s->below += s->rateBelow * (x0 + length - 1 - s->x);
      s->x = x0 + length - 1;
      continue;
    }
    for (int32_t i = 0; i < length; ++i) {
      s->x = x0 + i;
      const int32_t m = s->m;
      int32_t rateBelow = s->rateBelow;
      const uint8_t* pair = slot.changes + 2 * (i * room);
      for (const uint8_t* end = pair + 2 * slot.filled[i]; pair < end; pair += 2) {
        rateBelow += ChangeRate(s, pair[0], -1, m);
        rateBelow += ChangeRate(s, pair[1], 1, m);
      }
      int32_t below = s->below + rateBelow;
      const uint8_t* move = slot.moves + 2 * (i * int64_t{rows});
      for (const uint8_t* end = move + 2 * slot.moved[i]; move < end; move += 2) {
        below += Move(s, move[0], 1, m);
        below += Move(s, move[1], -1, m);
      }
      s->rateBelow = rateBelow;
      s->below = below;
      Refind(s);
      out[x0 + i] = uint8_t(s->m);
    }
  }
}

// Row y of the levels as they were, padded, into a ring buffer, with its boundary bits.
bool ReadRow(const MedianRun* run, uint8_t* row, int32_t y) {
  if (!ImgMaskLineOp(row, run->before, y, 0, run->mask->width, run->r)) return false;
  row[-1] = row[0];
  Boundaries(row, run->length, reinterpret_cast<uint64_t*>(row + run->stride), run->words);
  return true;
}

// One output row: a pixel whose disc holds more than half its values at 0 or at 255 has that
// median; every run of other pixels (with the short runs between them) slides from a window of
// its own.
void MedianLine(const MedianRun* run, const Slot& s, const uint8_t* const* ring, uint8_t* out) {
  const int32_t width = run->mask->width, half = run->half;
  int32_t x = 0;
  while (x < width) {
    if (s.fulls[x] > half || s.zeros[x] > half) {
      out[x] = s.fulls[x] > half ? 255 : 0;
      ++x;
      continue;
    }
    int32_t end = x, decided = 0;
    for (int32_t p = x + 1; p < width && decided < MERGE_AFTER; ++p) {
      if (s.fulls[p] > half || s.zeros[p] > half) {
        ++decided;
      } else {
        end = p;
        decided = 0;
      }
    }
    MedianRow(run, s, ring, x, end, out);
    x = end + 1;
  }
}

// Disc column c's references into the ring for its top (bottom) byte, at x = 0.
void ColumnEnds(const MedianRun* run, const Slot& s, const uint8_t* const* ring,
                const int32_t* ends) {
  for (int32_t c = 0; c < run->rows; ++c) s.columns[c] = ring[ends[c]] + c;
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
  for (int32_t k = 0; k < rows; ++k) {
    uint8_t* row = s.rowBytes + k * run->entry + ROW_FRONT;
    s.ring[k] = s.ring[k + rows] = row;
    if (!ReadRow(run, row, first + k - r)) return 0;
    MaskCountRowSpan(row, run->lo[k], run->hi[k], width, s.zeros, s.fulls);
  }
  int32_t base = 0, at = first, done = 0;
  for (int32_t y = first; y <= last; ++y) {
    if (!MaskProgressLine(&run->progress, worker)) break;
    MedianLine(run, s, s.ring + base, s.out + int64_t{y - at} * width);
    ++done;
    if (y == last || done == run->outRows) {
      if (!MaskWriteRows(run->mask, 0, at, width, done, s.out, width)) return 0;
      at = y + 1;
      done = 0;
    }
    if (y == last) return 1;
    // The next row: each disc column loses its top byte and gains the one below its bottom,
    // which may lie in the row read into the oldest buffer.
    ColumnEnds(run, s, s.ring + base, run->top);
    MaskCountColumns(s.columns, rows, width, -1, s.zeros, s.fulls);
    uint8_t* recycled = const_cast<uint8_t*>(s.ring[base]);
    base = (base + 1) % rows;
    if (!ReadRow(run, recycled, y + 1 + r)) return 0;
    ColumnEnds(run, s, s.ring + base, run->bottom);
    MaskCountColumns(s.columns, rows, width, 1, s.zeros, s.fulls);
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
  run.stride = (int64_t{run.length} + 1 + ROW_SLACK + 7) & ~int64_t{7};
  run.words = run.length / 64 + 2;
  run.entry = (ROW_FRONT + run.stride + 8 * int64_t{run.words} + 15) & ~int64_t{15};
  run.outRows = int32_t(std::clamp<int64_t>(OUT_BLOCK_BYTES / mask->width, 1, 256));
  RectL whole;
  RectOfImage(&whole, mask);
  run.bands = MaskRowBands(mask, whole);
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
