/*
 * Plays Windows enhanced-metafile records through an output's drawing callbacks, keeping a device
 * context between them. EmfPlayInit sets the starting state, EmfPlayRecord takes the records one
 * at a time in file order, and EmfPlayFinish draws pending lines and frees the tables. Play sends
 * each record to a function that checks its length and then changes the state or builds a path in
 * logical coordinates, which is mapped and drawn. The matrix is built only when needed, after a
 * mapping change has cleared its valid flag. The record functions return 0 for done or skipped, 1
 * for a refused record and 2 for lack of memory.
 */
#include "io/metafile/emf_play.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "io/metafile/mf_text.h"
#include "render/output_device.h"

namespace {

// Set in an object index that names a stock object instead of a table slot; CreateSlot refuses
// such an index.
constexpr uint32_t kStockBit = 0x80000000u;

// The stock objects: brushes 0-5, pens 6-8, fonts 10-17 (15 is the palette).
const MfBrushRec kStockBrushes[6] = {{0, RGB(255, 255, 255), 0}, {0, RGB(192, 192, 192), 0},
                                     {0, RGB(128, 128, 128), 0}, {0, RGB(64, 64, 64), 0},
                                     {0, RGB(0, 0, 0), 0},       {1, 0, 0}};
// White, black and null pen; style 5 draws nothing. Stock number n picks entry n - 6.
const MfPenRec kStockPens[3] = {{0, 0, 0, RGB(255, 255, 255)}, {0, 0, 0, 0}, {5, 0, 0, 0}};

// Numbers 10, 11 and 16 are fixed pitch, 13 and 16 bold; so 16 gives Courier New at height 12 and
// weight 700.
MfFontRec StockFont(uint32_t n) {
  MfFontRec font = {};
  const bool fixed = n == 10 || n == 11 || n == 16;
  font.lfHeight = fixed ? 12 : 16;
  font.lfWeight = n == 13 || n == 16 ? 700 : 400;
  std::strcpy(font.lfFaceName, fixed ? "Courier New" : "Arial");
  return font;
}

// A record's fields at byte offsets, every read checked by the caller against `bytes`.
struct Rec {
  const uint8_t* p;
  uint32_t bytes;
  int32_t S(uint32_t at) const { return MfS32(p + at); }
  uint32_t U(uint32_t at) const { return MfU32(p + at); }
  // Takes 64 bits, so that the sum of two 32-bit record fields, or a count times a width, is
  // compared without wrapping.
  bool Has(uint64_t end) const { return end <= bytes; }
};

// Grows a table in whole steps of `by`: capacity 30, needed 31 and step 20 give 50. Only the used
// flags of new entries are cleared; without a flag array the caller must set up the new entries
// itself. Entries are moved by realloc, so T must be plain data.
template <class T>
bool GrowTo(T** table, uint8_t** used, int32_t* capacity, int64_t needed, int32_t by) {
  if (needed <= *capacity) return true;
  // Bounds what an index taken from a record can make the tables allocate.
  if (needed > (1 << 20)) return false;
  const int64_t wanted = *capacity + ((needed - *capacity + by - 1) / by) * by;
  T* grown = static_cast<T*>(std::realloc(*table, sizeof(T) * wanted));
  // Stored even if the flags fail to grow below, because realloc has already released the old
  // block. The capacity then stays at its old value, which both arrays still cover.
  if (grown != nullptr) *table = grown;
  if (used == nullptr) {
    if (grown == nullptr) return false;
    *capacity = static_cast<int32_t>(wanted);
    return true;
  }
  uint8_t* flags = static_cast<uint8_t*>(std::realloc(*used, wanted));
  if (flags != nullptr) *used = flags;
  if (grown == nullptr || flags == nullptr) return false;
  std::memset(flags + *capacity, 0, wanted - *capacity);
  *capacity = static_cast<int32_t>(wanted);
  return true;
}

// The lowest unused index of a kind's table, grown when all are used; -1 without memory.
template <class T>
int32_t KindSlot(T** table, uint8_t** used, int32_t* capacity, int32_t by) {
  // The slot found is not marked here; CreateObject sets its flag when the entry is filled.
  for (int32_t i = 0; i < *capacity; ++i)
    if (!(*used)[i]) return i;
  const int32_t index = *capacity;
  return GrowTo(table, used, capacity, index + 1, by) ? index : -1;
}

// Builds the logical-to-output matrix unless the cached one is still valid. False means that no
// scale can be formed; the callers take it as nothing to draw and return 0.
bool Matrix(EmfPlayState* s) {
  EmfDcState& dc = s->dc;
  if (dc.matrixValid) return true;
  Matrix2D extra;
  const Matrix2D* use = nullptr;
  if (s->hasHeader) {
    const ENHMETAHEADER& h = s->header;
    double divX = static_cast<double>(h.rclBounds.right) - h.rclBounds.left;
    double divY = static_cast<double>(h.rclBounds.bottom) - h.rclBounds.top;
    // A marked file is measured by its frame, in hundredths of a millimetre, turned into device
    // pixels: a frame 21000 wide on a device of 210 mm and 2100 pixels gives 21000 / 21000 * 2100
    // = 2100.
    if (dc.marked) {
      if (h.szlMillimeters.cx == 0 || h.szlMillimeters.cy == 0) return false;
      divX = (static_cast<double>(h.rclFrame.right) - h.rclFrame.left) /
             (h.szlMillimeters.cx * 100.0) * h.szlDevice.cx;
      divY = (static_cast<double>(h.rclFrame.bottom) - h.rclFrame.top) /
             (h.szlMillimeters.cy * 100.0) * h.szlDevice.cy;
    }
    // Either one would be a divisor in the scales below.
    if (divX == 0 || divY == 0) return false;
    const RectL& d = s->destination;
    // The signs are dropped, so edges in either order give a positive scale; a destination 1000
    // wide over an extent of 500 gives 2.
    const double kx = std::fabs(static_cast<double>(d.x1) - d.x0) / std::fabs(divX);
    const double ky = std::fabs(static_cast<double>(d.top) - d.bottom) / std::fabs(divY);
    extra = {kx, 0, d.x0 - h.rclFrame.left * 100.0, 0, ky, d.bottom - h.rclFrame.top * 100.0};
    use = &extra;
  }
  // On failure the valid flag stays clear, and the next drawing record tries again.
  if (!MfBuildMatrix(&dc.mapping, dc.keepAspect != 0, use, &dc.matrix)) return false;
  dc.matrixValid = 1;
  return true;
}

// Derives the drawing pen and fill from the selected objects. It reads the matrix for the pen, so
// Matrix must have succeeded first, and it runs before each draw because a select or colour record
// may have come in between.
void Rebuild(EmfPlayState* s) {
  MfPenToDesc(&s->dc.pen, s->dc.matrix.m0, true, &s->pen);
  MfBrushToFill(&s->dc.brush, s->dc.backgroundMode, s->dc.backgroundColor, true, &s->fill);
}

// Maps the path in place and draws it, as a clip while the clip-path flag is set.
int32_t DrawMapped(EmfPlayState* s, MfPath* path, FillDesc* fill, PenDesc* pen) {
  // The points are overwritten by their mapped values, so a path must be filled afresh before it
  // is drawn again; the callers reset its count.
  return MfDrawMapped(&s->output, &s->dc.matrix, path, fill, pen, s->dc.polyFillMode, &s->region, s->dc.clipPath);
}

// Draws the lines Gather has collected outside a path. They are dropped even when no matrix can be
// built, so the next line starts a new run.
int32_t DrawPolyline(EmfPlayState* s) {
  if (s->polyline.count == 0) return 0;
  int32_t result = 0;
  if (Matrix(s)) {
    Rebuild(s);
    FillDesc none = {};
    result = DrawMapped(s, &s->polyline, &none, &s->pen);
  }
  s->polyline.count = 0;
  return result;
}

// Readies the shared shape path. On false the caller returns *result at once: 0 when there is
// nothing to draw, 2 without memory.
bool ShapeStart(EmfPlayState* s, int64_t points, int32_t* result) {
  *result = 0;
  if (!Matrix(s)) return false;
  if (!MfPathReserve(&s->shape, points, false)) {
    *result = 2;
    return false;
  }
  s->shape.count = 0;
  Rebuild(s);
  return true;
}

int32_t DrawShape(EmfPlayState* s, bool filled) {
  FillDesc none = {};
  return DrawMapped(s, &s->shape, filled ? &s->fill : &none, &s->pen);
}

// POLYGON, POLYLINE and their 16-bit forms: bounds, count, points.
int32_t Poly(EmfPlayState* s, const Rec& r, bool wide, bool closed) {
  // The points start at 28, after 8 bytes of record header, 16 of bounds and 4 of count. Three
  // 16-bit points therefore need 28 + 3 * 4 = 40 bytes.
  if (!r.Has(28)) return 1;
  const uint64_t n = r.U(24), width = wide ? 8 : 4;
  if (!r.Has(28 + n * width)) return 1;
  if (n == 0) return 0;
  int32_t result;
  if (!ShapeStart(s, static_cast<int64_t>(n), &result)) return result;
  for (uint64_t i = 0; i < n; ++i) {
    const uint8_t* p = r.p + 28 + i * width;
    const int32_t x = wide ? MfS32(p) : MfS16(p), y = wide ? MfS32(p + 4) : MfS16(p + 2);
    MfPathAdd(&s->shape, x, y, i == 0 ? MF_MOVE : MF_LINE);
  }
  if (closed) {
    // A closed figure carries the flag on both its first and its last node; for a single point
    // these are the same node.
    s->shape.types[0] |= MF_CLOSE;
    s->shape.types[s->shape.count - 1] |= MF_CLOSE;
  }
  return DrawShape(s, closed);
}

int32_t PolyPolygon(EmfPlayState* s, const Rec& r, bool wide) {
  if (!r.Has(32)) return 1;
  const uint64_t polygons = r.U(24), width = wide ? 8 : 4;
  // The counts must lie inside the record before the loop below may add them up.
  if (!r.Has(32 + 4 * polygons)) return 1;
  uint64_t total = 0;
  // Summed from the single counts, so that the room reserved matches what the loop below adds. Two
  // polygons of 3 and 4 16-bit points have their points at 40 and need 40 + 7 * 4 = 68 bytes.
  for (uint64_t i = 0; i < polygons; ++i) total += r.U(32 + 4 * static_cast<uint32_t>(i));
  const uint64_t pointsAt = 32 + 4 * polygons;
  if (!r.Has(pointsAt + total * width)) return 1;
  if (total == 0) return 0;
  int32_t result;
  if (!ShapeStart(s, static_cast<int64_t>(total), &result)) return result;
  uint64_t at = pointsAt;
  for (uint64_t i = 0; i < polygons; ++i) {
    const uint32_t n = r.U(32 + 4 * static_cast<uint32_t>(i));
    for (uint32_t k = 0; k < n; ++k, at += width) {
      const uint8_t* p = r.p + at;
      uint8_t type = k == 0 ? MF_MOVE : MF_LINE;
      // A polygon of one point gets the flag once; one of no points never enters the loop, so n -
      // 1 is not formed from 0.
      if (k == 0 || k == n - 1) type |= MF_CLOSE;
      MfPathAdd(&s->shape, wide ? MfS32(p) : MfS16(p), wide ? MfS32(p + 4) : MfS16(p + 2), type);
    }
  }
  return DrawShape(s, true);
}

int32_t Box(EmfPlayState* s, const Rec& r, uint32_t type) {
  // Indexed by the distance from EMR_ELLIPSE, which relies on the six record types being
  // consecutive. A box ends at 24, its corner size at 32, its two radial points at 40.
  static const uint32_t kNeeded[] = {24, 24, 32, 40, 40, 40};  // ELLIPSE .. PIE
  if (!r.Has(kNeeded[type - EMR_ELLIPSE])) return 1;
  const int32_t left = r.S(8), top = r.S(12), right = r.S(16), bottom = r.S(20);
  const bool arc = type == EMR_ARC || type == EMR_CHORD || type == EMR_PIE;
  // No angle can be formed in a box without width or height.
  if (arc && (left == right || top == bottom)) return 0;
  int32_t result;
  if (!ShapeStart(s, MF_ARC_MAX_NODES, &result)) return result;
  MfPath& p = s->shape;
  if (type == EMR_RECTANGLE) {
    MfAddRectangle(&p, left, top, right, bottom);
    return DrawShape(s, true);
  }
  if (type == EMR_ROUNDRECT) {
    MfAddRoundRect(&p, left, top, right, bottom, std::abs(r.S(24)), std::abs(r.S(28)));
    return DrawShape(s, true);
  }
  if (type == EMR_ELLIPSE) {
    MfAddArc(&p, 0, MTX_FULL_TURN, left, top, right, bottom);
    // The curve runs from node 1 to node count - 2. The extra node at either end serves the pie,
    // so the ellipse is closed inside them.
    p.types[1] |= MF_CLOSE;
    p.types[p.count - 2] |= MF_CLOSE;
    return DrawShape(s, true);
  }
  // The two radial points become angles as seen in the box, start first and end second.
  const int64_t first = MfAngleInBox(r.S(24), r.S(28), left, top, right, bottom);
  const int64_t second = MfAngleInBox(r.S(32), r.S(36), left, top, right, bottom);
  MfAddArc(&p, first, second, left, top, right, bottom);
  const int32_t last = p.count - 1;
  if (type == EMR_ARC) {
    // An open arc drops both end nodes: of 9 nodes, 1 to 7 move down to 0 to 6 and the count
    // becomes 7.
    std::memmove(p.points, p.points + 1, sizeof(GeoPoint) * (p.count - 2));
    std::memmove(p.types, p.types + 1, p.count - 2);
    p.count -= 2;
    return DrawShape(s, false);
  }
  if (type == EMR_PIE) {
    // The pie uses the end nodes: it starts at node 0, runs by a line to the curve and closes with
    // a line at the last node.
    p.types[0] = MF_MOVE | MF_CLOSE;
    p.types[1] = MF_LINE;
    p.types[last] = MF_LINE | MF_CLOSE;
  } else {
    // The chord starts at the curve's first node instead. The last node is moved onto that point,
    // so the closing line joins the two ends of the curve.
    p.types[1] = MF_MOVE | MF_CLOSE;
    p.points[last] = p.points[1];
    p.types[last] = MF_LINE | MF_CLOSE;
  }
  return DrawShape(s, true);
}

// Room for `more` nodes in the figure, its open figure started at the current position.
bool FigureRoom(EmfPlayState* s, int64_t more) {
  MfPath& f = s->figure;
  // One node more than asked for, for the move that may open the figure.
  if (!MfPathReserve(&f, static_cast<int64_t>(f.count) + more + 1, true)) return false;
  // A negative start means that no figure is open, as after BEGINPATH or CLOSEFIGURE. A line or
  // curve that comes next without a move starts at the current position.
  if (s->figureStart < 0) {
    s->figureStart = f.count;
    MfPathAdd(&f, s->dc.positionX, s->dc.positionY, MF_MOVE);
  }
  return true;
}

// Adds a line to the figure inside a path, otherwise to the polyline, which waits for DrawPolyline
// so that connected lines are drawn as one. Either way the current position moves to the line's
// end.
int32_t Gather(EmfPlayState* s, int32_t x, int32_t y) {
  if (s->inPath) {
    if (!FigureRoom(s, 1)) return 2;
    MfPathAdd(&s->figure, x, y, MF_LINE);
    s->dc.positionX = x, s->dc.positionY = y;
    return 0;
  }
  MfPath& p = s->polyline;
  // Two nodes, because the first line also needs a move to its start.
  if (!MfPathReserve(&p, static_cast<int64_t>(p.count) + 2, true)) return 2;
  if (p.count == 0) MfPathAdd(&p, s->dc.positionX, s->dc.positionY, MF_MOVE);
  MfPathAdd(&p, x, y, MF_LINE);
  s->dc.positionX = x, s->dc.positionY = y;
  return 0;
}

int32_t PolylineTo(EmfPlayState* s, const Rec& r, bool wide) {
  if (!r.Has(28)) return 1;
  const uint64_t n = r.U(24), width = wide ? 8 : 4;
  if (!r.Has(28 + n * width)) return 1;
  for (uint64_t i = 0; i < n; ++i) {
    const uint8_t* p = r.p + 28 + i * width;
    const int32_t result =
        Gather(s, wide ? MfS32(p) : MfS16(p), wide ? MfS32(p + 4) : MfS16(p + 2));
    // Points added before a failure stay in the path, and the current position stands at the last
    // of them.
    if (result != 0) return result;
  }
  return 0;
}

// POLYBEZIERTO and its 16-bit form inside a path: controls and ends in threes.
int32_t BezierTo(EmfPlayState* s, const Rec& r, bool wide) {
  if (!r.Has(28)) return 1;
  const uint64_t n = r.U(24), width = wide ? 8 : 4;
  if (!r.Has(28 + n * width)) return 1;
  if (!s->inPath || n < 3) return 0;
  if (!FigureRoom(s, static_cast<int64_t>(n))) return 2;
  // Only whole groups of three are taken: of 7 points the first 6 make two curves and the last is
  // ignored.
  for (uint64_t i = 0; i + 2 < n; i += 3) {
    for (uint64_t k = 0; k < 3; ++k) {
      const uint8_t* p = r.p + 28 + (i + k) * width;
      const int32_t x = wide ? MfS32(p) : MfS16(p), y = wide ? MfS32(p + 4) : MfS16(p + 2);
      // The first two points of a group are controls, the third is the curve's end; only that one
      // becomes the current position.
      MfPathAdd(&s->figure, x, y, k == 2 ? MF_CURVE : MF_CONTROL);
      if (k == 2) s->dc.positionX = x, s->dc.positionY = y;
    }
  }
  return 0;
}

void CloseFigure(EmfPlayState* s) {
  MfPath& f = s->figure;
  // A lone move has nothing to close, and its figure stays open.
  if (s->figureStart < 0 || f.count - s->figureStart < 2) return;
  // Closed by its first point, as the outline is drawn to it.
  const GeoPoint first = f.points[s->figureStart], last = f.points[f.count - 1];
  if ((first.x != last.x || first.y != last.y) && MfPathReserve(&f, static_cast<int64_t>(f.count) + 1, true))
    MfPathAdd(&f, first.x, first.y, MF_LINE);
  f.types[s->figureStart] |= MF_CLOSE;
  f.types[f.count - 1] |= MF_CLOSE;
  // The current position returns to the figure's start, where FigureRoom begins the next figure if
  // no move comes first.
  s->dc.positionX = f.points[s->figureStart].x, s->dc.positionY = f.points[s->figureStart].y;
  s->figureStart = -1;
}

// FILLPATH, STROKEANDFILLPATH and STROKEPATH: the figures drawn whole, filled ones closed.
int32_t DrawFigure(EmfPlayState* s, uint32_t type) {
  s->inPath = 0;
  const bool fill = type != EMR_STROKEPATH;
  // Closes only the open figure, adding its closing line; the loop below puts the flags on earlier
  // figures that were left open. It must run before figureStart is reset.
  if (fill) CloseFigure(s);
  s->figureStart = -1;
  int32_t result = 0;
  MfPath& f = s->figure;
  if (f.count > 0 && Matrix(s)) {
    Rebuild(s);
    if (fill) {
      // A figure ends where the next node is a move, or at the path's end. Kinds move, line, line,
      // move, line give the figures 0 to 2 and 3 to 4. A figure of one node gets no flag.
      for (int32_t i = 0, start = 0; i < f.count; ++i) {
        if (i + 1 < f.count && (f.types[i + 1] & NODE_KIND_MASK) != NODE_MOVE) continue;
        if (i > start) f.types[start] |= MF_CLOSE, f.types[i] |= MF_CLOSE;
        start = i + 1;
      }
    }
    FillDesc none = {};
    PenDesc noPen = MfNoOutline();
    // STROKEPATH draws with an empty fill and FILLPATH with a pen without outline, so one call
    // serves all three records.
    result = DrawMapped(s, &f, fill ? &s->fill : &none, type == EMR_FILLPATH ? &noPen : &s->pen);
  }
  // The path is used up by the record, whether or not it was drawn.
  f.count = 0;
  return result;
}

int32_t RestoreDc(EmfPlayState* s, int32_t level) {
  // The clip set since the last save must leave the output before the saved state overwrites the
  // flag that tells of it.
  if (s->dc.regionClip) {
    s->dc.regionClip = 0;
    s->output.popClip(s->output.user);
  }
  const int32_t keep = MfRestoredCount(level, s->savedCount);
  if (keep < 0) return 1;
  // The entry at `keep` becomes the current state, and it and those above it are given up: with 3
  // saved and `keep` 2, entry 2 is restored and 2 remain. The matrix and its valid flag come back
  // with it.
  s->dc = s->saved[keep];
  s->savedCount = keep;
  return 0;
}

// The slot of a create record's 1-based index; null when the index is refused (above the
// header's handle count, or 0) or memory runs out (*result 2).
MfObjectEntry* CreateSlot(EmfPlayState* s, uint32_t index, int32_t* result) {
  *result = 1;
  // Without a header the handle count is unknown, and 0xFFFF is the limit.
  const uint32_t limit = s->hasHeader ? s->header.nHandles : 0xFFFF;
  if (index == 0 || index >= kStockBit || index > limit) return nullptr;
  const int32_t before = s->objectCapacity;
  if (!GrowTo<MfObjectEntry>(&s->objects, nullptr, &s->objectCapacity, index, 20)) {
    *result = 2;
    return nullptr;
  }
  // The object table has no used flags and GrowTo leaves new entries unset, so they are marked
  // free before any is read.
  for (int32_t i = before; i < s->objectCapacity; ++i) s->objects[i] = {MF_OBJ_FREE, 0};
  MfObjectEntry* e = &s->objects[index - 1];
  // A slot named again lets its old object go.
  if (e->kind == MF_OBJ_PEN) s->penUsed[e->index] = 0;
  else if (e->kind == MF_OBJ_BRUSH) s->brushUsed[e->index] = 0;
  else if (e->kind == MF_OBJ_FONT) s->fontUsed[e->index] = 0;
  e->kind = MF_OBJ_FREE;
  *result = 0;
  return e;
}

int32_t CreateObject(EmfPlayState* s, const Rec& r, uint32_t type) {
  // Indexed from EMR_CREATEPEN, with the brush record next; the two longer records have their own
  // sizes below.
  static const uint32_t kNeeded[] = {28, 24};
  const uint32_t needed = type == EMR_EXTCREATEFONTINDIRECTW ? 104
                          : type == EMR_EXTCREATEPEN      ? 52
                                                          : kNeeded[type - EMR_CREATEPEN];
  if (!r.Has(needed)) return 1;
  int32_t result;
  // The pointer stays valid below, because KindSlot grows only the pen, brush or font tables, not
  // the object table. If that growth fails, the slot simply remains free.
  MfObjectEntry* e = CreateSlot(s, r.U(8), &result);
  if (e == nullptr) return result;
  int32_t at;
  if (type == EMR_CREATEPEN || type == EMR_EXTCREATEPEN) {
    at = KindSlot(&s->pens, &s->penUsed, &s->penCapacity, 20);
    if (at < 0) return 2;
    if (type == EMR_CREATEPEN) {
      s->pens[at] = {r.S(12), r.S(16), r.S(20), r.U(24)};
    } else {
      // The extended pen's style (its low bits), width and brush colour; a null brush draws none.
      const int32_t style = r.S(36) == 1 ? 5 : static_cast<int32_t>(r.U(28) & 0x0F);
      s->pens[at] = {style, r.S(32), 0, r.U(40)};
    }
    s->penUsed[at] = 1;
    *e = {MF_OBJ_PEN, at};
  } else if (type == EMR_CREATEBRUSHINDIRECT) {
    at = KindSlot(&s->brushes, &s->brushUsed, &s->brushCapacity, 20);
    if (at < 0) return 2;
    s->brushes[at] = {r.S(12), r.U(16), r.S(20)};
    s->brushUsed[at] = 1;
    *e = {MF_OBJ_BRUSH, at};
  } else {
    at = KindSlot(&s->fonts, &s->fontUsed, &s->fontCapacity, 10);
    if (at < 0) return 2;
    MfFontRec font = {};
    font.lfHeight = r.S(12), font.lfWidth = r.S(16), font.lfEscapement = r.S(20);
    font.lfOrientation = r.S(24), font.lfWeight = r.S(28);
    // The eight one-byte fields from italic to pitch and family lie next to each other in the
    // record and in the font structure.
    std::memcpy(&font.lfItalic, r.p + 32, 8);
    // At most 31 characters are copied, so the zeroed last byte ends the name. The record size of
    // 104 covers all 32 characters, from 40 on. Characters beyond ASCII become '?'.
    for (int i = 0; i < LF_FACESIZE - 1; ++i) {
      const uint16_t c = MfU16(r.p + 40 + 2 * i);
      font.lfFaceName[i] = c < 0x80 ? static_cast<char>(c) : '?';
      if (c == 0) break;
    }
    s->fonts[at] = font;
    s->fontUsed[at] = 1;
    *e = {MF_OBJ_FONT, at};
  }
  return 0;
}

// Copies the object into the device context, so reusing its table entry later does not change what
// is selected.
int32_t SelectObject(EmfPlayState* s, uint32_t index) {
  EmfDcState& dc = s->dc;
  if (index & kStockBit) {
    const uint32_t n = index & ~kStockBit;
    // A stock object also becomes the default that DeleteObject falls back to. Numbers outside the
    // stock ranges are ignored.
    if (n <= 5) s->defaultBrush = dc.brush = kStockBrushes[n];
    else if (n <= 8) s->defaultPen = dc.pen = kStockPens[n - 6];
    else if (n >= 10 && n <= 17 && n != 15) s->defaultFont = dc.font = StockFont(n);
    return 0;
  }
  if (index == 0) return 0;
  if (index > static_cast<uint32_t>(s->objectCapacity)) return 1;
  // Indices are 1-based. A free slot matches none of the kinds and leaves the selection alone.
  const MfObjectEntry& e = s->objects[index - 1];
  if (e.kind == MF_OBJ_PEN) dc.pen = s->pens[e.index];
  else if (e.kind == MF_OBJ_BRUSH) dc.brush = s->brushes[e.index];
  else if (e.kind == MF_OBJ_FONT) dc.font = s->fonts[e.index];
  return 0;
}

int32_t DeleteObject(EmfPlayState* s, uint32_t index) {
  if (index == 0 || index > static_cast<uint32_t>(s->objectCapacity)) return 1;
  MfObjectEntry& e = s->objects[index - 1];
  if (e.kind == MF_OBJ_PEN) s->penUsed[e.index] = 0, s->dc.pen = s->defaultPen;
  else if (e.kind == MF_OBJ_BRUSH) s->brushUsed[e.index] = 0, s->dc.brush = s->defaultBrush;
  else if (e.kind == MF_OBJ_FONT) s->fontUsed[e.index] = 0, s->dc.font = s->defaultFont;
  // The memory stays in the tables; later create records reuse the slot and the freed entry.
  e.kind = MF_OBJ_FREE;
  return 0;
}

int32_t RegionClip(EmfPlayState* s, const Rec& r) {
  EmfDcState& dc = s->dc;
  if (dc.marked) {
    // Here the clip comes from the next shape record, which DrawMapped turns into a clip.
    // EmfPlayRecord clears the flag after that shape.
    dc.clipPath = 1;
    dc.regionClip = 1;
    return 0;
  }
  if (!r.Has(48)) return 1;
  const uint64_t count = r.U(24);
  // The region header starts at 16, with its type at 20 and its count at 24; type 1 means
  // rectangles. Any other type, or an empty region, leaves the clip as it is.
  if (r.U(20) != 1 || count == 0) return 0;
  // Rectangles of 16 bytes follow from 48, so two of them need 80 bytes and make 10 nodes.
  if (!r.Has(48 + 16 * count)) return 1;
  if (!Matrix(s)) return 0;
  if (!MfPathReserve(&s->shape, static_cast<int64_t>(5 * count), false)) return 2;
  MfPath& p = s->shape;
  p.count = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* q = r.p + 48 + 16 * i;
    const int32_t left = MfS32(q), top = MfS32(q + 4), right = MfS32(q + 8), bottom = MfS32(q + 12);
    MfPathAdd(&p, left, top, MF_MOVE | MF_CLOSE);
    MfPathAdd(&p, right, top, MF_LINE);
    MfPathAdd(&p, right, bottom, MF_LINE);
    MfPathAdd(&p, left, bottom, MF_LINE);
    MfPathAdd(&p, left, top, MF_LINE | MF_CLOSE);
  }
  MtxTransformPointsEx(p.points, &dc.matrix, p.count, true);
  // The previous shape is released before the new one takes its place in the state.
  ClipShapeFree(&s->region);
  if (!ClipShapeFromPath(&s->region, p.points, p.types, p.count)) return 2;
  s->output.pushClip(s->output.user, &s->region, 0);
  // Tells RestoreDc that there is a clip to pop from the output.
  dc.regionClip = 1;
  return 0;
}

