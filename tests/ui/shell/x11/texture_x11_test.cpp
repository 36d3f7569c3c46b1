// The texture on an X server: `limner photo.png`, Effects > Distort > Texture by keys opens its
// dialog on the installation's first picture, and Enter: the document shows the engine's
// texture of that picture over the photo, Save As writes it as a PNG that ImageMagick reads back
// pixel for pixel, and Ctrl+Z gives the photo back. A second start shows the same picture and
// name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "effects/engine/fx_run.h"
#include "effects/engine/picture_effects.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr int PICTURE = 256;
// The part of the document the frame shows whole, from its top-left corner.
constexpr int AREA_WIDTH = 320, AREA_HEIGHT = 240;
constexpr const char* TITLE = "^Texture$";
// As the reviewed picture of the dialog shows them (effects/dialogs/dialog_12170), from the
// dialog's top-left corner: the thumbnail with the name under it.
constexpr RECT THUMBNAIL_AND_NAME = {424, 263, 552, 391};

fs::path Textures() { return fs::path(LIMNER_RES_MODULE).parent_path() / "textures"; }

// An RGB strip of the pixels (0x00RRGGBB, top row first).
ImageHeader* ImageOf(const std::vector<uint32_t>& pixels, int width, int height) {
  ImageHeader* image =
      ImgCreate(IMG_RGB24, width, height, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  if (!image) return nullptr;
  const int32_t rowBytes = image->rowBytes;
  std::vector<uint8_t> bytes(size_t(rowBytes) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixels[size_t(y) * width + x];
      uint8_t* p = bytes.data() + size_t(height - 1 - y) * rowBytes + size_t(x) * 3;
      p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
    }
  ImgWriteRect(image, 0, 0, width, height, rowBytes, bytes.data(), 0);
  return image;
}

// The engine's texture of the picture at the dialog's defaults over the whole photo, each
// pixel 0x00RRGGBB, top row first; empty when it failed.
std::vector<uint32_t> TexturedPhoto(const fs::path& picturePath) {
  std::vector<uint32_t> photo;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) photo.push_back(PhotoPixel(x, y, WIDTH, HEIGHT));
  ImageHeader* src = ImageOf(photo, WIDTH, HEIGHT);
  ImageHeader* dst = ImageOf(photo, WIDTH, HEIGHT);
  ImageHeader* picture =
      ImageOf(road::FilePixels(picturePath.string(), PICTURE, PICTURE), PICTURE, PICTURE);
  std::vector<uint32_t> out;
  if (src && dst && picture &&
      FxRunOnce(dst, src, FxCreateTexture(IMG_RGB24, 100, 100, 0, 0, 0, 0, picture), nullptr) ==
          FX_DONE) {
    std::vector<uint8_t> bytes(size_t(dst->rowBytes) * HEIGHT);
    const ImgReadRequest read = {dst, 0, 0, WIDTH, HEIGHT, bytes.data()};
    if (ImgReadRect(&read))
      for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
          const uint8_t* p =
              bytes.data() + size_t(HEIGHT - 1 - y) * dst->rowBytes + size_t(x) * 3;
          out.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
  }
  ImgFree(src);
  ImgFree(dst);
  ImgFree(picture);
  return out;
}

// Pixels of the screen's document area at `at` that differ from the image's top-left part; -1
// when the screen cannot be read.
long AreaDifferences(POINT at, const std::vector<uint32_t>& image) {
  Surface area;
  if (!ReadScreen(at.x, at.y, AREA_WIDTH, AREA_HEIGHT, &area)) return -1;
  long wrong = 0;
  for (int y = 0; y < AREA_HEIGHT; ++y)
    for (int x = 0; x < AREA_WIDTH; ++x)
      wrong += SurfaceRow(area, y)[x] != image[size_t(y) * WIDTH + x];
  return wrong;
}

// The dialog's thumbnail and name as the screen shows them.
bool ReadThumbnail(unsigned long dialog, Surface* out) {
  const RECT box = road::WindowRect(dialog);
  const RECT& t = THUMBNAIL_AND_NAME;
  return ReadScreen(box.left + t.left, box.top + t.top, t.right - t.left, t.bottom - t.top, out);
}

