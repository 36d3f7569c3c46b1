// Swatches and colour buttons drawn into a memory surface through the interface colour
// context's swatch cache.
#include "color/ui/color_swatch.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "color/model_convert.h"
#include "color/ui/color_ui_context.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "raster/image_rec.h"
#include "tests/color/ui/picker_fixture.h"

namespace {

// Draws swatches and buttons into a 64 by 64 memory surface and reads the result back with
// GetPixel. Each test starts on a white surface, so an untouched pixel stays recognisable. The
// cache is checked through the change in a global build counter around a draw, the colours through
// sampled pixels. The context comes from the base fixture, so its SetUp runs first and its
// TearDown last.
class ColorSwatchTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    dc_ = CreateCompatibleDC(0);
    bitmap_ = CreateBitmap(64, 64, 1, 32, nullptr);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all = {0, 0, 64, 64};
    FillRect(dc_, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  void TearDown() override {
    // GDI does not delete a bitmap while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    PickerTest::TearDown();
  }
  HDC dc_ = 0;
  HBITMAP bitmap_ = 0;
  HGDIOBJ old_ = 0;
};

// Compares channel by channel with the limit included: at tolerance 8 a red of 247 still matches
// 255, 246 does not.
bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST_F(ColorSwatchTest, TheCacheFollowsTheSwatchSize) {
  // RGB components run blue, green, red, so 255 in the third place is red.
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  struct Case {
    RECT rect;
    int builds;  // made anew by this draw
  };
  const Case cases[] = {
      {{0, 0, 16, 16}, 1}, {{0, 0, 20, 20}, 1}, {{0, 0, 16, 16}, 1},
      {{30, 30, 46, 46}, 0},  // the same size elsewhere
      {{20, 20, 4, 4}, 0},    // sizes compare by absolute value
  };
  // Leaves a 20 by 20 image in the cache, so the first case, 16 by 16, has to build. Going back to
  // 16 after 20 builds again, because only the last size is kept.
  const RECT start = {0, 0, 20, 20};
  ColorSwatchDraw(context_, dc_, &start, &red);
  for (const Case& c : cases) {
    const int before = g_swatchCacheBuilds;
    PalEntrySwatchDraw(dc_, &c.rect, -1, context_);  // the cross leaves the cache alone
    EXPECT_EQ(g_swatchCacheBuilds, before);
    EXPECT_EQ(ColorSwatchDraw(context_, dc_, &c.rect, &red), 1);
    EXPECT_EQ(g_swatchCacheBuilds - before, c.builds) << c.rect.left << "," << c.rect.right;
  }
  // The last rectangle runs from 20 to 4, a width of -16, and the cached image is still 16 wide.
  EXPECT_EQ(context_->ui->swatchRgb->width, 16);
}

TEST_F(ColorSwatchTest, SwatchesShowTheirColourThroughTheImageOfItsKind) {
  const RECT r = {4, 4, 24, 24};
  const ColorRec lab = ClrPlain(CLR_LAB, 128, 40, 0, 0);
  ColorRec rgb = lab;
  ASSERT_TRUE(ClrConvertPlain(&rgb, CLR_RGB, &lab));
  struct Case {
    const char* name;
    ColorRec colour;
    COLORREF shown;
  };
  const Case cases[] = {
      {"RGB red", ClrPlain(CLR_RGB, 0, 0, 255, 0), RGB(255, 0, 0)},
      {"CMYK yellow", ClrPlain(CLR_CMYK, 0, 0, 255, 0), RGB(255, 255, 0)},
      {"Lab", lab, CmsPackRgb(rgb)},
  };
  for (const Case& c : cases) {
    ColorSwatchDraw(context_, dc_, &r, &c.colour);
    EXPECT_TRUE(Near(GetPixel(dc_, 12, 12), c.shown, 8)) << c.name;
  }
  // Model 0 draws nothing.
  const RECT other = {30, 30, 50, 50};
  const ColorRec none = {};
  // The call still answers 1, so the result does not tell whether anything was drawn; the white
  // pixel does.
  EXPECT_EQ(ColorSwatchDraw(context_, dc_, &other, &none), 1);
  EXPECT_EQ(GetPixel(dc_, 40, 40), RGB(255, 255, 255));
}

TEST_F(ColorSwatchTest, ColourButtonsShowColourGreyOrACross) {
  const RECT r = {0, 0, 40, 24};
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0), none = {};
  struct Case {
    const char* name;
    const ColorRec* colour;
    BOOL enabled;
    COLORREF offDiagonal;  // a point of the inside off the cross
  };
  const Case cases[] = {
      {"enabled", &red, TRUE, RGB(255, 0, 0)},
      {"disabled", &red, FALSE, RGB(192, 192, 192)},
      {"model 0", &none, TRUE, face},
  };
  for (const Case& c : cases) {
    ColorButtonDraw(context_, dc_, &r, c.colour, FALSE, c.enabled, FALSE, FALSE);
    // The inside spans 4 to 36 by 4 to 20. At x = 8 its diagonals pass near y = 6 and y = 18, so y
    // = 12 misses both.
    EXPECT_EQ(GetPixel(dc_, 8, 12), c.offDiagonal) << c.name;
  }
  // The cross of model 0 runs corner to corner of the inside.
  RECT inner = r;
  InflateRect(&inner, -4, -4);
  ColorButtonDraw(nullptr, dc_, &r, &none, FALSE, TRUE, FALSE, FALSE);
  int dark = 0;
  // Counts pure black over 28 by 12 points, kept two pixels within the inside so that its border
  // is not counted.
  for (int x = 6; x < 34; ++x)
    for (int y = 6; y < 18; ++y) dark += GetPixel(dc_, x, y) == RGB(0, 0, 0);
  EXPECT_GT(dark, 20);
}

}  // namespace
