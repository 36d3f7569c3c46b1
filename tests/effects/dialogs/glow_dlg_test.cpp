// The glow's dialog: clicks turned into percent of the work area and back, the point following
// a click into the preview, a colour drop-down that picks nothing asking no preview, Reset
// always asking one, its look, and OK giving the document the glow at the clicked point.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/glow_dlg.h"
#include "effects/engine/glow.h"
#include "effects/lighting_effects.h"
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/ui/shell/road/photo.h"

namespace {

TEST(GlowLayout, ClicksArePercentOfTheWorkAreaFromItsLeftAndBottom) {
  // 200 x 100 pixels shown 1.5 times larger, 25 client pixels from the top.
  const GlowLayout whole = GlowLayoutOf(200, 100, 300, 200, {0, 99, 199, 0});
  EXPECT_EQ(whole.left, 0);
  EXPECT_EQ(whole.top, 25);
  struct Case {
    POINT client, percent;
  };
  const Case cases[] = {
      {{0, 100}, {0, 50}},    // the left edge
      {{320, 100}, {100, 50}},  // beyond the right edge
      {{150, 174}, {50, 1}},  // the last row: near the bottom
      {{150, 0}, {50, 100}},  // above the top
  };
  for (const Case& c : cases) {
    const POINT p = GlowPercentOf(whole, c.client);
    EXPECT_EQ(p.x, c.percent.x) << c.client.x << "," << c.client.y;
    EXPECT_EQ(p.y, c.percent.y) << c.client.x << "," << c.client.y;
  }
  // The default point lies a third in from the left and from the bottom.
  const POINT third = GlowClientOf(whole, {33, 33});
  EXPECT_EQ(third.x, 99);
  EXPECT_EQ(third.y, 125);
  // A work area inside the previewed one: its own left and bottom edges are 0.
  const GlowLayout part = GlowLayoutOf(200, 100, 200, 100, {20, 79, 119, 30});
  EXPECT_EQ(GlowPercentOf(part, {20, 100 - 30}).x, 0);
  EXPECT_EQ(GlowPercentOf(part, {20, 100 - 30}).y, 0);
  EXPECT_EQ(GlowPercentOf(part, GlowClientOf(part, {50, 50})).x, 50);
}

using GlowDialog = EffectDialogTest;

// A left click at a client point of the preview.
void ClickPreview(HWND dialog, POINT at) {
  const HWND view = GetDlgItem(dialog, FXD_SOURCE_VIEW);
  SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  SendMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

TEST_F(GlowDialog, AClickSetsThePointAndOkGlowsThere) {
  CImageDocument* doc = OpenPhoto(160, 120);
  ASSERT_NE(doc, nullptr);
  ImageHeader* base = NodeGetBitmap(doc->record, doc->record->objects);
  const std::vector<uint8_t> before = ImageBytes(base);
  auto* glow = new CEffect12117(doc);
  FxGlowParams shown = {};
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = static_cast<CEffectDlg12117*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Glow");
    EXPECT_EQ(SliderGetValue(dialog, FXD_GLOW_INTENSITY), 100);
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_GLOW_KINDS), UINT(BST_CHECKED));
    Serve();
    // A drop-down notice that picks nothing asks for no preview.
    dlg->pending = 0;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_GLOW_COLOUR, CBN_DROPDOWN),
                 LPARAM(GetDlgItem(dialog, FXD_GLOW_COLOUR)));
    EXPECT_EQ(dlg->pending, 0);
    // Reset on the defaults still asks for one.
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(dlg->pending, 1);
    Serve();
    // The kind and the intensity.
    ClickItem(dialog, FXD_GLOW_KINDS + 1);
    EXPECT_EQ(glow->glow.style, 1);
    SlideItem(dialog, FXD_GLOW_INTENSITY, 70);
    EXPECT_EQ(glow->glow.amount, 70);
    // The image's left edge is x 0; a point a quarter up the image.
    const GlowLayout& l = dlg->layout;
    const POINT left = GlowClientOf(l, {0, 25});
    ClickPreview(dialog, left);
    EXPECT_EQ(glow->glow.centreX, 0);
    EXPECT_EQ(glow->glow.centreY, 25);
    EXPECT_EQ(dlg->pressed, 0);
    const POINT at = GlowClientOf(l, {40, 60});
    ClickPreview(dialog, at);
    EXPECT_EQ(glow->glow.centreX, 40);
    EXPECT_EQ(glow->glow.centreY, 60);
    Serve();
    shown = glow->glow;
    ClickItem(dialog, IDOK);
  });
  ASSERT_EQ(RunCommand(glow, RUN_INTERACTIVE | RUN_COMMIT), 1);
  // The glow over the whole photo at 40 % from the left, 60 % from the bottom.
  ImageHeader* want = ImageOfBytes(IMG_RGB24, 160, 120, before);
  ASSERT_NE(want, nullptr);
  const RectL all = {0, 119, 159, 0};
  shown.centreX = 160 * 40 / 100;
  shown.centreY = 119 - 120 * 60 / 100 + 1;
  ASSERT_EQ(FxGlowRender(want, &all, nullptr, &shown), FX_DONE);
  FxGlowRelease(&shown);
  EXPECT_EQ(ImageBytes(base), ImageBytes(want));
  ImgFree(want);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageBytes(base), before);
  // The next start keeps the point.
  CEffect12117 next(doc);
  next.LoadSettings();
  EXPECT_EQ(next.glow.centreX, 40);
  EXPECT_EQ(next.glow.centreY, 60);
  EXPECT_EQ(next.glow.style, 1);
}

TEST_F(GlowDialog, LooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(DialogShot(dialog, "dialog_12117"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12117(doc), RUN_INTERACTIVE);
}

TEST_F(GlowDialog, TheOneViewShowsTheWorkAreaFittedDownNeverUp) {
  struct Case {
    int width, height;
  };
  ASSERT_NE(OpenPhoto(10, 10), nullptr);
  for (const Case c : {Case{640, 300}, Case{120, 480}, Case{30, 20}}) {
    const std::string path =
        (folder_ / (std::to_string(c.width) + "x" + std::to_string(c.height) + ".png")).string();
    ASSERT_TRUE(WritePhoto(path, c.width, c.height));
    CImageDocument* doc = Open(path, false);
    ASSERT_NE(doc, nullptr);
    WhenTheDialogRuns([&](HWND dialog) {
      CEffectDlg* dlg = EffectDialogOf(dialog);
      ASSERT_NE(dlg, nullptr);
      RECT inner;
      ImageViewGetInnerRect(dialog, FXD_SOURCE_VIEW, &inner);
      const int W = inner.right - inner.left + 1, H = inner.bottom - inner.top + 1;
      const int w = RectWidth(dlg->sourceRect), h = RectHeight(dlg->sourceRect);
      if (c.width <= W && c.height <= H) {
        EXPECT_EQ(w, c.width) << "never up";
        EXPECT_EQ(h, c.height);
      } else {
        EXPECT_TRUE((w == W && h <= H) || (h == H && w <= W)) << c.width << " x " << c.height;
        // The proportions kept to a pixel.
        EXPECT_LE(std::abs(int64_t(w) * c.height - int64_t(h) * c.width), c.width + c.height);
      }
      EXPECT_EQ(dlg->sourceImage->width, w);
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    RunCommand(new CEffect12117(doc), RUN_INTERACTIVE);
  }
}

}  // namespace
