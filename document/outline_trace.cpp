#include "document/outline_trace.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"

namespace {

// Background, and pixels already traced.
constexpr uint8_t TRACED = 128;

// The eight steps, y growing towards higher rows.
constexpr int32_t STEP_X[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int32_t STEP_Y[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// The work image's pixels: the source's levels in one strip.
struct WorkPixels {
  uint8_t* base;
  int32_t rowBytes;
  int32_t width;
  int32_t height;
  uint8_t* Row(int32_t y) const { return base + int64_t(y) * rowBytes; }
};

// The work image is one strip, row 0 first.
WorkPixels PixelsOf(const ImageHeader* work) {
  return {work->tileRows[0][0].data, work->rowBytes, work->width, work->height};
}

constexpr int64_t WORK_MARGIN = 16;

// Row searches, sixteen bytes at a time where the processor has the vectors, else eight. Each
// answers the first index of [from, to) (or, going left, the last index of [to, from]) whose byte
// is (FindLevel) or is not (FindOther) the level, or `to` (going left: to - 1) when none is.
// Bit i set where byte i of the word block equals the level (`equal`) or differs from it.
#if defined(__SSE2__)
constexpr int32_t BLOCK = 16;
uint32_t Matches(const uint8_t* p, uint8_t level, bool equal) {
  const __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                      _mm_set1_epi8(char(level)));
  const uint32_t bits = uint32_t(_mm_movemask_epi8(same));
  return equal ? bits : ~bits & 0xFFFFu;
}
#else
constexpr int32_t BLOCK = 8;
uint32_t Matches(const uint8_t* p, uint8_t level, bool equal) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  const uint64_t differ = word ^ (0x0101010101010101ull * level);
  uint32_t bits = 0;
  for (int i = 0; i < 8; i++) bits |= uint32_t(((differ >> (8 * i)) & 0xFF) == 0) << i;
  return equal ? bits : ~bits & 0xFFu;
}
#endif

// The work buffer has WORK_MARGIN bytes before its first row and after its last, so a block
// that starts inside a row may reach past either end of it; the bytes outside the range are
// masked off.
int32_t FindForward(const uint8_t* row, int32_t from, int32_t to, uint8_t level, bool equal) {
  for (int32_t x = from; x < to; x += BLOCK) {
    uint32_t bits = Matches(row + x, level, equal);
    if (to - x < BLOCK) bits &= (1u << (to - x)) - 1;
    if (bits) return x + __builtin_ctz(bits);
  }
  return to;
}

int32_t FindOther(const uint8_t* row, int32_t from, int32_t to, uint8_t level) {
  return FindForward(row, from, to, level, false);
}

int32_t FindLevel(const uint8_t* row, int32_t from, int32_t to, uint8_t level) {
  return FindForward(row, from, to, level, true);
}

int32_t FindOtherLeft(const uint8_t* row, int32_t from, int32_t to, uint8_t level) {
  for (int32_t x = from; x >= to; x -= BLOCK) {
    const int32_t first = x - (BLOCK - 1);
    uint32_t bits = Matches(row + first, level, false);
    if (first < to) bits &= ~((1u << (to - first)) - 1);
    if (bits) return first + (31 - __builtin_clz(bits));
  }
  return to - 1;
}

// A run of a flood, filled already, whose neighbour rows are still to be looked at: found from
// the row `from` away (-1 or +1; 0 for the first), where the run `parentLeft`..`parentRight` was.
struct FloodRun {
  int32_t left;
  int32_t right;
  int32_t y;
  int32_t from;
  int32_t parentLeft;
  int32_t parentRight;
};

struct RunStack {
  FloodRun* runs = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  ~RunStack() { MemRelease(runs); }
  bool Push(const FloodRun& run) {
    if (count == capacity) {
      const uint32_t grown = capacity ? capacity * 2 : 1024;
      auto* moved = static_cast<FloodRun*>(MemResize(runs, size_t(grown) * sizeof(FloodRun)));
      if (!moved) return false;
      runs = moved;
      capacity = grown;
    }
    runs[count++] = run;
    return true;
  }
};

// Fills every run of the level in row y that has a pixel in [from, to), each as far as it
// reaches, and pushes it found from `parent`.
bool FillRuns(const WorkPixels& px, RunStack& stack, uint8_t level, int32_t y, int32_t step,
              const FloodRun& parent, int32_t from, int32_t to) {
  uint8_t* row = px.Row(y);
  for (int32_t i = FindLevel(row, from, to, level); i < to;) {
    const int32_t left = i == from ? FindOtherLeft(row, i, 0, level) + 1 : i;
    const int32_t end = FindOther(row, i, px.width, level);
    std::memset(row + left, TRACED, size_t(end - left));
    if (!stack.Push({left, end - 1, y, step, parent.left, parent.right})) return false;
    i = end < to ? FindLevel(row, end, to, level) : to;
  }
  return true;
}

// Floods the area of (x, y)'s level (eight neighbours, the whole image) with TRACED, a run of a
// row at a time. False, after the report, when the runs outgrow memory.
bool FloodTraced(const WorkPixels& px, RunStack& stack, int32_t x, int32_t y) {
  const uint8_t level = px.Row(y)[x];
  if (level == TRACED) return true;
  stack.count = 0;
  if (!FillRuns(px, stack, level, y, 0, {0, -1, y, 0, 0, -1}, x, x + 1)) {
    return DocNoMemory(), false;
  }
  while (stack.count) {
    const FloodRun run = stack.runs[--stack.count];
    // The rows beyond and back touching the run, corners included; the run of the row back
    // that found this one is filled already.
    const int32_t from = run.left > 0 ? run.left - 1 : 0;
    const int32_t to = run.right + 1 < px.width ? run.right + 2 : px.width;
    for (const int32_t step : {-1, 1}) {
      const int32_t ny = run.y + step;
      if (ny < 0 || ny >= px.height) continue;
      bool filled;
      if (step == -run.from) {
        filled = FillRuns(px, stack, level, ny, step, run, from, std::min(to, run.parentLeft)) &&
                 FillRuns(px, stack, level, ny, step, run, std::max(from, run.parentRight + 1), to);
      } else {
        filled = FillRuns(px, stack, level, ny, step, run, from, to);
      }
      if (!filled) return DocNoMemory(), false;
    }
  }
  return true;
}

// The trace rectangle clipped to the image; empty when they do not meet.
RectL ClipToImage(const RectL& rect, int32_t width, int32_t height) {
  return {rect.x0 > 0 ? rect.x0 : 0, rect.top < height - 1 ? rect.top : height - 1,
          rect.x1 < width - 1 ? rect.x1 : width - 1, rect.bottom > 0 ? rect.bottom : 0};
}

bool Empty(const RectL& r) { return r.x1 < r.x0 || r.top < r.bottom; }

// Adds a point to the boundary's list: the run goes on while it stays straight, else the
// point before it becomes a corner. False when the list is full or cannot grow.
bool AddVertex(VertexList* list, int32_t x, int32_t y, double tolerance) {
  if (list->count > VERTEX_LIST_MOST - 1) return false;
  if (list->count == list->capacity) {
    uint32_t grown = list->capacity + VERTEX_LIST_FIRST;
    if (grown > VERTEX_LIST_MOST) grown = VERTEX_LIST_MOST;
    auto* moved = static_cast<POINT*>(MemResize(list->points, size_t(grown) * sizeof(POINT)));
    if (!moved) return false;
    list->points = moved;
    list->capacity = grown;
  }
  POINT* p = list->points;
  p[list->count] = {x, y};
  if (RunIsStraight(p, list->runStart, list->count, tolerance)) {
    list->count++;
    return true;
  }
  p[list->runStart + 1] = p[list->count - 1];
  p[list->runStart + 2] = {x, y};
  list->runStart++;
  list->count = list->runStart + 2;
  return true;
}

// Where the scan stands and what it found.
enum ScanAnswer { SCAN_POLYLINE, SCAN_NONE, SCAN_DONE, SCAN_FAILED };

// Ends the owner's progress phase and, when the owner is idle, the status-bar progress.
void CloseProgress(const DocRecord* owner) {
  DocAdvanceProgress(owner, DocGetProgressSpan(owner));
  DocSetProgressSpan(owner, 0);
  DocProgressCallback(int(std::lround(DocGetProgressBase(owner))), const_cast<DocRecord*>(owner));
  if (DocIsIdle(owner)) DocHooksOf().statusProgressEnd();
}

// Looks for the next pixel of the rect, from the scan position, that is not TRACED, and traces
// its boundary into `*found` (the caller frees it): its first count - 1 points are the polyline,
// of value `*value`. The scan covers the rect's last column and row too.
ScanAnswer OutlineScanNext(const DocRecord* owner, const ImageHeader* work, POINT* scan,
                           const RectL& rect, int tolerance, VertexList** found, int32_t* value) {
  const WorkPixels px = PixelsOf(work);
  while (scan->y <= rect.top) {
    const uint8_t* row = px.Row(scan->y);
    const int32_t x = FindOther(row, scan->x, rect.x1 + 1, TRACED);
    if (x <= rect.x1) {
      scan->x = x;
      const uint8_t level = row[x];
      VertexList* list = VertexListNew(VERTEX_LIST_FIRST);
      if (!list) return SCAN_FAILED;
      if (TraceBoundary(work, x, scan->y, list, &rect, tolerance) == 0) {
        VertexListFree(&list);
        return SCAN_NONE;
      }
      VertexListClose(list);
      if (list->count < 4) {
        VertexListFree(&list);
        return SCAN_NONE;
      }
      *found = list;
      *value = level != 0 ? 1 : 0;
      return SCAN_POLYLINE;
    }
    if (owner) {
      const int percent = rect.top == rect.bottom
                              ? 100
                              : (scan->y - rect.bottom) * 100 / (rect.top - rect.bottom);
      if (!DocProgressCallback(percent, const_cast<DocRecord*>(owner))) break;
    }
    scan->y++;
    scan->x = rect.x0;
  }
  if (owner) CloseProgress(owner);
  return SCAN_DONE;
}

// The border of the rect, once round: the clear areas that touch it become background. True
// when no border pixel was clear.
bool FloodBorder(const WorkPixels& px, RunStack& stack, const RectL& r, bool* failed) {
  bool allSet = true;
  auto visit = [&](int32_t x, int32_t y) {
    if (*failed || px.Row(y)[x] != 0) return;
    allSet = false;
    if (!FloodTraced(px, stack, x, y)) *failed = true;
  };
  for (int32_t x = r.x0; x <= r.x1; x++) visit(x, r.bottom);
  for (int32_t y = r.bottom + 1; y <= r.top; y++) visit(r.x1, y);
  if (r.top > r.bottom) {
    for (int32_t x = r.x1 - 1; x >= r.x0; x--) visit(x, r.top);
  }
  if (r.x1 > r.x0) {
    for (int32_t y = r.top - 1; y > r.bottom; y--) visit(r.x0, y);
  }
  return allSet;
}

// A strip image of the source's size holding its levels over cleared process-heap memory, with
// the margins the row searches read; null after the report.
ImageHeader* MakeWork(const ImageHeader* image) {
  const int64_t rowBytes = ImgRowBytesFor(image->width, 8);
  auto* block = static_cast<uint8_t*>(
      rowBytes < 0 ? nullptr : ImgAllocStrip(rowBytes * image->height + 2 * WORK_MARGIN));
  if (!block) return DocNoMemory(), nullptr;
  uint8_t* buffer = block + WORK_MARGIN;
  ImageHeader* work = ImgWrapBuffer(IMG_GRAY8, image->width, image->height, 0, 0, buffer);
  DrawContext* ctx = work ? CtxCreate() : nullptr;
  const int32_t w = image->width, h = image->height;
  if (!ctx ||
      !ImgCompositeOp(ctx, work, 0, 0, w, h, const_cast<ImageHeader*>(image), 0, 0, w, h, 0)) {
    CtxFree(ctx);
    ImgFree(work);
    ImgFreeStrip(block);
    return DocNoMemory(), nullptr;
  }
  CtxFree(ctx);
  return work;
}

void FreeWork(ImageHeader* work) {
  uint8_t* block = PixelsOf(work).base - WORK_MARGIN;
  ImgFree(work);
  ImgFreeStrip(block);
}

}  // namespace

