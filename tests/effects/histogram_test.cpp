// The histogram base: the counts of the work area, the first and last entries of a table, and
// a table reversed only from a channel's start.
#include "effects/histogram_effect.h"
#include "raster/cache/image_fill.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

class Histograms : public EffectTest {};

TEST_F(Histograms, CountTheWorkAreaAndAnswerTheirEnds) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 40, 30, 2);
  ImgFill(doc->record->objects->bitmap, 0);
  SetLevels(doc->record->objects->bitmap, {0, 9, 9, 0}, 200);
  CHistogramEffectCommand command(doc, 5241);
  EXPECT_EQ(command.FirstHistogramEntry(0), 0);  // all zero yet
  EXPECT_EQ(command.LastHistogramEntry(0), 255);
  ASSERT_TRUE(command.Prepare());
  EXPECT_EQ(command.pixelCount, 1200u);
  EXPECT_EQ(command.histogram[0], 1100u);
  EXPECT_EQ(command.histogram[200], 100u);
  EXPECT_EQ(command.FirstHistogramEntry(0), 0);
  EXPECT_EQ(command.LastHistogramEntry(0), 200);
  EXPECT_EQ(command.FirstHistogramEntry(4), 0);  // an empty table
  EXPECT_EQ(command.LastHistogramEntry(4), 255);
}

TEST_F(Histograms, ReverseOnlyAChannelsTable) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 10, 10);
  CHistogramEffectCommand command(doc, 5241);
  for (int i = 0; i < HIST_COUNTERS; ++i) command.histogram[i] = uint32_t(i);
  EXPECT_TRUE(command.ReverseHistogram(1024));
  EXPECT_EQ(command.histogram[1024], 1279u);
  EXPECT_EQ(command.histogram[1279], 1024u);
  for (const int refused : {1025, 1280, -256, 100}) {
    EXPECT_FALSE(command.ReverseHistogram(refused)) << refused;
  }
  EXPECT_EQ(command.histogram[100], 100u);
}

}  // namespace
}  // namespace fx_test
