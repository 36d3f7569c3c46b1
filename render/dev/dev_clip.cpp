// The clipping table: every DC at the identity mapping, the record's mapping applied here, and
// every coordinate handed to the platform held within the record's limit.
#include "render/dev/dev_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/memory/memory.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/paint.h"
#include "render/dev/dev_records.h"

namespace {

// Scratch buffers: 1 converted points or advances, 2 clipped points, 3 per-polygon counts.
struct Scratch {
  void* data;
  // Size of data in bytes, 0 while there is no buffer.
  size_t bytes;
  // Size allocated at the first use.
  size_t defaultBytes;
};
// With 8-byte points the first two hold 1024 points and the third 256 counts. Two live uses of the
// same buffer would overwrite each other, so a function that needs several at once takes different
// numbers.
Scratch g_devScratch[3] = {{nullptr, 0, 8192}, {nullptr, 0, 8192}, {nullptr, 0, 1024}};

// Clearing data and bytes together makes the next ScratchUse allocate the buffer afresh.
void DevScratchFreeAll() {
  for (Scratch& s : g_devScratch) {
    MemFree(s.data);
    s.data = nullptr;
    s.bytes = 0;
  }
}

// Buffer n for one call: the scratch buffer when it is large enough, else a block of the exact
// size freed when the use ends.
class ScratchUse {
 public:
  // The shared buffer is allocated at the first use. If that fails, bytes stays 0, so a request
  // for any bytes falls through to a block of its own and the next use tries the shared buffer
  // again.
  ScratchUse(int n, size_t bytes) {
    Scratch& s = g_devScratch[n - 1];
    if (s.data == nullptr) {
      s.data = MemAlloc(s.defaultBytes);
      s.bytes = s.data != nullptr ? s.defaultBytes : 0;
    }
    if (bytes <= s.bytes) {
      data_ = s.data;
    } else {
      data_ = temp_ = MemAlloc(bytes > 0 ? bytes : 1);
    }
  }
  // temp_ is set only when this use allocated its own block, so the shared buffer outlives the
  // use.
  ~ScratchUse() { MemFree(temp_); }
  // A copy would free temp_ a second time.
  ScratchUse(const ScratchUse&) = delete;
  ScratchUse& operator=(const ScratchUse&) = delete;
  template <typename T>
  T* as() const { return static_cast<T*>(data_); }
  // Must be asked before as() is used, since both allocations can fail.
  bool ok() const { return data_ != nullptr; }

