/*
 * Supplies the parts that turn metafile records into output calls: growable paths, shape outlines,
 * mapping matrices, and pens, brushes and bitmaps in the renderer's form. Shapes are appended to a
 * path in record coordinates; MfDrawMapped then applies a matrix, such as one from MfBuildMatrix,
 * and passes the path to the output table. Points and their types sit in two parallel arrays that
 * share one count and capacity. Nothing here keeps state between calls, so the caller owns each
 * path and releases it with MfPathFree.
 */
#include "io/metafile/mf_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "geometry/matrix.h"
#include "raster/display/dib_image.h"
#include "raster/image.h"
#include "render/image_ref.h"
#include "render/output_device.h"

namespace {

// Angles are whole numbers of millionths of a degree, which is why the conversions here use 1e6.
constexpr int64_t kTurn = MTX_FULL_TURN;
constexpr int64_t kQuarter = kTurn / 4;
constexpr double kPi = 3.14159265358979323846;

// A point on a circle of radius 256 around the origin: 90000000 gives (0, 256).
GeoPoint OnCircle(int64_t angle) {
  const double t = static_cast<double>(angle) / 1e6 * kPi / 180.0;
  return {static_cast<int32_t>(std::lround(256.0 * std::cos(t))),
          static_cast<int32_t>(std::lround(256.0 * std::sin(t)))};
}

// Clamped before rounding, because a value beyond the range of the result type has no defined
// conversion.
int32_t Round(double v) {
  if (v > MTX_COORD_MAX) return MTX_COORD_MAX;
  if (v < MTX_COORD_MIN) return MTX_COORD_MIN;
  return static_cast<int32_t>(std::lround(v));
}

}  // namespace

int MfPathInit(MfPath* path, int32_t capacity) {
  path->count = 0;
  path->capacity = capacity;
  path->points = static_cast<GeoPoint*>(std::malloc(sizeof(GeoPoint) * capacity));
  path->types = static_cast<uint8_t*>(std::malloc(capacity));
  if (path->points == nullptr || path->types == nullptr) {
    // Either array may have been obtained, so both are released; the caller gets an empty path.
    MfPathFree(path);
    return 0;
  }
  return 1;
}

// The record is zeroed afterwards, so a second call only frees null pointers.
void MfPathFree(MfPath* path) {
  std::free(path->points);
  std::free(path->types);
  *path = {};
}

// Makes room for `needed` points in total, not in addition. Without keep, the old points are
// dropped and count becomes 0, but only when new arrays are made: if the capacity already
// suffices, count stays as it was.
int MfPathReserve(MfPath* path, int64_t needed, bool keep) {
  if (needed <= path->capacity) return 1;
  if (needed > (1 << 26)) return 0;
  int64_t capacity = needed;
  // Kept paths grow in steps of 20: with capacity 100, a need of 101 gives 120 and a need of 121
  // gives 140.
  if (keep) capacity = path->capacity + ((needed - path->capacity + 19) / 20) * 20;
  // The new arrays are obtained before the old ones are touched, so a failure leaves the path
  // intact.
  auto* points = static_cast<GeoPoint*>(std::malloc(sizeof(GeoPoint) * capacity));
  auto* types = static_cast<uint8_t*>(std::malloc(capacity));
  if (points == nullptr || types == nullptr) {
    std::free(points);
    std::free(types);
    return 0;
  }
  if (keep) {
    std::memcpy(points, path->points, sizeof(GeoPoint) * path->count);
    std::memcpy(types, path->types, path->count);
  } else {
    path->count = 0;
  }
  std::free(path->points);
  std::free(path->types);
  path->points = points;
  path->types = types;
  path->capacity = static_cast<int32_t>(capacity);
  return 1;
}

// Needs at least one point, since the first one seeds the rectangle. With y up, bottom is the
// smallest y and top the largest.
RectL MfBoundsOf(const GeoPoint* points, int32_t count) {
  RectL r = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (int32_t i = 1; i < count; ++i) {
    r.x0 = std::min(r.x0, points[i].x), r.x1 = std::max(r.x1, points[i].x);
    r.bottom = std::min(r.bottom, points[i].y), r.top = std::max(r.top, points[i].y);
  }
  return r;
}

