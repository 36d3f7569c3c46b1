/*
 * Checks the byte count that a fill description takes for its kind, and the copy that carries over
 * a kind's fields. Both look at a fountain's stops first: a damaged fountain is sized and copied
 * as if it were no fill. Fountain() builds the good and the damaged samples.
 */
#include <gtest/gtest.h>

#include "render/fill_desc.h"

namespace {

// Spreads the positions evenly from 0 to 100, so 3 stops give 0, 50 and 100. The count is stored
// as given, while the loop ends at FOUNTAIN_MAX_STOPS; a count of 102 is therefore recorded
// without writing past the array. A single stop gets 0, which avoids dividing by zero.
FillDesc Fountain(int16_t stops) {
  FillDesc fill = {};
  fill.kind = FILL_DESC_FOUNTAIN;
  fill.fountain.stopCount = stops;
  for (int i = 0; i < stops && i < FOUNTAIN_MAX_STOPS; ++i)
    fill.fountain.stops[i].position = int16_t(stops > 1 ? i * 100 / (stops - 1) : 0);
  return fill;
}

TEST(FillDesc, SizesAreTheStoredByteCountsOfEachKind) {
  struct Case {
    uint16_t kind;
    uint32_t size;
  };
  const Case cases[] = {{0, 4}, {1, 32}, {3, 4}, {4, 4}, {5, 4}, {6, 18}, {7, 64}, {8, 64},
                        {9, 48}, {10, 48}, {11, 252}, {12, 4}, {400, 4}};
  for (const auto& c : cases) {
    FillDesc fill = {};
    fill.kind = c.kind;
    EXPECT_EQ(FillRecSize(&fill), c.size) << c.kind;
  }
  // Null answers the size of the largest record, the same as a fountain of 101 stops.
  EXPECT_EQ(FillRecSize(nullptr), 1668u);
  FillDesc two = Fountain(2), most = Fountain(101);
  // A stop adds 16 bytes: 84 for 2 stops, and 84 + 99 * 16 = 1668 for 101.
  EXPECT_EQ(FillRecSize(&two), 84u);
  EXPECT_EQ(FillRecSize(&most), 1668u);
  EXPECT_EQ(FountainDescSize(&most.fountain), 1664);
}

TEST(FillDesc, ACopyTakesTheKindsFieldsAndRefusesDamagedFountains) {
  FillDesc source = Fountain(3);
  source.fountain.type = FOUNTAIN_RADIAL;
  source.fountain.angle = 45000000;
  source.fountain.stops[1].color = ClrPlain(CLR_RGB, 1, 2, 3, 0);
  FillDesc copy = {};
  FillDescCopy(&copy, &source);
  EXPECT_EQ(copy.kind, FILL_DESC_FOUNTAIN);
  EXPECT_EQ(copy.fountain.type, FOUNTAIN_RADIAL);
  EXPECT_EQ(copy.fountain.angle, 45000000);
  EXPECT_EQ(copy.fountain.stopCount, 3);
  EXPECT_EQ(copy.fountain.stops[1].color.comp[2], 3);

  FillDesc uniform = {};
  uniform.kind = FILL_DESC_UNIFORM;
  uniform.uniform.color = ClrPlain(CLR_RGB, 9, 8, 7, 0);
  uniform.uniform.screen.frequency = 60;
  FillDescCopy(&copy, &uniform);
  EXPECT_EQ(copy.kind, FILL_DESC_UNIFORM);
  EXPECT_EQ(copy.uniform.color.comp[0], 9);
  EXPECT_EQ(copy.uniform.screen.frequency, 60);

  // Too few or too many stops, or positions that fall back, arrive as no fill.
  FillDesc damaged[] = {Fountain(1), Fountain(102), Fountain(3)};
  // The positions now run 0, 50, 20.
  damaged[2].fountain.stops[2].position = 20;
  for (const FillDesc& fill : damaged) {
    // Starts as a valid uniform fill, so finding no fill afterwards proves that the copy wrote the
    // kind.
    FillDesc out = uniform;
    FillDescCopy(&out, &fill);
    EXPECT_EQ(out.kind, FILL_DESC_NONE) << fill.fountain.stopCount;
    EXPECT_EQ(FillRecSize(&fill), 4u);
  }
}

}  // namespace
