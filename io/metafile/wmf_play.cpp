/*
 * Plays a Windows metafile record by record: WmfPlayRecord decodes one record and either changes
 * the drawing state or sends a shape, text or bitmap to the output functions. Shapes pass through
 * ShapeStart, which readies matrix, buffer, pen and fill, then through node building and the
 * mapped draw. LINETO only gathers points, which are drawn at the next MOVETO, SELECTOBJECT or at
 * the end. WmfPlayInit must succeed before the first record and WmfPlayFinish releases the tables.
 * Among the results, 1 stands for a malformed or refused record and 2 for lack of memory; output
 * functions may add others.
 */
#include "io/metafile/wmf_play.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "io/metafile/wmf_text.h"
#include "platform/gdi/dc.h"
#include "render/devices/clip_shape.h"
#include "render/output_device.h"

namespace {

// The parameter words of a record.
struct Params {
  // Indices count 16-bit words from the first parameter. The readers check nothing, so a handler
  // compares `words` with what it needs before it reads.
  const uint8_t* p;
  uint32_t words;
  int16_t S(uint32_t i) const { return MfS16(p + 2 * i); }
  uint16_t U(uint32_t i) const { return MfU16(p + 2 * i); }
  uint32_t D(uint32_t i) const { return U(i) | (static_cast<uint32_t>(U(i + 1)) << 16); }
};

// A slot for a new object: the first free one, else one more at the end; -1 without memory.
int32_t NewSlot(WmfPlayState* s) {
  // Later records name objects by slot number, so the lowest free slot must be taken: with slots 0
  // to 4 in use and 2 deleted, the next object becomes 2.
  for (int32_t i = 0; i < s->objectCount; ++i)
    if (s->objects[i].kind == MF_OBJ_FREE) return i;
  if (!MfGrow(&s->objects, s->objectCount, &s->objectCapacity, 20)) return -1;
  return s->objectCount++;
}

// The slot only points into the table of its kind. Deleting an object frees the slot and leaves
// the pen, brush or font record where it is, so the indices in other slots stay right.
int32_t AddObject(WmfPlayState* s, uint8_t kind, int32_t index) {
  const int32_t slot = NewSlot(s);
  if (slot < 0) return 2;
  s->objects[slot] = {kind, index};
  return 0;
}

// Builds the matrix on first use after a mapping change; code that alters the mapping must clear
// matrixValid. False means that the mapping cannot be used, which callers treat as nothing to
// draw, not as an error.
bool Matrix(WmfPlayState* s) {
  if (s->dc.matrixValid) return true;
  if (!MfBuildMatrix(&s->dc.mapping, s->dc.keepAspect != 0, nullptr, &s->dc.matrix)) return false;
  s->dc.matrixValid = 1;
  return true;
}

// The pen's outline depends on the matrix, so Matrix must have succeeded before this. Both
// descriptions are made afresh for each shape, which lets a handler alter them for one drawing.
void Rebuild(WmfPlayState* s) {
  MfPenToDesc(&s->dc.pen, s->dc.matrix.m0, false, &s->pen);
  MfBrushToFill(&s->dc.brush, s->dc.backgroundMode, s->dc.backgroundColor, false, &s->fill);
}

// Maps the path in place and hands it to draw-path; count 0 draws nothing.
int32_t DrawMapped(WmfPlayState* s, MfPath* path, FillDesc* fill, PenDesc* pen) {
  return MfDrawMapped(&s->output, &s->dc.matrix, path, fill, pen, s->dc.polyFillMode, nullptr, 0);
}

// Draws with the pen and mapping in force now, so it has to run before a new pen is selected. The
// points are mapped in place and could not be mapped again; the count is therefore cleared even
// when the drawing fails or is skipped.
int32_t DrawPolyline(WmfPlayState* s) {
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

// A closed filled outline of the shape buffer; pushed as a clip in XOR-clip state 2 when the
// record is one of those that make clips.
int32_t DrawShape(WmfPlayState* s, bool filled, bool outlined, bool clips) {
  FillDesc none = {};
  PenDesc noPen = MfNoOutline();
  if (clips && s->dc.xorClip == 2) {
    // The clip branch does not go through DrawMapped, so the points are mapped here. Fill and pen
    // play no part in it.
    MtxTransformPointsEx(s->shape.points, &s->dc.matrix, s->shape.count, true);
    ClipShape clip = {};
    if (!ClipShapeFromPath(&clip, s->shape.points, s->shape.types, s->shape.count)) return 2;
    const int32_t result = s->output.pushClip(s->output.user, &clip, 1);
    ClipShapeFree(&clip);
    // Turns the output's success code into the 0 that lets playback go on.
    return result == RP_OK ? 0 : result;
  }
  return DrawMapped(s, &s->shape, filled ? &s->fill : &none, outlined ? &s->pen : &noPen);
}

// Shape records start here: nothing in XOR-clip state 1 or without a mapping; the buffer ready
// for `points` points.
enum { kDraw, kSkip, kNoMemory };
// The handlers turn kSkip into 0 and kNoMemory into 2. The matrix comes first because Rebuild
// needs it, and the buffer's earlier points are given up.
int ShapeStart(WmfPlayState* s, int64_t points) {
  if (s->dc.xorClip == 1 || !Matrix(s)) return kSkip;
  if (!MfPathReserve(&s->shape, points, false)) return kNoMemory;
  s->shape.count = 0;
  Rebuild(s);
  return kDraw;
}

// Serves POLYGON and POLYLINE, which share one layout: a count, then x, y pairs. An open line is
// drawn with the pen alone and does not become a clip.
int32_t Polygon(WmfPlayState* s, const Params& r, bool closed) {
  if (r.words < 1) return 1;
  const int32_t n = r.S(0);
  // Three points need 1 + 2 x 3 = 7 words; a negative count is refused before it can reach the
  // buffer size.
  if (n < 0 || 1 + 2 * static_cast<int64_t>(n) > r.words) return 1;
  if (n == 0) return 0;
  // One point more than the record holds, for the closing node.
  const int start = ShapeStart(s, n + 1);
  if (start != kDraw) return start == kSkip ? 0 : 2;
  for (int32_t i = 0; i < n; ++i)
    MfPathAdd(&s->shape, r.S(1 + 2 * i), r.S(2 + 2 * i), i == 0 ? MF_MOVE : MF_LINE);
  if (!closed) {
    FillDesc none = {};
    return DrawMapped(s, &s->shape, &none, &s->pen);
  }
  const GeoPoint first = s->shape.points[0], last = s->shape.points[n - 1];
  // (0,0), (10,0), (0,10) gets a fourth node at (0,0); an outline that already ends where it began
  // gets none.
  if (first.x != last.x || first.y != last.y) MfPathAdd(&s->shape, first.x, first.y, MF_LINE);
  // Closed outlines carry the mark on their first and last node alike.
  s->shape.types[0] |= MF_CLOSE;
  s->shape.types[s->shape.count - 1] |= MF_CLOSE;
  return DrawShape(s, true, true, true);
}

// The polygon counts come first, then the points of all polygons in one row. For counts 3 and 4
// the points start at word 3 and the record needs 3 + 2 x 7 = 17 words.
int32_t PolyPolygon(WmfPlayState* s, const Params& r) {
  if (r.words < 1) return 1;
  const uint32_t polygons = r.U(0);
  if (1 + static_cast<uint64_t>(polygons) > r.words) return 1;
  // Summed in 64 bits so that a large table of counts cannot wrap round and pass the length test.
  uint64_t total = 0;
  for (uint32_t i = 0; i < polygons; ++i) total += r.U(1 + i);
  if (1 + polygons + 2 * total > r.words) return 1;
  if (total == 0) return 0;
  const int start = ShapeStart(s, static_cast<int64_t>(total));
  if (start != kDraw) return start == kSkip ? 0 : 2;
  uint32_t at = 1 + polygons;
  for (uint32_t i = 0; i < polygons; ++i) {
    const uint32_t n = r.U(1 + i);
    for (uint32_t k = 0; k < n; ++k, at += 2) {
      uint8_t type = k == 0 ? MF_MOVE : MF_LINE;
      // Each polygon is marked closed at both its ends, and no closing point is added. An empty
      // polygon adds no node.
      if (k == 0 || k == n - 1) type |= MF_CLOSE;
      MfPathAdd(&s->shape, r.S(at), r.S(at + 1), type);
    }
  }
  return DrawShape(s, true, true, true);
}

int32_t Rectangle(WmfPlayState* s, const Params& r) {
  if (r.words < 4) return 1;
  const int start = ShapeStart(s, 5);
  if (start != kDraw) return start == kSkip ? 0 : 2;
  // The record stores its box backwards, as bottom, right, top, left; the other box shapes do the
  // same.
  MfAddRectangle(&s->shape, r.S(3), r.S(2), r.S(1), r.S(0));
  return DrawShape(s, true, true, false);
}

int32_t RoundRect(WmfPlayState* s, const Params& r) {
  if (r.words < 6) return 1;
  const int start = ShapeStart(s, 17);
  if (start != kDraw) return start == kSkip ? 0 : 2;
  // The corner's height comes before its width, and negative extents count by their size.
  MfAddRoundRect(&s->shape, r.S(5), r.S(4), r.S(3), r.S(2), std::abs(r.S(1)), std::abs(r.S(0)));
  return DrawShape(s, true, true, true);
}

int32_t Ellipse(WmfPlayState* s, const Params& r) {
  if (r.words < 4) return 1;
  const int start = ShapeStart(s, MF_ARC_MAX_NODES);
  if (start != kDraw) return start == kSkip ? 0 : 2;
  MfAddArc(&s->shape, 0, MTX_FULL_TURN, r.S(3), r.S(2), r.S(1), r.S(0));
  // Without the centre nodes at both ends.
  MfPath& p = s->shape;
  // Nodes 1 to count - 2 move down by one, which drops the leading centre; the shorter count drops
  // the trailing one. Points and types must move together.
  std::memmove(p.points, p.points + 1, sizeof(GeoPoint) * (p.count - 2));
  std::memmove(p.types, p.types + 1, p.count - 2);
  p.count -= 2;
  p.types[0] |= MF_CLOSE;
  p.types[p.count - 1] |= MF_CLOSE;
  return DrawShape(s, true, true, true);
}

// ARC, PIE and CHORD.
int32_t ArcShape(WmfPlayState* s, const Params& r, uint16_t function) {
  if (r.words < 8) return 1;
  const int32_t left = r.S(7), top = r.S(6), right = r.S(5), bottom = r.S(4);
  // An angle around the centre means nothing in a box without width or height, so such a record
  // draws nothing.
  if (left == right || top == bottom) return 0;
  const int start = ShapeStart(s, MF_ARC_MAX_NODES);
  if (start != kDraw) return start == kSkip ? 0 : 2;
  // Words 0 and 1 hold the arc's end point and words 2 and 3 its start point, both y first, so the
  // builder is given the end before the start.
  const int64_t first = MfAngleInBox(r.S(1), r.S(0), left, top, right, bottom);
  const int64_t second = MfAngleInBox(r.S(3), r.S(2), left, top, right, bottom);
  MfAddArc(&s->shape, first, second, left, top, right, bottom);
  MfPath& p = s->shape;
  const int32_t last = p.count - 1;
  if (function == META_ARC) {
    // The arc alone: the lone centre moves carry nothing.
    std::memmove(p.points, p.points + 1, sizeof(GeoPoint) * (p.count - 2));
    std::memmove(p.types, p.types + 1, p.count - 2);
    p.count -= 2;
    FillDesc none = {};
    return DrawMapped(s, &p, &none, &s->pen);
  }
  if (function == META_PIE) {
    // The centre nodes become part of the outline: from the centre by a line to the arc, along it,
    // and by a line back to the centre.
    p.types[0] = MF_MOVE | MF_CLOSE;
    p.types[1] = MF_LINE;
    p.types[last] = MF_LINE | MF_CLOSE;
  } else {
    // The outline begins at the arc's first node, and the trailing centre is moved onto that node,
    // so the last line is the chord itself.
    p.types[1] = MF_MOVE | MF_CLOSE;
    p.points[last] = p.points[1];
    p.types[last] = MF_LINE | MF_CLOSE;
  }
  return DrawShape(s, true, true, false);
}

// Draws a rectangle without an outline for three raster operations: one white, one black and one
// with the brush's own fill. Other operations are passed over with 0.
int32_t PatBlt(WmfPlayState* s, const Params& r) {
  if (r.words < 6) return 1;
  const uint32_t rop = r.D(0);
  if (rop != 0x00FF0062 && rop != 0x00000042 && rop != 0x00F00021) return 0;
  const int start = ShapeStart(s, 5);
  if (start != kDraw) return start == kSkip ? 0 : 2;
  const int32_t x = r.S(5), y = r.S(4);
  // The record gives height and width, not a second corner: x 10 with width 30 reaches to 40.
  MfAddRectangle(&s->shape, x, y, x + r.S(3), y + r.S(2));
  // Changes the prepared fill and not the selected brush, so the next Rebuild brings the brush's
  // colour back.
  if (s->fill.kind == FILL_DESC_UNIFORM && rop != 0x00F00021)
    s->fill.uniform.color = MfColor(rop == 0x00FF0062 ? RGB(255, 255, 255) : 0);
  return DrawShape(s, true, false, false);
}

int32_t LineTo(WmfPlayState* s, const Params& r) {
  if (r.words < 2) return 1;
  MfPath& p = s->polyline;
  // Two more points at most: the current position, which opens an empty line, and the new end. The
  // points gathered so far must survive the growth.
  if (!MfPathReserve(&p, static_cast<int64_t>(p.count) + 2, true)) return 2;
  if (p.count == 0) MfPathAdd(&p, s->dc.positionX, s->dc.positionY, MF_MOVE);
  int32_t x = r.S(1), y = r.S(0);
  // In relative mode the record is a step: from (100, 50) a record of (10, -5) leads to (110, 45).
  if (s->dc.relAbs == 2) {
    x = MfClampCoord(static_cast<double>(x) + s->dc.positionX);
    y = MfClampCoord(static_cast<double>(y) + s->dc.positionY);
  }
  MfPathAdd(&p, x, y, MF_LINE);
  s->dc.positionX = x, s->dc.positionY = y;
  return 0;
}

// `keep` is both the index of the state to bring back and the number left afterwards. With 3 saved
// and level -1 it is 2: saved[2] returns, and 0 and 1 remain.
int32_t RestoreDc(WmfPlayState* s, int32_t level) {
  const int32_t keep = MfRestoredCount(level, s->savedCount);
  if (keep < 0) return 1;
  s->dc = s->saved[keep];
  s->savedCount = keep;
  return 0;
}

// Modes 7 and 8 leave the extents to the records that set them; modes other than these and 1 copy
// the viewport to the window, which makes the scale 1.
void SetMapMode(WmfPlayState* s, int32_t mode) {
  WmfDcState& dc = s->dc;
  dc.mapMode = mode;
  dc.matrixValid = 0;
  MfMapping& m = dc.mapping;
  if (mode == 1) {
    int32_t dpiX, dpiY;
    MfScreenDpi(&dpiX, &dpiY);
    m.windowOrgX = m.windowOrgY = 0;
    // A viewport extent of 253999 at 96 dots per inch gives 254000 x 96 / 254000 = 96. The 1LL
    // makes the product 64-bit, as it could outgrow 32 bits.
    m.windowExtX = static_cast<int32_t>((m.viewportExtX + 1LL) * dpiX / 254000);
    m.windowExtY = static_cast<int32_t>((m.viewportExtY + 1LL) * dpiY / 254000);
  } else if (mode != 7 && mode != 8) {
    m.windowOrgX = m.viewportOrgX, m.windowOrgY = m.viewportOrgY;
    m.windowExtX = m.viewportExtX, m.windowExtY = m.viewportExtY;
  }
}

// Extent x = xNum / xDenom x extent, likewise y; ignored with a zero denominator.
void ScaleExtent(WmfPlayState* s, const Params& r, int32_t* extX, int32_t* extY) {
  // The words run y denominator, y numerator, x denominator, x numerator. One zero denominator
  // leaves both extents alone; x of 1 over 2 turns 1000 into 500.
  if (r.U(0) == 0 || r.S(2) == 0) return;
  *extX = MfScaledExtent(*extX, r.S(3), r.S(2));
  *extY = MfScaledExtent(*extY, r.S(1), r.S(0));
  s->dc.matrixValid = 0;
}

// Five 16-bit numbers are followed by up to 40 bytes that match LOGFONTA from lfItalic on: 8
// single-byte fields and the 32-byte face name.
int32_t CreateFont(WmfPlayState* s, const Params& r) {
  if (r.words < 5) return 1;
  if (!MfGrow(&s->fonts, s->fontCount, &s->fontCapacity, 10)) return 2;
  MfFontRec font = {};
  font.lfHeight = r.S(0), font.lfWidth = r.S(1), font.lfEscapement = r.S(2);
  font.lfOrientation = r.S(3), font.lfWeight = r.S(4);
  // A shorter record is accepted: 15 words leave 20 bytes, so the face name gets 12 of them and
  // the rest stays zero.
  const uint32_t available = std::min<uint32_t>(40, 2 * (r.words - 5));
  std::memcpy(&font.lfItalic, r.p + 10, available);
  font.lfFaceName[LF_FACESIZE - 1] = 0;
  s->fonts[s->fontCount] = font;
  return AddObject(s, MF_OBJ_FONT, s->fontCount++);
}

// The pattern is reduced to a solid brush of its average colour. The bitmap starts after the
// 6-byte record header and two parameter words, hence bytes - 10.
int32_t CreatePatternBrush(WmfPlayState* s, const Params& r, uint32_t bytes) {
  if (r.words < 2) return 1;
  if (!MfGrow(&s->brushes, s->brushCount, &s->brushCapacity, 20)) return 2;
  const COLORREF color = MfPatternAverage(r.p + 4, bytes - 10, r.U(1));
  s->brushes[s->brushCount] = {0, color, 0};
  return AddObject(s, MF_OBJ_BRUSH, s->brushCount++);
}

int32_t SelectObject(WmfPlayState* s, uint16_t index) {
  // The gathered line belongs to the pen selected until now, so it is drawn before the pen can
  // change.
  const int32_t drawn = DrawPolyline(s);
  if (drawn != 0) return drawn;
  if (index >= s->objectCount) return 1;
  const MfObjectEntry& e = s->objects[index];
  // Selecting copies the record into the state, so the object may be deleted while it is in use. A
  // freed or place-holding slot changes nothing and still answers 0.
  if (e.kind == MF_OBJ_PEN) s->dc.pen = s->pens[e.index];
  else if (e.kind == MF_OBJ_BRUSH) s->dc.brush = s->brushes[e.index];
  else if (e.kind == MF_OBJ_FONT) s->dc.font = s->fonts[e.index];
  return 0;
}

// The four bitmap records differ only in where their fields lie, so a table of parameter indices
// describes each one.
int32_t Bitmap(WmfPlayState* s, const Params& r, uint32_t bytes, uint16_t function) {
  struct Layout {
    uint32_t dibAt, words;
    int dx, dy, dw, dh, sx, sy, sw, sh;  // parameter indices; -1: the destination's size
  };
  // dibAt counts from the start of the record: 6 header bytes plus the parameter words, as 6 + 2 x
  // 8 = 22 for DIBBITBLT.
  Layout l;
  switch (function) {
    case META_DIBBITBLT: l = {22, 8, 7, 6, 5, 4, 3, 2, -1, -1}; break;
    case META_DIBSTRETCHBLT: l = {26, 10, 9, 8, 7, 6, 5, 4, 3, 2}; break;
    case META_SETDIBTODEV: l = {24, 9, 8, 7, 6, 5, 4, 3, -1, -1}; break;
    default: l = {28, 11, 10, 9, 8, 7, 6, 5, 4, 3}; break;
  }
  if (r.words < l.words || bytes <= l.dibAt) return 1;
  if (!Matrix(s)) return 0;
  const int32_t dw = r.S(l.dw), dh = r.S(l.dh);
  const int32_t sw = l.sw < 0 ? dw : r.S(l.sw), sh = l.sh < 0 ? dh : r.S(l.sh);
  // Bitmaps get a fixed white fill and black outline, whatever brush and pen are selected.
  FillDesc white = {};
  white.kind = FILL_DESC_UNIFORM;
  white.uniform.color = MfColor(RGB(255, 255, 255));
  MfPenRec black = {0, 1, 0, 0};
  PenDesc outline;
  MfPenToDesc(&black, 1, false, &outline);
  outline.width = 1;
  // Steps back over the header, because dibAt is counted from there.
  const uint8_t* dib = r.p - 6 + l.dibAt;
  return MfDrawDib(&s->output, dib, bytes - l.dibAt, &s->dc.matrix, r.S(l.dx), r.S(l.dy), dw, dh,
                   r.S(l.sx), r.S(l.sy), sw, sh, &white, &outline);
}

// TEXTOUT (count, string, y, x) and EXTTEXTOUT (y, x, count, options, [rectangle], string,
// [widths]).
int32_t Text(WmfPlayState* s, const Params& r, uint16_t function) {
  WmfTextRecord t = {};
  if (function == META_TEXTOUT) {
    if (r.words < 1) return 1;
    const int32_t n = r.S(0);
    // The string is padded to whole words. Five characters take 3 words, so y lies at word 4, x at
    // word 5, and the record needs 6.
    if (n < 0 || 1 + (n + 1) / 2 + 2 > static_cast<int64_t>(r.words)) return 1;
    t.count = n;
    // The text record points into the metafile record's own bytes, so it is good only while those
    // last.
    t.bytes = r.p + 2;
    const uint32_t after = 1 + (n + 1) / 2;
    t.y = r.S(after), t.x = r.S(after + 1);
  } else {
    if (r.words < 4) return 1;
    t.y = r.S(0), t.x = r.S(1);
    const int32_t n = r.S(2);
    t.options = r.U(3);
    uint32_t at = 4;
    // Either of these two option bits means that a rectangle lies between the options and the
    // string, which moves the string from word 4 to word 8.
    if (t.options & 6) {
      if (r.words < 8) return 1;
      t.rect = {r.S(4), r.S(5), r.S(6), r.S(7)};
      t.hasRect = 1;
      at = 8;
    }
    if (n < 0 || at + (n + 1) / 2 > static_cast<int64_t>(r.words)) return 1;
    t.count = n;
    t.bytes = r.p + 2 * at;
    // Exactly one width per character.
    if (r.words == at + (n + 1) / 2 + static_cast<uint32_t>(n)) t.widths = r.p + 2 * (at + (n + 1) / 2);
    t.extended = 1;
  }
  if (t.count == 0 || !Matrix(s)) return 0;
  return WmfDrawText(s, &t);
}

}  // namespace

// Answers 72 in both directions when no display context can be had, so callers get usable values
// either way.
void MfScreenDpi(int32_t* x, int32_t* y) {
  *x = *y = 72;
  const HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (dc == 0) return;
  *x = GetDeviceCaps(dc, LOGPIXELSX);
  *y = GetDeviceCaps(dc, LOGPIXELSY);
  DeleteDC(dc);
}

// Returns 1 on success and 0 on failure, the reverse of the record results. Everything is zeroed
// first, so that WmfPlayFinish can clean up whichever allocations succeeded.
int WmfPlayInit(WmfPlayState* s, const RectL* d, int32_t keepAspect, const MfOutput* output) {
  *s = {};
  s->output = *output;
  s->objects = static_cast<MfObjectEntry*>(std::malloc(sizeof(MfObjectEntry) * 30));
  s->pens = static_cast<MfPenRec*>(std::malloc(sizeof(MfPenRec) * 30));
  s->brushes = static_cast<MfBrushRec*>(std::malloc(sizeof(MfBrushRec) * 30));
  s->fonts = static_cast<MfFontRec*>(std::malloc(sizeof(MfFontRec) * 20));
  s->saved = static_cast<WmfDcState*>(std::malloc(sizeof(WmfDcState) * 4));
  s->objectCapacity = s->penCapacity = s->brushCapacity = 30;
  s->fontCapacity = 20;
  s->savedCapacity = 4;
  const bool buffers = MfPathInit(&s->shape, 300) && MfPathInit(&s->polyline, 300);
  if (!buffers || !s->objects || !s->pens || !s->brushes || !s->fonts || !s->saved) {
    // Passing 0 keeps the cleanup from trying to draw.
    WmfPlayFinish(s, 0);
    return 0;
  }
  // The state before the first record; fields not set here stay zero, matrixValid among them, so
  // the first drawing builds the matrix.
  WmfDcState& dc = s->dc;
  dc.relAbs = 1;
  dc.rop2 = 13;
  dc.mapMode = 1;
  dc.backgroundMode = 2;
  dc.polyFillMode = 1;
  dc.stretchMode = 1;
  dc.brush = {0, RGB(255, 255, 255), 0};
  dc.font.lfHeight = dc.font.lfWidth = 333;
  dc.font.lfWeight = 400;
  dc.pen = {0, 1, 0, 0};
  dc.backgroundColor = RGB(255, 255, 255);
  const int32_t width = d->x1 - d->x0, height = d->top - d->bottom;
  // Window and viewport have the destination's size, so the scale starts at 1, and y is mirrored
  // about mid-height. With bottom 100 and top 300 the flip line is 200, which exchanges 100 and
  // 300.
  dc.mapping = {0, 0, width, height, d->x0, d->bottom, width, height, d->x0,
                d->bottom + height / 2};
  MtxIdentity(&dc.matrix);
  dc.keepAspect = keepAspect;
  return 1;
}

// A line still being gathered is drawn only if playback reached its end, and before the buffers
// go. Its result is dropped.
void WmfPlayFinish(WmfPlayState* s, int32_t ranToEnd) {
  if (ranToEnd) DrawPolyline(s);
  std::free(s->objects);
  std::free(s->pens);
  std::free(s->brushes);
  std::free(s->fonts);
  std::free(s->saved);
  MfPathFree(&s->shape);
  MfPathFree(&s->polyline);
  // With the table pointers null, a second call does not free the tables twice.
  s->objects = nullptr, s->pens = nullptr, s->brushes = nullptr, s->fonts = nullptr;
  s->saved = nullptr;
  s->objectCount = s->penCount = s->brushCount = s->fontCount = s->savedCount = 0;
}

// The function code is at byte 4 and the parameters start at byte 6; the length comes from the
// caller, not from the record's own size field. Single values and coordinate pairs are handled by
// two small tables, the rest by the final switch.
int32_t WmfPlayRecord(const uint8_t* record, uint32_t bytes, WmfPlayState* s) {
  if (bytes < 6) return 1;
  const uint16_t function = MfU16(record + 4);
  const Params r = {record + 6, (bytes - 6) / 2};
  WmfDcState& dc = s->dc;
  MfMapping& m = dc.mapping;
  // Records of one 16-bit value.
  int32_t* field = nullptr;
  switch (function) {
    case META_SETBKMODE: field = &dc.backgroundMode; break;
    case META_SETRELABS: field = &dc.relAbs; break;
    case META_SETPOLYFILLMODE: field = &dc.polyFillMode; break;
    case META_SETSTRETCHBLTMODE: field = &dc.stretchMode; break;
    case META_SETTEXTCHAREXTRA: field = &dc.charExtra; break;
    case META_SETTEXTALIGN: field = &dc.textAlign; break;
    case META_SETROP2: field = &dc.rop2; break;
    default: break;
  }
  if (field != nullptr) {
    if (r.words < 1) return 1;
    *field = function == META_SETTEXTCHAREXTRA ? r.S(0) : r.U(0);
    if (function == META_SETROP2) {
      // Indexed by the state before. ROP2 values 7, 13, 7, 13 lead from 0 through 1, 2 and 3 back
      // to 0: shapes are skipped in 1, some become clips in 2, and drawing is normal in 3.
      // Repeating a value keeps the state, and other values leave it alone.
      static const int8_t kOnXor[4] = {1, 1, 3, 3}, kOnCopy[4] = {0, 2, 2, 0};
      const int32_t before = dc.xorClip;
      if (dc.rop2 == 7) dc.xorClip = kOnXor[before];
      else if (dc.rop2 == 13) dc.xorClip = kOnCopy[before];
      // Leaving state 3 ends the clipped stretch, so the clip is popped exactly on that step.
      if (before == 3 && dc.xorClip == 0) {
        const int32_t popped = s->output.popClip(s->output.user);
        if (popped != RP_OK) return popped;
      }
    }
    return 0;
  }
  // Records of a coordinate pair (y, x).
  int32_t *pairX = nullptr, *pairY = nullptr;
  bool offset = false;
  switch (function) {
    case META_SETWINDOWORG: pairX = &m.windowOrgX, pairY = &m.windowOrgY; break;
    case META_SETWINDOWEXT: pairX = &m.windowExtX, pairY = &m.windowExtY; break;
    case META_SETVIEWPORTORG: pairX = &m.viewportOrgX, pairY = &m.viewportOrgY; break;
    case META_SETVIEWPORTEXT: pairX = &m.viewportExtX, pairY = &m.viewportExtY; break;
    case META_OFFSETWINDOWORG: pairX = &m.windowOrgX, pairY = &m.windowOrgY, offset = true; break;
    case META_OFFSETVIEWPORTORG:
      pairX = &m.viewportOrgX, pairY = &m.viewportOrgY, offset = true;
      break;
    default: break;
  }
  if (pairX != nullptr) {
    if (r.words < 2) return 1;
    if (offset) {
      *pairX = MfClampCoord(static_cast<double>(*pairX) + r.S(1));
      *pairY = MfClampCoord(static_cast<double>(*pairY) + r.S(0));
    }
    else *pairX = r.S(1), *pairY = r.S(0);
    // The cached matrix was made from the old values.
    dc.matrixValid = 0;
    return 0;
  }

  switch (function) {
    case META_SAVEDC:
      if (!MfGrow(&s->saved, s->savedCount, &s->savedCapacity, 2)) return 2;
      // The whole state is copied, cached matrix and selected objects included; the gathered line
      // is not part of it.
      s->saved[s->savedCount++] = dc;
      return 0;
    case META_RESTOREDC:
      return r.words < 1 ? 1 : RestoreDc(s, r.S(0));
    case META_SETMAPMODE:
      if (r.words < 1) return 1;
      SetMapMode(s, r.U(0));
      return 0;
    case META_SETBKCOLOR:
    case META_SETTEXTCOLOR:
      if (r.words < 2) return 1;
      (function == META_SETBKCOLOR ? dc.backgroundColor : dc.textColor) = r.D(0);
      return 0;
    case META_SETTEXTJUSTIFICATION:
      if (r.words < 2) return 1;
      // The extra width is shared among the breaks: 10 units over 4 breaks give breakExtra 2 and
      // remainder 2. A count of 0 would divide by zero and leaves the earlier values.
      if (r.U(0) != 0) {
        dc.breakExtra = r.U(1) / r.U(0);
        dc.breakRemainder = r.U(1) % r.U(0);
      }
      return 0;
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT:
      if (r.words < 4) return 1;
      if (function == META_SCALEWINDOWEXT) ScaleExtent(s, r, &m.windowExtX, &m.windowExtY);
      else ScaleExtent(s, r, &m.viewportExtX, &m.viewportExtY);
      return 0;
    case META_CREATEPENINDIRECT:
      if (r.words < 5) return 1;
      if (!MfGrow(&s->pens, s->penCount, &s->penCapacity, 20)) return 2;
      s->pens[s->penCount] = {r.U(0), r.S(1), r.S(2), r.D(3)};
      return AddObject(s, MF_OBJ_PEN, s->penCount++);
    case META_CREATEBRUSHINDIRECT:
      if (r.words < 4) return 1;
      if (!MfGrow(&s->brushes, s->brushCount, &s->brushCapacity, 20)) return 2;
      s->brushes[s->brushCount] = {r.U(0), r.D(1), r.U(3)};
      return AddObject(s, MF_OBJ_BRUSH, s->brushCount++);
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
      return CreatePatternBrush(s, r, bytes);
    case META_CREATEFONTINDIRECT:
      return CreateFont(s, r);
    case META_CREATEPALETTE:
    case META_CREATEREGION:
      // Palettes and regions are not played, but they must take a slot, or the numbers of later
      // objects would be off.
      return AddObject(s, MF_OBJ_PLACE, 0);
    case META_DELETEOBJECT:
      if (r.words < 1 || r.U(0) >= s->objectCount) return 1;
      s->objects[r.U(0)].kind = MF_OBJ_FREE;
      return 0;
    case META_SELECTOBJECT:
      return r.words < 1 ? 1 : SelectObject(s, r.U(0));
    case META_MOVETO: {
      if (r.words < 2) return 1;
      // The line ends before the position moves; the position is updated even if drawing failed.
      const int32_t drawn = DrawPolyline(s);
      dc.positionX = r.S(1), dc.positionY = r.S(0);
      return drawn;
    }
    case META_LINETO:
      return LineTo(s, r);
    case META_POLYGON:
      return Polygon(s, r, true);
    case META_POLYLINE:
      return Polygon(s, r, false);
    case META_POLYPOLYGON:
      return PolyPolygon(s, r);
    case META_RECTANGLE:
      return Rectangle(s, r);
    case META_ROUNDRECT:
      return RoundRect(s, r);
    case META_ELLIPSE:
      return Ellipse(s, r);
    case META_ARC:
    case META_PIE:
    case META_CHORD:
      return ArcShape(s, r, function);
    case META_PATBLT:
      return PatBlt(s, r);
    case META_TEXTOUT:
    case META_EXTTEXTOUT:
      return Text(s, r, function);
    case META_BITBLT:
    case META_STRETCHBLT:
      // These two records end playback as refused.
      return 1;
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_SETDIBTODEV:
    case META_STRETCHDIB:
      return Bitmap(s, r, bytes, function);
    default:
      // Functions not named above are skipped, so an unfamiliar record does not stop the picture.
      return 0;
  }
}