int32_t MfDrawMapped(const MfOutput* output, const Matrix2D* matrix, MfPath* path, FillDesc* fill,
                     PenDesc* pen, int32_t fillRule, ClipShape* clip, int32_t clipPath) {
  if (path->count == 0) return 0;
  // The points are transformed in place, so drawing the same path again would apply the matrix
  // twice. The bounds are taken afterwards, in output coordinates.
  MtxTransformPointsEx(path->points, matrix, path->count, true);
  const RectL bounds = MfBoundsOf(path->points, path->count);
  return output->drawPath(output->user, path->points, path->types, path->count, fill, pen, &bounds,
                          fillRule, clip, clipPath);
}

// Gives the number of saved states left after a restore, or -1 for a level that does not exist.
// Negative levels count back from the newest: -1 with 3 saved gives 2. Positive ones are absolute
// from 1: level 2 with 3 saved gives 1. Level 0 is refused.
int32_t MfRestoredCount(int32_t level, int32_t savedCount) {
  // Widened first, as the smallest 32-bit value has no positive counterpart.
  if (level < 0 && -static_cast<int64_t>(level) <= savedCount) return savedCount + level;
  if (level >= 1 && level <= savedCount) return level - 1;
  return -1;
}

PenDesc MfNoOutline() {
  PenDesc pen = {};
  pen.flags = PEN_NO_OUTLINE;
  MtxIdentity(&pen.matrix);
  return pen;
}

// Five points: the first corner is repeated at the end, and both ends carry MF_CLOSE.
void MfAddRectangle(MfPath* path, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  MfPathAdd(path, left, bottom, MF_MOVE | MF_CLOSE);
  MfPathAdd(path, left, top, MF_LINE);
  MfPathAdd(path, right, top, MF_LINE);
  MfPathAdd(path, right, bottom, MF_LINE);
  MfPathAdd(path, left, bottom, MF_LINE | MF_CLOSE);
}

// a and b are the horizontal and vertical distances from a corner to where its curve begins. The
// corners may come in either order; the offsets below run from the smaller x and y.
void MfAddRoundRect(MfPath* path, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int32_t a, int32_t b) {
  const int64_t x = std::min(left, right), y = std::min(top, bottom);
  const int64_t w = std::llabs(static_cast<int64_t>(right) - left);
  const int64_t h = std::llabs(static_cast<int64_t>(bottom) - top);
  // Control points sit at 0.45 of the radius from the edge, close to the 0.4477 of a true quarter
  // ellipse: radius 100 gives 45.
  const int64_t ca = static_cast<int64_t>(a) * 9 / 20, cb = static_cast<int64_t>(b) * 9 / 20;
  auto add = [&](int64_t px, int64_t py, uint8_t type) {
    // Sums stay in 64 bits until Round clamps them to the coordinate range.
    MfPathAdd(path, Round(static_cast<double>(x + px)), Round(static_cast<double>(y + py)), type);
  };
  add(a, 0, MF_MOVE | MF_CLOSE);
  add(w - a, 0, MF_LINE);
  add(w - ca, 0, MF_CONTROL), add(w, cb, MF_CONTROL), add(w, b, MF_CURVE);
  add(w, h - b, MF_LINE);
  add(w, h - cb, MF_CONTROL), add(w - ca, h, MF_CONTROL), add(w - a, h, MF_CURVE);
  add(a, h, MF_LINE);
  add(ca, h, MF_CONTROL), add(0, h - cb, MF_CONTROL), add(0, h - b, MF_CURVE);
  add(0, b, MF_LINE);
  add(0, cb, MF_CONTROL), add(ca, 0, MF_CONTROL), add(a, 0, MF_CURVE | MF_CLOSE);
}