VertexList* VertexListNew(uint32_t capacity) {
  if (capacity < 1 || capacity > VERTEX_LIST_MOST - 3) return nullptr;
  auto* list = static_cast<VertexList*>(MemAllocZero(sizeof(VertexList)));
  POINT* points = list ? static_cast<POINT*>(MemAlloc(size_t(capacity) * sizeof(POINT))) : nullptr;
  if (!points) {
    MemRelease(list);
    return DocNoMemory(), nullptr;
  }
  list->capacity = capacity;
  list->points = points;
  return list;
}

void VertexListFree(VertexList** list) {
  if (!list || !*list) return;
  MemRelease((*list)->points);
  MemFree(*list);
  *list = nullptr;
}

void VertexListClose(VertexList* list) {
  if (!list || list->count <= 1) return;
  list->points[list->runStart + 1] = list->points[list->count - 1];
  list->count = list->runStart + 2;
}

int RunIsStraight(const POINT* points, uint32_t s, uint32_t e, double tolerance) {
  const uint32_t m = e - s + 1;
  if (e < s || m <= 1) return 1;
  if (tolerance != 0) {
    if (m < 12) tolerance *= 0.5;
    if (m < 8) tolerance *= 0.5;
  }
  const POINT a = points[s], b = points[e];
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  if (dx == 0 || dy == 0) return 1;
  const bool alongX = std::fabs(dy) < std::fabs(dx);
  for (uint32_t i = s + 1; i < e; i++) {
    const POINT p = points[i];
    const double off = alongX ? p.y - (a.y + (p.x - a.x) * dy / dx)
                              : p.x - (a.x + (p.y - a.y) * dx / dy);
    if (std::fabs(off) > tolerance) return 0;
  }
  return 1;
}