// STRETCHBLT and STRETCHDIBITS: the bitmap info and its bits as one packed bitmap.
int32_t Bitmap(EmfPlayState* s, const Rec& r, uint32_t type) {
  int32_t dx, dy, dw, dh, sx, sy, sw, sh;
  uint64_t offBmi, cbBmi, offBits, cbBits;
  if (type == EMR_STRETCHBLT) {
    if (!r.Has(108)) return 1;
    dx = r.S(24), dy = r.S(28), dw = r.S(32), dh = r.S(36), sx = r.S(44), sy = r.S(48);
    // Both record types give offsets from the record's start, but keep the source size and
    // destination size in different places.
    offBmi = r.U(84), cbBmi = r.U(88), offBits = r.U(92), cbBits = r.U(96);
    sw = r.S(100), sh = r.S(104);
  } else {
    if (!r.Has(80)) return 1;
    dx = r.S(24), dy = r.S(28), sx = r.S(32), sy = r.S(36), sw = r.S(40), sh = r.S(44);
    offBmi = r.U(48), cbBmi = r.U(52), offBits = r.U(56), cbBits = r.U(60);
    dw = r.S(72), dh = r.S(76);
  }
  if (cbBmi == 0) return 0;  // a pattern fill without a bitmap
  if (!r.Has(offBmi + cbBmi) || !r.Has(offBits + cbBits)) return 1;
  if (!Matrix(s)) return 0;
  auto* dib = static_cast<uint8_t*>(std::malloc(cbBmi + cbBits));
  if (dib == nullptr) return 2;
  // Colours and bits may lie apart in the record, while a packed bitmap needs the bits directly
  // after the header part.
  std::memcpy(dib, r.p + offBmi, cbBmi);
  std::memcpy(dib + cbBmi, r.p + offBits, cbBits);
  FillDesc none = {};
  MfPenRec black = {0, 1, 0, 0};
  // One-bit pictures in a marked file take the colour of the selected brush instead of black.
  if (s->dc.marked && MfDibIsOneBit(dib, cbBmi)) black.color = s->dc.brush.color;
  PenDesc outline;
  MfPenToDesc(&black, 1, false, &outline);
  outline.width = 1;
  const int32_t result = MfDrawDib(&s->output, dib, cbBmi + cbBits, &s->dc.matrix, dx, dy, dw, dh,
                                   sx, sy, sw, sh, &none, &outline);
  std::free(dib);
  // Any drawing result other than 0 and 2 is reported as a refused record.
  return result == 0 ? 0 : (result == 2 ? 2 : 1);
}

