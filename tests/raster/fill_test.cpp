// Fill records: defaults, what each kind keeps, stops and their limits.
#include "raster/fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds fill records through ImgFillCreate, refills them through ImgFillSet and reads the fields
// back, with no drawing involved. One test probes the number of stops, the other takes a single
// record through linear, radial, uniform, conical and image fills in turn. What one call leaves in
// the record is what later expectations rely on, so the steps can't be reordered.
ColorRec Gray(uint8_t level) { return {CLR_GRAY, CLR_KIND_PLAIN, nullptr, {level, 0, 0, 0}}; }

TEST(Fill, StopLimit) {
  std::vector<ColorRec> stops(FILL_MAX_STOPS + 1, Gray(9));
  EXPECT_EQ(ImgFillCreate(FILL_LINEAR, 4096, 257, stops.data(), nullptr, nullptr, nullptr, 0, 0,
                          0, 0, nullptr, nullptr, 0),
            nullptr);
  FillRec* fill = ImgFillCreate(FILL_LINEAR, 4096, 256, stops.data(), nullptr, nullptr, nullptr,
                                0, 0, 0, 0, nullptr, nullptr, 0);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->stopCount, 256u);
  EXPECT_EQ(fill->stops[255].comp[0], 9);
  EXPECT_EQ(fill->positions[255], 255u);  // no positions: the stop's index
  // The refused call asks for a uniform fill, so a kind that is still linear shows that the count
  // is checked before anything is written.
  EXPECT_EQ(ImgFillSet(fill, FILL_UNIFORM, 1, 257, stops.data(), nullptr, nullptr, nullptr, 0, 0,
                       0, 0, nullptr, nullptr, 0),
            0);
  EXPECT_EQ(fill->kind, FILL_LINEAR);  // nothing changed
  EXPECT_EQ(ImgFillSet(nullptr, FILL_UNIFORM, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0,
                       0, nullptr, nullptr, 0),
            0);
  ImgFillFree(fill);
  EXPECT_EQ(ImgFillFree(nullptr), 1);
}

TEST(Fill, EachKindKeepsItsOwnValues) {
  const ColorRec stops[2] = {Gray(10), Gray(200)};
  const uint32_t positions[2] = {5, 40};
  const ColorRec low = Gray(3), high = Gray(4);
  FillRec* fill = ImgFillCreate(FILL_LINEAR, 4096, 2, stops, positions, &low, &high, 45, 250,
                                -250, 12, nullptr, nullptr, 1);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->angle, 45);
  EXPECT_EQ(fill->edgePad, 12u);
  EXPECT_EQ(fill->centerX, 0);  // a linear fill has no centre
  EXPECT_EQ(fill->positions[1], 40u);
  EXPECT_EQ(fill->color1.comp[0], 3);
  EXPECT_EQ(fill->color2.comp[0], 4);
  EXPECT_EQ(fill->fillRule, 1);
  EXPECT_EQ(fill->midpoint, 50);
  // The midpoint and the texture data aren't arguments of ImgFillSet; these direct writes plant
  // values that the later calls must leave alone.
  fill->midpoint = 70;
  fill->textureData = 1234;

  // Radial: pad and centre, held to -100..100; the angle stays.
  ImgFillSet(fill, FILL_RADIAL, 4096, 2, stops, positions, nullptr, nullptr, 90, 250, -250, 7,
             nullptr, nullptr, 0);
  EXPECT_EQ(fill->angle, 45);
  EXPECT_EQ(fill->edgePad, 7u);
  EXPECT_EQ(fill->centerX, 100);
  EXPECT_EQ(fill->centerY, -100);
  EXPECT_EQ(fill->color1.comp[0], 3);  // no tolerances given: kept

  // Uniform keeps everything the graded kinds stored; midpoint and texture data never change.
  ImgFillSet(fill, FILL_UNIFORM, 1, 1, stops + 1, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr,
             nullptr, 0);
  EXPECT_EQ(fill->kind, FILL_UNIFORM);
  EXPECT_EQ(fill->angle, 45);
  EXPECT_EQ(fill->edgePad, 7u);
  EXPECT_EQ(fill->centerX, 100);
  EXPECT_EQ(fill->stopCount, 1u);
  // `stops + 1` makes grey 200 the new stop 0. With no positions given its position is its index,
  // 0, and not the 5 stored earlier.
  EXPECT_EQ(fill->stops[0].comp[0], 200);
  EXPECT_EQ(fill->positions[0], 0u);
  EXPECT_EQ(fill->midpoint, 70);
  EXPECT_EQ(fill->textureData, 1234);

  ImgFillSet(fill, FILL_CONICAL, 4096, 0, nullptr, nullptr, nullptr, nullptr, 30, -5, 6, 99,
             nullptr, nullptr, 0);
  EXPECT_EQ(fill->angle, 30);
  EXPECT_EQ(fill->centerX, -5);
  EXPECT_EQ(fill->centerY, 6);
  // 99 was passed, but a conical fill takes only the angle and the centre; 7 is still the radial
  // fill's pad.
  EXPECT_EQ(fill->edgePad, 7u);

  auto* image = reinterpret_cast<ImageHeader*>(fill);  // only stored, never read
  ImgFillSet(fill, FILL_IMAGE, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, image,
             nullptr, 0);
  EXPECT_EQ(fill->image, image);
  ImgFillSet(fill, FILL_UNIFORM, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr,
             nullptr, 0);
  EXPECT_EQ(fill->image, image);
  // The record doesn't own its image: the pointer here leads back to the record itself, so freeing
  // through it would release the same memory twice.
  ImgFillFree(fill);
}

}  // namespace
