// Colour ramps: interval averages of the stops, the midpoint, degenerate stop lists, the edge
// pad, supersampling and the box filter.
#include "raster/fills/ramp.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/draw_context.h"
#include "raster/fill.h"
#include "tests/raster/fills/fills_fixture.h"

namespace fills_test {
namespace {

class Ramp : public PaintTest {};

// `count` RGB cells of the fill's ramp, each as its red byte.
std::vector<int> Reds(const FillRec* fill, int32_t count) {
  std::vector<uint32_t> cells(size_t(count), 0xDEADBEEF);
  if (!ImgFillRampByModel(fill, cells.data(), CLR_RGB, count)) return {};
  std::vector<int> out;
  for (uint32_t cell : cells) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&cell);
    EXPECT_EQ(bytes[0], bytes[2]);  // grey stops: blue equals red
    out.push_back(bytes[2]);
  }
  return out;
}

FillRec* Linear(DrawContext* ctx, const std::vector<int>& levels,
                const std::vector<uint32_t>& positions, int32_t steps, int32_t midpoint = 50) {
  std::vector<ColorRec> stops;
  for (int level : levels) stops.push_back(Rgb(level, level, level));
  FillRec* fill = SetFill(ctx, FILL_LINEAR, steps, stops, positions);
  fill->midpoint = midpoint;
  return fill;
}

TEST_F(Ramp, TheMeanOfEachStepWithExactEnds) {
  EXPECT_EQ(Reds(Linear(ctx_, {0, 255}, {0, 100}, 3), 3), (std::vector<int>{0, 127, 255}));
  // One step is the first colour; a ramp of more cells than steps repeats them.
  EXPECT_EQ(Reds(Linear(ctx_, {40, 255}, {0, 100}, 1), 3), (std::vector<int>{40, 40, 40}));
  EXPECT_EQ(Reds(Linear(ctx_, {0, 255}, {0, 100}, 3), 6),
            (std::vector<int>{0, 0, 127, 127, 255, 255}));
  // A stop list that starts above 0 holds its first colour below the first stop.
  EXPECT_EQ(Reds(Linear(ctx_, {50, 150, 250}, {60, 80, 100}, 3), 3),
            (std::vector<int>{50, 61, 250}));
  EXPECT_EQ(Reds(Linear(ctx_, {0, 255}, {0, 100}, 0), 3), std::vector<int>{});
}

TEST_F(Ramp, OneStopOrNoSpanGivesTheFirstColour) {
  EXPECT_EQ(Reds(Linear(ctx_, {90}, {0}, 5), 4), (std::vector<int>{90, 90, 90, 90}));
  EXPECT_EQ(Reds(Linear(ctx_, {90, 200}, {0, 0}, 5), 2), (std::vector<int>{90, 90}));
  EXPECT_EQ(Reds(Linear(ctx_, {90, 200}, {30, 0}, 5), 2), (std::vector<int>{90, 90}));
}

TEST_F(Ramp, TheMidpointStandsBetweenTheFirstDifferingStops) {
  // Midpoint 25: grey 127 at 25 for the build, the record left with its two stops.
  FillRec* fill = Linear(ctx_, {0, 255}, {0, 100}, 3, 25);
  EXPECT_EQ(Reds(fill, 3), (std::vector<int>{0, 169, 255}));
  EXPECT_EQ(fill->stopCount, 2u);
  EXPECT_EQ(fill->positions[1], 100u);
  EXPECT_EQ(fill->stops[1].comp[0], 255);
  const std::vector<int> explicitStop = Reds(Linear(ctx_, {0, 127, 255}, {0, 25, 100}, 9), 9);
  EXPECT_EQ(Reds(Linear(ctx_, {0, 255}, {0, 100}, 9, 25), 9), explicitStop);

  // Equal stops take nothing between them: the midpoint goes to the next pair.
  const std::vector<int> later = Reds(Linear(ctx_, {0, 0, 127, 255}, {0, 50, 65, 100}, 9), 9);
  EXPECT_EQ(Reds(Linear(ctx_, {0, 0, 255}, {0, 50, 100}, 9, 30), 9), later);
  EXPECT_EQ(Reds(Linear(ctx_, {60, 60}, {0, 100}, 4, 30), 4), (std::vector<int>{60, 60, 60, 60}));

  // Five stops ignore it.
  const std::vector<uint32_t> five = {0, 10, 40, 70, 100};
  EXPECT_EQ(Reds(Linear(ctx_, {0, 200, 30, 255, 10}, five, 12, 30), 12),
            Reds(Linear(ctx_, {0, 200, 30, 255, 10}, five, 12, 50), 12));
}

