// The page curl on an X server: `limner photo.png`, Effects > Area > Page Curl by keys, the
// top-left corner clicked in its dialog and Enter: the document shows the engine's curl of that
// corner over the photo, Save As writes it as a PNG that ImageMagick reads back pixel for pixel,
// and Ctrl+Z gives the photo back.
#include <gtest/gtest.h>

#include <vector>

#include "color/color_rec.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/page_curl.h"
#include "tests/ui/shell/x11/effect_road_x11.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr const char* TITLE = "^Page Curl$";
// The top-left corner's button as the reviewed picture of the dialog shows it
// (effects/dialogs/dialog_12142), from the dialog's top-left corner.
constexpr POINT TOP_LEFT_CORNER_BUTTON = {496, 333};

// The engine's curl of the top-left corner at the dialog's defaults over the whole photo, each
// pixel 0x00RRGGBB, top row first; empty when it failed.
std::vector<uint32_t> CurledPhoto() {
  return road::RunOverPhoto(WIDTH, HEIGHT, [](ImageHeader* dst, ImageHeader* src) {
    return FxRunOnce(dst, src,
                     FxCreatePageCurl(IMG_RGB24, 0, 50, 50, 1, 1,
                                      ClrPlain(CLR_RGB, 127, 127, 127, 0),
                                      ClrPlain(CLR_RGB, 255, 255, 255, 0), 0),
                     nullptr) == FX_DONE;
  });
}

TEST(EffectsX11, PageCurlCornerAppliesAndUndoes) {
  // Effects, Area, Page Curl; the top-left corner's button.
  road::EffectDialogRoad("page-curl-x11", WIDTH, HEIGHT, {"alt+c", "a", "c"}, TITLE,
                         [](const RECT& box) {
                           ASSERT_EQ(road::Click({box.left + TOP_LEFT_CORNER_BUTTON.x,
                                                  box.top + TOP_LEFT_CORNER_BUTTON.y}),
                                     0);
                         },
                         CurledPhoto());
}

}  // namespace