// Appends the centre, the start point, one curve per piece and the centre again. The arc is first
// built on the circle of radius 256 and then stretched into the box.
void MfAddArc(MfPath* path, int64_t a, int64_t b, int32_t left, int32_t top, int32_t right,
              int32_t bottom) {
  a %= kTurn;
  if (a < 0) a += kTurn;
  // Lifts the end above the start by whole turns: from 270 to 90 degrees becomes 270 to 450. Equal
  // angles give a full turn, and the next line cuts anything longer to one turn.
  if (b <= a) b += ((a - b) / kTurn + 1) * kTurn;
  if (b - a > kTurn) b = a + kTurn;
  const int32_t first = path->count;
  MfPathAdd(path, 0, 0, MF_MOVE);
  GeoPoint p0 = OnCircle(a);
  MfPathAdd(path, p0.x, p0.y, MF_MOVE);
  for (int64_t at = a; at < b;) {
    // Pieces end at multiples of a quarter turn, so none spans more than 90 degrees: 45 to 200 is
    // split at 90 and 180.
    const int64_t next = std::min((at / kQuarter + 1) * kQuarter, b);
    const double phi = static_cast<double>(next - at) / 1e6 * kPi / 180.0;
    // The usual control distance for a circular arc, 4/3 tan(phi/4), in units of the radius 256: a
    // quarter turn gives 141.
    const int32_t g = static_cast<int32_t>(4.0 / 3.0 * std::tan(phi / 4) * 256);
    const GeoPoint p1 = OnCircle(next);
    // The controls lie on the tangents, forward from p0 and back from p1. From (256, 0) to (0,
    // 256) they are (256, 141) and (141, 256).
    MfPathAdd(path, p0.x - g * p0.y / 256, p0.y + g * p0.x / 256, MF_CONTROL);
    MfPathAdd(path, p1.x + g * p1.y / 256, p1.y - g * p1.x / 256, MF_CONTROL);
    MfPathAdd(path, p1.x, p1.y, MF_CURVE);
    p0 = p1;
    at = next;
  }
  MfPathAdd(path, 0, 0, MF_MOVE);
  const double x = std::min(left, right), y = std::min(top, bottom);
  const double w = std::fabs(static_cast<double>(right) - left);
  const double h = std::fabs(static_cast<double>(bottom) - top);
  // Only the points added here are mapped, from -256..256 to the box: with left 10 and width 100,
  // x = 0 becomes 60.
  for (int32_t i = first; i < path->count; ++i) {
    GeoPoint& p = path->points[i];
    p = {Round((p.x + 256) * w / 512 + x), Round((p.y + 256) * h / 512 + y)};
  }
}

// The angle as MfAddArc takes it: y is stretched by width over height, so the ellipse counts as a
// circle. In a box 200 wide and 100 high at the origin, point (150, 75) gives 45000000. Results
// can be negative; MfAddArc brings its start angle into one turn.
int64_t MfAngleInBox(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                     int32_t bottom) {
  const double w = static_cast<double>(right) - left, h = static_cast<double>(bottom) - top;
  const double cx = left + w / 2, cy = top + h / 2;
  const double angle = std::atan2(w * (y - cy) / h, x - cx) * 180.0 / kPi;
  return std::llround(angle * 1e6);
}

bool MfBuildMatrix(const MfMapping* m, bool keepAspect, const Matrix2D* extra, Matrix2D* out) {
  if (m->windowExtX == 0 || m->windowExtY == 0) return false;
  double sx = static_cast<double>(m->viewportExtX) / m->windowExtX;
  double sy = static_cast<double>(m->viewportExtY) / m->windowExtY;
  if (keepAspect) {
    // The smaller magnitude serves both axes, each keeping its own sign so that a mirrored axis
    // stays mirrored.
    const double s = std::min(std::fabs(sx), std::fabs(sy));
    sx = std::copysign(s, sx);
    sy = std::copysign(s, sy);
  }
  *out = {sx, 0, m->viewportOrgX - sx * m->windowOrgX,
          0,  sy, m->viewportOrgY - sy * m->windowOrgY};
  // The extra matrix is applied before the vertical flip about the given point; the order matters,
  // as the two need not commute.
  if (extra != nullptr) MtxConcat(out, extra);
  MtxScaleAbout(out, 1, -1, m->flipX, m->flipY);
  // Tiny extents or an extreme extra matrix can yield infinite or huge terms, which are refused
  // before any point is transformed.
  for (double v : {out->m0, out->m1, out->m2, out->m3, out->m4, out->m5})
    if (!std::isfinite(v) || std::fabs(v) > 1e12) return false;
  return true;
}

