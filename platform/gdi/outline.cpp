// Glyph outlines and glyph bitmaps (GetGlyphOutlineA).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/font_engine.h"

namespace {

// The fraction counts upward from the whole part, also below zero: 1.5 is value 1 with fract
// 0x8000, and -0.5 is value -1 with fract 0x8000.
FT_Fixed Fixed(const FIXED& f) { return (static_cast<FT_Fixed>(f.value) << 16) | f.fract; }

POINTFX ToPointFx(FT_Vector v) {
  // 26.6 to 16.16
  const int32_t x = static_cast<int32_t>(v.x * 1024), y = static_cast<int32_t>(v.y * 1024);
  // An x of 96 is 1.5 pixels in 26.6; times 1024 it is 0x18000, which splits into fract 0x8000 and
  // value 1.
  return {{static_cast<WORD>(x & 0xFFFF), static_cast<short>(x >> 16)},
          {static_cast<WORD>(y & 0xFFFF), static_cast<short>(y >> 16)}};
}

FT_Vector Mid(FT_Vector a, FT_Vector b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

void Put(std::vector<uint8_t>* out, const void* data, size_t bytes) {
  const auto* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + bytes);
}

// One record: its type, its points.
void PutCurve(std::vector<uint8_t>* out, WORD type, const std::vector<FT_Vector>& points) {
  // An empty run writes nothing, so no record with a zero point count appears. Otherwise a record
  // is 4 bytes of header and 8 for each point: three points take 28 bytes.
  if (points.empty()) return;
  const WORD header[2] = {type, static_cast<WORD>(points.size())};
  Put(out, header, sizeof header);
  for (const FT_Vector& p : points) {
    const POINTFX q = ToPointFx(p);
    Put(out, &q, sizeof q);
  }
}

// The contours as polygon headers followed by curve records; `cubic` turns quadratic
// splines into cubic curves.
void BuildContours(const FT_Outline& outline, bool cubic, std::vector<uint8_t>* out) {
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    // FreeType stores the index of each contour's last point, inclusive, so the next contour
    // begins one after it.
    const int last = outline.contours[c];
    struct Pt {
      FT_Vector v;
      char tag;
    };
    std::vector<Pt> pts;
    for (int i = first; i <= last; ++i)
      pts.push_back({outline.points[i], static_cast<char>(FT_CURVE_TAG(outline.tags[i]))});
    first = last + 1;
    if (pts.empty()) continue;
    // Start at an on-curve point (the middle of two control points when there is none).
    size_t startAt = 0;
    while (startAt < pts.size() && pts[startAt].tag != FT_CURVE_TAG_ON) ++startAt;
    if (startAt == pts.size()) {
      // In a contour with only quadratic control points, the middle of the last and the first lies
      // on the curve, so it can serve as the start.
      pts.insert(pts.begin(), {Mid(pts.back().v, pts.front().v), FT_CURVE_TAG_ON});
      startAt = 0;
    }
    std::vector<Pt> ring(pts.begin() + startAt, pts.end());
    // Rotates the contour so that it begins on the curve while keeping its order: off, on, off
    // with startAt 1 becomes points 1, 2, 0.
    ring.insert(ring.end(), pts.begin(), pts.begin() + startAt);
    const size_t headerAt = out->size();
    TTPOLYGONHEADER header = {0, TT_POLYGON_TYPE, ToPointFx(ring[0].v)};
    Put(out, &header, sizeof header);
    const size_t n = ring.size();
    size_t i = 1;
    FT_Vector current = ring[0].v;
    auto at = [&](size_t k) { return ring[k % n]; };
    // Position n wraps to the starting point, so the last record closes the contour explicitly. A
    // triangle gives one line record with points 1, 2 and 0.
    while (i <= n) {
      std::vector<FT_Vector> points;
      if (at(i).tag == FT_CURVE_TAG_ON) {
        while (i <= n && at(i).tag == FT_CURVE_TAG_ON) points.push_back(at(i++).v);
        PutCurve(out, TT_PRIM_LINE, points);
      } else if (at(i).tag == FT_CURVE_TAG_CONIC) {
        std::vector<FT_Vector> controls;
        while (i <= n && at(i).tag == FT_CURVE_TAG_CONIC) controls.push_back(at(i++).v);
        const FT_Vector end = at(i++).v;  // the next on-curve point (at worst the start)
        if (!cubic) {
          points = controls;
          points.push_back(end);
          PutCurve(out, TT_PRIM_QSPLINE, points);
        } else {
          // Each control point with the implied on-curve points around it is one cubic.
          for (size_t k = 0; k < controls.size(); ++k) {
            const FT_Vector q = controls[k];
            const FT_Vector to = k + 1 < controls.size() ? Mid(q, controls[k + 1]) : end;
            // Raises a quadratic piece to a cubic by putting each control two thirds of the way
            // from an end point to q. With ends 0 and 60 and q at 30, the controls are 20 and 40.
            points.push_back({current.x + 2 * (q.x - current.x) / 3, current.y + 2 * (q.y - current.y) / 3});
            points.push_back({to.x + 2 * (q.x - to.x) / 3, to.y + 2 * (q.y - to.y) / 3});
            points.push_back(to);
            // The next piece starts where this one ended, so current has to advance inside the
            // loop.
            current = to;
          }
          PutCurve(out, TT_PRIM_CSPLINE, points);
        }
      } else {
        while (i + 2 <= n && at(i).tag == FT_CURVE_TAG_CUBIC) {
          points.push_back(at(i).v);
          points.push_back(at(i + 1).v);
          points.push_back(at(i + 2).v);
          i += 3;
        }
        // With fewer than three points left nothing was consumed, and without this exit the outer
        // loop would repeat forever.
        if (points.empty()) break;
        PutCurve(out, TT_PRIM_CSPLINE, points);
      }
      if (!points.empty()) current = points.back();
    }
    // The size covers the header and its records, so it is known only now. An offset is used
    // because the inserts may have reallocated the vector and made a pointer to the header stale.
    const DWORD bytes = static_cast<DWORD>(out->size() - headerAt);
    std::memcpy(out->data() + headerAt, &bytes, sizeof bytes);
  }
}

}  // namespace