// Fills a logical rectangle with the background colour. It does not reserve room in the shape
// path; Text does so beforehand, for 5 nodes.
int32_t FillBox(EmfPlayState* s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  MfPath& p = s->shape;
  p.count = 0;
  MfAddRectangle(&p, left, top, right, bottom);
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = MfColor(s->dc.backgroundColor);
  PenDesc pen = MfNoOutline();
  const int32_t result = DrawMapped(s, &p, &fill, &pen);
  // Text records are not among those IsShape names, so the flag has to be cleared here.
  s->dc.clipPath = 0;
  return result;
}

int32_t Text(EmfPlayState* s, const Rec& r, bool wide) {
  if (!r.Has(76)) return 1;
  EmfDcState& dc = s->dc;
  const uint64_t n = r.U(44), offString = r.U(48);
  const uint32_t options = r.U(52);
  // The string offset counts from the record's start; a wide character takes two bytes.
  if (!r.Has(offString + n * (wide ? 2 : 1))) return 1;
  if (n == 0 || !Matrix(s)) return 0;
  const int32_t count = static_cast<int32_t>(n);
  const int32_t rl = r.S(56), rt = r.S(60), rr = r.S(64), rb = r.S(68);
  if (!MfPathReserve(&s->shape, 5, false)) return 2;
  int32_t result = 0;
  // Option bit 2 asks for the record's own rectangle to be filled behind the text.
  if (options & 2) result = FillBox(s, rl, rt, rr, rb);
  auto* codes = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * count));
  auto* positions = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * count));
  auto* points = static_cast<GeoPoint*>(std::malloc(sizeof(GeoPoint) * count));
  if (codes == nullptr || positions == nullptr || points == nullptr) {
    std::free(codes), std::free(positions), std::free(points);
    return 2;
  }
  for (int32_t i = 0; i < count; ++i)
    codes[i] = wide ? MfU16(r.p + offString + 2 * i) : MfCodeOf1252(r.p[offString + i]);
  MfTextEngine engine;
  MfTextEngineOpen(&engine, &dc.font);
  MfTextPositions(&engine, codes, count, 0, 0, 0, positions);
  // The last character's position plus its own advance; the positions alone give only where it
  // starts.
  const double width = static_cast<double>(positions[count - 1]) + MfTextAdvance(&engine, codes[count - 1]);
  double x = r.S(36), y = r.S(40);
  // Alignment bit 1 takes the start from the current position instead of the record.
  if (dc.textAlign & 1) x = dc.positionX, y = dc.positionY;
  const double originalX = x;
  // Bits 6 centre the text and 2 ends it at x. At a width of 101 centring moves it left by 50.
  if ((dc.textAlign & 6) == 6) x -= std::trunc(width / 2);
  else if ((dc.textAlign & 6) == 2) x -= width;
  if (dc.textAlign & 1) dc.positionX = MfClampCoord(originalX + width);
  double top = y;
  // Bits 24 put y on the baseline, 8 on the bottom edge, neither on the top. With y 100, ascent 12
  // and size 16 the top is 88, 84 or 100.
  if ((dc.textAlign & 24) == 24) top = y - engine.ascent;
  else if (dc.textAlign & 8) top = y - engine.size;
  int32_t bl = MfClampCoord(x), bt = MfClampCoord(top), br = MfClampCoord(x + width),
          bb = MfClampCoord(top + engine.size);
  // Option bit 4 clips to the record's rectangle, which then replaces the measured text box.
  if (options & 4) bl = rl, bt = rt, br = rr, bb = rb;
  if (result == 0 && !wide && dc.backgroundMode == 2) result = FillBox(s, bl, bt, br, bb);
  if (result == 0) {
    const int32_t escapement = dc.font.lfEscapement;
    Matrix2D run = dc.matrix;
    // The escapement is in tenths of a degree, the rotation in millionths: 900 becomes 90000000. A
    // single character is not turned here but gets its angle in the drawText call.
    if (count > 1) MtxRotate(&run, static_cast<int32_t>(static_cast<int64_t>(escapement) * 100000 % MTX_FULL_TURN));
    // The start point is mapped on its own and put in as the translation further down, so the old
    // one must not count twice.
    run.m2 = run.m5 = 0;
    if (dc.mapping.viewportExtX * dc.matrix.m0 < 0 || dc.mapping.viewportExtY * dc.matrix.m4 < 0)
      MtxScaleAbout(&run, 1, -1, 0, 0);
    int32_t size = engine.size;
    double factor = 1;
    // The scale moves from the matrix into the font size: with m4 at -2 and size 12 the factor is
    // 2, the size 24, and the run keeps -1. The character positions must be multiplied by the same
    // factor.
    if (MtxIsAxisAligned(&dc.matrix) && std::fabs(dc.matrix.m4) != 1) {
      factor = std::fabs(dc.matrix.m4);
      size = MfClampCoord(std::round(size * factor));
      run.m0 /= factor, run.m1 /= factor, run.m3 /= factor, run.m4 /= factor;
    }
    GeoPoint start = {MfClampCoord(x), MfClampCoord(y)};
    MtxTransformPointsEx(&start, &dc.matrix, 1, true);
    // For top alignment the start is moved by the ascent; the factor puts back the scale just
    // taken out of the run.
    if ((dc.textAlign & 24) == 0)
      start.y = MfClampCoord(std::round(start.y - engine.ascent * factor * run.m4));
    run.m2 = start.x, run.m5 = start.y;
    for (int32_t i = 0; i < count; ++i) points[i] = {MfClampCoord(std::round(positions[i] * factor)), 0};
    FillDesc fill = {};
    fill.kind = FILL_DESC_UNIFORM;
    fill.uniform.color = MfColor(dc.textColor);
    PenDesc pen = MfNoOutline();
    GeoPoint c[2] = {{bl, bt}, {br, bb}};
    MtxTransformPointsEx(c, &dc.matrix, 2, true);
    // Mapping can swap the corners, so they are sorted again; in the output the top is the larger
    // y.
    const RectL box = {std::min(c[0].x, c[1].x), std::max(c[0].y, c[1].y),
                       std::max(c[0].x, c[1].x), std::min(c[0].y, c[1].y)};
    const int32_t angle = count == 1 ? static_cast<int32_t>(std::llround(escapement / 10.0 * 1e6)) : 0;
    result = s->output.drawText(s->output.user, engine.fontId, engine.styleBits, size, angle, &run,
                                points, codes, count, &fill, &pen, &box);
  }
  MfTextEngineClose(&engine);
  std::free(codes), std::free(positions), std::free(points);
  return result;
}