 private:
  void* data_ = nullptr;
  void* temp_ = nullptr;
};

int RoundAway(double v) { return static_cast<int>(v > 0 ? v + 0.5 : v - 0.5); }

int Clamp(int v, int limit) { return v > limit ? limit : (v < -limit ? -limit : v); }

// Answers the limit that v has crossed, or 0 when v is in range. The callers use the answer both
// as a test and as the coordinate to clip to.
int Outcode(int v, int limit) { return v > limit ? limit : (v < -limit ? -limit : 0); }

// One coordinate exactly: (v - wo) * ve / we + vo, rounded half away from zero.
int ExactAxis(int64_t v, int64_t wo, int64_t we, int64_t ve, int64_t vo) {
  // Twice the result, cut toward zero, keeps the half as the lowest bit. The origin vo is brought
  // into the numerator, so the finished coordinate is rounded and not just the scaled part. The
  // 64-bit type holds products such as 100000 * 100000; we must not be 0.
  const int64_t t = 2 * ((v - wo) * ve + vo * we) / we;
  const int64_t half = t >= 0 ? t / 2 : -((-t + 1) / 2);  // floor(t / 2)
  // An odd t at or above zero is a half or more and goes up; below zero the floor has already
  // moved away from zero. 10 * 3 / 4 gives t = 15, half = 7 and the answer 8; -10 gives t = -15
  // and -8.
  return static_cast<int>(half + ((t & 1) != 0 && half >= 0 ? 1 : 0));
}

// A point by the floating mapping, rounded and clamped to the record's limit.
POINT FloatPoint(const DevRecord* rec, int x, int y) {
  // Each axis is clamped alone, which can change the slope of a line through the point. Lines and
  // polygons therefore use DevPointsToDevice and ClipEnd instead.
  const int limit = DevLimit(rec);
  const double dx = (x - rec->winOrgX) * (static_cast<double>(rec->vpExtX) / rec->winExtX) + rec->vpOrgX;
  const double dy = (y - rec->winOrgY) * (static_cast<double>(rec->vpExtY) / rec->winExtY) + rec->vpOrgY;
  return {Clamp(RoundAway(dx), limit), Clamp(RoundAway(dy), limit)};
}

// The inverse of FloatPoint, with window and viewport exchanged, but without a clamp. Neither
// viewport extent may be 0.
POINT BackPoint(const DevRecord* rec, int x, int y) {
  const double lx = (x - rec->vpOrgX) * (static_cast<double>(rec->winExtX) / rec->vpExtX) + rec->winOrgX;
  const double ly = (y - rec->vpOrgY) * (static_cast<double>(rec->winExtY) / rec->vpExtY) + rec->winOrgY;
  return {RoundAway(lx), RoundAway(ly)};
}

// The corners keep their roles and are not sorted, so when the window and viewport extents differ
// in sign on an axis, left can end up beyond right, or top beyond bottom.
RECT RectToDevice(const DevRecord* rec, const RECT& r) {
  const POINT a = FloatPoint(rec, r.left, r.top);
  const POINT b = FloatPoint(rec, r.right, r.bottom);
  return {a.x, a.y, b.x, b.y};
}

// Clips end e of a segment toward its other end s.
void ClipEnd(POINT* e, POINT s, int limit) {
  // With a limit of 100, s = (0, 0) and e = (400, 200): y crosses at t = 0.5, which moves e to
  // (200, 100); x then crosses at t = 0.5 of that shorter segment, which gives (100, 50).
  const int oy = Outcode(e->y, limit);
  if (oy != 0 && e->y != s.y) {
    const double t = static_cast<double>(oy - s.y) / (static_cast<double>(e->y) - s.y);
    // t falls outside 0..1 when s lies beyond the same limit, as the segment then does not reach
    // that limit between its ends. The clamp at the end brings such a point to the edge.
    if (t >= 0 && t <= 1) *e = {s.x + static_cast<int>((static_cast<double>(e->x) - s.x) * t), oy};
  }
  // Works on e as the y step left it, so the second cut stays on the same line.
  const int ox = Outcode(e->x, limit);
  if (ox != 0 && e->x != s.x) {
    const double t = static_cast<double>(ox - s.x) / (static_cast<double>(e->x) - s.x);
    if (t >= 0 && t <= 1) *e = {ox, s.y + static_cast<int>((static_cast<double>(e->y) - s.y) * t)};
  }
  *e = {Clamp(e->x, limit), Clamp(e->y, limit)};
}

bool Outside(POINT p, int limit) { return Outcode(p.x, limit) != 0 || Outcode(p.y, limit) != 0; }

bool BoundsInRange(DevRecord* rec, const RECT* bounds) {
  POINT corners[2] = {{bounds->left, bounds->top}, {bounds->right, bounds->bottom}};
  // Converts in place and without a clamp. The corners need no sorting, as the range test looks at
  // each coordinate by itself.
  DevPointsToDevice(rec, corners, corners, 2);
  const RECT device = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  return g_devClipTable.rectOutOfRange(rec, &device) == 0;
}

// Draws the converted points of one polyline or polygon, clipped unless `bounds` are in range.
int DrawPoints(DevRecord* rec, const POINT* points, int count, const RECT* bounds, int minCount,
               BOOL (*draw)(HDC, const POINT*, int)) {
  if (count < 0) return 0;
  ScratchUse converted(1, sizeof(POINT) * count);
  if (!converted.ok()) return 0;
  DevPointsToDevice(rec, points, converted.as<POINT>(), count);
  // The points themselves are not tested on this path, so one lying outside bounds would reach the
  // platform as it is.
  if (bounds != nullptr && BoundsInRange(rec, bounds)) return draw(rec->dc, converted.as<POINT>(), count);
  // Each of the count - 1 segments writes at most 3 points, and the extra one leaves room to pad a
  // single point to 3. Five points write at most 12 and have room for 16.
  ScratchUse clipped(2, sizeof(POINT) * (3 * static_cast<size_t>(count) + 1));
  if (!clipped.ok()) return 0;
  const int n = DevClipPolyline(rec, converted.as<POINT>(), clipped.as<POINT>(), count, minCount);
  // Clipping adds corner points and drops repeats, so the platform gets n and not count.
  return draw(rec->dc, clipped.as<POINT>(), n);
}

int PolyPolygonPoints(DevRecord* rec, const POINT* points, const INT* counts, int polygons,
                      const RECT* bounds) {
  if (polygons < 0) return 0;
  size_t total = 0;
  for (int i = 0; i < polygons; ++i) {
    // Tested before the sum, where a negative count would turn into a huge unsigned number.
    if (counts[i] < 0) return 0;
    total += counts[i];
  }
  ScratchUse converted(1, sizeof(POINT) * total);
  if (!converted.ok()) return 0;
  DevPointsToDevice(rec, points, converted.as<POINT>(), static_cast<int>(total));
  if (bounds != nullptr && BoundsInRange(rec, bounds))
    return PolyPolygon(rec->dc, converted.as<POINT>(), counts, polygons);
  // The room DrawPoints gives one polygon, 3 * count + 1, summed over all of them.
  ScratchUse clipped(2, sizeof(POINT) * (3 * total + polygons));
  ScratchUse newCounts(3, sizeof(INT) * polygons);
  if (!clipped.ok() || !newCounts.ok()) return 0;
  const POINT* in = converted.as<POINT>();
  POINT* out = clipped.as<POINT>();
  for (int i = 0; i < polygons; ++i) {
    // The minimum of 3 holds for each polygon alone. One with a count of 0 stays at 0.
    const int n = DevClipPolyline(rec, in, out, counts[i], 3);
    // The caller's counts no longer fit the clipped points, and they are const, so the new ones
    // get a buffer of their own.
    newCounts.as<INT>()[i] = n;
    in += counts[i];
    // The input moves on by the old count and the output by the new one, so the clipped polygons
    // lie without gaps, as PolyPolygon expects.
    out += n;
  }
  return PolyPolygon(rec->dc, clipped.as<POINT>(), newCounts.as<INT>(), polygons);
}

// ---- slots ----

int ClipOpen() {
  // Fills the first two slots of the table, so either call starts again from empty scratch
  // buffers.
  DevScratchFreeAll();
  return 1;
}

int LogToDevX(DevRecord* rec, int d) { return DevDistanceToDevice(rec, d, false); }
int LogToDevY(DevRecord* rec, int d) { return DevDistanceToDevice(rec, d, true); }
int DevToLogX(DevRecord* rec, int d) { return DevDistanceToLogical(rec, d, false); }
int DevToLogY(DevRecord* rec, int d) { return DevDistanceToLogical(rec, d, true); }

DevRecord* ClipAttachDC(HDC dc) { return DevRecAttach(dc, true); }

// For a mode other than MM_ANISOTROPIC the platform works out the extents: the mode is set on the
// DC, both extents are read back into the record, and the DC then returns to identity. Reading
// after DevDcIdentity would fetch the identity's extents instead. MM_ANISOTROPIC keeps the extents
// the record already has.
int ClipSetMapMode(DevRecord* rec, int mode) {
  const int previous = rec->mapMode;
  if (mode != MM_ANISOTROPIC) {
    SetMapMode(rec->dc, mode);
    SIZE size;
    if (GetWindowExtEx(rec->dc, &size)) rec->winExtX = size.cx, rec->winExtY = size.cy;
    if (GetViewportExtEx(rec->dc, &size)) rec->vpExtX = size.cx, rec->vpExtY = size.cy;
  }
  rec->mapMode = mode;
  DevDcIdentity(rec->dc, rec->metafile != 0);
  return previous;
}

// The answer comes from the record because the DC itself stays at the identity mapping.
int GetMode(DevRecord* rec) { return rec->mapMode; }

template <typename T>
int Store(int* fx, int* fy, int x, int y, T* prev) {
  // The old pair is saved before it is overwritten. T is POINT or SIZE, whichever the caller's
  // prev points to.
  if (prev != nullptr) *prev = {*fx, *fy};
  *fx = x, *fy = y;
  return 1;
}

template <typename T>
int Fetch(int fx, int fy, T* out) {
  if (out == nullptr) return 0;
  *out = {fx, fy};
  return 1;
}

int SetWinOrg(DevRecord* rec, int x, int y, POINT* prev) { return Store(&rec->winOrgX, &rec->winOrgY, x, y, prev); }
int GetWinOrg(DevRecord* rec, POINT* out) { return Fetch(rec->winOrgX, rec->winOrgY, out); }
int GetWinExt(DevRecord* rec, SIZE* out) { return Fetch(rec->winExtX, rec->winExtY, out); }
int GetVpExt(DevRecord* rec, SIZE* out) { return Fetch(rec->vpExtX, rec->vpExtY, out); }
int GetVpOrg(DevRecord* rec, POINT* out) { return Fetch(rec->vpOrgX, rec->vpOrgY, out); }
int SetVpOrg(DevRecord* rec, int x, int y, POINT* prev) { return Store(&rec->vpOrgX, &rec->vpOrgY, x, y, prev); }
int OffsetWinOrg(DevRecord* rec, int dx, int dy, POINT* prev) {
  // The sums are formed before Store runs, so writing the fields cannot disturb them, and prev
  // still gets the old origin.
  return Store(&rec->winOrgX, &rec->winOrgY, rec->winOrgX + dx, rec->winOrgY + dy, prev);
}
int OffsetVpOrg(DevRecord* rec, int dx, int dy, POINT* prev) {
  if (rec == nullptr) return 0;
  return Store(&rec->vpOrgX, &rec->vpOrgY, rec->vpOrgX + dx, rec->vpOrgY + dy, prev);
}

// A zero extent is refused, so that no conversion divides by zero.
int SetVpExt(DevRecord* rec, int x, int y, SIZE* prev) {
  if (x == 0 || y == 0) return 0;
  return Store(&rec->vpExtX, &rec->vpExtY, x, y, prev);
}

int SetWinExt(DevRecord* rec, int x, int y, SIZE* prev) {
  if (rec == nullptr || x == 0 || y == 0) return 0;
  Store(&rec->winExtX, &rec->winExtY, x, y, prev);
  if (!rec->metafile) return 1;
  // The metafile's frame: 846 logical units a frame unit, at most 16000 each way.
  rec->vpOrgX = rec->vpOrgY = 0;
  // 846000 by -423000 gives 1000 by -500, which fits the frame as it is.
  int qx = x / DEV_METAFILE_DIVISOR, qy = y / DEV_METAFILE_DIVISOR;
  // One divisor, taken from the larger side, serves both axes and so keeps the proportions: 20000
  // by 10000 is divided by 1.25 and becomes 16000 by 8000.
  const int largest = std::max(std::abs(qx), std::abs(qy));
  if (largest > DEV_METAFILE_FRAME) {
    const double divisor = static_cast<double>(largest) / DEV_METAFILE_FRAME;
    qx = RoundAway(qx / divisor), qy = RoundAway(qy / divisor);
  }
  // A side shorter than one frame unit divides to 0 and is raised to 1, so BackPoint can still
  // divide by it. The sign is dropped here but kept in winExt, so a negative window extent still
  // mirrors its axis.
  rec->vpExtX = std::max(std::abs(qx), 1), rec->vpExtY = std::max(std::abs(qy), 1);
  // The coordinates handed to the DC are already in frame units, so the DC's window takes the size
  // of the frame with its origin at 0, 0.
  SetWindowExtEx(rec->dc, rec->vpExtX, rec->vpExtY, nullptr);
  SetWindowOrgEx(rec->dc, 0, 0, nullptr);
  return 1;
}

int ScaleExt(int* fx, int* fy, int xNum, int xDen, int yNum, int yDen, SIZE* prev) {
  if (xDen == 0 || yDen == 0) return 0;
  // The product is formed as a double because extent times numerator can pass the range of an int.
  const int x = static_cast<int>(std::trunc(static_cast<double>(*fx) * xNum / xDen));
  const int y = static_cast<int>(std::trunc(static_cast<double>(*fy) * yNum / yDen));
  // Tested after both axes are computed and before anything is stored, so a refusal never leaves
  // one axis changed: 3 by 1 / 4 is cut to 0 and refused.
  if (x == 0 || y == 0) return 0;
  return Store(fx, fy, x, y, prev);
}
int ScaleVpExt(DevRecord* rec, int xn, int xd, int yn, int yd, SIZE* prev) {
  return ScaleExt(&rec->vpExtX, &rec->vpExtY, xn, xd, yn, yd, prev);
}
int ScaleWinExt(DevRecord* rec, int xn, int xd, int yn, int yd, SIZE* prev) {
  return ScaleExt(&rec->winExtX, &rec->winExtY, xn, xd, yn, yd, prev);
}

// The exact mapping run backward, with the viewport in the place of the window. Each point is read
// in full before it is written, so src and dst may be the same array.
int DPtoLPExact(DevRecord* rec, const POINT* src, POINT* dst, int count) {
  for (int i = 0; i < count; ++i)
    dst[i] = {ExactAxis(src[i].x, rec->vpOrgX, rec->vpExtX, rec->winExtX, rec->winOrgX),
              ExactAxis(src[i].y, rec->vpOrgY, rec->vpExtY, rec->winExtY, rec->winOrgY)};
  return 1;
}

// The results are not held within the limit, unlike those of LPtoDPClamped.
int LPtoDPExact(DevRecord* rec, const POINT* src, POINT* dst, int count) {
  DevPointsToDevice(rec, src, dst, count);
  return 1;
}

// The points are clamped one by one and none is added or dropped, so dst needs room for count
// points.
int LPtoDPClamped(DevRecord* rec, const POINT* src, POINT* dst, int count) {
  for (int i = 0; i < count; ++i) dst[i] = FloatPoint(rec, src[i].x, src[i].y);
  return 1;
}

POINT* LPtoDPCopy(DevRecord* rec, const POINT* points, int* count) {
  const int n = *count;
  // Judged on the logical points, since two different ones can round to the same device point.
  const bool closed = n > 2 && points[0].x == points[n - 1].x && points[0].y == points[n - 1].y;
  ScratchUse converted(1, sizeof(POINT) * (n > 0 ? n : 0));
  // Allocated rather than taken from scratch, because the next call would overwrite a scratch
  // buffer. Clipping needs at most 3 * n points, and the other two leave room for the extra point
  // added below.
  auto* out = static_cast<POINT*>(MemAlloc(sizeof(POINT) * (3 * static_cast<size_t>(n > 0 ? n : 0) + 2)));
  if (!converted.ok() || out == nullptr || n <= 0) {
    MemFree(out);
    *count = 0;
    return nullptr;
  }
  DevPointsToDevice(rec, points, converted.as<POINT>(), n);
  // A minimum of 1 keeps the padding out, so a shape that collapsed to one point shows up as
  // written == 1.
  int written = DevClipPolyline(rec, converted.as<POINT>(), out, n, 1);
  if (written == 1) {
    // A line of one repeated point has no length, so the second point is set one unit to the
    // right.
    out[1] = {out[0].x + 1, out[0].y};
    written = 2;
  } else if (closed && written >= 2 && (out[written - 1].x != out[0].x || out[written - 1].y != out[0].y)) {
    // The first point was clipped toward its successor and the last toward its predecessor, so the
    // ends of a closed shape can part at the limit. The first point is repeated to close it again.
    out[written++] = out[0];
  }
  *count = written;
  return out;
}

// Neither rounded nor clamped, for callers that need the fraction.
int LPtoDPDouble(DevRecord* rec, const POINT* p, double* x, double* y) {
  *x = (p->x - rec->winOrgX) * (static_cast<double>(rec->vpExtX) / rec->winExtX) + rec->vpOrgX;
  *y = (p->y - rec->winOrgY) * (static_cast<double>(rec->vpExtY) / rec->winExtY) + rec->vpOrgY;
  return 1;
}

// The brush origin and the clip region are in device units for the platform, so both go through
// without the record's mapping.
int SetBrushOrg(DevRecord* rec, int x, int y, POINT* prev) { return SetBrushOrgEx(rec->dc, x, y, prev); }
int SelectClip(DevRecord* rec, HRGN region) { return SelectClipRgn(rec->dc, region); }

// With the DC at identity the platform's box is in device units and is mapped back here. Its
// corners are not sorted, which is why DevRectsOverlap accepts either order.
int ClipGetClipBox(DevRecord* rec, RECT* out) {
  RECT box = {};
  const int kind = GetClipBox(rec->dc, &box);
  const POINT a = BackPoint(rec, box.left, box.top), b = BackPoint(rec, box.right, box.bottom);
  *out = {a.x, a.y, b.x, b.y};
  return kind;
}



// A platform call on a logical rectangle, its corners converted by the floating mapping.
template <auto Call>
int DeviceRect(DevRecord* rec, int l, int t, int r, int b) {
  // One body for the platform calls that take a DC and four edges. The table names the call as the
  // template argument, so a further one of that shape needs no function of its own.
  const RECT d = RectToDevice(rec, {l, t, r, b});
  return Call(rec->dc, d.left, d.top, d.right, d.bottom);
}

int ClipOffsetRgn(DevRecord* rec, int dx, int dy) {
  // An offset is a distance, so only the scale applies; adding the origins would shift the region
  // by them as well.
  return OffsetClipRgn(rec->dc, LogToDevX(rec, dx), LogToDevY(rec, dy));
}

// A single point outside the 16-bit range is not handed over.
bool ExactInRange(DevRecord* rec, int x, int y, POINT* device) {
  const POINT p = {x, y};
  // The exact point is needed for the test, because a clamped one would pass whatever was asked
  // for.
  DevPointsToDevice(rec, &p, device, 1);
  return std::abs(device->x) <= DEV_LIMIT && std::abs(device->y) <= DEV_LIMIT;
}

int ClipPtVisible(DevRecord* rec, int x, int y) {
  POINT d;
  return ExactInRange(rec, x, y, &d) ? PtVisible(rec->dc, d.x, d.y) : 0;
}

// A clamped start point would flood a different area than the one asked for, so the call answers 0
// instead.
int ClipFloodFill(DevRecord* rec, int x, int y, COLORREF color, UINT type) {
  POINT d;
  return ExactInRange(rec, x, y, &d) ? ExtFloodFill(rec->dc, d.x, d.y, color, type) : 0;
}

}  // namespace

