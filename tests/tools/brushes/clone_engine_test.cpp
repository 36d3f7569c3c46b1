// The clone and pickup engines on a free document record whose column x holds level 5 x: a
// clone dab copies the pixels at its source position, from the picture or the live document,
// and source and target rects are cut alike where either leaves its image; a pickup dab paints
// the colour under its source position.
#include "tools/brushes/clone_stroke_engine.h"
#include "tools/brushes/pickup_stroke_engine.h"

#include <gtest/gtest.h>

#include "document/doc_types.h"
#include "raster/image.h"
#include "raster/nib_rec.h"
#include "raster/painting/pixel_paint.h"
#include "raster/pixel.h"
#include "tests/tools/brushes/engine_fixture.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_state.h"

namespace {

int Level(const ImageHeader* image, int x, int y) {
  ColorRec c;
  ImgGetPixel(&c, image, x, y);
  return c.comp[0];
}

TEST(CloneCutDab, BothRectsLoseTheLargerCutOnEachSide) {
  struct Case {
    const char* what;
    RectL source, target;
    RectL source2, target2, mask2;
  };
  const RectL bounds = {0, 29, 39, 0};
  const Case cases[] = {
      {"source 3 beyond the left", {-3, 14, 1, 10}, {20, 14, 24, 10},
       {0, 14, 1, 10}, {23, 14, 24, 10}, {3, 4, 4, 0}},
      {"target beyond the right", {10, 14, 14, 10}, {37, 14, 41, 10},
       {10, 14, 12, 10}, {37, 14, 39, 10}, {0, 4, 2, 0}},
      {"both below, by different amounts", {10, 1, 14, -3}, {20, 0, 24, -4},
       {10, 1, 14, 1}, {20, 0, 24, 0}, {0, 4, 4, 4}},
      {"source above, target at the left", {-1, 31, 3, 27}, {-2, 14, 2, 10},
       {1, 29, 3, 27}, {0, 12, 2, 10}, {2, 2, 4, 0}},
  };
  for (const Case& c : cases) {
    RectL s = c.source, d = c.target, m = {0, 4, 4, 0};
    ASSERT_TRUE(CloneCutDab(&s, &d, &m, bounds, bounds)) << c.what;
    EXPECT_TRUE(RectEqual(&s, &c.source2)) << c.what << ": source";
    EXPECT_TRUE(RectEqual(&d, &c.target2)) << c.what << ": target";
    EXPECT_TRUE(RectEqual(&m, &c.mask2)) << c.what << ": mask";
  }
  RectL s = {-9, 14, -5, 10}, d = {20, 14, 24, 10}, m = {0, 4, 4, 0};
  EXPECT_FALSE(CloneCutDab(&s, &d, &m, bounds, bounds)) << "a source wholly outside";
}

template <class Engine>
class SourceEngineTest : public StrokeEngineFixture {
 protected:
  void SetUp() override {
    StrokeEngineFixture::SetUp();
    UseHardNib(TOOL_CLONE_FAMILY);
    state_.nib.brushType = 14;
  }
  void TearDown() override {
    engine_.Release();
    StrokeEngineFixture::TearDown();
  }
  ImageHeader* Bitmap() const { return record_->objects->bitmap; }
  // The columns' levels painted anew, and a stroke begun.
  void Begin(int live) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const ColorRec level = ClrPlain(CLR_RGB, 5 * x, 5 * x, 5 * x, 0);
        ImgPutPixel(Bitmap(), x, y, &level, 255, 0);
      }
    engine_.Release();
    state_.nib.liveSource = live;
    engine_.Setup(&state_);
    engine_.BeginStroke(nullptr, record_, record_);
  }
  // A dab at the centre of pixel (tx, ty) reading from the centre of (sx, sy).
  void Dab(int sx, int sy, int tx, int ty) {
    engine_.SetDabPosition(sx * 256 + 128, sy * 256 + 128, tx * 256 + 128, ty * 256 + 128);
    engine_.PaintDabs();
  }

  Engine engine_;
};

