// Drawing contexts: defaults, setters with their previous values, and the null context.
#include "raster/draw_context.h"

#include <gtest/gtest.h>

#include "foundation/memory/memory.h"
#include "raster/fill.h"
#include "raster/nib.h"
#include "raster/stroke_brush.h"

namespace {

// Checks a plain, unnamed colour in stored order, blue, green, red, so 200, 0, 0 is a blue and 0,
// 255, 255 a yellow. Its checks are EXPECTs, so every part that differs is reported and the
// calling test carries on.
void ExpectColor(const ColorRec& c, int16_t model, uint8_t b, uint8_t g, uint8_t r) {
  EXPECT_EQ(c.model, model);
  EXPECT_EQ(c.kind, CLR_KIND_PLAIN);
  EXPECT_EQ(c.name, nullptr);
  EXPECT_EQ(c.comp[0], b);
  EXPECT_EQ(c.comp[1], g);
  EXPECT_EQ(c.comp[2], r);
}

TEST(Context, Defaults) {
  DrawContext* ctx = CtxCreate();
  ASSERT_NE(ctx, nullptr);
  ExpectColor(ctx->backColor, CLR_RGB, 200, 0, 0);
  ExpectColor(ctx->foreColor, CLR_RGB, 0, 255, 255);
  EXPECT_EQ(ctx->ditherMode, 3);
  EXPECT_EQ(ctx->resampleMode, 1);
  EXPECT_EQ(ctx->mergeMode, 0);
  EXPECT_EQ(ctx->qualityMode, 0);
  EXPECT_EQ(ctx->opacity, 255);
  EXPECT_EQ(ctx->maskImageFlag, 1);
  EXPECT_EQ(ctx->progress, nullptr);
  EXPECT_EQ(ctx->nib, nullptr);
  EXPECT_EQ(ctx->strokeBrush, nullptr);
  EXPECT_EQ(ctx->currentPoint.x, 0);
  EXPECT_EQ(ctx->deviceOrigin.y, 0);
  EXPECT_EQ(ctx->imageOrigin.x, 0);
  int32_t dx, dy, ix, iy;
  CtxGetScale(ctx, &dx, &dy, &ix, &iy);
  // Each extent starts at 1, hence the sum of 4; the matching ratio kinds and the factors of 1.0
  // below follow from that.
  EXPECT_EQ(dx + dy + ix + iy, 4);
  EXPECT_EQ(ctx->ratioKindX, CTX_RATIO_SAME);
  EXPECT_EQ(ctx->ratioKindY, CTX_RATIO_SAME);
  EXPECT_EQ(ctx->devicePerImageX, 1.0);
  EXPECT_EQ(ctx->imagePerDeviceY, 1.0);

  const FillRec* fill = CtxGetFill(ctx);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->kind, FILL_NONE);
  EXPECT_EQ(fill->steps, 1);
  // An ASSERT, because stops[0] and positions[0] are read next and need an entry to be there.
  ASSERT_EQ(fill->stopCount, 1u);
  ExpectColor(fill->stops[0], CLR_RGB, 0, 255, 0);
  EXPECT_EQ(fill->positions[0], 0u);
  ExpectColor(fill->color1, CLR_RGB, 0, 0, 0);
  ExpectColor(fill->color2, CLR_RGB, 0, 0, 0);
  EXPECT_EQ(fill->angle, 0);
  EXPECT_EQ(fill->edgePad, 0u);
  EXPECT_EQ(fill->centerX, 0);
  EXPECT_EQ(fill->image, nullptr);
  EXPECT_EQ(fill->textureProc, nullptr);
  EXPECT_EQ(fill->midpoint, 50);
  EXPECT_EQ(CtxFree(ctx), 1);
}