// Both tables answer the clip-box test the same way: the logical rectangle and box overlap,
// bounds inclusive, whatever the order of each pair.
int DevRectsOverlap(const RECT& a, const RECT& b) {
  auto lo = [](int p, int q) { return std::min(p, q); };
  auto hi = [](int p, int q) { return std::max(p, q); };
  // Two ranges meet when each one's high end reaches the other's low end. 0..10 and 10..20 touch
  // and count as overlapping; 0..10 and 11..20 do not.
  return hi(b.left, b.right) >= lo(a.left, a.right) && hi(a.left, a.right) >= lo(b.left, b.right) &&
         hi(b.top, b.bottom) >= lo(a.top, a.bottom) && hi(a.top, a.bottom) >= lo(b.top, b.bottom);
}

namespace {

int ClipRectVisible(DevRecord* rec, const RECT* rect) {
  const RECT d = RectToDevice(rec, *rect);
  // A zero answer is not final: a thin rectangle can round to no width on the device, and the
  // inclusive test on logical units below can still find it visible.
  if (int visible = RectVisible(rec->dc, &d)) return visible;
  RECT box;
  ClipGetClipBox(rec, &box);
  return DevRectsOverlap(*rect, box);
}

int ClipMoveTo(DevRecord* rec, int x, int y, POINT* prev) {
  const POINT p = {x, y};
  POINT d;
  DevPointsToDevice(rec, &p, &d, 1);
  // The record keeps the true device position while the DC gets the clamped one. ClipLineTo needs
  // the true start to find where the line really crosses the limit.
  rec->curX = d.x, rec->curY = d.y;
  const int limit = DevLimit(rec);
  POINT old;
  const int result = MoveToEx(rec->dc, Clamp(d.x, limit), Clamp(d.y, limit), &old);
  // The old position is the DC's own, so for an earlier point beyond the limit this is the clamped
  // place mapped back.
  if (prev != nullptr) *prev = BackPoint(rec, old.x, old.y);
  return result;
}

int ClipCurrentPosition(DevRecord* rec, POINT* out) {
  POINT p;
  const int result = GetCurrentPositionEx(rec->dc, &p);
  if (result != 0 && out != nullptr) *out = BackPoint(rec, p.x, p.y);
  return result;
}

int ClipLineTo(DevRecord* rec, int x, int y) {
  const POINT logical = {x, y};
  // The start is the stored device position, so a mapping changed since the last move does not
  // shift it.
  POINT segment[2] = {{rec->curX, rec->curY}, {}};
  DevPointsToDevice(rec, &logical, &segment[1], 1);
  const int limit = DevLimit(rec);
  POINT a = segment[0], b = segment[1];
  // Each end is clipped toward the other's true position, not its clipped one, so that rounding in
  // the first cut does not bend the second.
  if (Outside(a, limit)) ClipEnd(&a, segment[1], limit);
  if (Outside(b, limit)) ClipEnd(&b, segment[0], limit);
  // The unclipped end becomes the start of the next line. With a limit of 100, a line from (0, 0)
  // to (200, 400) is drawn to (50, 100), but the next one starts from (200, 400).
  rec->curX = segment[1].x, rec->curY = segment[1].y;
  // The clipped start can differ from where the DC stands, for example when the last line ended
  // beyond the limit on another edge.
  MoveToEx(rec->dc, a.x, a.y, nullptr);
  return LineTo(rec->dc, b.x, b.y);
}

// The fifth argument is the fewest points the platform call should get: 2 for a line, 3 for a
// polygon.
int ClipPolyline(DevRecord* rec, const POINT* p, int n) { return DrawPoints(rec, p, n, nullptr, 2, Polyline); }
int ClipPolylineBounded(DevRecord* rec, const POINT* p, int n, const RECT* bounds) {
  return DrawPoints(rec, p, n, bounds, 2, Polyline);
}
int ClipPolygon(DevRecord* rec, const POINT* p, int n) { return DrawPoints(rec, p, n, nullptr, 3, Polygon); }
int ClipPolygonBounded(DevRecord* rec, const POINT* p, int n, const RECT* bounds) {
  return DrawPoints(rec, p, n, bounds, 3, Polygon);
}
int ClipPolyPolygon(DevRecord* rec, const POINT* p, const INT* counts, int polygons) {
  return PolyPolygonPoints(rec, p, counts, polygons, nullptr);
}
int ClipPolyPolygonBounded(DevRecord* rec, const POINT* p, const INT* counts, int polygons, const RECT* bounds) {
  return PolyPolygonPoints(rec, p, counts, polygons, bounds);
}

int ClipPolyPolyline(DevRecord* rec, const POINT* p, const DWORD* counts, int number) {
  if (number < 0) return 0;
  size_t total = 0;
  for (int i = 0; i < number; ++i) total += counts[i];
  ScratchUse converted(1, sizeof(POINT) * total);
  if (!converted.ok()) return 0;
  POINT* out = converted.as<POINT>();
  // Points are clamped singly and not clipped as lines, which keeps their number, so the caller's
  // counts can go to the platform unchanged.
  for (size_t i = 0; i < total; ++i) out[i] = FloatPoint(rec, p[i].x, p[i].y);
  return PolyPolyline(rec->dc, out, counts, number);
}



int ClipRoundRect(DevRecord* rec, int l, int t, int r, int b, int w, int h) {
  const RECT d = RectToDevice(rec, {l, t, r, b});
  // The corner's width and height are sizes, so they are scaled without the origins.
  return RoundRect(rec->dc, d.left, d.top, d.right, d.bottom, LogToDevX(rec, w), LogToDevY(rec, h));
}

using ArcCall = BOOL (*)(HDC, int, int, int, int, int, int, int, int);
int ArcShape(ArcCall call, DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  // The two corners of the ellipse's box come first, then the two points whose directions from its
  // centre bound the arc. Pie, Arc and Chord take the same arguments, so one body serves all
  // three.
  const POINT a = FloatPoint(rec, l, t), c = FloatPoint(rec, r, b);
  const POINT s = FloatPoint(rec, x1, y1), e = FloatPoint(rec, x2, y2);
  return call(rec->dc, a.x, a.y, c.x, c.y, s.x, s.y, e.x, e.y);
}
int ClipPie(DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(Pie, rec, l, t, r, b, x1, y1, x2, y2);
}
int ClipArc(DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(Arc, rec, l, t, r, b, x1, y1, x2, y2);
}
int ClipChord(DevRecord* rec, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(Chord, rec, l, t, r, b, x1, y1, x2, y2);
}

int ClipFillRect(DevRecord* rec, const RECT* r, HBRUSH brush) {
  const RECT d = RectToDevice(rec, *r);
  return FillRect(rec->dc, &d, brush);
}
int ClipFrameRect(DevRecord* rec, const RECT* r, HBRUSH brush) {
  const RECT d = RectToDevice(rec, *r);
  return FrameRect(rec->dc, &d, brush);
}
int ClipInvertRect(DevRecord* rec, const RECT* r) {
  const RECT d = RectToDevice(rec, *r);
  return InvertRect(rec->dc, &d);
}
int ClipFocusRect(DevRecord* rec, const RECT* r) {
  const RECT d = RectToDevice(rec, *r);
  return DrawFocusRect(rec->dc, &d);
}

int ClipTextOut(DevRecord* rec, int x, int y, LPCSTR chars, int count) {
  const POINT p = FloatPoint(rec, x, y);
  return TextOutA(rec->dc, p.x, p.y, chars, count);
}

int TextAt(DevRecord* rec, int x, int y, UINT options, const RECT* clip, LPCSTR chars, int count,
           const INT* advances) {
  const POINT p = FloatPoint(rec, x, y);
  RECT d;
  // d is filled only when there is a clip; without one the platform gets null rather than an empty
  // rectangle.
  if (clip != nullptr) d = RectToDevice(rec, *clip);
  return ExtTextOutA(rec->dc, p.x, p.y, options, clip != nullptr ? &d : nullptr, chars, count, advances);
}

int ClipExtTextOut(DevRecord* rec, int x, int y, UINT options, const RECT* clip, LPCSTR chars,
                   int count, const INT* advances) {
  // Nothing to convert, and the early return keeps a negative count out of the buffer size.
  if (advances == nullptr || count <= 0) return TextAt(rec, x, y, options, clip, chars, count, advances);
  // Advances from the running logical sum, so that rounding does not accumulate.
  ScratchUse buffer(1, sizeof(INT) * count);
  if (!buffer.ok()) return 0;
  INT* device = buffer.as<INT>();
  int64_t logicalSum = 0, deviceSum = 0;
  for (int i = 0; i < count; ++i) {
    logicalSum += advances[i];
    // Three advances of 5 at half scale put the running ends at 3, 5 and 8, so the device advances
    // are 3, 2 and 3. Rounding each one alone would give 3, 3 and 3, a unit too long.
    const int64_t position = RoundAway(static_cast<double>(logicalSum) * rec->vpExtX / rec->winExtX);
    device[i] = static_cast<INT>(position - deviceSum);
    deviceSum = position;
  }
  return TextAt(rec, x, y, options, clip, chars, count, device);
}

LONG ClipTabbedTextOut(DevRecord* rec, int x, int y, LPCSTR chars, int count, int tabs,
                       const INT* stops, int tabOrigin) {
  const POINT p = FloatPoint(rec, x, y);
  return TabbedTextOutA(rec->dc, p.x, p.y, chars, count, tabs, stops, LogToDevX(rec, tabOrigin));
}

int ClipTextExtent(DevRecord* rec, LPCSTR chars, int count, SIZE* out) {
  SIZE size;
  const int result = GetTextExtentPoint32A(rec->dc, chars, count, &size);
  // The DC at identity measures in device units, so the size is mapped back. On failure out keeps
  // its old value.
  if (result) *out = {DevToLogX(rec, size.cx), DevToLogY(rec, size.cy)};
  return result;
}

int ClipCharWidth(DevRecord* rec, UINT first, UINT last, INT* widths) {
  // Both first and last are included, so widths needs last - first + 1 entries; they are filled in
  // device units and then converted in place.
  const int result = GetCharWidthA(rec->dc, first, last, widths);
  if (result)
    for (UINT i = 0; i <= last - first; ++i) widths[i] = DevToLogX(rec, widths[i]);
  return result;
}

int ClipSetCharExtra(DevRecord* rec, int extra) {
  // The new value goes in as device units, and the previous one, which the platform answers, comes
  // back as logical units.
  return DevToLogX(rec, SetTextCharacterExtra(rec->dc, LogToDevX(rec, extra)));
}
int ClipGetCharExtra(DevRecord* rec) { return DevToLogX(rec, GetTextCharacterExtra(rec->dc)); }
int ClipJustification(DevRecord* rec, int extra, int breaks) {
  // breaks is a number of characters, not a length, so it is not scaled.
  return SetTextJustification(rec->dc, LogToDevX(rec, extra), breaks);
}

// Destination point and size of a block on rec: the point exactly, the size as a distance.
void BlockToDevice(DevRecord* rec, int x, int y, int w, int h, int* block) {
  const POINT p = {x, y};
  POINT d;
  DevPointsToDevice(rec, &p, &d, 1);
  // The size is scaled alone so that equal blocks stay equal wherever they lie. At half scale a
  // width of 3 is always 2; from converted edges it would be 1 at x = 1 and 2 at x = 2. The order
  // x, y, width, height is the one DevFitBlt works on.
  block[0] = d.x, block[1] = d.y, block[2] = LogToDevX(rec, w), block[3] = LogToDevY(rec, h);
}

int ClipStretchBltLimited(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx,
                          int sy, int sw, int sh, DWORD rop, int lo, int hi) {
  int d[4], s[4];
  BlockToDevice(rec, x, y, w, h, d);
  // The source is converted by its own record, whose mapping can differ from the destination's.
  BlockToDevice(src, sx, sy, sw, sh, s);
  if (!DevFitBlt(s, d, lo, hi)) return 0;
  return StretchBlt(rec->dc, d[0], d[1], d[2], d[3], src->dc, s[0], s[1], s[2], s[3], rop);
}

int ClipStretchBlt(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy,
                   int sw, int sh, DWORD rop) {
  return ClipStretchBltLimited(rec, x, y, w, h, src, sx, sy, sw, sh, rop, -DEV_LIMIT, DEV_LIMIT);
}

int ClipBitBlt(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy, DWORD rop) {
  int d[4], s[4];
  BlockToDevice(rec, x, y, w, h, d);
  BlockToDevice(src, sx, sy, w, h, s);
  // BitBlt does not stretch, so the source takes the destination's device size. The ratio in
  // DevFitBlt is then 1 and both blocks are cut alike.
  s[2] = d[2], s[3] = d[3];
  if (!DevFitBlt(s, d, -DEV_LIMIT, DEV_LIMIT)) return 0;
  return BitBlt(rec->dc, d[0], d[1], d[2], d[3], src->dc, s[0], s[1], rop);
}

int ClipBitBltDC(DevRecord* rec, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  int d[4];
  BlockToDevice(rec, x, y, w, h, d);
  // The source is a plain DC without a record, so sx and sy are used as they come, while the size
  // follows the converted destination.
  int s[4] = {sx, sy, d[2], d[3]};
  if (!DevFitBlt(s, d, -DEV_LIMIT, DEV_LIMIT)) return 0;
  return BitBlt(rec->dc, d[0], d[1], d[2], d[3], src, s[0], s[1], rop);
}

int ClipStretchBltDC(DevRecord* rec, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                     int sh, DWORD rop) {
  int d[4];
  BlockToDevice(rec, x, y, w, h, d);
  // Source position and size belong to the plain DC and are not mapped; only the destination is.
  int s[4] = {sx, sy, sw, sh};
  if (!DevFitBlt(s, d, -DEV_LIMIT, DEV_LIMIT)) return 0;
  return StretchBlt(rec->dc, d[0], d[1], d[2], d[3], src, s[0], s[1], s[2], s[3], rop);
}

int ClipPatBlt(DevRecord* rec, int x, int y, int w, int h, DWORD rop) {
  int d[4];
  BlockToDevice(rec, x, y, w, h, d);
  if (!DevFitPatBlt(&d[0], &d[1], &d[2], &d[3])) return 0;
  return PatBlt(rec->dc, d[0], d[1], d[2], d[3], rop);
}

int ClipStretchDIBits(DevRecord* rec, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                      LPCVOID bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  int d[4];
  BlockToDevice(rec, x, y, w, h, d);
  // The source rectangle counts the bitmap's pixels, which the record's mapping does not touch.
  int s[4] = {sx, sy, sw, sh};
  if (!DevFitBlt(s, d, -DEV_LIMIT, DEV_LIMIT)) return 0;
  return StretchDIBits(rec->dc, d[0], d[1], d[2], d[3], s[0], s[1], s[2], s[3], bits, info, usage, rop);
}

int ClipSetDIBits(DevRecord* rec, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start,
                  UINT lines, LPCVOID bits, const BITMAPINFO* info, UINT usage) {
  int d[4];
  BlockToDevice(rec, x, y, static_cast<int>(w), static_cast<int>(h), d);
  // SetDIBitsToDevice copies pixel for pixel, so the scaled size from BlockToDevice is replaced by
  // the size in pixels; only the position is mapped.
  d[2] = static_cast<int>(w), d[3] = static_cast<int>(h);
  int s[4] = {sx, sy, d[2], d[3]};
  if (!DevFitBlt(s, d, -DEV_LIMIT, DEV_LIMIT)) return 0;
  return SetDIBitsToDevice(rec->dc, d[0], d[1], d[2], d[3], s[0], s[1], start, lines, bits, info, usage);
}

int ClipMaskBlt(DevRecord* rec, int x, int y, int w, int h, DevRecord* src, int sx, int sy,
                HBITMAP mask, int mx, int my, DWORD rop) {
  int d[4], s[4];
  BlockToDevice(rec, x, y, w, h, d);
  BlockToDevice(src, sx, sy, w, h, s);
  // MaskBlt does not stretch either, so the source size again follows the destination's.
  s[2] = d[2], s[3] = d[3];
  if (!DevFitBlt(s, d, -DEV_LIMIT, DEV_LIMIT)) return 0;
  return MaskBlt(rec->dc, d[0], d[1], d[2], d[3], src->dc, s[0], s[1], mask, mx, my, rop);
}

int ClipPlgBlt(DevRecord* rec, const POINT* corners, DevRecord* src, int sx, int sy, int w, int h,
               HBITMAP mask, int mx, int my) {
  POINT d[3];
  // Three corners define the parallelogram, and the platform derives the fourth.
  for (int i = 0; i < 3; ++i) d[i] = FloatPoint(rec, corners[i].x, corners[i].y);
  int s[4];
  BlockToDevice(src, sx, sy, w, h, s);
  return PlgBlt(rec->dc, d, src->dc, s[0], s[1], s[2], s[3], mask, mx, my);
}

COLORREF ClipSetPixel(DevRecord* rec, int x, int y, COLORREF color) {
  const POINT p = FloatPoint(rec, x, y);
  return SetPixel(rec->dc, p.x, p.y, color);
}

COLORREF ClipGetPixel(DevRecord* rec, int x, int y) {
  const POINT p = FloatPoint(rec, x, y);
  return GetPixel(rec->dc, p.x, p.y);
}

// left > right and bottom > top, so ClipIsRectEmpty finds it empty on both axes.
int ClipSetRectEmpty(RECT* rect) {
  *rect = {1, -1, -1, 1};
  return 1;
}

int ClipIsRectEmpty(const RECT* rect) { return !(rect->left < rect->right && rect->bottom < rect->top); }

int ClipInvalidate(HWND window, const RECT* rect, BOOL erase) {
  // A null rectangle stands for the whole client area and has no edges to limit.
  if (rect == nullptr) return InvalidateRect(window, nullptr, erase);
  // Left and top are only raised and right and bottom only lowered, so a rectangle wholly beyond
  // the limit becomes inverted instead of turning into a strip at the edge.
  const RECT limited = {std::max<LONG>(rect->left, -DEV_DISPLAY_LIMIT), std::max<LONG>(rect->top, -DEV_DISPLAY_LIMIT),
                        std::min<LONG>(rect->right, DEV_DISPLAY_LIMIT), std::min<LONG>(rect->bottom, DEV_DISPLAY_LIMIT)};
  return InvalidateRect(window, &limited, erase);
}

int ClipRectOutOfRange(DevRecord* rec, const RECT* r) {
  const int limit = DevLimit(rec);
  // Strict on both sides: DrawPoints and PolyPolygonPoints also take the clipping path when an
  // edge of the bounds lies exactly on the limit.
  auto inside = [limit](int v) { return v > -limit && v < limit; };
  return !(inside(r->left) && inside(r->top) && inside(r->right) && inside(r->bottom));
}

HPEN ClipCreatePen(DevRecord* rec, int style, int width, COLORREF color) {
  return CreatePen(style, LogToDevX(rec, width), color);
}

}  // namespace