bool Same(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (SurfaceRow(a, y)[x] != SurfaceRow(b, y)[x]) return false;
  return true;
}

// Starts the program on the photo and waits for it painted: its frame, and the photo's place.
pid_t StartOnPhoto(const fs::path& root, unsigned long* frame, POINT* at) {
  const pid_t limner = road::Start(root, {(root / "photo.png").string()});
  if (limner <= 0) return limner;
  *frame = WaitForFrame("^photo.png - Limner$");
  if (!*frame || !WaitForFocus(*frame)) return -1;
  const bool painted = ServerUntil([&] {
    Surface screen;
    return road::ReadWholeScreen(&screen) && (*at = FindPhoto(screen, WIDTH, HEIGHT)).x >= 0;
  });
  return painted ? limner : -1;
}

TEST(EffectsX11, TextureFromThePictureFolder) {
  const std::vector<uint32_t> textured = TexturedPhoto(Textures() / "bricks.png");
  ASSERT_EQ(textured.size(), size_t(WIDTH) * HEIGHT);
  const fs::path root = road::FreshRoot("texture-x11");
  ASSERT_TRUE(WriteForegroundSettings(root / "config"));
  ASSERT_TRUE(WritePhoto((root / "photo.png").string(), WIDTH, HEIGHT));
  unsigned long frame = 0;
  POINT at = {-1, -1};
  pid_t limner = StartOnPhoto(root, &frame, &at);
  ASSERT_GT(limner, 0);

  // Effects, Distort, Texture: the dialog on the folder's first picture.
  ASSERT_EQ(road::Keys({"alt+c", "d", "x"}), 0);
  unsigned long dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u) << "the texture's dialog";
  Surface first, again;
  ASSERT_TRUE(ServerUntil([&] {
    return ReadThumbnail(dialog, &first) && ReadThumbnail(dialog, &again) && Same(first, again);
  }));

  ASSERT_EQ(road::Keys({"Return"}), 0);
  EXPECT_TRUE(road::WaitGone(TITLE));
  long wrong = -1;
  EXPECT_TRUE(ServerUntil([&] { return (wrong = AreaDifferences(at, textured)) == 0; }))
      << wrong << " pixels of the document area differ";

  // File, Save As, the path typed and Enter: ImageMagick reads the texture back.
  const std::string saved = (root / "saved.png").string();
  ASSERT_TRUE(WaitForFocus(frame));
  ASSERT_EQ(road::Keys({"alt+f", "a"}), 0);
  const unsigned long saveAs = WaitForWindow("^Save As$");
  ASSERT_NE(saveAs, 0u);
  ASSERT_TRUE(WaitForFocus(saveAs));
  ASSERT_TRUE(TypeText(saved));
  ASSERT_EQ(road::Keys({"Return"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return WindowsNamed("^saved.png - Limner$", true).size() == 1; }));
  const std::vector<uint32_t> file = road::FilePixels(saved, WIDTH, HEIGHT);
  ASSERT_EQ(file.size(), textured.size());
  long differ = 0;
  for (size_t i = 0; i < file.size(); ++i) differ += file[i] != textured[i];
  EXPECT_EQ(differ, 0) << "pixels of the saved file differ";

  // Ctrl+Z gives the photo again; closing asks to save the undone change, and No leaves it.
  ASSERT_EQ(road::Keys({"ctrl+z"}), 0);
  EXPECT_EQ(road::WaitForGolden(at.x, at.y, AREA_WIDTH, AREA_HEIGHT, "ui/shell", "road_document"),
            "");
  SendDeleteWindow(frame);
  ASSERT_NE(road::WaitForFocusedWindow("^Limner$"), 0u) << "the question to save";
  ASSERT_EQ(road::Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);

  // A second start: the dialog shows the same picture and name.
  limner = StartOnPhoto(root, &frame, &at);
  ASSERT_GT(limner, 0);
  ASSERT_EQ(road::Keys({"alt+c", "d", "x"}), 0);
  dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u);
  EXPECT_TRUE(ServerUntil([&] { return ReadThumbnail(dialog, &again) && Same(again, first); }))
      << "the second start shows the same picture";
  ASSERT_EQ(road::Keys({"Escape"}), 0);
  EXPECT_TRUE(road::WaitGone(TITLE));
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
