// The smear engine on a free document record, with a hard nib whose core the dab mask covers
// fully: the paint picked up at the first dab is laid at the next ones, a dab outside the image
// makes the next one inside pick up again, an object's pixels go along with their coverage;
// and the edge fill of the work images.
#include "tools/brushes/carry_stroke_engines.h"

#include <gtest/gtest.h>

#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "raster/nib_rec.h"
#include "raster/painting/pixel_paint.h"
#include "raster/pixel.h"
#include "tests/tools/brushes/engine_fixture.h"
#include "tools/brushes/edge_fill.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_state.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kRed = ClrPlain(CLR_RGB, 20, 30, 220, 0);

// The first component of the pixel.
int Level(const ImageHeader* image, int x, int y) {
  ColorRec c;
  ImgGetPixel(&c, image, x, y);
  return c.comp[0];
}

class SmearEngineTest : public StrokeEngineFixture {
 protected:
  void SetUp() override {
    StrokeEngineFixture::SetUp();
    UseHardNib(TOOL_EFFECT_FAMILY);
    state_.nib.brushType = 3;
  }
  void TearDown() override {
    engine_.Release();
    StrokeEngineFixture::TearDown();
  }
  ImageHeader* Bitmap() const { return record_->objects->bitmap; }
  // Every pixel of columns x0..x1 in the colour.
  void Columns(int x0, int x1, const ColorRec& colour) {
    for (int y = 0; y < 30; ++y)
      for (int x = x0; x <= x1; ++x) ImgPutPixel(Bitmap(), x, y, &colour, 255, 0);
  }
  void Begin(int pickup) {
    state_.nib.pickup = pickup;
    engine_.Setup(&state_);
    engine_.BeginStroke(nullptr, record_, record_);
  }
  void Dab(int x, int y) { StrokeEngineFixture::Dab(&engine_, x, y); }

  CSmearStrokeEngine engine_;
};

TEST_F(SmearEngineTest, ThePaintPickedUpFirstIsLaidAlongTheStroke) {
  for (int pickup : {0, 100}) {
    Columns(0, 39, kWhite);
    Columns(0, 19, kRed);
    Begin(pickup);
    Dab(10, 15);  // in the red: picks it up and lays it back unchanged
    EXPECT_EQ(Level(Bitmap(), 10, 15), kRed.comp[0]);
    for (int x : {25, 28, 31}) {
      Dab(x, 15);
      EXPECT_EQ(Level(Bitmap(), x, 15), kRed.comp[0]) << pickup << " at " << x;
      EXPECT_EQ(Level(Bitmap(), x + 4, 15), 255) << "beyond the nib";
    }
  }
}

TEST_F(SmearEngineTest, EachDabMovesThePictureByTheStep) {
  // Column x holds level 5 x: the second dab lays the first dab's pixels three columns on.
  for (int x = 0; x < 40; ++x) {
    const ColorRec level = ClrPlain(CLR_RGB, 5 * x, 5 * x, 5 * x, 0);
    Columns(x, x, level);
  }
  Begin(0);
  Dab(10, 15);
  Dab(13, 15);
  for (int x = 12; x <= 14; ++x) EXPECT_EQ(Level(Bitmap(), x, 15), 5 * (x - 3)) << x;
  EXPECT_EQ(Level(Bitmap(), 20, 15), 100) << "beyond the dab";
}

TEST_F(SmearEngineTest, ADabOutsideTheImageMakesTheNextPickUpAgain) {
  Columns(0, 19, kRed);
  Begin(0);
  Dab(-10, 15);
  EXPECT_EQ(engine_.m_pickUp, 1);
  Dab(30, 15);  // picks up the white
  EXPECT_EQ(engine_.m_pickUp, 0);
  Dab(10, 15);
  EXPECT_EQ(Level(Bitmap(), 10, 15), 255) << "the white carried into the red";
  EXPECT_EQ(Level(Bitmap(), 5, 15), kRed.comp[0]);
}

// Object mode: the record's one editable object over the base, red and opaque left of column
// 20, transparent right of it.
class SmearObjectTest : public SmearEngineTest {
 protected:
  void SetUp() override {
    SmearEngineTest::SetUp();
    hooks_ = DocHooksOf();
    hooks_.objectModeFlags = [](CImageDocument*) { return DOC_OBJECTS_WHOLE; };
    previous_ = DocSetHooks(&hooks_);
    record_->document = reinterpret_cast<CImageDocument*>(&hooks_);  // never looked behind
    object_ = NodeCreate(ImgCreate(IMG_RGB24, 40, 30, 0, 0, 2, &kRed, nullptr));
    object_->nodeMask = NibMaskCreate(40, 30);
    const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 20; ++x) ImgPutPixel(object_->nodeMask, x, y, &open, 255, 0);
    object_->editable = 1;
    record_->objects->editable = 0;
    record_->objects->next = object_;
    object_->prev = record_->objects;
  }
  void TearDown() override {
    record_->document = nullptr;
    DocSetHooks(previous_);
    SmearEngineTest::TearDown();
  }
  int Coverage(int x, int y) { return Level(object_->nodeMask, x, y); }

  DocHooks hooks_ = {};
  const DocHooks* previous_ = nullptr;
  ObjectNode* object_ = nullptr;
};

TEST_F(SmearObjectTest, TheObjectsPixelsAreCarriedWithTheirCoverage) {
  // From the opaque part into the transparent one: the pixels and their coverage go along.
  Begin(0);
  Dab(10, 15);
  Dab(25, 15);
  EXPECT_EQ(Coverage(25, 15), 255);
  EXPECT_EQ(Level(object_->bitmap, 25, 15), kRed.comp[0]);
  EXPECT_EQ(Level(Bitmap(), 25, 15), 255) << "the base is not edited";

  // From the transparent part into the opaque one: nothing is laid.
  Begin(0);
  Dab(35, 15);
  Dab(12, 15);
  EXPECT_EQ(Coverage(12, 15), 255);
  EXPECT_EQ(Level(object_->bitmap, 12, 15), kRed.comp[0]);
}

TEST(StrokeEdgeFill, OutsidePixelsTakeTheNearestInsideOne) {
  // A 3 x 2 document; the work image holds the rect -2..3 x -1..2, its inside pixels numbered.
  ImageHeader* work = ImgCreate(IMG_RGB24, 6, 4, 0, 0, 2, &kWhite, nullptr);
  ASSERT_NE(work, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const ColorRec c = ClrPlain(CLR_RGB, 10 * (y * 3 + x + 1), 0, 0, 0);
      ImgPutPixel(work, x + 2, y + 1, &c, 255, 0);
    }
  const RectL rect = RectOfBox(-2, -1, 6, 4);
  EXPECT_EQ(StrokeEdgeFill(work, rect, 3, 2), 1);
  // Rows from the bottom of the work image: the nearest inside pixel, corners included.
  const int expected[4][6] = {{10, 10, 10, 20, 30, 30},
                              {10, 10, 10, 20, 30, 30},
                              {40, 40, 40, 50, 60, 60},
                              {40, 40, 40, 50, 60, 60}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Level(work, x, y), expected[y][x]) << x << ", " << y;
  EXPECT_EQ(StrokeEdgeFill(work, RectOfBox(5, 0, 6, 4), 3, 2), 0) << "wholly outside";
  ImgFree(work);
}

}  // namespace