ColorRec MfColor(COLORREF color) {
  // The channels are passed blue first, red last.
  return ClrPlain(CLR_RGB, GetBValue(color), GetGValue(color), GetRValue(color), 0);
}

void MfPenToDesc(const MfPenRec* pen, double scale, bool enhanced, PenDesc* out) {
  static const uint16_t kDashes[4][6] = {
      {5, 5}, {1, 5}, {1, 5, 4, 5}, {1, 5, 1, 5, 4, 5}};
  static const uint16_t kDashCounts[4] = {2, 2, 4, 6};
  *out = {};
  const int32_t style = pen->style;
  if (style == 0 || style == 6) {
    out->flags = PEN_PLAIN;
  } else if (style >= 1 && style <= 4) {
    out->flags = PEN_DASHED;
    out->dashCount = kDashCounts[style - 1];
    // The whole row of six is copied, trailing zeros included; dashCount says how many entries
    // apply.
    std::memcpy(out->dashes, kDashes[style - 1], sizeof(kDashes[0]));
  } else if (style == 5) {
    out->flags = PEN_NO_OUTLINE;
  }
  // A mirrored mapping has a negative scale, but a width must not be negative.
  scale = std::fabs(scale);
  if (enhanced) {
    // Widths below 1 count as 1 here, and only a width that was really given is marked PEN_SCALED.
    out->width = Round(std::max(pen->widthX, 1) * scale);
    if (style != 5 && pen->widthX > 0) out->flags |= PEN_SCALED;
  } else {
    // Truncated where the enhanced branch rounds: width 3 at scale 2.5 gives 7 here and 8 there.
    // The cap keeps the cast in range.
    out->width = pen->widthX >= 1 ? static_cast<int32_t>(std::min(pen->widthX * scale, 1e9)) : 762;
  }
  out->stretch = 100;
  MtxIdentity(&out->matrix);
  out->color = MfColor(pen->color);
}

int32_t MfHatchPercent(int32_t hatch) {
  static const int32_t kPercent[6] = {4, 16, 8, 12, 20, 24};
  return hatch >= 0 && hatch < 6 ? kPercent[hatch] : 0;
}

// Hatches are replaced by one even colour, and only in opaque background mode. For other brushes
// the description stays zeroed.
void MfBrushToFill(const MfBrushRec* brush, int32_t backgroundMode, COLORREF background,
                   bool enhanced, FillDesc* out) {
  *out = {};
  if (brush->style == 0) {
    out->kind = FILL_DESC_UNIFORM;
    out->uniform.color = MfColor(brush->color);
  } else if (brush->style == 2 && backgroundMode == 2) {
    const int32_t k = MfHatchPercent(brush->hatch);
    int32_t rgb[3];
    for (int i = 0; i < 3; ++i) {
      const int32_t c = (brush->color >> (8 * i)) & 0xFF;
      const int32_t base = enhanced ? c : static_cast<int32_t>((background >> (8 * i)) & 0xFF);
      // Darkens the base by the hatch's share of the ink: white background, black hatch and 20
      // percent give 255 - 51 = 204. Since c - 255 is never positive, only the lower end needs a
      // clamp.
      rgb[i] = std::max(0, base + k * (c - 255) / 100);
    }
    out->kind = FILL_DESC_UNIFORM;
    out->uniform.color = MfColor(RGB(rgb[0], rgb[1], rgb[2]));
  }
}

