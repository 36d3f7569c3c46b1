// The file dialogs on an X server, driven by keys: Ctrl+O shows the Open dialog; the photo's
// name typed in the file list selects it and its preview, once painted, is the headless run's
// (the same golden, pixel for pixel); Return opens it. Save As with the type set to TIFF and
// the sub-format list set by keys names the file by the type and writes it uncompressed, then
// LZW-compressed, with the photo's pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int PHOTO_WIDTH = 640, PHOTO_HEIGHT = 480;
constexpr int PREVIEW_SIDE = 96;
// Where the headless golden of the open dialog's panel holds the preview area.
constexpr POINT PREVIEW_IN_GOLDEN = {372, 27};

// The picture's pixels as ImageMagick reads them (8-bit RGB); empty when it cannot.
std::string PixelsRead(const fs::path& file) {
  std::string rgb;
  return RunTool({"convert", file.string(), "-depth", "8", "rgb:-"}, &rgb) == 0 ? rgb : "";
}

TEST(FileDialogsX11, TheOpenDialogPreviewsThePhotoTypedAndReturnOpensIt) {
  Surface golden, preview;
  ASSERT_TRUE(ReadGolden("io/dialogs", "open_dialog_preview", &golden));
  preview = SurfaceCrop(golden, {PREVIEW_IN_GOLDEN.x, PREVIEW_IN_GOLDEN.y,
                                 PREVIEW_IN_GOLDEN.x + PREVIEW_SIDE, PREVIEW_IN_GOLDEN.y + PREVIEW_SIDE});
  const fs::path root = FreshRoot("file-dialogs-open");
  ASSERT_TRUE(WritePhoto((root / "photo.png").string(), PHOTO_WIDTH, PHOTO_HEIGHT));
  // The preview box ticked, as a user left it.
  fs::create_directories(root / "config/limner");
  WritePrivateProfileStringA("OpenDialog", "Preview", "1",
                             (root / "config/limner/limner.ini").string().c_str());
  const OpenDialogRun run = StartOnTheOpenDialog(root);
  ASSERT_NE(run.dialog, 0u);
  const unsigned long dialog = run.dialog;
  // The folder typed as the name goes there; the file list's type-ahead picks the photo.
  EXPECT_TRUE(TypeText(root.string()));
  EXPECT_EQ(Keys({"Return", "Tab"}), 0);
  EXPECT_TRUE(TypeText("photo.png"));
  POINT at = {-1, -1};
  EXPECT_TRUE(ServerUntil([&] {
    const RECT r = WindowRect(dialog);
    Surface shown;
    if (!ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, &shown)) return false;
    at = FindBlock(shown, preview);
    return at.x >= 0;
  })) << "the preview area never showed the golden's preview";
  EXPECT_EQ(Keys({"Return"}), 0);
  EXPECT_NE(WaitForFrame("^photo.png - Limner$"), 0u) << "the photo opened";
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

TEST(FileDialogsX11, SaveAsTiffWithLzwByKeysWritesTheCompressedPhoto) {
  const fs::path root = FreshRoot("file-dialogs-save");
  const fs::path photo = root / "photo.png";
  fs::path saved = root / "photo.tif";
  ASSERT_TRUE(WritePhoto(photo.string(), PHOTO_WIDTH, PHOTO_HEIGHT));
  const pid_t limner = Start(root, {photo.string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
  // Keys given while the file is still being read are lost: the photo shows first.
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    return ReadWholeScreen(&screen) && FindPhoto(screen, PHOTO_WIDTH, PHOTO_HEIGHT).x >= 0;
  })) << "the photo is read";
  // The type list to TIFF (the one type beginning with T); the sub-format list, reached by its
  // label's letter, to its last entry, Uncompressed; the name keeps its stem and takes the
  // type's extension. Return from the name field saves.
  EXPECT_EQ(Keys({"alt+f", "a"}), 0);
  ASSERT_NE(WaitForFocusedWindow("^Save As$"), 0u);
  EXPECT_EQ(Keys({"alt+t", "t", "alt+f", "End", "alt+n", "Return"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return WindowsNamed("^photo.tif - Limner$", true).size() == 1; }))
      << "the document takes the name with the type's extension";
  std::string info;
  EXPECT_EQ(RunTool({"tiffinfo", saved.string()}, &info), 0) << info;
  EXPECT_NE(info.find("Compression Scheme: None"), std::string::npos) << info;
  // Again under another name, the sub-format list back to its first entry, LZW.
  EXPECT_EQ(Keys({"alt+f", "a"}), 0);
  ASSERT_NE(WaitForFocusedWindow("^Save As$"), 0u);
  EXPECT_EQ(Keys({"alt+f", "Home", "alt+n"}), 0);  // the name field taken whole
  EXPECT_TRUE(TypeText("lzw"));
  EXPECT_EQ(Keys({"Return"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return WindowsNamed("^lzw.tif - Limner$", true).size() == 1; }));
  saved = root / "lzw.tif";
  ASSERT_TRUE(fs::exists(saved));
  info.clear();
  EXPECT_EQ(RunTool({"tiffinfo", saved.string()}, &info), 0) << info;
  EXPECT_NE(info.find("Compression Scheme: LZW"), std::string::npos) << info;
  const std::string original = PixelsRead(photo);
  EXPECT_EQ(original.size(), size_t(PHOTO_WIDTH) * PHOTO_HEIGHT * 3);
  EXPECT_TRUE(PixelsRead(saved) == original) << "ImageMagick reads the photo back";
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
