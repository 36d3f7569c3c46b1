// Two source effects' dialogs on an X server, on the road of an effect with a dialog: the relief,
// its angle clicked on the hue ramp and its radius typed, whose values come back at the next
// start; and the zoom blur, its centre placed by a click in the preview pane.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "effects/engine/fx_run.h"
#include "effects/engine/radial_blur.h"
#include "effects/engine/window_filter.h"
#include "tests/ui/shell/x11/effect_road_x11.h"

namespace {

namespace fs = std::filesystem;

// Points from the dialogs' top-left corners, as the reviewed pictures of the dialogs show them
// (effects/dialogs/dialog_12165 and dialog_12179).
// The relief's hue ramp at the pixel of 90 degrees.
constexpr POINT RAMP_AT_90 = {269, 304};
// The relief's controls from the radius slider to the amount slider, without their edits and the
// angle's field, whose focus and caret come and go.
constexpr RECT RELIEF_CONTROLS = {170, 258, 515, 348};
// The zoom blur's button of the place-point mode, beside the pan and zoom buttons.
constexpr POINT POINT_BUTTON = {223, 246};

constexpr int WIDTH = 640, HEIGHT = 480;

TEST(EffectsX11, ReliefByTheRampAppliesAndRemembers) {
  constexpr const char* TITLE = "^Relief$";
  // Effects, Distort, Relief.
  const std::vector<std::string> keys = {"alt+c", "d", "r"};
  const std::vector<uint32_t> expected =
      road::RunOverPhoto(WIDTH, HEIGHT, [](ImageHeader* dst, ImageHeader* src) {
        return FxRunOnce(dst, src, FxMakeRelief(IMG_RGB24, 4, 100, 90, 0, ColorRec{}),
                         nullptr) == FX_DONE;
      });
  const fs::path root = road::FreshRoot("relief-x11");
  const auto controls = [](const RECT& box) {
    return road::WaitForGolden(box.left + RELIEF_CONTROLS.left, box.top + RELIEF_CONTROLS.top,
                               RELIEF_CONTROLS.right - RELIEF_CONTROLS.left,
                               RELIEF_CONTROLS.bottom - RELIEF_CONTROLS.top, "ui/shell",
                               "relief_controls");
  };
  // The ramp clicked at 90, then 4 typed into the radius slider's edit, reached by its label.
  road::EffectDialogRoadIn(root, WIDTH, HEIGHT, keys, TITLE,
                           [&](const RECT& box) {
                             ASSERT_EQ(road::Click({box.left + RAMP_AT_90.x,
                                                    box.top + RAMP_AT_90.y}),
                                       0);
                             ASSERT_EQ(road::Keys({"alt+r"}), 0);
                             ASSERT_TRUE(TypeText("4"));
                             EXPECT_EQ(controls(box), "") << "the dialog's controls";
                           },
                           expected);

  // The next start: the dialog's controls as the first run left them.
  const pid_t limner = road::Start(root, {(root / "photo.png").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
  ASSERT_EQ(road::Keys(keys), 0);
  const unsigned long dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u);
  EXPECT_EQ(controls(road::WindowRect(dialog)), "") << "the controls as the first run left them";
  ASSERT_EQ(road::Keys({"Escape"}), 0);
  EXPECT_TRUE(road::WaitGone(TITLE));
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(EffectsX11, ZoomBlurCentrePickedInThePreview) {
  constexpr int W = WIDTH, H = HEIGHT;
  constexpr POINT PICKED = {100, 80};  // top row first
  // The centre in the image's rows, which count from the bottom.
  const std::vector<uint32_t> expected =
      road::RunOverPhoto(W, H, [&](ImageHeader* dst, ImageHeader* src) {
        return FxRunOnce(dst, src, FxMakeRadialBlur(IMG_RGB24, 1, 5, PICKED.x, H - 1 - PICKED.y),
                         nullptr) == FX_DONE;
      });
  // Effects, Distort, Zoom Blur; the zoom button, the place-point mode, and a click on the
  // source pane at the photo's point, found below the pane's zoom label; the amount slider's
  // edit, which hands Enter on to OK.
  road::EffectDialogRoad("zoom-blur-x11", W, H, {"alt+c", "d", "z"}, "^Zoom Blur$",
                         [&](const RECT& box) {
                           ASSERT_EQ(road::Keys({"alt+z"}), 0);
                           ASSERT_EQ(road::Click({box.left + POINT_BUTTON.x,
                                                  box.top + POINT_BUTTON.y}),
                                     0);
                           POINT at = {-1, -1};
                           ASSERT_TRUE(ServerUntil([&] {
                             Surface shown;
                             return ReadScreen(box.left, box.top, box.right - box.left,
                                               box.bottom - box.top, &shown) &&
                                    (at = FindPhoto(shown, W, H, {40, 40})).x >= 0;
                           })) << "the source pane shows the photo";
                           ASSERT_EQ(road::Click({box.left + at.x + PICKED.x,
                                                  box.top + at.y + PICKED.y}),
                                     0);
                           ASSERT_EQ(road::Keys({"alt+a"}), 0);
                         },
                         expected);
}

}  // namespace
