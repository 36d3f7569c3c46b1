#include "document/outline_trace.h"

#include <cmath>

#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/outline_areas.h"
#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"

namespace {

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

// The trace rectangle clipped to the image; empty when they do not meet.
RectL ClipToImage(const RectL& rect, int32_t width, int32_t height) {
  return {rect.x0 > 0 ? rect.x0 : 0, rect.top < height - 1 ? rect.top : height - 1,
          rect.x1 < width - 1 ? rect.x1 : width - 1, rect.bottom > 0 ? rect.bottom : 0};
}

bool Empty(const RectL& r) { return r.x1 < r.x0 || r.top < r.bottom; }

// The neighbours of (x, y) inside the bounds whose level is `level`, bit dir for the step of
// that direction.
uint32_t Neighbours(const WorkPixels& px, const RectL& b, int32_t x, int32_t y, uint8_t level) {
  if (x > b.x0 && x < b.x1 && y > b.bottom && y < b.top) {
    const uint8_t* here = px.Row(y) + x;
    const uint8_t* above = here + px.rowBytes;  // y + 1
    const uint8_t* below = here - px.rowBytes;  // y - 1
    return uint32_t(here[1] == level) | uint32_t(above[1] == level) << 1 |
           uint32_t(above[0] == level) << 2 | uint32_t(above[-1] == level) << 3 |
           uint32_t(here[-1] == level) << 4 | uint32_t(below[-1] == level) << 5 |
           uint32_t(below[0] == level) << 6 | uint32_t(below[1] == level) << 7;
  }
  uint32_t around = 0;
  for (int dir = 0; dir < 8; dir++) {
    const int32_t nx = x + STEP_X[dir], ny = y + STEP_Y[dir];
    if (nx >= b.x0 && nx <= b.x1 && ny >= b.bottom && ny <= b.top && px.Row(ny)[nx] == level) {
      around |= 1u << dir;
    }
  }
  return around;
}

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

// Where the scan of the rect stands: the row it is in and the next of the areas it meets.
struct ScanState {
  const OutlineAreaList* areas;
  uint32_t next;
  int32_t row;
};

// Goes on to the next area the scan meets that is not background (an area of level 0 on the
// border) and traces its boundary into `*found` (the caller frees it): its first count - 1
// points are the polyline, of value `*value`. Each row passed is reported to the owner, whose
// cancel ends the scan.
ScanAnswer OutlineScanNext(const DocRecord* owner, const ImageHeader* work, ScanState* scan,
                           const RectL& rect, int tolerance, VertexList** found, int32_t* value) {
  const OutlineAreaList& list = *scan->areas;
  while (scan->row <= rect.top) {
    while (scan->next < list.count && list.areas[scan->next].y == scan->row) {
      const OutlineArea& area = list.areas[scan->next++];
      if (area.level == 0 && area.onBorder) continue;
      VertexList* vertices = VertexListNew(VERTEX_LIST_FIRST);
      if (!vertices) return SCAN_FAILED;
      if (TraceBoundary(work, area.x, area.y, vertices, &rect, tolerance) == 0) {
        VertexListFree(&vertices);
        return SCAN_NONE;
      }
      VertexListClose(vertices);
      if (vertices->count < 4) {
        VertexListFree(&vertices);
        return SCAN_NONE;
      }
      *found = vertices;
      *value = area.level != 0 ? 1 : 0;
      return SCAN_POLYLINE;
    }
    if (owner) {
      const int percent = rect.top == rect.bottom
                              ? 100
                              : (scan->row - rect.bottom) * 100 / (rect.top - rect.bottom);
      if (!DocProgressCallback(percent, const_cast<DocRecord*>(owner))) break;
    }
    scan->row++;
  }
  if (owner) CloseProgress(owner);
  return SCAN_DONE;
}

// A strip image of the source's size over process-heap memory, holding its levels (the
// composite writes every pixel); null after the report.
ImageHeader* MakeWork(const ImageHeader* image) {
  const int64_t rowBytes = ImgRowBytesFor(image->width, 8);
  const int64_t bytes = rowBytes * image->height;
  void* buffer =
      rowBytes < 0 || uint64_t(bytes) > SIZE_MAX ? nullptr : ProcessHeapAlloc(size_t(bytes));
  if (!buffer) return DocNoMemory(), nullptr;
  ImageHeader* work = ImgWrapBuffer(IMG_GRAY8, image->width, image->height, 0, 0, buffer);
  DrawContext* ctx = work ? CtxCreate() : nullptr;
  const int32_t w = image->width, h = image->height;
  if (!ctx ||
      !ImgCompositeOp(ctx, work, 0, 0, w, h, const_cast<ImageHeader*>(image), 0, 0, w, h, 0)) {
    CtxFree(ctx);
    ImgFree(work);
    ProcessHeapFree(buffer);
    return DocNoMemory(), nullptr;
  }
  CtxFree(ctx);
  return work;
}

void FreeWork(ImageHeader* work) {
  void* buffer = PixelsOf(work).base;
  ImgFree(work);
  ProcessHeapFree(buffer);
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
  const double t = tolerance >= 0 && tolerance <= 4 ? tolerance : 2;
  // A walk enters each pixel in one of four directions; more moves than that are a loop that
  // misses the start, which ends the walk.
  const int64_t area = int64_t(b.x1 - b.x0 + 1) * (b.top - b.bottom + 1);
  const int64_t mostMoves = 4 * area + 4;
  int32_t cx = x, cy = y, d = 0;
  for (int64_t moves = 0; moves <= mostMoves; moves++) {
    // The first neighbour of the area from two steps before d onwards round the table.
    const uint32_t around = Neighbours(px, b, cx, cy, level);
    const int from = (d + 6) & 7;
    const uint32_t turned = ((around >> from) | (around << (8 - from))) & 0xFF;
    const int taken = turned ? (from + __builtin_ctz(turned)) & 7 : -1;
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

  // The areas in the order the scan meets them; clear areas on the border are background.
  POINT from{start ? start->x : 0, start ? start->y : 0};
  if (from.y < r.bottom) from = {r.x0, r.bottom};
  if (from.x < r.x0 || from.x > r.x1) from.x = r.x0;
  const WorkPixels px = PixelsOf(work);
  OutlineAreaList areas;
  if (!OutlineFindAreas(px.base, px.rowBytes, px.width, px.height, r, from, &areas)) {
    FreeWork(work);
    return nullptr;
  }

  // Each area is traced once, from the first of its pixels the scan meets.
  ScanState scan{&areas, 0, from.y};
  PolyList* list = nullptr;
  bool failed = false;
  for (;;) {
    VertexList* found = nullptr;
    int32_t value = 0;
    const ScanAnswer answer = OutlineScanNext(owner, work, &scan, r, tolerance, &found, &value);
    if (answer == SCAN_DONE) break;
    if (answer == SCAN_FAILED) {
      failed = true;
      break;
    }
    if (answer == SCAN_NONE) continue;
    const uint32_t n = found->count - 1;
    const bool added = list ? PolyListAppend(&list, found->points, n, value) != 0
                            : (list = PolyListNew(found->points, &n, &value, 1)) != nullptr;
    VertexListFree(&found);
    if (!added) {
      failed = true;
      break;
    }
  }
  const bool clearOnBorder = areas.clearOnBorder;
  OutlineAreasFree(&areas);
  FreeWork(work);
  if (failed) {
    PolyListFree(&list);
    return nullptr;
  }
  if (list) return list;
  if (clearOnBorder) return PolyListNew(nullptr, nullptr, nullptr, 0);
  const POINT corners[4] = {{r.x0, r.bottom}, {r.x1, r.bottom}, {r.x1, r.top}, {r.x0, r.top}};
  const uint32_t four = 4;
  const int32_t one = 1;
  return PolyListNew(corners, &four, &one, 1);
}
