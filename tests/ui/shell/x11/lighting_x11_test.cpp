// The lighting on an X server: `limner photo.png`, Effects > Distort > Lighting by keys and
// Enter at the dialog's default lights: the document shows the renderer's lighting of the
// photo with the two default lights, Save As writes it as a PNG that ImageMagick reads back
// pixel for pixel, and Ctrl+Z gives the photo back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

// The mean red, green and blue of the size x size block at (x, y) of a 0xRRGGBB picture
// `width` wide, as read by `pixel`.
template <typename Pixel>
std::array<double, 3> MeanOf(int x, int y, int size, const Pixel& pixel) {
  std::array<double, 3> sum = {};
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      const uint32_t c = pixel(x + i, y + j);
      for (int k = 0; k < 3; ++k) sum[size_t(k)] += double((c >> (16 - 8 * k)) & 0xFF);
    }
  for (double& v : sum) v /= double(size) * size;
  return sum;
}

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  double most = 0;
  for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(a[k] - b[k]));
  return most;
}

// The dialog builds its first preview as it opens, and keys given while a preview builds go
// with its progress; so Enter waits until the preview shows the lighting: near the photo's
// top-right corner, where the ambient light alone darkens it, the preview (the photo scaled
// into the image view's 309 x 232 pixels from (38, 42) of the dialog, as the reviewed picture
// of the dialog shows it) then looks like the lit photo, far from the unlit one.
TEST(EffectsX11, LightingAtTheDefaultLightsAppliesAndUndoes) {
  const std::vector<uint32_t> lit = LitPhoto();
  ASSERT_EQ(lit.size(), size_t(WIDTH) * HEIGHT);
  const auto litPixel = [&](int x, int y) { return lit[size_t(y) * WIDTH + x]; };
  const auto photoPixel = [](int x, int y) { return PhotoPixel(x, y, WIDTH, HEIGHT); };
  constexpr int PX = 560, PY = 60;  // a point of the photo
  const std::array<double, 3> litThere = MeanOf(PX - 8, PY - 8, 16, litPixel);
  ASSERT_GT(Distance(litThere, MeanOf(PX - 8, PY - 8, 16, photoPixel)), 60)
      << "the lighting shows there";
  road::EffectDialogRoad(
      "lighting-x11", WIDTH, HEIGHT, {"alt+c", "d", "l"}, TITLE,
      [&](const RECT& box) {
        double off = -1;
        EXPECT_TRUE(ServerUntil([&] {
          Surface area;
          if (!ReadScreen(box.left + 38 + PX * 309 / WIDTH - 4, box.top + 42 + PY * 232 / HEIGHT - 4,
                          8, 8, &area))
            return false;
          off = Distance(MeanOf(0, 0, 8, [&](int x, int y) { return SurfaceRow(area, y)[x]; }),
                         litThere);
          return off < 12;
        })) << "the preview is " << off << " from the lit photo there";
      },
      lit);
}

}  // namespace
