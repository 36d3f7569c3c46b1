// What the Windows and enhanced metafile interpreters share: the table of output functions they
// draw through, the object records and table slots, the growing point buffers, the shapes built
// as paths (rectangles, rounded rectangles, the arc builder), the mapping matrix, the outline
// and fill descriptions made from pens and brushes, the average colour of pattern brushes and
// the placement of packed bitmaps.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "geometry/geo_types.h"
#include "geometry/matrix.h"
#include "platform/gdi/gdi_types.h"
#include "raster/rect.h"
#include "render/fill_desc.h"
#include "render/style_rec.h"

struct ClipShape;
struct ImageRef;

// The output functions, each given `user` first. Results: 0 done; any other ends a Windows
// metafile's playback.
struct MfOutput {
  // A path of count points filled by the rule (1 alternate, 2 winding); with clipPath set it
  // is pushed into `clip` as a clip instead.
  int32_t (*drawPath)(void* user, const GeoPoint* points, const uint8_t* types, int32_t count,
                      FillDesc* fill, PenDesc* pen, const RectL* bounds, int32_t fillRule,
                      ClipShape* clip, int32_t clipPath);
  // A text run: positions relative to the start (in the run's matrix), 16-bit codes.
  int32_t (*drawText)(void* user, int32_t fontId, uint32_t styleBits, int32_t size,
                      int32_t angle, Matrix2D* matrix, GeoPoint* positions,
                      const uint16_t* codes, int32_t count, FillDesc* fill, PenDesc* pen,
                      const RectL* box);
  int32_t (*drawImage)(void* user, ImageRef* image, FillDesc* fill, PenDesc* pen,
                       const RectL* source, const Matrix2D* placement, const RectL* destination,
                       int32_t oneBit);
  int32_t (*pushClip)(void* user, ClipShape* shape, int32_t mode);
  int32_t (*popClip)(void* user);
  void* user;
};

enum : uint8_t {
  MF_OBJ_PEN = 16,
  MF_OBJ_BRUSH = 32,
  MF_OBJ_FONT = 48,
  MF_OBJ_FREE = 254,
  MF_OBJ_PLACE = 255,  // holds its place only (palettes, regions)
};

struct MfObjectEntry {
  uint8_t kind;   // MF_OBJ_*
  int32_t index;  // into the kind's table
};

struct MfPenRec {
  int32_t style, widthX, widthY;
  COLORREF color;
};

struct MfBrushRec {
  int32_t style;
  COLORREF color;
  int32_t hatch;
};

using MfFontRec = LOGFONTA;

// Node types the interpreters make; every node carries NODE_ATTR.
enum : uint8_t {
  MF_MOVE = 0x04,
  MF_LINE = 0x44,
  MF_CONTROL = 0xC4,
  MF_CURVE = 0x84,
  MF_CLOSE = 0x08,
};

// Points and node types with a capacity.
struct MfPath {
  GeoPoint* points;
  uint8_t* types;
  int32_t count;
  int32_t capacity;
};

// 1, or 0 when memory runs out.
int MfPathInit(MfPath* path, int32_t capacity);
void MfPathFree(MfPath* path);
// Room for `needed` points in all. A shape buffer (keep false) is replaced by a larger pair; a
// gathering buffer keeps its points and grows by 20 at a time. 0 when memory runs out.
int MfPathReserve(MfPath* path, int64_t needed, bool keep);
// Appends without checking the capacity.
inline void MfPathAdd(MfPath* path, int32_t x, int32_t y, uint8_t type) {
  path->points[path->count] = {x, y};
  path->types[path->count++] = type;
}

// A table grown by `by` entries when `count` has reached its capacity; false without memory.
template <class T>
bool MfGrow(T** table, int32_t count, int32_t* capacity, int32_t by) {
  if (count < *capacity) return true;
  const int64_t wanted = static_cast<int64_t>(*capacity) + by;
  if (wanted > (1 << 24)) return false;
  T* grown = static_cast<T*>(std::realloc(*table, sizeof(T) * wanted));
  if (grown == nullptr) return false;
  *table = grown;
  *capacity = static_cast<int32_t>(wanted);
  return true;
}

// Bounds of count >= 1 points, top the larger y.
RectL MfBoundsOf(const GeoPoint* points, int32_t count);
// The path mapped in place by `matrix` and handed to the output's draw-path with its bounds
// (into `clip` while `clipPath` is set); count 0 draws nothing and answers 0.
int32_t MfDrawMapped(const MfOutput* output, const Matrix2D* matrix, MfPath* path, FillDesc* fill,
                     PenDesc* pen, int32_t fillRule, ClipShape* clip, int32_t clipPath);
