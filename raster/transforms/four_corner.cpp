/*
 * Draws a rectangle of one image into a four-cornered area of another, or of a new image sized to
 * that area. ImgPerspectiveCore checks the input, chooses or creates the destination and passes a
 * WarpParams to Draw, which prepares mask and transparency and has Classify sort the quad. A
 * convex quad goes to ImgWarpDriver; a crossed or dented one is cut into two sections that
 * DrawSections warps in turn. The temporary bit images hang on the WarpParams, and
 * ImgPerspectiveCore frees them whether or not the drawing succeeds.
 */
#include "raster/transforms/four_corner.h"

#include <cstring>
#include <initializer_list>

#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/palettes/palette.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "raster/transforms/quad_geometry.h"
#include "raster/transforms/warp_driver.h"
#include "raster/transforms/warp_kernels.h"
#include "raster/transforms/warp_quad.h"
#include "raster/transforms/warp_rows.h"
#include "raster/transforms/xform_result.h"

namespace {

// Coordinates stay strictly inside plus or minus 2^26, so the quarter-pixel values in Draw stay
// inside 2^28 and their differences still fit a 32-bit LONG.
constexpr LONG kQuadLimit = LONG(1) << 26;
constexpr int32_t kProgressTotal = 200;
constexpr int32_t kProgressShare = 100;

bool HasRuns(const ImageHeader* image) {
  return image->transparency && image->transparency->runs;
}

// Paints the whole new image with the context's back colour through a context of its own.
int PaintBack(const DrawContext* ctx, ImageHeader* image) {
  ColorRec back;
  CtxGetBackColor(&back, ctx);
  DrawContext* paint = CtxCreate();
  if (!paint) return 0;
  const int ok = ImgPaintBox(paint, image, 0, 0, image->width, image->height, &back);
  CtxFree(paint);
  return ok;
}

// One row of the section table: the source corners (indices into A, B, C, D, U, V) and the
// destination corners of both orders (indices into Q0 .. Q3, X).
struct Section {
  int source[4];
  // Each section repeats one destination corner, which makes it a triangle: case 1 begins with Q0,
  // X, X, Q3. The second order is the same outline walked the other way from the same first
  // corner: Q0, Q3, X, X.
  int first[4];
  int second[4];
};

// These indices must keep the order of the src and dst arrays in DrawSections.
enum { kA, kB, kC, kD, kU, kV };
enum { kQ0, kQ1, kQ2, kQ3, kX };

// Case 1: Q0Q1 crosses Q2Q3; 2: Q3Q0 crosses Q1Q2; 3: the midpoint of Q0Q2 outside; 4: the
// midpoint of Q1Q3 outside.
constexpr Section kSections[4][2] = {
    {{{kA, kU, kV, kD}, {kQ0, kX, kX, kQ3}, {kQ0, kQ3, kX, kX}},
     {{kB, kU, kV, kC}, {kQ1, kX, kX, kQ2}, {kQ1, kQ2, kX, kX}}},
    {{{kA, kU, kV, kB}, {kQ0, kX, kX, kQ1}, {kQ0, kQ1, kX, kX}},
     {{kD, kU, kV, kC}, {kQ3, kX, kX, kQ2}, {kQ3, kQ2, kX, kX}}},
    {{{kB, kA, kA, kD}, {kQ1, kQ0, kQ0, kQ3}, {kQ1, kQ3, kQ0, kQ0}},
     {{kB, kC, kC, kD}, {kQ1, kQ2, kQ2, kQ3}, {kQ1, kQ3, kQ2, kQ2}}},
    {{{kA, kB, kB, kC}, {kQ0, kQ1, kQ1, kQ2}, {kQ0, kQ2, kQ1, kQ1}},
     {{kA, kD, kD, kC}, {kQ0, kQ3, kQ3, kQ2}, {kQ0, kQ2, kQ3, kQ3}}},
};

POINT Mid(const POINT& a, const POINT& b) {
  // The sum is taken in 64 bits, and the halving rounds toward zero: -3 and 0 give -1.
  return {LONG((int64_t{a.x} + b.x) / 2), LONG((int64_t{a.y} + b.y) / 2)};
}

// Classifies the quad (quarter pixels): 0 convex, 1 .. 4 the cut cases, with the crossing
// point and the two source points carried onto the rect's edges.
int Classify(const POINT* q, const POINT* s, POINT* x, POINT* u, POINT* v) {
  // Crossings are tested first, as the midpoint tests below are meant for outlines that do not
  // cross themselves. Here u lies on AB and v on CD.
  if (ImgLineIntersect(x, &q[0], &q[1], &q[2], &q[3], 0)) {
    ImgCarrySegmentPoint(u, &s[kA], &s[kB], x, &q[0], &q[1]);
    ImgCarrySegmentPoint(v, &s[kC], &s[kD], x, &q[2], &q[3]);
    return 1;
  }
  if (ImgLineIntersect(x, &q[3], &q[0], &q[1], &q[2], 0)) {
    ImgCarrySegmentPoint(v, &s[kB], &s[kC], x, &q[1], &q[2]);
    // In this case u lies on DA and v on BC, the places where the case 2 rows of the table expect
    // them.
    ImgCarrySegmentPoint(u, &s[kD], &s[kA], x, &q[3], &q[0]);
    return 2;
  }
  // In a dented quad one diagonal runs outside, and the cut follows the other. For (0,0), (40,0),
  // (10,10), (0,40) the midpoint (5,5) of Q0Q2 is inside but (20,20) of Q1Q3 is not, so case 4
  // cuts along Q0Q2.
  const POINT m02 = Mid(q[0], q[2]), m13 = Mid(q[1], q[3]);
  if (!ImgPointInQuad(&m02, &q[0], &q[1], &q[2], &q[3])) return 3;
  if (!ImgPointInQuad(&m13, &q[0], &q[1], &q[2], &q[3])) return 4;
  return 0;
}

// Draws the two sections of a cut case: 1, or 0 when one fails (the first section's pixels stay).
int DrawSections(WarpJob* job, int kind, const POINT* q4, const POINT* s4, const POINT& x,
               const POINT& u, const POINT& v) {
  const POINT src[6] = {s4[0], s4[1], s4[2], s4[3], u, v};
  const POINT dst[5] = {q4[0], q4[1], q4[2], q4[3], x};
  for (const Section& section : kSections[kind - 1]) {
    // All three setups belong to one section and have to be renewed before ImgWarpRows runs.
    ImgWarpSetup(&job->source, &src[section.source[0]], &src[section.source[1]],
                 &src[section.source[2]], &src[section.source[3]]);
    ImgWarpSetup(&job->firstOrder, &dst[section.first[0]], &dst[section.first[1]],
                 &dst[section.first[2]], &dst[section.first[3]]);
    ImgWarpSetup(&job->secondOrder, &dst[section.second[0]], &dst[section.second[1]],
                 &dst[section.second[2]], &dst[section.second[3]]);
    if (!ImgWarpRows(job)) return 0;
  }
  return 1;
}

// Steps 6 on: masks and transparency, the kernel, the classification and the drawing. 1 or 0.
int Draw(WarpParams* params, const RectL& rect, const POINT* quad) {
  ImageHeader* src = params->source;
  ImageHeader* dst = params->destination;
  // A destination that already has a mask keeps it; otherwise it gets one of its own size, filled
  // with 0.
  if (params->hasMask && !dst->mask) {
    ImageHeader* mask = ImgCreate(IMG_MASK8, dst->width, dst->height, dst->resolutionX,
                                  dst->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
    if (!mask) return 0;
    ImgSetMask(nullptr, nullptr, dst, mask, nullptr);
    if (!ImgFill(mask, 0)) return 0;
  }
  if (HasRuns(src)) {
    // Both bit images are stored in params at once, so an early return here still leaves them for
    // ImgPerspectiveCore to free.
    params->sourceBits = ImgFromMaskRec1(src->transparency);
    // The destination's transparency is collected afresh, so its bits start clear.
    params->destinationBits = ImgCreate(IMG_BITS1, dst->width, dst->height, dst->resolutionX,
                                        dst->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
    if (!params->sourceBits || !params->destinationBits || !ImgFill(params->destinationBits, 0)) {
      return 0;
    }
  }
  WarpJob job = {};
  job.params = params;
  if (params->smooth) ImgBilinearWeights(job.weights);
  params->rowKernel = ImgWarpRowKernelFor(src, params->smooth);
  // A source without a row kernel is refused before anything is drawn, also for a convex quad.
  if (!params->rowKernel) return 0;

  // Quarter pixels: the rect's corners A, B, C, D and the quad's Q0 .. Q3.
  const POINT s4[4] = {{rect.x0 * 4, rect.top * 4},
                       {rect.x1 * 4, rect.top * 4},
                       {rect.x1 * 4, rect.bottom * 4},
                       {rect.x0 * 4, rect.bottom * 4}};
  POINT q4[4];
  // The sections work in these quarter pixels, whereas ImgWarpDriver below receives the quad and
  // rect in whole pixels.
  for (int i = 0; i < 4; ++i) q4[i] = {quad[i].x * 4, quad[i].y * 4};
  POINT x = {0, 0}, u = {0, 0}, v = {0, 0};
  const int kind = Classify(q4, s4, &x, &u, &v);
  int ok = kind == 0 ? ImgWarpDriver(params->context, quad, dst, params->destinationBits, &rect,
                                     src, params->smooth)
                     : DrawSections(&job, kind, q4, s4, x, u, v);
  // Without source runs there are no destination bits, and the result is complete here.
  if (!ok || !params->destinationBits) return ok;
  MaskRec* record = MaskRecCreate(dst->width, dst->height);
  if (!record || !MaskRecFromBits(record, params->destinationBits, nullptr)) {
    MaskRecFree(record);
    return 0;
  }
  // The destination takes the new record, and the record this call hands back is freed.
  MaskRecFree(ImgSetTransparency(dst, record));
  return 1;
}

}  // namespace

ImageHeader* ImgPerspective(DrawContext* ctx, ImageHeader* destination, ImageHeader* source,
                            const RectL* sourceRect, const POINT* quad) {
  return ImgPerspectiveCore(ctx, destination, source, sourceRect, quad);
}

ImageHeader* ImgPerspectiveCore(DrawContext* ctx, ImageHeader* destination, ImageHeader* source,
                                const RectL* sourceRect, const POINT* quad) {
  if (!source || !sourceRect || !quad || !ctx) return nullptr;
  for (int i = 0; i < 4; ++i) {
    if (quad[i].x <= -kQuadLimit || quad[i].x >= kQuadLimit || quad[i].y <= -kQuadLimit ||
        quad[i].y >= kQuadLimit) {
      return nullptr;
    }
  }
  const RectL& r = *sourceRect;
  for (const LONG v : {r.x0, r.x1, r.top, r.bottom}) {
    if (v <= -kQuadLimit || v >= kQuadLimit) return nullptr;
  }
  // Zeroed, so bit images that Draw does not create stay null.
  WarpParams params = {};
  params.source = source;
  params.context = ctx;
  params.progressTotal = kProgressTotal;
  params.progressShare = kProgressShare;
  // Palette indices are not amounts of colour, so blending neighbouring ones would give unrelated
  // entries; paletted sources go unsmoothed.
  params.smooth = CtxGetResampleMode(ctx) == CTX_RESAMPLE_SMOOTH && source->type != IMG_PALETTED;
  params.hasMask = source->mask ? 1 : 0;
  RectL rect, bounds;
  RectNormalize(&rect, sourceRect);
  RectBoundPoints(&bounds, quad, 4);
  POINT relative[4];
  const POINT* at = quad;
  ImageHeader* made = nullptr;
  if (destination) {
    if (destination->type != source->type) return nullptr;
    // Equal types are not enough for paletted images: an index has to mean the same colour on both
    // sides.
    if (source->type == IMG_PALETTED &&
        (destination->bitsPerPixel != source->bitsPerPixel ||
         !PalSameEntries(destination->palette, source->palette))) {
      return nullptr;
    }
  } else {
    // The bounds include both edges: corners from 10 to 19 need 19 - 10 + 1 = 10 pixels.
    made = XformNewResult(source, int64_t{bounds.x1} - bounds.x0 + 1,
                          int64_t{bounds.top} - bounds.bottom + 1);
    if (!made) return nullptr;
    // A source with runs gives the result a transparency record in Draw, so the back colour is
    // painted just for sources without them.
    if (!HasRuns(source) && !PaintBack(ctx, made)) {
      ImgFree(made);
      return nullptr;
    }
    // The new image starts at the lower-left of the bounds, so the quad moves with it: with
    // bounds.x0 = 10, a corner at 10 goes to 0.
    for (int i = 0; i < 4; ++i) relative[i] = {quad[i].x - bounds.x0, quad[i].y - bounds.bottom};
    at = relative;
    destination = made;
  }
  params.destination = destination;
  const int ok = Draw(&params, rect, at);
  ImgFree(params.sourceBits);
  ImgFree(params.destinationBits);
  if (!ok) {
    // `made` is null when the caller supplied the destination; that image is not freed and keeps
    // what was drawn before the failure.
    ImgFree(made);
    return nullptr;
  }
  return destination;
}
