/*
 * Builds the surroundings a stroke engine's case paints in and takes them down again: a white RGB
 * record, a noise texture and forgotten dynamics, so that no case inherits them from the one
 * before.
 */
#include "tests/tools/brushes/engine_fixture.h"

#include "color/color_rec.h"
#include "document/doc_record.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/nib_rec.h"
#include "tools/brushes/stroke_engine.h"
#include "ui/options/noise_image.h"

void StrokeEngineFixture::SetUp() {
  ToolsTest::SetUp();
  UiNoiseImageInit();
  StrokeDynamicsForget();
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  record_ = DocFromBitmap(ImgCreate(IMG_RGB24, width_, height_, 0, 0, 2, &white, nullptr));
  ASSERT_NE(record_, nullptr);
}

void StrokeEngineFixture::TearDown() {
  DocFree(&record_);
  ImgFree(state_.nib.textureImage);
  state_.nib.textureImage = nullptr;
  UiNoiseImageFree();
  ToolsTest::TearDown();
}

void StrokeEngineFixture::Dab(CStrokeEngine* engine, int x, int y) {
  // Positions count 256 to a pixel with 128 for its centre, so pixel 10 becomes 2688; source and
  // target get the same point.
  engine->SetDabPosition(x * 256 + 128, y * 256 + 128, x * 256 + 128, y * 256 + 128);
  engine->PaintDabs();
}

void StrokeEngineFixture::UseHardNib(int toolId) {
  state_.toolId = toolId;
  state_.nib.size = 5;
  state_.nib.roundness = 100;
  state_.nib.nibShape = NIB_ROUND;
  state_.nib.spacing = 25;
  state_.nib.bristles = 1;
  state_.nib.mergeModeId = MERGE_NAME_NORMAL;
}