using CloneEngineTest = SourceEngineTest<CCloneStrokeEngine>;
using PickupEngineTest = SourceEngineTest<CPickupStrokeEngine>;

TEST_F(CloneEngineTest, ADabCopiesThePixelsAtItsSource) {
  for (int live : {0, 1}) {
    Begin(live);
    EXPECT_EQ(engine_.m_picture != nullptr, live == 0) << "a picture without the live source";
    Dab(10, 15, 30, 15);
    for (int x = 28; x <= 32; ++x)
      EXPECT_EQ(Level(Bitmap(), x, 15), 5 * (x - 20)) << "live " << live << " at " << x;
    EXPECT_EQ(Level(Bitmap(), 30, 17), 50) << "the rows above and below too";
    EXPECT_EQ(Level(Bitmap(), 34, 15), 170) << "beyond the nib";
    EXPECT_EQ(Level(Bitmap(), 30, 19), 150) << "beyond the nib";
  }
}

TEST_F(CloneEngineTest, ThePictureIsTakenAtTheStrokeStartAndTheLiveSourceAtEachDab) {
  // The second dab reads where the first painted: from the picture the old pixels, live the
  // new ones.
  for (int live : {0, 1}) {
    Begin(live);
    Dab(30, 15, 10, 15);   // column 10 now holds 150
    Dab(10, 15, 20, 15);   // reads column 10
    EXPECT_EQ(Level(Bitmap(), 20, 15), live ? 150 : 50) << "live " << live;
    engine_.EndStroke();
    engine_.BeginStroke(nullptr, record_, record_);
    Dab(10, 15, 25, 15);
    EXPECT_EQ(Level(Bitmap(), 25, 15), 150) << "the next stroke sees the painted pixels";
  }
}

TEST_F(CloneEngineTest, ASourceBeyondTheEdgeLeavesTheTargetAlignedAndUnpainted) {
  for (int live : {0, 1}) {
    Begin(live);
    Dab(0, 15, 30, 15);  // the source's two left columns lie outside
    EXPECT_EQ(Level(Bitmap(), 28, 15), 140) << "live " << live << ": unpainted";
    EXPECT_EQ(Level(Bitmap(), 29, 15), 145) << "live " << live << ": unpainted";
    EXPECT_EQ(Level(Bitmap(), 30, 15), 0) << "live " << live;
    EXPECT_EQ(Level(Bitmap(), 32, 15), 10) << "live " << live;
    // The target's right columns lie outside, and the source's match them: column 39 reads
    // column 30, which the live source sees painted.
    Dab(30, 15, 39, 15);
    EXPECT_EQ(Level(Bitmap(), 38, 15), 145) << "live " << live;
    EXPECT_EQ(Level(Bitmap(), 39, 15), live ? 0 : 150) << "live " << live;
  }
}

TEST_F(CloneEngineTest, WithoutASourceADabPaintsNothing) {
  Begin(0);
  engine_.BeginStroke(nullptr, nullptr, record_);
  Dab(10, 15, 30, 15);
  EXPECT_EQ(Level(Bitmap(), 30, 15), 150);
}

TEST_F(PickupEngineTest, OneBristlePicksAtEachPositionSeveralOnceAStroke) {
  for (int bristles : {1, 3}) {
    state_.nib.bristles = bristles;
    Begin(0);
    Dab(10, 15, 30, 15);
    EXPECT_EQ(Level(Bitmap(), 30, 15), 50) << bristles << " bristles";
    Dab(20, 15, 35, 15);
    EXPECT_EQ(Level(Bitmap(), 35, 15), bristles == 1 ? 100 : 50) << bristles << " bristles";
  }
}

TEST_F(PickupEngineTest, ASourcePixelOutsideTheSourcePaintsNothing) {
  Begin(0);
  for (POINT source : {POINT{-1, 15}, POINT{40, 15}, POINT{10, -1}, POINT{10, 30}}) {
    Dab(source.x, source.y, 30, 15);
    EXPECT_EQ(Level(Bitmap(), 30, 15), 150) << source.x << ", " << source.y;
  }
}

}  // namespace