// Mode 1 makes a unit one pixel. Modes 7 and 8 keep the extents that their own records set. The
// others copy the viewport to the window, so that the two cancel: 200 over 200 gives a scale of 1.
void SetMapMode(EmfPlayState* s, int32_t mode) {
  MfMapping& m = s->dc.mapping;
  s->dc.mapMode = mode;
  s->dc.matrixValid = 0;
  if (mode == 1) {
    m.windowExtX = m.windowExtY = m.viewportExtX = m.viewportExtY = 1;
  } else if (mode != 7 && mode != 8) {
    m.windowOrgX = m.viewportOrgX, m.windowOrgY = m.viewportOrgY;
    m.windowExtX = m.viewportExtX, m.windowExtY = m.viewportExtY;
  }
}

void ScaleExtent(EmfPlayState* s, const Rec& r, int32_t* extX, int32_t* extY) {
  // A zero divisor in either direction leaves both extents as they are.
  if (r.S(12) == 0 || r.S(20) == 0) return;
  *extX = MfScaledExtent(*extX, r.S(8), r.S(12));
  *extY = MfScaledExtent(*extY, r.S(16), r.S(20));
  s->dc.matrixValid = 0;
}

// The records after which EmfPlayRecord drops the clip-path flag. A new record type that draws
// through the shape path belongs here as well as in Play.
bool IsShape(uint32_t type) {
  switch (type) {
    case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYPOLYGON: case EMR_POLYGON16:
    case EMR_POLYLINE16: case EMR_POLYPOLYGON16: case EMR_RECTANGLE: case EMR_ROUNDRECT:
    case EMR_ELLIPSE: case EMR_ARC: case EMR_CHORD: case EMR_PIE:
      return true;
    default:
      return false;
  }
}