TEST(Context, Setters) {
  DrawContext* ctx = CtxCreate();
  ASSERT_NE(ctx, nullptr);
  // Setters return the value they replace. Transparency is the complement of opacity: 100 gives
  // 255 - 100 = 155, and the later 5 leaves 250, which CtxSetOpacity then hands back.
  EXPECT_EQ(CtxSetTransparency(ctx, 100), 0);
  EXPECT_EQ(CtxGetOpacity(ctx), 155);
  EXPECT_EQ(CtxGetTransparency(ctx), 100);
  EXPECT_EQ(CtxSetTransparency(ctx, 5), 100);
  EXPECT_EQ(CtxSetOpacity(ctx, 7), 250);
  // Only the low 16 bits are kept, so 0x12345 loses its leading 1.
  EXPECT_EQ(CtxSetMergeMode(ctx, 0x12345), 0);
  EXPECT_EQ(CtxGetMergeMode(ctx), 0x2345);
  EXPECT_EQ(CtxSetResampleMode(ctx, 2), 1);
  EXPECT_EQ(CtxGetResampleMode(ctx), 2);
  EXPECT_EQ(CtxSetDitherMode(ctx, 0), 3);

  const ColorRec red = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 255, 0}};
  ColorRec previous;
  CtxSetBackColor(&previous, ctx, &red);
  ExpectColor(previous, CLR_RGB, 200, 0, 0);
  CtxSetForeColor(&previous, ctx, &red);
  ExpectColor(previous, CLR_RGB, 0, 255, 255);
  ColorRec out;
  CtxGetBackColor(&out, ctx);
  ExpectColor(out, CLR_RGB, 0, 0, 255);
  CtxGetForeColor(&out, ctx);
  ExpectColor(out, CLR_RGB, 0, 0, 255);

  // The caller takes back what it swaps out.
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 1, 1, &red, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                nullptr, nullptr, 0);
  FillRec* old = CtxSetFill(ctx, fill);
  // A new context already has a default fill, so the first swap returns a record that would leak
  // without ImgFillFree. The nib slot starts empty and gives null instead.
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(CtxGetFill(ctx), fill);
  ImgFillFree(old);
  // Comes from the heap because CtxFree releases it at the end; a local record could not be handed
  // over.
  auto* nib = static_cast<NibRec*>(MemCalloc(1, sizeof(NibRec)));
  EXPECT_EQ(CtxSetNib(ctx, nib), nullptr);
  EXPECT_EQ(CtxGetNib(ctx), nib);

  const POINT origin = {3, 4};
  // Starts at 9 so that a 0 afterwards proves the previous origin was written.
  POINT was = {9, 9};
  CtxSetDeviceOrigin(&was, ctx, &origin);
  EXPECT_EQ(was.x, 0);
  // A null first argument means the caller doesn't want the previous origin.
  CtxSetImageOrigin(nullptr, ctx, &origin);
  CtxSetDeviceOrigin(&was, ctx, nullptr);  // nothing without a point
  EXPECT_EQ(ctx->deviceOrigin.x, 3);
  POINT got;
  CtxGetImageOrigin(&got, ctx);
  EXPECT_EQ(got.y, 4);

  EXPECT_EQ(CtxSetScale(ctx, 3, -2, 1, 1), 1);
  // A zero extent makes the call return 0, yet the extents are stored all the same, so a valid
  // scale has to be set again before the current point is converted.
  EXPECT_EQ(CtxSetScale(ctx, 3, -2, 1, 0), 0);
  EXPECT_EQ(ctx->imageExtentY, 0);
  CtxSetScale(ctx, 3, -2, 1, 1);
  const POINT device = {9, 4};
  // The device origin comes off the point, the extents scale the rest and the image origin is
  // added. Both origins are (3, 4), so y is at distance 0 and stays 4 even though the -2 flips its
  // direction.
  EXPECT_EQ(CtxSetCurrentPoint(ctx, &device), 1);
  EXPECT_EQ(ctx->currentPoint.x, 5);  // 3 + floor((9 - 3 + 0.5) / 3)
  EXPECT_EQ(ctx->currentPoint.y, 4);  // 4 + floor((0.5 - 0) / 2)
  EXPECT_EQ(CtxSetCurrentPoint(ctx, nullptr), 0);
  EXPECT_EQ(CtxFree(ctx), 1);  // frees the nib and the new fill with it
}

