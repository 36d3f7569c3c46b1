// A photo of 96 dots per inch named on the command line shows pixel for pixel at actual size:
// the document area of the screen, from the photo's top-left corner, is a golden that the run
// on an X server is compared with too.
#include "platform/backend/headless/headless.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/road/road_fixture.h"

namespace {

constexpr int PHOTO_WIDTH = 640, PHOTO_HEIGHT = 480;
constexpr int AREA_WIDTH = 320, AREA_HEIGHT = 240;

TEST_F(MainRoad, APhotoShowsPixelForPixelAtActualSize) {
  const std::string path = (folder_ / "photo.png").string();
  ASSERT_TRUE(WritePhoto(path, PHOTO_WIDTH, PHOTO_HEIGHT));
  ASSERT_TRUE(Start(path));
  Pump();
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  const POINT at = FindPhoto(screen, PHOTO_WIDTH, PHOTO_HEIGHT);
  ASSERT_GE(at.x, 0) << "the photo's corner is nowhere on the screen";
  const Surface area = SurfaceCrop(screen, {at.x, at.y, at.x + AREA_WIDTH, at.y + AREA_HEIGHT});
  EXPECT_EQ(CompareGolden(area, "ui/shell", "road_document"), "");
}

}  // namespace