int DevLimit(const DevRecord* rec) { return rec->display ? DEV_DISPLAY_LIMIT : DEV_LIMIT; }

// Exact and unclamped, so the results can pass the limit, and callers must clip or test them
// before a platform call. Each point is read in full before it is written, so src may be dst, as
// BoundsInRange uses it.
void DevPointsToDevice(const DevRecord* rec, const POINT* src, POINT* dst, int count) {
  for (int i = 0; i < count; ++i)
    dst[i] = {ExactAxis(src[i].x, rec->winOrgX, rec->winExtX, rec->vpExtX, rec->vpOrgX),
              ExactAxis(src[i].y, rec->winOrgY, rec->winExtY, rec->vpExtY, rec->vpOrgY)};
}

// Scale alone, without the origins, so that a length does not depend on where it lies. With a
// window of 100 and a viewport of 25, a length of 10 becomes 2.5 and rounds to 3.
int DevDistanceToDevice(const DevRecord* rec, double value, bool y) {
  return y ? RoundAway(value * (static_cast<double>(rec->vpExtY) / rec->winExtY))
           : RoundAway(value * (static_cast<double>(rec->vpExtX) / rec->winExtX));
}

// The inverse scale, which cannot give back what the first rounding took: the 3 from a length of
// 10 comes back as 12.
int DevDistanceToLogical(const DevRecord* rec, double value, bool y) {
  return y ? RoundAway(value * (static_cast<double>(rec->winExtY) / rec->vpExtY))
           : RoundAway(value * (static_cast<double>(rec->winExtX) / rec->vpExtX));
}

