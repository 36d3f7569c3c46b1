#include "document/outline_areas.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/doc_report.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/memory/memory.h"

namespace {

// The first index of [from, to) whose byte is not the level, or `to`.
int32_t FindOther(const uint8_t* row, int32_t from, int32_t to, uint8_t level) {
  int32_t x = from;
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi8(char(level));
  // Long runs are passed 64 bytes at a time, the block that ends one then 16 at a time.
  for (; x + 64 <= to; x += 64) {
    const auto* block = reinterpret_cast<const __m128i*>(row + x);
    const __m128i same = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(block), pattern),
                      _mm_cmpeq_epi8(_mm_loadu_si128(block + 1), pattern)),
        _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(block + 2), pattern),
                      _mm_cmpeq_epi8(_mm_loadu_si128(block + 3), pattern)));
    if (_mm_movemask_epi8(same) != 0xFFFF) break;
  }
  for (; x + 16 <= to; x += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const uint32_t same = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
    if (same != 0xFFFFu) return x + __builtin_ctz(~same);
  }
#endif
  while (x < to && row[x] == level) x++;
  return x;
}

// A run of one level in a row; the runs of an area are joined by `parent`.
struct Run {
  int32_t x0;
  int32_t x1;
  uint32_t parent;
  uint8_t level;
  uint8_t onBorder;  // of the area, in its first run
  uint8_t met;       // the scan has met the area, in its first run
};

template <typename T>
bool Grow(T** items, uint32_t* capacity, uint32_t needed) {
  if (needed <= *capacity) return true;
  const uint64_t grown = std::max<uint64_t>(needed, uint64_t(*capacity) * 2 + 1024);
  if (grown > UINT32_MAX) return false;
  auto* moved = static_cast<T*>(MemResize(*items, size_t(grown) * sizeof(T)));
  if (!moved) return false;
  *items = moved;
  *capacity = uint32_t(grown);
  return true;
}

uint32_t Root(Run* runs, uint32_t i) {
  while (runs[i].parent != i) {
    runs[i].parent = runs[runs[i].parent].parent;
    i = runs[i].parent;
  }
  return i;
}

// The earlier run becomes the root of both areas.
void Join(Run* runs, uint32_t a, uint32_t b) {
  a = Root(runs, a);
  b = Root(runs, b);
  if (a < b) runs[b].parent = a;
  if (b < a) runs[a].parent = b;
}

}  // namespace

int OutlineFindAreas(const uint8_t* pixels, int32_t rowBytes, int32_t width, int32_t height,
                     const RectL& rect, POINT start, OutlineAreaList* out) {
  *out = {nullptr, 0, false};
  Run* runs = nullptr;
  uint32_t count = 0, capacity = 0;
  auto* rowFirst = static_cast<uint32_t*>(MemAlloc(size_t(height + 1) * sizeof(uint32_t)));
  bool ok = rowFirst != nullptr;

  // The runs of each row, joined with the runs of the row below that touch them, corners
  // included, at the same level.
  for (int32_t y = 0; ok && y < height; y++) {
    rowFirst[y] = count;
    const uint8_t* row = pixels + int64_t(y) * rowBytes;
    for (int32_t x = 0; ok && x < width;) {
      const uint8_t level = row[x];
      const int32_t end = FindOther(row, x, width, level);
      if (level != OUTLINE_BACKGROUND) {
        ok = Grow(&runs, &capacity, count + 1);
        if (ok) runs[count] = {x, end - 1, count, level, 0, 0}, count++;
      }
      x = end;
    }
    if (!ok || y == 0) continue;
    uint32_t below = rowFirst[y - 1];
    const uint32_t belowEnd = rowFirst[y];
    for (uint32_t i = belowEnd; i < count; i++) {
      while (below < belowEnd && runs[below].x1 + 1 < runs[i].x0) below++;
      for (uint32_t j = below; j < belowEnd && runs[j].x0 <= runs[i].x1 + 1; j++) {
        if (runs[j].level == runs[i].level) Join(runs, j, i);
      }
    }
  }
  if (ok) rowFirst[height] = count;

  // In scan order: each area where the scan first meets it, and whether it reaches the border.
  OutlineArea* met = nullptr;
  uint32_t* metRoots = nullptr;
  uint32_t metCount = 0, metCapacity = 0, rootsCapacity = 0;
  for (int32_t y = 0; ok && y < height; y++) {
    const bool inRows = y >= rect.bottom && y <= rect.top;
    const bool edgeRow = y == rect.bottom || y == rect.top;
    const bool scanned = y >= start.y && y <= rect.top;
    const int32_t scanFrom = y == start.y ? std::max(rect.x0, start.x) : rect.x0;
    for (uint32_t i = rowFirst[y]; ok && i < rowFirst[y + 1]; i++) {
      const Run& run = runs[i];
      const uint32_t root = Root(runs, i);
      if (inRows && run.x0 <= rect.x1 && run.x1 >= rect.x0 &&
          (edgeRow || run.x0 <= rect.x0 || run.x1 >= rect.x1)) {
        runs[root].onBorder = 1;
        if (run.level == 0) out->clearOnBorder = true;
      }
      const int32_t x = std::max(run.x0, scanFrom);
      if (!scanned || runs[root].met || x > std::min(run.x1, rect.x1)) continue;
      runs[root].met = 1;
      ok = Grow(&met, &metCapacity, metCount + 1) && Grow(&metRoots, &rootsCapacity, metCount + 1);
      if (ok) metRoots[metCount] = root, met[metCount++] = {x, y, run.level, false};
    }
  }
  for (uint32_t k = 0; ok && k < metCount; k++) met[k].onBorder = runs[metRoots[k]].onBorder != 0;
  MemRelease(metRoots);
  MemRelease(runs);
  MemRelease(rowFirst);
  if (!ok) {
    MemRelease(met);
    DocNoMemory();
    *out = {nullptr, 0, false};
    return 0;
  }
  out->areas = met;
  out->count = metCount;
  return 1;
}

void OutlineAreasFree(OutlineAreaList* list) {
  if (!list) return;
  MemRelease(list->areas);
  *list = {nullptr, 0, false};
}
