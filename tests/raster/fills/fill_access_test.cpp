// Fill records: the step cap, copies, stops and their positions, the midpoint and the white
// context of the shape fills.
#include "raster/fills/fill_access.h"

#include <gtest/gtest.h>

#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "tests/raster/fills/fills_fixture.h"

namespace fills_test {
namespace {

// Checks the functions that read, change and copy fill records, and renders in two tests to show
// that the stored values still paint. Records installed by SetFill belong to the context, while
// those from ImgFillCreate and ImgFillCopy are freed by the test. The setters hand back the value
// they replace, and a bad index or a null record gives a fixed answer instead.
class FillRecord : public PaintTest {};

TEST_F(FillRecord, AHugeStepCountIsCappedAndTheFillStillRenders) {
  FillRec* fill = SetBlackToWhite(ctx_, FILL_LINEAR, 4096);
  // The record's own stops and positions are passed back in, so ImgFillSet has to cope with source
  // and destination being the same arrays.
  ASSERT_EQ(ImgFillSet(fill, FILL_LINEAR, 1000000000, 2, fill->stops, fill->positions, nullptr,
                       nullptr, 0, 0, 0, 0, nullptr, nullptr, 0),
            1);
  EXPECT_EQ(fill->steps, FILL_MAX_STEPS);
  ImagePtr image = Strip(IMG_GRAY8, 64, 2);
  ASSERT_EQ(ImgFillWhole(ctx_, image.get()), 1);
  EXPECT_LT(*Px(image.get(), 0, 0), 3);
  EXPECT_GT(*Px(image.get(), 63, 1), 252);
  // 255 levels over 63 column steps is about 4 per column, so each pixel must be strictly lighter
  // than the one before. A damaged ramp would show as a repeat or a drop.
  for (int32_t x = 1; x < 64; ++x) EXPECT_LT(*Px(image.get(), x - 1, 0), *Px(image.get(), x, 0));
}

TEST_F(FillRecord, ACopyKeepsEveryField) {
  const ColorRec low = Gray(3), high = Gray(4);
  const ColorRec stops[3] = {Gray(10), Gray(20), Gray(30)};
  const uint32_t positions[3] = {0, 7, 9};
  FillRec* fill = ImgFillCreate(FILL_RADIAL, 300, 3, stops, positions, &low, &high, 0, -20, 30,
                                12, nullptr, nullptr, 2);
  ASSERT_NE(fill, nullptr);
  fill->angle = 45;  // kept by a radial record only from an earlier kind
  // ImgFillCreate has no argument for these two fields, so a copy made just by calling it again
  // would lose them.
  fill->midpoint = 70;
  fill->textureData = 99;
  FillRec* copy = ImgFillCopy(fill);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->kind, FILL_RADIAL);
  EXPECT_EQ(copy->steps, 300);
  EXPECT_EQ(copy->angle, 45);
  EXPECT_EQ(copy->centerX, -20);
  EXPECT_EQ(copy->centerY, 30);
  EXPECT_EQ(copy->edgePad, 12u);
  EXPECT_EQ(copy->fillRule, 2);
  EXPECT_EQ(copy->color2.comp[0], 4);
  EXPECT_EQ(copy->stopCount, 3u);
  EXPECT_EQ(copy->stops[2].comp[0], 30);
  EXPECT_EQ(copy->positions[1], 7u);
  EXPECT_EQ(copy->midpoint, 70);
  EXPECT_EQ(copy->textureData, 99);
  EXPECT_EQ(ImgFillCopy(nullptr), nullptr);
  ImgFillFree(copy);
  ImgFillFree(fill);
}

TEST_F(FillRecord, StopsAndPositionsOnlyInRange) {
  FillRec* fill = SetFill(ctx_, FILL_LINEAR, 10, {Gray(1), Gray(2)}, {0, 50});
  ColorRec out = Gray(77);
  ImgFillGetStop(&out, fill, 1);
  EXPECT_EQ(out.comp[0], 2);
  out = Gray(77);
  ImgFillGetStop(&out, fill, 2);
  EXPECT_EQ(out.comp[0], 77);  // out of range: not written

  const ColorRec next = Gray(9);
  ImgFillSetStop(&out, fill, &next, 2);  // index = stopCount
  // Setting at the stop count doesn't append. The old colour comes back with no model, whereas
  // ImgFillGetStop leaves its output untouched for the same index.
  EXPECT_EQ(out.model, CLR_NONE);
  EXPECT_EQ(fill->stops[2].model, 0);
  ImgFillSetStop(&out, fill, &next, 0);
  EXPECT_EQ(out.comp[0], 1);
  EXPECT_EQ(fill->stops[0].comp[0], 9);
  // The old colour is optional; the stop is still replaced.
  ImgFillSetStop(nullptr, fill, &next, 1);
  EXPECT_EQ(fill->stops[1].comp[0], 9);

  EXPECT_EQ(ImgFillGetStopPos(fill, 1), 50);
  EXPECT_EQ(ImgFillGetStopPos(fill, 2), -1);
  EXPECT_EQ(ImgFillGetStopPos(nullptr, 0), -1);
  // Returns the position being replaced, 50, which keeps -1 free to mean that there is no such
  // stop.
  EXPECT_EQ(ImgFillSetStopPos(fill, 80, 1), 50);
  EXPECT_EQ(fill->positions[1], 80u);
  EXPECT_EQ(ImgFillSetStopPos(fill, 80, 2), -1);
  EXPECT_EQ(fill->positions[2], 0u);
}

TEST_F(FillRecord, TheMidpointIsHeldToPercent) {
  FillRec* fill = CtxGetFill(ctx_);
  fill->midpoint = 40;
  EXPECT_EQ(ImgFillSetMidpoint(fill, 150), 40);
  EXPECT_EQ(fill->midpoint, 100);
  // The previous value comes back as it was stored: 100, not the 150 that was asked for.
  EXPECT_EQ(ImgFillSetMidpoint(fill, -5), 100);
  EXPECT_EQ(fill->midpoint, 0);
  // Without a record the answer is 50, the midpoint a new record starts with.
  EXPECT_EQ(ImgFillSetMidpoint(nullptr, 10), 50);
}

TEST_F(FillRecord, TheWhiteContextPaintsWhiteWithTheFillRule) {
  CtxGetFill(ctx_)->fillRule = 1;
  DrawContext* white = CtxCreateWhiteFill(ctx_);
  ASSERT_NE(white, nullptr);
  const FillRec* fill = CtxGetFill(white);
  EXPECT_EQ(fill->kind, FILL_UNIFORM);
  EXPECT_EQ(fill->steps, 1);
  EXPECT_EQ(fill->fillRule, 1);
  ASSERT_EQ(fill->stopCount, 1u);
  EXPECT_EQ(fill->stops[0].model, CLR_RGB);
  // The AND is 255 only if all three components are full, and the OR below is 0 only if both
  // tolerance components are 0.
  EXPECT_EQ(fill->stops[0].comp[0] & fill->stops[0].comp[1] & fill->stops[0].comp[2], 255);
  EXPECT_EQ(fill->color1.comp[0] | fill->color2.comp[2], 0);
  ImagePtr image = Strip(IMG_GRAY8, 4, 4);
  EXPECT_EQ(ImgFillWhole(white, image.get()), 1);
  EXPECT_EQ(*Px(image.get(), 3, 3), 255);
  CtxFree(white);
  EXPECT_EQ(CtxCreateWhiteFill(nullptr), nullptr);
}

}  // namespace
}  // namespace fills_test
