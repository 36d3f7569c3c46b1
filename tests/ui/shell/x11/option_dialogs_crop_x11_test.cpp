// The open dialog's crop on an X server, driven by keys: the photo chosen with Crop as its way
// of opening (the kind the user left), the crop dialog's width typed and Return opens a
// document of that part, which saved is ImageMagick's crop of the same area.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int PHOTO_WIDTH = 640, PHOTO_HEIGHT = 480, CROP_WIDTH = 100;

TEST(OptionDialogsX11, CropFromTheOpenDialogOpensThePartOfTheTypedWidth) {
  const fs::path root = FreshRoot("option-dialogs-crop");
  const fs::path photo = root / "photo.png";
  ASSERT_TRUE(WritePhoto(photo.string(), PHOTO_WIDTH, PHOTO_HEIGHT));
  // Crop, as the user last chose it in the open dialog.
  fs::create_directories(root / "config/limner");
  WritePrivateProfileStringA("OpenDialog", "OpenKind", "1",
                             (root / "config/limner/limner.ini").string().c_str());
  const OpenDialogRun run = StartOnTheOpenDialog(root);
  ASSERT_NE(run.dialog, 0u);
  EXPECT_TRUE(TypeText(photo.string()));
  EXPECT_EQ(Keys({"Return"}), 0);
  // The width field has the focus, its text selected: the width typed replaces it.
  ASSERT_NE(WaitForFocusedWindow("^Crop Image$"), 0u);
  EXPECT_TRUE(TypeText(std::to_string(CROP_WIDTH)));
  EXPECT_EQ(Keys({"Return"}), 0);
  ASSERT_NE(WaitForFrame("^photo.png - Limner$"), 0u) << "the part opened";
  // Keys given while the file is still being read are lost: the part shows first, its top
  // left corner and its bottom right one where the photo has them.
  POINT corner = {-1, -1};
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    corner = FindPhoto(screen, PHOTO_WIDTH, PHOTO_HEIGHT);
    const POINT end = FindPhoto(screen, PHOTO_WIDTH, PHOTO_HEIGHT, {CROP_WIDTH - 8, PHOTO_HEIGHT - 8});
    return corner.x >= 0 && end.x == corner.x && end.y == corner.y;
  })) << "the part is shown";
  const fs::path saved = root / "part.png", expected = root / "expected.png";
  ASSERT_TRUE(SaveAsByKeys(saved.string(), "part.png"));
  std::string size;
  EXPECT_EQ(RunTool({"identify", "-format", "%wx%h", saved.string()}, &size), 0);
  EXPECT_EQ(size, std::to_string(CROP_WIDTH) + "x" + std::to_string(PHOTO_HEIGHT));
  const std::string area = std::to_string(CROP_WIDTH) + "x" + std::to_string(PHOTO_HEIGHT) + "+0+0";
  ASSERT_EQ(RunTool({"convert", photo.string(), "-crop", area, "+repage", expected.string()}), 0);
  const std::vector<uint32_t> part = FilePixels(saved.string(), CROP_WIDTH, PHOTO_HEIGHT);
  EXPECT_EQ(part.size(), size_t(CROP_WIDTH) * PHOTO_HEIGHT);
  EXPECT_TRUE(part == FilePixels(expected.string(), CROP_WIDTH, PHOTO_HEIGHT))
      << "the document is ImageMagick's crop of the same area";
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