// Walks the segments and writes the clipped ends of each. The output can run ahead of the input,
// so in and out must be separate arrays, with room for 3 * count + 1 points in out.
int DevClipPolyline(const DevRecord* rec, const POINT* in, POINT* out, int count, int minCount) {
  const int limit = DevLimit(rec);
  int n = 0;
  auto append = [&](POINT p) {
    // Consecutive segments share an end, so without this test each inner point would be written
    // twice.
    if (n == 0 || out[n - 1].x != p.x || out[n - 1].y != p.y) out[n++] = p;
  };
  // A single point has no segment for the loop below, so it is clamped and written here.
  if (count == 1) out[n++] = {Clamp(in[0].x, limit), Clamp(in[0].y, limit)};
  for (int i = 1; i < count; ++i) {
    const POINT p0 = in[i - 1], p1 = in[i];
    POINT a = p0, b = p1;
    if (Outside(a, limit)) ClipEnd(&a, p1, limit);
    if (Outside(b, limit)) ClipEnd(&b, p0, limit);
    append(a);
    append(b);
    const int ox = Outcode(p1.x, limit), oy = Outcode(p1.y, limit);
    // A point beyond both limits adds the corner, so the outline follows the edge instead of
    // cutting across it. With a limit of 100, the points (0, 0), (400, 200), (0, 200) give (0, 0),
    // (100, 50), (100, 100), (0, 100); without this line (100, 100) would come only from the next
    // segment.
    if (ox != 0 && oy != 0) append({ox, oy});
  }
  // Dropped repeats can leave too few points for the platform call, so the last is repeated. With
  // n at 0 there is none to repeat, and an empty input stays empty.
  while (n > 0 && n < minCount) {
    out[n] = out[n - 1];
    ++n;
  }
  return n;
}