int32_t Play(const Rec& r, uint32_t type, EmfPlayState* s) {
  EmfDcState& dc = s->dc;
  MfMapping& m = dc.mapping;
  switch (type) {
    case EMR_HEADER: {
      // A second header is refused, as the handle limit and the matrix already rest on the first.
      if (s->hasHeader) return 1;
      // 88 bytes is the shortest form of the header; fields of the longer forms stay 0 when the
      // record ends before them.
      if (!r.Has(88)) return 1;
      s->header = {};
      std::memcpy(&s->header, r.p, std::min<uint32_t>(r.bytes, sizeof(ENHMETAHEADER)));
      s->hasHeader = 1;
      dc.matrixValid = 0;
      return 0;
    }
    case EMR_POLYGON: return Poly(s, r, true, true);
    case EMR_POLYGON16: return Poly(s, r, false, true);
    case EMR_POLYLINE: return Poly(s, r, true, false);
    case EMR_POLYLINE16: return Poly(s, r, false, false);
    case EMR_POLYPOLYGON: return PolyPolygon(s, r, true);
    case EMR_POLYPOLYGON16: return PolyPolygon(s, r, false);
    case EMR_RECTANGLE: case EMR_ROUNDRECT: case EMR_ELLIPSE:
    case EMR_ARC: case EMR_CHORD: case EMR_PIE:
      return Box(s, r, type);
    case EMR_MOVETOEX: {
      if (!r.Has(16)) return 1;
      // Inside a path a move opens a new figure and leaves the earlier ones in place. Outside, it
      // ends the run of lines, which is drawn first.
      if (s->inPath) {
        if (!MfPathReserve(&s->figure, static_cast<int64_t>(s->figure.count) + 1, true)) return 2;
        s->figureStart = s->figure.count;
        MfPathAdd(&s->figure, r.S(8), r.S(12), MF_MOVE);
        dc.positionX = r.S(8), dc.positionY = r.S(12);
        return 0;
      }
      const int32_t drawn = DrawPolyline(s);
      dc.positionX = r.S(8), dc.positionY = r.S(12);
      return drawn;
    }
    case EMR_LINETO:
      return r.Has(16) ? Gather(s, r.S(8), r.S(12)) : 1;
    case EMR_POLYLINETO: return PolylineTo(s, r, true);
    case EMR_POLYLINETO16: return PolylineTo(s, r, false);
    case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX: case EMR_SETVIEWPORTORGEX: {
      if (!r.Has(16)) return 1;
      // pair[1] reaches the Y member through the X member's address, so MfMapping must keep each Y
      // directly after its X.
      int32_t* pair = type == EMR_SETWINDOWEXTEX ? &m.windowExtX
                      : type == EMR_SETWINDOWORGEX ? &m.windowOrgX
                      : type == EMR_SETVIEWPORTEXTEX ? &m.viewportExtX : &m.viewportOrgX;
      pair[0] = r.S(8), pair[1] = r.S(12);
      dc.matrixValid = 0;
      return 0;
    }
    case EMR_SETMAPMODE:
      if (!r.Has(12)) return 1;
      SetMapMode(s, r.S(8));
      return 0;
    case EMR_SETBKMODE: case EMR_SETPOLYFILLMODE: case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE: case EMR_SETTEXTALIGN: {
      if (!r.Has(12)) return 1;
      int32_t* field = type == EMR_SETBKMODE ? &dc.backgroundMode
                       : type == EMR_SETPOLYFILLMODE ? &dc.polyFillMode
                       : type == EMR_SETROP2 ? &dc.rop2
                       : type == EMR_SETSTRETCHBLTMODE ? &dc.stretchMode : &dc.textAlign;
      *field = r.S(8);
      return 0;
    }
    case EMR_SETTEXTCOLOR: case EMR_SETBKCOLOR:
      if (!r.Has(12)) return 1;
      (type == EMR_SETTEXTCOLOR ? dc.textColor : dc.backgroundColor) = r.U(8);
      return 0;
    case EMR_SCALEVIEWPORTEXTEX: case EMR_SCALEWINDOWEXTEX:
      if (!r.Has(24)) return 1;
      if (type == EMR_SCALEWINDOWEXTEX) ScaleExtent(s, r, &m.windowExtX, &m.windowExtY);
      else ScaleExtent(s, r, &m.viewportExtX, &m.viewportExtY);
      return 0;
    case EMR_SAVEDC:
      if (!MfGrow(&s->saved, s->savedCount, &s->savedCapacity, 2)) return 2;
      s->saved[s->savedCount++] = dc;
      // The saved copy keeps its flag, while the new level starts without one, so a restore pops
      // only a clip made after the save.
      if (!dc.clipPath) dc.regionClip = 0;
      return 0;
    case EMR_RESTOREDC:
      return r.Has(12) ? RestoreDc(s, r.S(8)) : 1;
    case EMR_SELECTOBJECT:
      return r.Has(12) ? SelectObject(s, r.U(8)) : 1;
    case EMR_DELETEOBJECT:
      return r.Has(12) ? DeleteObject(s, r.U(8)) : 1;
    case EMR_CREATEPEN: case EMR_CREATEBRUSHINDIRECT: case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_EXTCREATEPEN:
      return CreateObject(s, r, type);
    case EMR_EXTSELECTCLIPRGN:
      return RegionClip(s, r);
    case EMR_BEGINPATH: {
      // Later lines go to the figure, so those still waiting are drawn before the path opens.
      const int32_t drawn = DrawPolyline(s);
      s->inPath = 1;
      s->figure.count = 0;
      s->figureStart = -1;
      return drawn;
    }
    case EMR_ENDPATH:
      // The figure is kept for the fill or stroke record that follows; only ABORTPATH or the next
      // BEGINPATH discards it undrawn.
      s->inPath = 0;
      return 0;
    case EMR_ABORTPATH:
      s->inPath = 0;
      s->figure.count = 0;
      s->figureStart = -1;
      return 0;
    case EMR_CLOSEFIGURE:
      CloseFigure(s);
      return 0;
    case EMR_FILLPATH: case EMR_STROKEANDFILLPATH: case EMR_STROKEPATH:
      return DrawFigure(s, type);
    case EMR_POLYBEZIERTO: return BezierTo(s, r, true);
    case EMR_POLYBEZIERTO16: return BezierTo(s, r, false);
    case EMR_STRETCHBLT: case EMR_STRETCHDIBITS:
      return Bitmap(s, r, type);
    case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW:
      return Text(s, r, type == EMR_EXTTEXTOUTW);
    default:
      // Unknown records count as played, so that a file using them goes on.
      return 0;
  }
}

}  // namespace

