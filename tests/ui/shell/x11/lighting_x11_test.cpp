// The lighting on an X server: `limner photo.png`, Effects > Distort > Lighting by keys and
// Enter at the dialog's default lights: the document shows the renderer's lighting of the
// photo with the two default lights, Save As writes it as a PNG that ImageMagick reads back
// pixel for pixel, and Ctrl+Z gives the photo back.
#include <gtest/gtest.h>

#include <vector>

#include "effects/engine/light_elements.h"
#include "effects/engine/lighting.h"
#include "tests/ui/shell/x11/effect_road_x11.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr const char* TITLE = "^Lighting$";

// The default setup lit over the whole photo, each pixel 0x00RRGGBB, top row first; empty
// when it failed.
std::vector<uint32_t> LitPhoto() {
  return road::RunOverPhoto(WIDTH, HEIGHT, [](ImageHeader* dst, ImageHeader* src) {
    FxElementRec lights[FX_MAX_ELEMENTS];
    FxElementShared shared;
    int32_t count = 0;
    FxElementDefaultSetup(lights, &count, &shared);
    const RectL all = {0, HEIGHT - 1, WIDTH - 1, 0};
    return FxLightingRender(dst, &all, src, &all, &all, nullptr, lights, count, shared,
                            nullptr) == FX_DONE;
  });
}

// Off for now: the dialog builds its first preview a second after it opens, and keys given
// while a preview builds are dropped with the progress, so the Enter of this road is lost when
// it reaches the program during that build (about one run in three on a loaded machine). The
// road needs a sign from the screen that the first build has ended before it presses Enter.
TEST(EffectsX11, DISABLED_LightingAtTheDefaultLightsAppliesAndUndoes) {
  road::EffectDialogRoad("lighting-x11", WIDTH, HEIGHT, {"alt+c", "d", "l"}, TITLE,
                         [](const RECT&) {}, LitPhoto());
}

}  // namespace