uint32_t TraceBoundary(const ImageHeader* work, int32_t x, int32_t y, VertexList* list,
                       const RectL* rect, int tolerance) {
  if (!work || !list || !rect) return 0;
  const WorkPixels px = PixelsOf(work);
  const RectL b = ClipToImage(*rect, px.width, px.height);
  if (Empty(b) || x < b.x0 || x > b.x1 || y < b.bottom || y > b.top) return 0;
  const uint8_t level = px.Row(y)[x];
  auto belongs = [&](int32_t nx, int32_t ny) {
    return nx >= b.x0 && nx <= b.x1 && ny >= b.bottom && ny <= b.top && px.Row(ny)[nx] == level;
  };
  const double t = tolerance >= 0 && tolerance <= 4 ? tolerance : 2;
  // A walk enters each pixel in one of four directions; more moves than that are a loop that
  // misses the start, which ends the walk.
  const int64_t area = int64_t(b.x1 - b.x0 + 1) * (b.top - b.bottom + 1);
  const int64_t mostMoves = 4 * area + 4;
  int32_t cx = x, cy = y, d = 0;
  for (int64_t moves = 0; moves <= mostMoves; moves++) {
    int taken = -1;
    for (int k = 6; k < 14 && taken < 0; k++) {
      const int dir = (d + k) & 7;
      if (belongs(cx + STEP_X[dir], cy + STEP_Y[dir])) taken = dir;
    }
    if (!AddVertex(list, cx, cy, t) || taken < 0) break;
    cx += STEP_X[taken];
    cy += STEP_Y[taken];
    d = taken & ~1;
    if (cx == x && cy == y) break;
  }
  return list->count;
}