namespace {

// One axis of a block transfer: source origin and extent, destination origin and extent.
void FitAxis(int* so, int* se, int* dOrg, int* de, int lo, int hi) {
  // Leaves the axis as it is, since the ratio below would divide by a zero extent.
  if (*se == 0 || *de == 0) return;
  // Source units for each destination unit. Both extents are cut by this ratio, so the picture
  // keeps its scale and loses its far part.
  const double r = static_cast<double>(*se) / *de;
  // Origins are held to half the range, extents to the whole of it.
  const int h2 = hi / 2, l2 = lo / 2;
  auto t = [](double v) { return static_cast<int>(v); };
  if (r > 1) {
    // The larger side is limited first. With hi = 100, a source of 400 on a destination of 200 has
    // r = 2, so the destination becomes 50 and the source 100. The source is computed again from
    // the truncated destination so that the pair keeps the ratio.
    if (*se > hi) *de = t(hi / r), *se = t(*de * r);
    else if (*se < lo) *de = t(lo / r), *se = t(*de * r);
    if (*so > h2 || *so < l2) {
      // The step is counted in whole destination units, the coarser side here, and both origins
      // move by it. With r = 2 and h2 = 50, a source origin of 90 gives d = -20: the destination
      // moves back 20 and the source 40, to 50.
      const int d = t(((*so > h2 ? h2 : l2) - *so) / r);
      *dOrg += d, *so += t(d * r);
    }
    if (*dOrg > h2 || *dOrg < l2) {
      const int target = *dOrg > h2 ? h2 : l2;
      *so += t((target - *dOrg) * r), *dOrg = target;
    }
  } else {
    // The mirror case, with the destination as the larger side: with hi = 100, a source of 200 on
    // 400 becomes 50 on 100. Ratios of 1 and negative ones, from blocks flipped on this axis, come
    // here too.
    if (*de > hi) *se = t(hi * r), *de = t(*se / r);
    else if (*de < lo) *se = t(lo * r), *de = t(*se / r);
    if (*dOrg > h2 || *dOrg < l2) {
      const int d = t(((*dOrg > h2 ? h2 : l2) - *dOrg) * r);
      *so += d, *dOrg += t(d / r);
    }
    if (*so > h2 || *so < l2) {
      const int target = *so > h2 ? h2 : l2;
      *dOrg += t((target - *so) / r), *so = target;
    }
  }
}

}  // namespace

