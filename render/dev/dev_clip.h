// The clipping table's arithmetic, shared with the direct table and open to tests: the exact
// point conversion, distances, the clipping of converted polylines at the record's limit and
// the fitting of block transfers into a coordinate range.
#pragma once
#include "render/dev/dev_table.h"

#define DEV_LIMIT 32767
#define DEV_DISPLAY_LIMIT 6000
#define DEV_METAFILE_DIVISOR 846
#define DEV_METAFILE_FRAME 16000

// The coordinate limit of rec: 6000 on displays, else 32767.
int DevLimit(const DevRecord* rec);
// Logical to device points in 64-bit integers, exactly rounded half away from zero.
void DevPointsToDevice(const DevRecord* rec, const POINT* src, POINT* dst, int count);
// A distance by the extent ratio of one axis (y when `y`), rounded half away from zero.
int DevDistanceToDevice(const DevRecord* rec, double value, bool y);
int DevDistanceToLogical(const DevRecord* rec, double value, bool y);
// The visible course of the device points `in` inside [-L, L]^2 into `out`, which holds
// 3 x count + 1 points; at least `minCount` points when any were written. Returns the count.
int DevClipPolyline(const DevRecord* rec, const POINT* in, POINT* out, int count, int minCount);
// Source and destination (x, y, width, height each) brought within lo..hi axis by axis;
// false when they cannot be.
bool DevFitBlt(int* src, int* dst, int lo, int hi);
// A destination block trimmed to -32767..32767; false when a side changes sign.
bool DevFitPatBlt(int* x, int* y, int* w, int* h);
// Whether two rectangles overlap, bounds inclusive, whatever the order of each pair.
int DevRectsOverlap(const RECT& a, const RECT& b);