// Returns 1 on success and 0 without memory, unlike the record functions, where 0 is success.
int EmfPlayInit(EmfPlayState* s, const RectL* d, int32_t keepAspect, const MfOutput* output) {
  *s = {};
  s->output = *output;
  s->destination = *d;
  const bool tables =
      GrowTo<MfObjectEntry>(&s->objects, nullptr, &s->objectCapacity, 30, 30) &&
      GrowTo(&s->pens, &s->penUsed, &s->penCapacity, 30, 30) &&
      GrowTo(&s->brushes, &s->brushUsed, &s->brushCapacity, 30, 30) &&
      GrowTo(&s->fonts, &s->fontUsed, &s->fontCapacity, 20, 20) &&
      MfGrow(&s->saved, 0, &s->savedCapacity, 4) && MfPathInit(&s->shape, 300) &&
      MfPathInit(&s->polyline, 300) && MfPathInit(&s->figure, 300);
  if (!tables) {
    // The state was zeroed first, so the tables not yet allocated are null and can go through the
    // same release.
    EmfPlayFinish(s, 0);
    return 0;
  }
  for (int32_t i = 0; i < s->objectCapacity; ++i) s->objects[i] = {MF_OBJ_FREE, 0};
  s->figureStart = -1;
  s->defaultPen = kStockPens[1];
  s->defaultBrush = kStockBrushes[0];
  s->defaultFont = StockFont(14);
  EmfDcState& dc = s->dc;
  // The starting values are those of a fresh Windows device context: copy pen, text mapping,
  // opaque background, alternate fill.
  dc.rop2 = 13;
  dc.mapMode = 1;
  dc.backgroundMode = 2;
  dc.polyFillMode = 1;
  dc.stretchMode = 1;
  dc.brush = s->defaultBrush;
  dc.pen = s->defaultPen;
  dc.font = s->defaultFont;
  dc.backgroundColor = RGB(255, 255, 255);
  const int32_t height = d->top - d->bottom;
  // The last two values are the destination's left edge and its vertical middle: bottom 0 and top
  // 800 give 400.
  dc.mapping = {0, 0, 1, 1, 0, 0, 1, 1, d->x0, d->bottom + height / 2};
  MtxIdentity(&dc.matrix);
  dc.keepAspect = keepAspect;
  return 1;
}

void EmfPlayFinish(EmfPlayState* s, int32_t ranToEnd) {
  // Lines still gathered have had no move after them to draw them. With `ranToEnd` 0 they are
  // dropped.
  if (ranToEnd && s->polyline.points != nullptr) DrawPolyline(s);
  std::free(s->objects), std::free(s->pens), std::free(s->penUsed);
  std::free(s->brushes), std::free(s->brushUsed), std::free(s->fonts), std::free(s->fontUsed);
  std::free(s->saved);
  MfPathFree(&s->shape);
  MfPathFree(&s->polyline);
  MfPathFree(&s->figure);
  ClipShapeFree(&s->region);
  *s = {};
}

// `bytes` must be the length of the record that can really be read, since every check rests on it;
// the size stored in the record is not consulted.
int32_t EmfPlayRecord(const uint8_t* record, uint32_t bytes, EmfPlayState* s) {
  if (bytes < 8) return 1;
  const uint32_t type = MfU32(record);
  const Rec r = {record, bytes};
  const int32_t result = Play(r, type, s);
  // Cleared even if the shape failed, so that a clip request reaches no further than the shape
  // after it.
  if (IsShape(type)) s->dc.clipPath = 0;
  return result;
}
