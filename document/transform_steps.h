// What the object and mask transforms share: the matrix builders (angles in tenths of a degree,
// as commands and tools hand them over), the pixel a rect turns round, the resampling the
// current tool's smoothing asks for, the mirror-and-flip of a whole image, the box a matrix maps
// a rect's pixel edges to, and the drawing context that reports a record's progress.
#pragma once
#include <cstdint>

#include "geometry/matrix.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct DrawContext;
struct ImageHeader;

// Tenths of a degree as the matrices' millionths, rounded half away from zero; for angles within
// INT32_MAX / 100000 tenths either way, which the script player holds its angles to and which
// the menus, pages and drags stay well inside.
int32_t AngleTenthsToMillionths(int32_t tenths);

// Each sets the matrix to the identity and answers false when the mapping would change nothing:
// a move by (0, 0); a scale with a zero factor or both factors exactly 1; a rotation by 0; a
// skew by two zero angles. Otherwise the mapping about (cx, cy) is built and true answered.
bool MakeTranslateMatrix(Matrix2D* m, int32_t dx, int32_t dy);
bool MakeScaleMatrix(Matrix2D* m, double sx, double sy, int32_t cx, int32_t cy);
bool MakeRotateMatrix(Matrix2D* m, int32_t angle, int32_t cx, int32_t cy);
bool MakeSkewMatrix(Matrix2D* m, int32_t ax, int32_t ay, int32_t cx, int32_t cy);

// The whole pixel that quarter turns of the rect go round: its middle pixel; where a side of
// even length puts the middle between two pixels, the nearer pixel whose x + y is even (x and y
// both even when both sides are even). The rect turned a quarter about it has that same pixel
// as its own, so that a turn back, or turns on to a whole turn, end where the rect began.
POINT RectTurnCentre(const RectL& rect);

// Smoothed resampling when the current tool's anti-aliasing is on, else nearest.
void CtxUseToolSmoothing(DrawContext* ctx);
// Smoothed resampling with the flag set, else nearest.
void CtxSetSmoothing(DrawContext* ctx, int flag);
// Mirrors (left to right) and then flips (top to bottom) the whole image, and the second image
// when given. The last step's result; 1 when neither flag is set.
int ImgMirrorFlipPair(DrawContext* ctx, ImageHeader* image, ImageHeader* second, int horizontal,
                      int vertical);

// The rect's pixel edges (x0, bottom), (x0, top + 1), (x1 + 1, top + 1), (x1 + 1, bottom),
// moved by (dx, dy), mapped by the matrix, each taken as its nearest pixel edge (a half pixel,
// within the matrices' roundings, going the way the source's low edges map) and boxed; the
// mapped first corner goes to `first` (unrounded) when given. False, the box empty and `first` not written, when an edge
// moved or mapped lies past 32 bits.
bool MapRectEdges(RectL* box, const Matrix2D* m, const RectL& rect, int64_t dx, int64_t dy,
                  double* firstX = nullptr, double* firstY = nullptr);
// The rect of a w x h block of pixels whose lower-left pixel is (x, y); false, the rect not
// written, when the block is empty or a side or the size lies past 32 bits.
bool BoxInRange(RectL* rect, int64_t x, int64_t y, int64_t w, int64_t h);
// ImgTransform of the whole source into the destination through the matrix's linear part with
// the offset (tx, ty), in pixel edges: a destination pixel takes the source pixel under its
// centre or, smoothed, the blend of the source pixels whose centres lie round the point its
// centre maps from, so that a quarter turn moves every pixel whole and a pixel that lands on a
// pixel keeps its value.
int ImgTransformEdges(DrawContext* ctx, ImageHeader* source, ImageHeader* destination,
                      const Matrix2D& m, double tx, double ty);
// The rect's corners (x0, bottom), (x0, top), (x1, top), (x1, bottom) mapped and boxed; false,
// the box empty, when a mapped corner lies past 32 bits.
bool MapRectCorners(RectL* box, const Matrix2D* m, const RectL& rect);

// A new drawing context (reported when it cannot be made) that reports progress through the
// record with its progress base 0 and mode 2, resampling by the flag.
DrawContext* DocTransformContext(DocRecord* record, int smoothing);
