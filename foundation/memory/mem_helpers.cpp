/*
 * Builds growable records and point geometry on top of a zero-filling allocator. Pair arrays and
 * polyline lists are single blocks with a count in front and entries behind, so growing one may
 * move it, and the append calls therefore take the address of the caller's pointer. Point data
 * goes through PolylineSet, which stores a private copy that the free routines later release.
 * Nothing here takes a lock around these records.
 */
#include "foundation/memory/mem_helpers.h"

#include <cfenv>
#include <cstring>

#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "platform/kernel/memory.h"

namespace {

constexpr uint32_t PAIR_STEP = 200;

// Callers pass their own __LINE__, so the report points at the allocation that failed.
void ReportNoMemory(int line) { ReportError(REPORT_CODE_GENERAL, __FILE__, line, g_errorText, 1); }

// Measured from offsetof, since the struct already declares one pair: capacity 0 gives just the
// two counters, and 200 pairs with 8-byte pointers give 8 + 200 * 16 = 3208 bytes.
size_t PairArrayBytes(uint32_t capacity) {
  return offsetof(PairArray, pairs) + size_t(capacity) * sizeof(PtrPair);
}

size_t PolyListBytes(uint32_t count) {
  return offsetof(PolyList, entries) + size_t(count) * sizeof(Polyline);
}

}  // namespace

void* MemAllocZero(size_t size) { return MemCalloc(size, 1); }

void* MemResize(void* p, size_t size) { return p ? MemRealloc(p, size) : MemAllocZero(size); }

int MemRelease(void* p) {
  if (p) MemFree(p);
  return 1;
}

int MemReleasePtr(void** p) {
  if (p && *p) {
    MemFree(*p);
    *p = nullptr;
  }
  return 0;
}

int MemZero(void* buffer, size_t size) {
  if (!buffer) return 0;
  memset(buffer, 0, size);
  return 1;
}