bool DevFitBlt(int* src, int* dst, int lo, int hi) {
  FitAxis(&src[0], &src[2], &dst[0], &dst[2], lo, hi);
  FitAxis(&src[1], &src[3], &dst[1], &dst[3], lo, hi);
  // Moving one origin can push the other out of range, and zero extents were not fitted at all, so
  // each value is tested once more. On false the arrays may already have been changed.
  for (int i = 0; i < 4; ++i)
    if (src[i] < lo || src[i] > hi || dst[i] < lo || dst[i] > hi) return false;
  return true;
}

bool DevFitPatBlt(int* x, int* y, int* w, int* h) {
  const int64_t w0 = *w, h0 = *h;
  // The edges are 64-bit because x + w can pass the range of an int.
  int64_t left = *x, top = *y, right = left + w0, bottom = top + h0;
  const int64_t L = DEV_LIMIT;
  // Each edge to the limit in turn, the opposite edge kept.
  if (left < -L) left = -L;
  if (top < -L) top = -L;
  if (left > L) left = L;
  if (top > L) top = L;
  if (right < -L) right = -L;
  if (bottom < -L) bottom = -L;
  if (right > L) right = L;
  if (bottom > L) bottom = L;
  const int64_t w1 = right - left, h1 = bottom - top;
  auto sign = [](int64_t v) { return (v > 0) - (v < 0); };
  // A block wholly beyond one limit has both edges moved onto it and ends with no size. Negative
  // sizes are allowed as long as they keep their sign. On false the caller's values are left as
  // they were.
  if (sign(w1) != sign(w0) || sign(h1) != sign(h0) || w1 == 0 || h1 == 0) return false;
  *x = static_cast<int>(left), *y = static_cast<int>(top);
  *w = static_cast<int>(w1), *h = static_cast<int>(h1);
  return true;
}