// Fills the metrics for every accepted format, then returns the byte count of the bitmap or
// outline data, or 1 for GGO_METRICS. A null or zero-sized buffer gets the needed size; one that
// is too small gets GDI_ERROR and no data.
DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics,
                       DWORD bufferBytes, LPVOID buffer, const MAT2* matrix) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || metrics == nullptr || matrix == nullptr) return GDI_ERROR;
  const bool byIndex = format & GGO_GLYPH_INDEX;
  const UINT kind = format & ~GGO_GLYPH_INDEX;
  if (kind != GGO_METRICS && kind != GGO_BITMAP && kind != GGO_NATIVE && kind != GGO_BEZIER &&
      kind != GGO_GRAY8_BITMAP)
    return GDI_ERROR;
  // Held to the end because the glyph slot belongs to the face, and another load on that face
  // would overwrite it while it is being read.
  std::lock_guard<std::mutex> guard(FontLock());
  FontInstance* f = FontFor(d);
  if (f == nullptr || !FontLoadOutline(f, character, byIndex)) return GDI_ERROR;
  FT_GlyphSlot slot = static_cast<FT_Face>(f->face)->glyph;
  // The outline with the caller's matrix applied (x' = m11 x + m21 y, y' = m12 x + m22 y).
  FT_Outline outline;
  if (FT_Outline_New(slot->library, static_cast<FT_UInt>(slot->outline.n_points),
                     slot->outline.n_contours, &outline) != 0)
    return GDI_ERROR;
  // The matrix and the later shift work on a copy, so the outline in the font's glyph slot stays
  // as loaded.
  FT_Outline_Copy(&slot->outline, &outline);
  // FT_Matrix lists xx, xy, yx, yy, so eM21 comes before eM12.
  FT_Matrix m = {Fixed(matrix->eM11), Fixed(matrix->eM21), Fixed(matrix->eM12), Fixed(matrix->eM22)};
  FT_Outline_Transform(&outline, &m);
  FT_Vector advance = slot->advance;
  FT_Vector_Transform(&advance, &m);
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  // Rounds the box outward to whole pixels: xMin -10 and xMax 70 in 26.6 give x0 = -1 and x1 = 2,
  // a width of 3. A blank glyph still reports 1 by 1.
  const long x0 = box.xMin >> 6, y0 = box.yMin >> 6;
  const long x1 = (box.xMax + 63) >> 6, y1 = (box.yMax + 63) >> 6;
  const UINT width = static_cast<UINT>(std::max(1L, x1 - x0));
  const UINT height = static_cast<UINT>(std::max(1L, y1 - y0));
  *metrics = {width, height, {static_cast<LONG>(x0), static_cast<LONG>(y1)},
              static_cast<short>((advance.x + 32) >> 6), static_cast<short>((advance.y + 32) >> 6)};

  std::vector<uint8_t> data;
  DWORD result = 1;
  if (kind == GGO_BITMAP || kind == GGO_GRAY8_BITMAP) {
    const bool mono = kind == GGO_BITMAP;
    // Rows are padded to four bytes: 33 mono pixels take 8 bytes, and so do 5 grey ones.
    const UINT pitch = mono ? (width + 31) / 32 * 4 : (width + 3) & ~3u;
    data.assign(static_cast<size_t>(pitch) * height, 0);
    // Grey is rendered unpadded here first, then rescaled into the padded rows of data. Mono is
    // rendered straight into data.
    std::vector<uint8_t> grey(mono ? 0 : static_cast<size_t>(width) * height);
    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.rows = height;
    target.width = width;
    target.pitch = mono ? static_cast<int>(pitch) : static_cast<int>(width);
    target.pixel_mode = mono ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY;
    target.num_grays = 256;
    target.buffer = mono ? data.data() : grey.data();
    // FreeType draws the area that starts at the origin, so the lower left corner of the box is
    // moved there first; otherwise parts at negative coordinates would be cut off.
    FT_Outline_Translate(&outline, -x0 * 64, -y0 * 64);
    FT_Outline_Get_Bitmap(slot->library, &outline, &target);
    // Grey levels run from 0 to 64.
    for (size_t k = 0; k < grey.size(); ++k)
      data[(k / width) * pitch + k % width] = static_cast<uint8_t>((grey[k] * 64 + 127) / 255);
    result = static_cast<DWORD>(data.size());
  } else if (kind == GGO_NATIVE || kind == GGO_BEZIER) {
    BuildContours(outline, kind == GGO_BEZIER, &data);
    result = static_cast<DWORD>(data.size());
  }
  FT_Outline_Done(slot->library, &outline);
  if (kind == GGO_METRICS) return result;
  if (buffer == nullptr || bufferBytes == 0) return result;
  if (bufferBytes < data.size()) return GDI_ERROR;
  std::memcpy(buffer, data.data(), data.size());
  return result;
}
