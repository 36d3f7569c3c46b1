// Allocation helpers shared across the program: zero-filling wrappers around the allocator,
// buffers from the process heap, growable arrays of pointer pairs, polylines and lists of
// polylines, point helpers, and the start-up's floating-point setting. Allocation failures are
// reported (code 1000) and answered with the call's failure value; null arguments are not.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"

void* MemAllocZero(size_t size);
void* MemResize(void* p, size_t size);  // null: MemAllocZero; the grown part is not zeroed
int MemRelease(void* p);
int MemReleasePtr(void** p);  // releases *p and sets it to null; answers 0
int MemZero(void* buffer, size_t size);
void* ProcessHeapAlloc(size_t size);
int ProcessHeapFree(void* p);

struct PtrPair {
  void* data;
  void* pointer;
};

// Grows by 200 pairs at a time.
struct PairArray {
  uint32_t capacity;
  uint32_t count;
  PtrPair pairs[1];
};

PairArray* PtrArrayNew(uint32_t capacity);
// Appends a pair, moving the array when it grows (the variable gets the new address).
// Answers 0, or 1 when it fails (the array and the variable unchanged).
int PtrArrayAppend(PairArray** array, void* data, void* pointer);

// The list owns the point arrays of its entries.
struct Polyline {
  uint32_t count;
  POINT* points;
  int32_t value;
};

struct PolyList {
  uint32_t count;
  Polyline entries[1];
};

int PolylineSet(Polyline* line, const POINT* points, uint32_t count, int32_t value);
// Type 1: one point, made into the four corners around it; type 2: a segment, made into a
// one-pixel band (SegmentToQuad); type n: n points as they are.
Polyline* PolylineFromShape(const POINT* shape, int type, int32_t value);
int SegmentToQuad(POINT out[5], int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void PolylineFree(Polyline** line);
PolyList* PolyListNew(const POINT* points, const uint32_t* counts, const int32_t* values,
                      uint32_t n);
int PolyListAppend(PolyList** list, const POINT* points, uint32_t count, int32_t value);
void PolyListFree(PolyList** list);
// {smallest x, smallest y, largest x, largest y}; answers 0, or 1 for missing points.
int PolyBounds(const POINT* points, uint32_t n, RECT* out);
int PointsOffset(POINT* points, uint32_t n, int32_t dx, int32_t dy);

// Floating-point faults never stop the program: they give infinities and NaNs. Integer
// division by zero keeps the system's default action.
void IgnoreFpSignal();