// An extent scaled by num / den (den not 0), held to about ±2e9.
inline int32_t MfScaledExtent(int32_t extent, int32_t num, int32_t den) {
  return static_cast<int32_t>(std::clamp(static_cast<double>(num) / den * extent, -2e9, 2e9));
}
// How many saved states a restore to `level` keeps of `savedCount` (a negative level counts
// back from the newest); -1 when there are not that many.
int32_t MfRestoredCount(int32_t level, int32_t savedCount);
// An outline of kind 1 (none).
PenDesc MfNoOutline();

// Room the builders below need at most.
inline constexpr int32_t MF_ARC_MAX_NODES = 20;

// The five-node closed rectangle from (left, bottom).
void MfAddRectangle(MfPath* path, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The seventeen-node rounded rectangle, the corner's horizontal extent a and vertical b.
void MfAddRoundRect(MfPath* path, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int32_t a, int32_t b);
// The arc builder from angle a to b (millionths of a degree) in the box: the centre, the start,
// the cubic pieces and the centre again; the index of the start node is path->count before.
void MfAddArc(MfPath* path, int64_t a, int64_t b, int32_t left, int32_t top, int32_t right,
              int32_t bottom);
// The angle of (x, y) around the box's centre, the box made round, in millionths of a degree.
int64_t MfAngleInBox(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                     int32_t bottom);

struct MfMapping {
  int32_t windowOrgX, windowOrgY, windowExtX, windowExtY;
  int32_t viewportOrgX, viewportOrgY, viewportExtX, viewportExtY;
  int32_t flipX, flipY;
};
// Translate by -window origin, scale by viewport / window extent (with keepAspect both by the
// smaller magnitude, signs kept), translate by the viewport origin, then `extra` (null: none),
// then mirror y about the flip line. False when a window extent is 0 or a factor is not finite.
bool MfBuildMatrix(const MfMapping* mapping, bool keepAspect, const Matrix2D* extra,
                   Matrix2D* out);

// A colour record of the RGB model (blue, green, red) from a COLORREF.
ColorRec MfColor(COLORREF color);
// The outline of a pen; `enhanced` takes max(width, 1) and marks scaled pens.
void MfPenToDesc(const MfPenRec* pen, double scale, bool enhanced, PenDesc* out);
// The fill of a brush; a hatch over an opaque background is a tint of the brush colour over
// the background (over white when `enhanced`).
void MfBrushToFill(const MfBrushRec* brush, int32_t backgroundMode, COLORREF background,
                   bool enhanced, FillDesc* out);
// The hatch tint k of a hatch style.
int32_t MfHatchPercent(int32_t hatch);
// The average of the top-left pixels (at most 8 x 8) of a packed bitmap as a COLORREF; white for
// palette-index colours, black for depths other than 1, 4, 8 and 24 or a bitmap cut short.
COLORREF MfPatternAverage(const uint8_t* dib, size_t bytes, int32_t colorUsage);

// A packed bitmap placed with its source rectangle onto the destination rectangle (logical
// units, mapped by `matrix`), drawn with the fill and outline given. 0 done or nothing to draw
// (a source or destination of width or height 0), 1 when the bitmap is refused, 2 when no image
// object can be made, else the draw-image result.
int32_t MfDrawDib(const MfOutput* output, const uint8_t* dib, size_t bytes, const Matrix2D* matrix,
                  int32_t destX, int32_t destY, int32_t destW, int32_t destH, int32_t srcX,
                  int32_t srcY, int32_t srcW, int32_t srcH, FillDesc* fill, PenDesc* pen);
// True when the packed bitmap has 1 bit per pixel.
bool MfDibIsOneBit(const uint8_t* dib, size_t bytes);

// A coordinate held to the range the matrices map.
inline int32_t MfClampCoord(double v) {
  if (!(v == v)) return 0;
  return v < MTX_COORD_MIN ? MTX_COORD_MIN : v > MTX_COORD_MAX ? MTX_COORD_MAX : static_cast<int32_t>(v);
}

// Little-endian reads at a byte offset the caller has checked.
inline int16_t MfS16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
inline uint16_t MfU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t MfU32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t MfS32(const uint8_t* p) { return static_cast<int32_t>(MfU32(p)); }