TEST_F(Ramp, MidColourAndSameColourReadTheFormatsBytes) {
  const ColorRec a = Rgb(30, 20, 10), b = Rgb(61, 40, 20);
  ColorRec mid;
  ImgFillMidColor(&mid, CLR_RGB, &a, &b);
  EXPECT_EQ(mid.model, CLR_RGB);
  EXPECT_EQ(mid.kind, CLR_KIND_PLAIN);
  EXPECT_EQ(mid.comp[0], 15);
  EXPECT_EQ(mid.comp[1], 30);
  EXPECT_EQ(mid.comp[2], 45);
  ImgFillMidColor(&mid, CLR_GRAY, &a, &a);
  EXPECT_EQ(mid.model, CLR_GRAY);

  ColorRec c = a;
  c.comp[3] = 9;  // not a byte of an RGB pixel
  EXPECT_EQ(ImgFillSameColor(CLR_RGB, &a, &c), 1);
  EXPECT_EQ(ImgFillSameColor(CLR_RGB, &a, &b), 0);
  EXPECT_EQ(ImgFillSameColor(5000, &a, &c), 1);  // unknown formats compare as RGB
}

struct PadCase {
  uint32_t kind;
  uint32_t pad;
  std::vector<uint32_t> positions;
  std::vector<uint32_t> padded;  // empty: nothing padded
};

TEST_F(Ramp, TheEdgePadWidensTheFirstAndForLinearTheLastStop) {
  const PadCase cases[] = {
      {FILL_LINEAR, 20, {0, 100}, {0, 33, 133, 166}},
      {FILL_RADIAL, 20, {0, 100}, {0, 33, 133}},
      {FILL_BOX_FITTED, 1, {0, 1000}, {0, 10, 1010}},
      {FILL_LINEAR, 0, {0, 100}, {}},
      {FILL_LINEAR, 50, {0, 100}, {}},
      {FILL_RADIAL, 20, {50, 50}, {}},
      // Positions beyond the pad's room: the pad shrinks to fit 65535, never below nothing.
      {FILL_LINEAR, 20, {0, 40000}, {0, 0, 40000, 40000}},
      {FILL_RADIAL, 40, {0, 60000}, {0, 5535, 65535}},
  };
  for (const PadCase& c : cases) {
    FillRec* fill = SetFill(ctx_, c.kind, 100, {Gray(10), Gray(200)}, c.positions);
    fill->edgePad = c.pad;
    fill->midpoint = 35;
    FillRec* own = ImgFillEdgePad(ctx_);
    if (c.padded.empty()) {
      EXPECT_EQ(own, nullptr) << c.pad;
      EXPECT_EQ(CtxGetFill(ctx_), fill);
      continue;
    }
    ASSERT_EQ(own, fill) << c.pad;
    const FillRec* padded = CtxGetFill(ctx_);
    ASSERT_EQ(padded->stopCount, c.padded.size());
    for (size_t i = 0; i < c.padded.size(); ++i) {
      EXPECT_EQ(padded->positions[i], c.padded[i]) << c.pad << " " << i;
      EXPECT_EQ(padded->stops[i].comp[0], i < 2 ? 10 : 200) << i;
    }
    EXPECT_EQ(padded->midpoint, 35);
    EXPECT_EQ(padded->kind, c.kind);
    ImgFillFree(CtxSetFill(ctx_, own));
  }
}

TEST_F(Ramp, SupersamplingIsHeldTo65536Cells) {
  SetBlackToWhite(ctx_, FILL_LINEAR, 4096);
  struct Case {
    int32_t length, repeat, steps;
    int32_t keptRepeat, cells;
  };
  const Case cases[] = {
      {1000, 100, 4096, 65, 65000},
      {40000, 4, 4096, 1, 4096},  // no room for two: the plain ramp of min(steps, length)
      {300, 8, 100, 8, 2400},
      {300, 1, 100, 1, 100},
  };
  for (const Case& c : cases) {
    GradedFill record = {};
    record.fill = CtxGetFill(ctx_);
    record.steps = c.steps;
    record.geometryLength = c.length;
    record.smooth = 1;
    record.repeat = c.repeat;
    record.rampFormat = CLR_RGB;
    record.bytesPerPixel = 3;
    ASSERT_EQ(ImgFillRampBuild(&record), 1) << c.length;
    EXPECT_EQ(record.repeat, c.keptRepeat) << c.length;
    EXPECT_EQ(record.rampCount, c.cells) << c.length;
    ImgFillRampFree(ctx_, &record);
  }
}

TEST_F(Ramp, TheBoxFilterKeepsTheEdgeCells) {
  const std::vector<uint8_t> levels = {0, 0, 0, 0, 90, 90, 90, 90};
  auto filtered = [&](int32_t window) {
    std::vector<uint32_t> cells;
    for (uint8_t v : levels) cells.push_back(uint32_t(v) * 0x010101u);
    EXPECT_EQ(ImgFillRampSmooth(cells.data(), int32_t(cells.size()), window, 3), 1);
    std::vector<int> out;
    for (uint32_t cell : cells) {
      EXPECT_EQ(cell, (cell & 0xFF) * 0x010101u);  // every channel filtered alike
      out.push_back(int(cell & 0xFF));
    }
    return out;
  };
  EXPECT_EQ(filtered(4), (std::vector<int>{0, 0, 0, 22, 45, 67, 90, 90}));
  EXPECT_EQ(filtered(1), (std::vector<int>{0, 0, 0, 0, 90, 90, 90, 90}));
  EXPECT_EQ(filtered(8), (std::vector<int>{0, 0, 0, 0, 90, 90, 90, 90}));
}

}  // namespace
}  // namespace fills_test