PolyList* OutlineTrace(const DocRecord* owner, const ImageHeader* image, const POINT* start,
                       const RectL* rect, int tolerance) {
  if (!image || image->width <= 0 || image->height <= 0) return nullptr;
  const RectL whole{0, image->height - 1, image->width - 1, 0};
  const RectL r = ClipToImage(rect ? *rect : whole, image->width, image->height);
  if (Empty(r)) return PolyListNew(nullptr, nullptr, nullptr, 0);
  ImageHeader* work = MakeWork(image);
  if (!work) return nullptr;
  const WorkPixels px = PixelsOf(work);
  RunStack stack;

  // The clear area that touches the border is background.
  bool failed = false;
  const bool borderSet = FloodBorder(px, stack, r, &failed);

  // Each area found is traced, then flooded so that the scan never finds it again.
  POINT scan{start ? start->x : 0, start ? start->y : 0};
  if (scan.y < r.bottom) scan = {r.x0, r.bottom};
  if (scan.x < r.x0 || scan.x > r.x1) scan.x = r.x0;
  PolyList* list = nullptr;
  while (!failed) {
    VertexList* found = nullptr;
    int32_t value = 0;
    const ScanAnswer answer = OutlineScanNext(owner, work, &scan, r, tolerance, &found, &value);
    if (answer == SCAN_DONE) break;
    if (answer == SCAN_FAILED) {
      failed = true;
      break;
    }
    if (answer == SCAN_NONE) {
      failed = !FloodTraced(px, stack, scan.x, scan.y);
      continue;
    }
    const uint32_t n = found->count - 1;
    const bool added = list ? PolyListAppend(&list, found->points, n, value) != 0
                            : (list = PolyListNew(found->points, &n, &value, 1)) != nullptr;
    for (uint32_t i = 0; added && !failed && i < n; i++) {
      failed = !FloodTraced(px, stack, found->points[i].x, found->points[i].y);
    }
    VertexListFree(&found);
    failed = failed || !added;
  }
  FreeWork(work);
  if (failed) {
    PolyListFree(&list);
    return nullptr;
  }
  if (list) return list;
  if (!borderSet) return PolyListNew(nullptr, nullptr, nullptr, 0);
  const POINT corners[4] = {{r.x0, r.bottom}, {r.x1, r.bottom}, {r.x1, r.top}, {r.x0, r.top}};
  const uint32_t four = 4;
  const int32_t one = 1;
  return PolyListNew(corners, &four, &one, 1);
}