// Flags of 0 ask for no zero-filling. Such a block goes back through ProcessHeapFree, not
// MemRelease.
void* ProcessHeapAlloc(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

int ProcessHeapFree(void* p) {
  if (p) HeapFree(GetProcessHeap(), 0, p);
  return 1;
}

PairArray* PtrArrayNew(uint32_t capacity) {
  // Room for as many pairs as the capacity word says, so appends never pass the end.
  auto* array = static_cast<PairArray*>(MemAllocZero(PairArrayBytes(capacity)));
  if (!array) {
    ReportNoMemory(__LINE__);
    return nullptr;
  }
  array->capacity = capacity;
  return array;
}

int PtrArrayAppend(PairArray** array, void* data, void* pointer) {
  if (!array || !*array) return 1;
  PairArray* a = *array;
  if (a->count >= a->capacity) {
    // Keeps the 32-bit capacity from wrapping to a small number after growth.
    if (a->capacity > UINT32_MAX - PAIR_STEP) return 1;
    auto* grown = static_cast<PairArray*>(MemResize(a, PairArrayBytes(a->capacity + PAIR_STEP)));
    if (!grown) {
      ReportNoMemory(__LINE__);
      return 1;
    }
    a = *array = grown;
    // Raised only after the resize succeeded, so a failed append leaves a capacity that matches
    // the block. An array made with capacity 0 reaches 200 here on its first append.
    a->capacity += PAIR_STEP;
  }
  a->pairs[a->count++] = {data, pointer};
  return 0;
}

// Overwrites line->points without releasing it, so the callers here pass entries that own no
// points yet. On failure the line is left untouched.
int PolylineSet(Polyline* line, const POINT* points, uint32_t count, int32_t value) {
  if (!line || !points || count == 0) return 0;
  auto* copy = static_cast<POINT*>(MemAllocZero(size_t(count) * sizeof(POINT)));
  if (!copy) {
    ReportNoMemory(__LINE__);
    return 0;
  }
  memcpy(copy, points, size_t(count) * sizeof(POINT));
  line->points = copy;
  line->count = count;
  line->value = value;
  return 1;
}

int SegmentToQuad(POINT out[5], int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  out[0] = {x0, y0};
  out[1] = {x1, y1};
  out[2] = {x1, y1};
  out[3] = {x0, y0};
  out[4] = {x0, y0};
  int32_t dx, dy;
  if (x1 == x0) {
    dx = 1, dy = 0;
  } else if (y1 == y0) {
    // A segment from (0,0) to (5,5) falls to the last case, 1 and -1, and gives (0,0), (5,5),
    // (6,4), (1,-1); the fifth point repeats the start.
    dx = 0, dy = 1;
  } else if ((x1 > x0) != (y1 > y0)) {
    dx = 1, dy = 1;
  } else {
    dx = 1, dy = -1;
  }
  for (int i = 2; i < 4; i++) {
    out[i].x += dx;
    out[i].y += dy;
  }
  return 1;
}

Polyline* PolylineFromShape(const POINT* shape, int type, int32_t value) {
  if (!shape || type <= 0) return nullptr;
  auto* line = static_cast<Polyline*>(MemAllocZero(sizeof(Polyline)));
  if (!line) {
    ReportNoMemory(__LINE__);
    return nullptr;
  }
  POINT quad[5];
  const POINT* points = shape;
  uint32_t count = uint32_t(type);
  if (type == 1) {
    int32_t x = shape[0].x, y = shape[0].y;
    quad[0] = {x - 1, y - 1};
    quad[1] = {x + 1, y - 1};
    quad[2] = {x + 1, y + 1};
    quad[3] = {x - 1, y + 1};
    points = quad;
    count = 4;
  } else if (type == 2) {
    SegmentToQuad(quad, shape[0].x, shape[0].y, shape[1].x, shape[1].y);
    points = quad;
    count = 4;
  }
  if (!PolylineSet(line, points, count, value)) {
    // The points are still null here, so only the record itself needs freeing.
    MemFree(line);
    return nullptr;
  }
  return line;
}

void PolylineFree(Polyline** line) {
  if (!line || !*line) return;
  MemRelease((*line)->points);
  MemFree(*line);
  *line = nullptr;
}

PolyList* PolyListNew(const POINT* points, const uint32_t* counts, const int32_t* values,
                      uint32_t n) {
  auto* list = static_cast<PolyList*>(MemAllocZero(PolyListBytes(n)));
  if (!list) {
    ReportNoMemory(__LINE__);
    return nullptr;
  }
  // Set before the entries are filled: the block is zeroed, so PolyListFree can walk all n and
  // skip those whose points are null.
  list->count = n;
  if (n == 0) return list;
  bool filled = counts && points;
  for (uint32_t i = 0; filled && i < n; i++) {
    filled = PolylineSet(&list->entries[i], points, counts[i], values ? values[i] : 0);
    if (filled) points += counts[i];
  }
  // Also nulls list, so one failed entry, such as a count of 0, makes the whole call answer null.
  if (!filled) PolyListFree(&list);
  return list;
}

int PolyListAppend(PolyList** list, const POINT* points, uint32_t count, int32_t value) {
  if (!list || !*list) return 0;
  auto* grown = static_cast<PolyList*>(MemResize(*list, PolyListBytes((*list)->count + 1)));
  if (!grown) {
    ReportNoMemory(__LINE__);
    return 0;
  }
  *list = grown;
  if (!PolylineSet(&grown->entries[grown->count], points, count, value)) return 0;
  // Counted only once its points are stored, because the grown slot is not zeroed and PolyListFree
  // must not read it.
  grown->count++;
  return 1;
}

void PolyListFree(PolyList** list) {
  if (!list || !*list) return;
  for (uint32_t i = 0; i < (*list)->count; i++) MemRelease((*list)->entries[i].points);
  MemFree(*list);
  *list = nullptr;
}

int PolyBounds(const POINT* points, uint32_t n, RECT* out) {
  // No points counts as success, and out keeps its old contents.
  if (n == 0) return 0;
  if (!points || !out) return 1;
  RECT r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (uint32_t i = 1; i < n; i++) {
    if (points[i].x < r.left) r.left = points[i].x;
    if (points[i].x > r.right) r.right = points[i].x;
    if (points[i].y < r.top) r.top = points[i].y;
    if (points[i].y > r.bottom) r.bottom = points[i].y;
  }
  *out = r;
  return 0;
}

int PointsOffset(POINT* points, uint32_t n, int32_t dx, int32_t dy) {
  if (!points) return 0;
  for (uint32_t i = 0; i < n; i++) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return 1;
}

// Acts on the calling thread's floating-point environment, which threads it creates later inherit.
void IgnoreFpSignal() {
  // Masking the floating-point exceptions is what keeps them from raising SIGFPE; ignoring
  // the signal itself would make an integer division by zero loop.
  fedisableexcept(FE_ALL_EXCEPT);
}