TEST(Context, CopyViewTakesScaleAndOriginsOnly) {
  DrawContext* src = CtxCreate();
  DrawContext* dst = CtxCreate();
  ASSERT_TRUE(src && dst);
  CtxSetScale(src, 4, 4, -1, 2);
  const POINT origin = {11, 12};
  CtxSetDeviceOrigin(nullptr, src, &origin);
  CtxSetImageOrigin(nullptr, src, &origin);
  // Opacity and current point get values unlike those of src, 255 and (0, 0), so that copying them
  // would show.
  CtxSetOpacity(dst, 9);
  dst->currentPoint = {1, 2};
  EXPECT_EQ(CtxCopyView(dst, src), 1);
  // Sign and size of a ratio are kept apart: 4 over -1 gives the kind POS_NEG but a factor of
  // plain 4.0. For y, 2 / 4 gives 0.5 image units per device unit.
  EXPECT_EQ(dst->ratioKindX, CTX_RATIO_POS_NEG);
  EXPECT_EQ(dst->ratioKindY, CTX_RATIO_POS_POS);
  EXPECT_EQ(dst->devicePerImageX, 4.0);
  EXPECT_EQ(dst->imagePerDeviceY, 0.5);
  EXPECT_EQ(dst->deviceOrigin.x, 11);
  EXPECT_EQ(dst->imageOrigin.y, 12);
  EXPECT_EQ(dst->opacity, 9);
  EXPECT_EQ(dst->currentPoint.x, 1);
  EXPECT_EQ(dst->backColor.comp[0], 200);
  EXPECT_EQ(CtxCopyView(dst, nullptr), 0);
  EXPECT_EQ(CtxCopyView(nullptr, src), 0);
  CtxFree(src);
  CtxFree(dst);
}

TEST(Context, NullContextGivesNeutralAnswers) {
  // The answers for null need not match a fresh context: merge mode is 25 here but 0 after
  // CtxCreate, and dither mode is -1, not 3.
  EXPECT_EQ(CtxGetMergeMode(nullptr), 25);
  EXPECT_EQ(CtxSetMergeMode(nullptr, 3), 25);
  EXPECT_EQ(CtxGetOpacity(nullptr), 255);
  EXPECT_EQ(CtxSetOpacity(nullptr, 3), 255);
  EXPECT_EQ(CtxSetDitherMode(nullptr, 1), -1);
  EXPECT_EQ(CtxSetTransparency(nullptr, 1), 0);
  EXPECT_EQ(CtxGetTransparency(nullptr), 0);
  EXPECT_EQ(CtxSetResampleMode(nullptr, 1), 0);
  EXPECT_EQ(CtxSetScale(nullptr, 1, 1, 1, 1), 0);
  EXPECT_EQ(CtxGetFill(nullptr), nullptr);
  EXPECT_EQ(CtxSetNib(nullptr, nullptr), nullptr);
  const ColorRec red = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 255, 0}};
  // Zeroed first, so the 255 can only come from the call.
  ColorRec out = {};
  CtxSetBackColor(&out, nullptr, &red);  // the new colour comes back
  EXPECT_EQ(out.comp[2], 255);
  EXPECT_EQ(CtxFree(nullptr), 1);
}

TEST(Context, OwnedRecordsAreFreedNullSafe) {
  ImgNibFree(nullptr);
  EXPECT_EQ(ImgStrokeBrushFree(nullptr), 0);
  auto* brush = static_cast<StrokeBrush*>(MemCalloc(1, sizeof(StrokeBrush)));
  DrawContext* ctx = CtxCreate();
  // Written straight into the field; from here CtxFree releases the brush, so the test must not
  // free it as well.
  ctx->strokeBrush = brush;
  EXPECT_EQ(CtxFree(ctx), 1);
}

}  // namespace
