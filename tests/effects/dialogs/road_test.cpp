// The main road through an effect dialog: Blur on the photo through dialog 12151, its live
// preview against the engine's own run, OK, saving it, then taking it back and doing it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/window_filter.h"
#include "effects/window_effects.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/tool_run.h"
#include "ui/shell/accessors.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480, RADIUS = 3;

// The engine's mean filter of the radius at full strength over the whole image.
std::vector<uint8_t> Blurred(const std::vector<uint8_t>& photo) {
  ImageHeader* src = ImageOfBytes(IMG_RGB24, WIDTH, HEIGHT, photo);
  ImageHeader* dst = ImageOfBytes(IMG_RGB24, WIDTH, HEIGHT, photo);
  EffectDesc* desc = FxMakeWindowMean(IMG_RGB24, RADIUS, 100);
  const RectL whole = {0, HEIGHT - 1, WIDTH - 1, 0};
  std::vector<uint8_t> out;
  if (src && dst && desc && FxRun(dst, src, &whole, &whole, &whole, desc, nullptr) == FX_DONE)
    out = ImageBytes(dst);
  FxFree(desc);
  ImgFree(src);
  ImgFree(dst);
  return out;
}

// The pixels of the result pane that differ from the expected image: the pane shows the visible
// part of the source view; its first rows carry the zoom label and, in a reduced build, the
// radius at each edge reads repeated edge pixels instead of the image beyond.
int PaneDifferences(HWND dialog, const std::vector<uint8_t>& expected, int inset) {
  RectL visible, device;
  if (!ImageViewGetVisibleRect(dialog, FXD_SOURCE_VIEW, &visible) ||
      !ImageViewGetVisibleDeviceRect(dialog, FXD_RESULT_VIEW, &device))
    return -1;
  Surface screen;
  if (!HeadlessScreenshot(&screen)) return -1;
  POINT origin = {0, 0};
  ClientToScreen(GetDlgItem(dialog, FXD_RESULT_VIEW), &origin);
  const int w = device.x1 - device.x0 + 1, h = device.bottom - device.top + 1;
  if (w != RectWidth(visible) || h != RectHeight(visible)) return -1;
  int wrong = 0;
  for (int j = std::max(inset, 20); j < h - inset; ++j)
    for (int i = inset; i < w - inset; ++i) {
      const uint32_t shown =
          SurfaceRow(screen, origin.y + device.top + j)[origin.x + device.x0 + i] & 0xFFFFFF;
      wrong += shown != RgbAt(expected, WIDTH, visible.x0 + i, visible.top - j);
    }
  return wrong;
}

TEST_F(EffectDialogTest, BlurPreviewsAppliesUndoesAndSaves) {
  CImageDocument* doc = OpenPhoto(WIDTH, HEIGHT);
  ASSERT_NE(doc, nullptr);
  ImageHeader* base = doc->record->objects->bitmap;
  const std::vector<uint8_t> photo = ImageBytes(base);
  const std::vector<uint8_t> blurred = Blurred(photo);
  ASSERT_FALSE(blurred.empty());
  ASSERT_NE(photo, blurred);

  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    ASSERT_STREQ(caption, "Blur");
    SetFocus(GetDlgItem(dialog, 121));
    HeadlessType("3");
    Serve();
    Tick(999);
    EXPECT_GT(PaneDifferences(dialog, blurred, RADIUS), 0) << "no build before the second is up";
    Tick(1);
    EXPECT_EQ(PaneDifferences(dialog, blurred, RADIUS), 0);
    ran = true;
    HeadlessPress(VK_RETURN);
    Serve();
  });
  EXPECT_EQ(RunCommand(new CWindowEffect12151(doc), 7), 1);
  ASSERT_TRUE(ran);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), blurred);

  const std::string saved = (folder_ / "saved.png").string();
  // File Save As: the name typed into the file dialog, which opens on the photo's folder.
  WhenTheDialogRuns([&](HWND) {
    HeadlessType("saved.png");
    HeadlessPress(VK_RETURN);
    Serve();
  });
  doc->OnFileSaveAsCommand();
  WaitIdle(doc);
  ASSERT_TRUE(std::filesystem::exists(saved)) << (g_boxes.empty() ? "" : g_boxes.back());
  std::string rgb;
  ASSERT_EQ(RunTool({"convert", saved, "rgb:-"}, &rgb), 0);
  ASSERT_EQ(rgb.size(), size_t(WIDTH) * HEIGHT * 3);
  int wrong = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(rgb.data()) + (size_t(y) * WIDTH + x) * 3;
      wrong += (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) !=
               RgbAt(blurred, WIDTH, x, HEIGHT - 1 - y);
    }
  EXPECT_EQ(wrong, 0);

  // Saved, the blur is still the step Edit Undo takes back: the photo byte for byte, and Redo
  // gives the blur again. Either leaves the document other than the file it was saved to, so
  // closing it asks to save.
  EXPECT_FALSE(doc->IsModified());
  doc->OnEditUndo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  EXPECT_TRUE(doc->IsModified());
  doc->SetModifiedFlag(FALSE);
  doc->OnEditRedo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), blurred);
  EXPECT_TRUE(doc->IsModified());
}

}  // namespace