// The entries fill the fields of DevTable by position. Many neighbours have the same signature,
// such as LogToDevX and LogToDevY, so exchanging two of them would still compile; a new slot must
// go in at the same place here as in the struct.
const DevTable g_devClipTable = {
    ClipOpen, ClipOpen, LogToDevX, LogToDevY, DevToLogX, DevToLogY,
    DevRecCreateDC, DevRecCreateIC, DevRecCreateCompatibleDC, DevRecDeleteDC, DevRecSaveDC,
    DevRecRestoreDC, ClipSetMapMode, GetMode, SetWinOrg, GetWinOrg, SetWinExt, GetWinExt,
    OffsetWinOrg, SetVpExt, GetVpExt, SetVpOrg, GetVpOrg, OffsetVpOrg, ScaleVpExt, ScaleWinExt,
    DPtoLPExact, LPtoDPExact, LPtoDPClamped, LPtoDPCopy, LPtoDPDouble, SetBrushOrg, SelectClip,
    ClipGetClipBox, DeviceRect<IntersectClipRect>, ClipOffsetRgn, DeviceRect<ExcludeClipRect>, ClipPtVisible, ClipRectVisible,
    ClipMoveTo, ClipCurrentPosition, ClipLineTo, ClipPolyline, ClipPolylineBounded, DeviceRect<Rectangle>,
    ClipFrameRect, DeviceRect<Ellipse>, ClipFocusRect, ClipRoundRect, ClipPie, ClipPolygon, ClipPolyPolygon,
    ClipPolygonBounded, ClipPolyPolygonBounded, ClipArc, ClipChord, ClipFillRect, ClipPolyPolyline,
    ClipInvertRect, ClipFloodFill, ClipTextOut, ClipTabbedTextOut, ClipExtTextOut, TextAt,
    ClipTextExtent, ClipCharWidth, ClipSetCharExtra, ClipGetCharExtra, ClipJustification, ClipBitBlt,
    ClipBitBltDC, ClipPatBlt, ClipStretchBlt, ClipStretchBltLimited, ClipStretchBltDC,
    ClipStretchDIBits, ClipSetPixel, ClipSetDIBits, ClipMaskBlt, ClipPlgBlt, ClipGetPixel,
    DevRecAttachMetaFileDC, ClipSetRectEmpty, ClipIsRectEmpty, DevRecOffsetRect, DevRecGetDC,
    DevRecReleaseDC, DevRecBeginPaint, DevRecEndPaint, ClipAttachDC, DevRecSetRect, DevRecDetachDC,
    ClipInvalidate, DevRecCreateMetaFile, DevRecCreateEnhMetaFile, ClipRectOutOfRange, ClipCreatePen,
    DevTableTrue,
};