// Averages the upper left pixels as stored, at most 8 by 8, into one colour. Headers or sizes that
// do not fit the given bytes give black.
COLORREF MfPatternAverage(const uint8_t* dib, size_t bytes, int32_t colorUsage) {
  // With colour usage 1 the table holds palette indices instead of colours, so it cannot be
  // averaged.
  if (colorUsage == 1) return RGB(255, 255, 255);
  if (bytes < 40) return 0;
  const uint32_t headerSize = MfU32(dib);
  const int32_t width = MfS32(dib + 4), height = MfS32(dib + 8);
  const int bits = MfU16(dib + 14);
  if (headerSize < 40 || headerSize > bytes || width <= 0 || height == 0) return 0;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
  uint64_t entries = 0;
  if (bits <= 8) {
    entries = MfU32(dib + 32);
    if (entries == 0 || entries > (1u << bits)) entries = 1u << bits;
  }
  const uint64_t tableEnd = headerSize + 4 * entries;
  // Rows are padded to four bytes: 10 pixels of 1 bit take 4 bytes, 10 of 24 bits take 32.
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const int32_t w = std::min(width, 8), h = std::min(std::abs(height), 8);
  // Only the rows sampled have to be present, not the whole bitmap.
  if (tableEnd + stride * h > bytes) return 0;
  uint32_t sum[3] = {0, 0, 0};
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = dib + tableEnd + stride * y;
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* bgr;
      uint8_t black[3] = {0, 0, 0};
      if (bits == 24) {
        bgr = row + 3 * x;
      } else {
        const uint32_t bit = static_cast<uint32_t>(x) * bits;
        // The leftmost pixel is in the highest bits: at 4 bits, pixel 5 starts at bit 20 and is
        // the low half of byte 2.
        const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        bgr = index < entries ? dib + headerSize + 4 * index : black;
      }
      sum[0] += bgr[2], sum[1] += bgr[1], sum[2] += bgr[0];
    }
  }
  const uint32_t count = static_cast<uint32_t>(w * h);
  // Adding half the count rounds to nearest: a sum of 100 over 64 pixels gives 2.
  return RGB((sum[0] + count / 2) / count, (sum[1] + count / 2) / count,
             (sum[2] + count / 2) / count);
}

bool MfDibIsOneBit(const uint8_t* dib, size_t bytes) { return bytes >= 16 && MfU16(dib + 14) == 1; }

// Answers 0 for an empty source or destination, 1 when the bitmap cannot be read, 2 when no
// reference can be made, else the output's own result.
int32_t MfDrawDib(const MfOutput* output, const uint8_t* dib, size_t bytes, const Matrix2D* matrix,
                  int32_t destX, int32_t destY, int32_t destW, int32_t destH, int32_t srcX,
                  int32_t srcY, int32_t srcW, int32_t srcH, FillDesc* fill, PenDesc* pen) {
  if (srcW == 0 || srcH == 0 || destW == 0 || destH == 0) return 0;
  ImageHeader* image = ImgFromDib(const_cast<uint8_t*>(dib), bytes);
  if (image == nullptr) return 1;
  ImageRef* ref = ImageRefFromImage(image);
  if (ref == nullptr) {
    ImgFree(image);
    return 2;
  }
  GeoPoint corners[2] = {{destX, destY},
                         {Round(static_cast<double>(destX) + destW),
                          Round(static_cast<double>(destY) + destH)}};
  MtxTransformPointsEx(corners, matrix, 2, true);
  // Signed scales: a destination that runs backwards after the mapping gives a negative one and so
  // a mirrored image.
  const double sx = (static_cast<double>(corners[1].x) - corners[0].x) / srcW;
  const double sy = (static_cast<double>(corners[1].y) - corners[0].y) / srcH;
  // Image rows run down as negative y; the source's lower corner becomes the origin.
  const double lowY = -(static_cast<double>(srcY) + srcH);
  // The y terms place the origin at the second corner: with corner y 100, srcY 10, srcH 20 and sy
  // -2, 100 + 20 - 60 = 60, which is 100 - 2 * 20.
  Matrix2D placement = {sx, 0, corners[0].x - srcX * sx + sx * srcX,
                        0, -sy, corners[0].y - srcY * sy - sy * lowY};
  const RectL source = {0, std::abs(srcH), std::abs(srcW), 0};
  // The corners are sorted, as mirroring can put either one first.
  const RectL destination = {std::min(corners[0].x, corners[1].x),
                             std::max(corners[0].y, corners[1].y),
                             std::max(corners[0].x, corners[1].x),
                             std::min(corners[0].y, corners[1].y)};
  const int32_t result = output->drawImage(output->user, ref, fill, pen, &source, &placement,
                                           &destination, MfDibIsOneBit(dib, bytes));
  // The reference is released before the image it was made from.
  ImageRefRelease(ref);
  ImgFree(image);
  return result;
}
