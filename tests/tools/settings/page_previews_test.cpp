// The previews of the line and shapes pages: what the stroke and the shape look like with the
// page's width, transparency and joins, the disabled form, and the pages' wells as they show;
// the fill page's swatch and the brush page's variant thumbnails with their cache.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/tool_ids.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/snapshot.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/pixel.h"
#include "foundation/settings.h"
#include "tests/platform/user/golden.h"
#include "tests/tools/settings/tool_panel_fixture.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pages/brush_pages.h"
#include "tools/settings/pages/brush_variant_row.h"
#include "tools/settings/pages/fill_page.h"
#include "tools/settings/pages/page_previews.h"
#include "tools/settings/pages/shape_pages.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/pages/variant_thumbs.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field.h"

namespace {

constexpr int W = 40, H = 40;

struct Images {
  ImageHeader* image = ImgCreate(IMG_RGB24, W, H, 0, 0, 1, nullptr, nullptr);
  ImageHeader* masks[3] = {ImgCreate(IMG_MASK8, W, H, 0, 0, 1, nullptr, nullptr),
                           ImgCreate(IMG_MASK8, W, H, 0, 0, 1, nullptr, nullptr),
                           ImgCreate(IMG_MASK8, W, H, 0, 0, 1, nullptr, nullptr)};
  ~Images() {
    ImgFree(image);
    for (ImageHeader* m : masks) ImgFree(m);
  }
  // The largest coverage of the mask and how many pixels have any.
  std::pair<int, int> Coverage(int i) const {
    int most = 0, covered = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int v = ImgGetByte(masks[i], x, y);
        most = std::max(most, v);
        covered += v > 0;
      }
    return {most, covered};
  }
  // The distinct coverage levels of mask 0.
  int Levels() const {
    bool seen[256] = {};
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) seen[ImgGetByte(masks[0], x, y)] = true;
    return int(std::count(seen, seen + 256, true));
  }
};

TEST(PagePreviews, JoinStringsGiveTheStrokeFlags) {
  const struct { int join, flag; } cases[] = {{601, 2}, {602, 4}, {603, 8}, {604, 16}};
  for (const auto& c : cases) EXPECT_EQ(PreviewJoinFlag(c.join), c.flag) << c.join;
}

TEST(PagePreviews, TheLineCoverageFollowsTheTransparencyUnlessDisabled) {
  ToolState state = {};
  ToolStateSetSize(&state, 5);
  state.joinStyle = 601;
  struct Case { int transparency; bool antiAlias, disabled; int most, levels; } cases[] = {
      {0, false, false, 255, 2},
      {50, false, false, 255 - 50 * 255 / 100, 2},
      {50, true, true, 255, 2},   // the disabled form: hard and opaque
      {0, true, false, 255, 3},   // anti-aliased edges add levels between
  };
  for (const Case& c : cases) {
    Images images;
    ToolStateSetAttr7102(&state, c.transparency);
    ToolStateSetAntiAlias(&state, c.antiAlias);
    ASSERT_EQ(DrawLinePreview(images.image, images.masks[0], &state, c.disabled), 1);
    EXPECT_EQ(images.Coverage(0).first, c.most) << c.transparency << c.disabled;
    if (c.levels == 2) EXPECT_EQ(images.Levels(), 2);
    else EXPECT_GT(images.Levels(), 2);
  }
}

TEST(PagePreviews, AWiderLineCoversMore) {
  ToolState state = {};
  state.joinStyle = 603;
  int covered[2];
  for (int i : {0, 1}) {
    Images images;
    ToolStateSetSize(&state, i ? 9 : 3);
    ASSERT_EQ(DrawLinePreview(images.image, images.masks[0], &state, false), 1);
    covered[i] = images.Coverage(0).second;
  }
  EXPECT_GT(covered[1], 2 * covered[0]);
}

// The shapes page's preview of an unfilled shape of a 3-pixel outline, read as grey levels.
struct UnfilledShape : Images {
  ToolState state = {};
  UnfilledShape() {
    ToolStateSetSize(&state, 3);
    state.fillOn = 0;
  }
  int Draw(int tool) {
    return DrawShapePreview(image, masks[0], masks[1], masks[2], &state, tool, false);
  }
  int Grey(int x, int y) const {
    ColorRec c;
    ImgGetPixelRgb(&c, image, x, y);
    return c.comp[0];
  }
};

TEST(PagePreviews, AnUnfilledRectangleShowsItsOutlineOnWhite) {
  UnfilledShape shape;
  ASSERT_EQ(shape.Draw(TOOL_RECTANGLE), 1);
  EXPECT_EQ(shape.Grey(1, 1), 255) << "outside the shape";
  EXPECT_EQ(shape.Grey(6, 20), 0) << "the outline, 5 pixels in";
  EXPECT_EQ(shape.Grey(20, 20), 0) << "the inside's diagonal";
  EXPECT_EQ(shape.Grey(12, 20), 255) << "the inside off the diagonals";
  // A transparency whitens the whole preview.
  ToolStateSetAttr7102(&shape.state, 50);
  ASSERT_EQ(shape.Draw(TOOL_RECTANGLE), 1);
  EXPECT_NEAR(shape.Grey(6, 20), 128, 2);
}

TEST(PagePreviews, AnUnfilledEllipseShowsItsRingInsetOnEverySide) {
  UnfilledShape shape;
  ASSERT_EQ(shape.Draw(TOOL_ELLIPSE), 1);
  // The ellipse fills the box inset 5 pixels: its ring touches the middle of each side.
  for (POINT p : {POINT{6, 20}, POINT{33, 20}, POINT{20, 6}, POINT{20, 33}})
    EXPECT_EQ(shape.Grey(p.x, p.y), 0) << "the ring at " << p.x << "," << p.y;
  EXPECT_EQ(shape.Grey(7, 7), 255) << "outside the ellipse, inside the box";
  EXPECT_EQ(shape.Grey(14, 20), 255) << "the inside off the diagonals";
}

TEST(VariantThumbs, TheCacheKeepsWhatItIsGivenInItsSlotsOnly) {
  ASSERT_TRUE(ThumbCacheCreate(THUMBS_PAGE, 2));
  ImageHeader* a = ImgCreate(IMG_MASK8, 2, 2, 0, 0, 1, nullptr, nullptr);
  ImageHeader* b = ImgCreate(IMG_MASK8, 2, 2, 0, 0, 1, nullptr, nullptr);
  ThumbCachePut(THUMBS_PAGE, 1, a);
  EXPECT_EQ(ThumbCacheGet(THUMBS_PAGE, 1), a);
  EXPECT_EQ(ThumbCacheGet(THUMBS_PAGE, 0), nullptr);
  ThumbCachePut(THUMBS_PAGE, 1, b);  // the slot's old image freed
  EXPECT_EQ(ThumbCacheGet(THUMBS_PAGE, 1), b);
  // Outside the slots, or another list: nothing kept (and the image freed).
  ThumbCachePut(THUMBS_PAGE, 2, ImgCreate(IMG_MASK8, 2, 2, 0, 0, 1, nullptr, nullptr));
  EXPECT_EQ(ThumbCacheGet(THUMBS_PAGE, 2), nullptr);
  EXPECT_EQ(ThumbCacheGet(THUMBS_PAGE, -1), nullptr);
  EXPECT_FALSE(ThumbCacheCreate(203, 1));
  EXPECT_EQ(ThumbCacheGet(THUMBS_STROKE_DIALOG, 0), nullptr);
  ThumbCacheFree(THUMBS_PAGE);
  EXPECT_EQ(ThumbCacheGet(THUMBS_PAGE, 1), nullptr);
  const struct { int tool; UINT strip; } strips[] = {
      {TOOL_PAINT_FAMILY, 2843}, {TOOL_EFFECT_FAMILY, 2844}, {TOOL_CLONE_FAMILY, 2845}, {TOOL_LINE, 0}};
  for (const auto& c : strips) EXPECT_EQ(VariantStripId(c.tool), c.strip) << c.tool;
}

class PageWells : public ToolPanel {};

// The page with the settings it is to show, read as after an edit on the property bar.
HWND Showing(HWND page, void (*set)(ToolState*)) {
  set(GetToolState());
  SendMessageA(page, PAGE_SETTINGS_CHANGED, 0, 0);
  UpdateWindow(page);
  return page;
}

TEST_F(PageWells, GoldenTheLinePageShowsItsStroke) {
  Open(TOOL_LINE);
  ASSERT_NE(g_page12076, 0u);
  Showing(g_page12076, [](ToolState* s) {
    ToolStateSetSize(s, 6);
    ToolStateSetAttr7102(s, 30);
    ToolStateSetAntiAlias(s, 1);
    s->joinStyle = 603;
  });
  EXPECT_EQ(CompareWindowGolden(g_page12076, "tools/settings", "page_12076"), "");
}

TEST_F(PageWells, GoldenTheRectanglePageShowsItsOutlineAndFill) {
  ASSERT_EQ(FillSettingsStartup(), 1);
  Open(TOOL_RECTANGLE);
  ASSERT_NE(g_page12072, 0u);
  Showing(g_page12072, [](ToolState* s) {
    ToolStateSetSize(s, 3);
    ToolStateSetAttr7102(s, 0);
    ToolStateSetAntiAlias(s, 0);
    s->fillOn = 1;
    s->cornerRoundness = 20;
  });
  EXPECT_EQ(CompareWindowGolden(g_page12072, "tools/settings", "page_12072_rect"), "");
  FillSettingsExit();
}

// The fountain settings of the X11 case (ToolPagesX11.FillPageChoosesTheFountain), whose
// swatch this golden is: 256 steps from the image's corner.
void SetFountainSettings(int steps, int centre) {
  IniSetInt("Current Fill", "FountainSteps", steps);
  IniSetInt("Current Fill", "FountainCenterX", centre);
  IniSetInt("Current Fill", "FountainCenterY", centre);
}

TEST_F(PageWells, GoldenTheFillPageShowsTheFountainChosen) {
  SetFountainSettings(256, 0);
  ASSERT_EQ(FillSettingsStartup(), 1);
  const HWND panel = Open(TOOL_FILL);
  const HWND page = g_page12079;
  ASSERT_NE(page, 0u);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_FILL_KIND_FIRST + 1, BN_CLICKED), 0);
  EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_FOUNTAIN);
  UpdateWindow(page);
  // The swatch inside the well's frame, from the panel window's top left corner as the X11
  // case reads it off the screen.
  const HWND window = GetParent(panel);
  RECT outer, well;
  GetWindowRect(window, &outer);
  GetWindowRect(GetDlgItem(page, PAGE_FILL_SWATCH), &well);
  well = {well.left - outer.left + 2, well.top - outer.top + 2, well.right - outer.left - 2,
          well.bottom - outer.top - 2};
  Surface shown;
  ASSERT_TRUE(WindowSnapshot(window, false, &shown));
  EXPECT_EQ(CompareGolden(SurfaceCrop(shown, well), "tools/settings", "page_12079_fountain"), "");
  CurrentFillSettings().SetKind(CURRENT_FILL_UNIFORM);
  FillSettingsExit();
  SetFountainSettings(10, 50);
}

// The grid of the paint brushes: fifteen thumbnails, the current one pressed, the sixteenth an
// empty well; each thumbnail is made once and kept in the page's cache.
TEST_F(PageWells, GoldenTheBrushGridShowsTheVariantThumbnails) {
  GetToolState()->value7186 = 1;
  GetToolState()->variantId = 6496;  // the second variant
  Open(TOOL_PAINT_FAMILY);
  const HWND page = g_page12060;
  ASSERT_NE(page, 0u);
  ASSERT_EQ(g_propBarState.variantCount, 15);
  ASSERT_EQ(g_propBarState.currentVariant, 1);
  UpdateWindow(page);
  EXPECT_EQ(CompareWindowGolden(page, "tools/settings", "page_12060_grid"), "");
  ImageHeader* first = ThumbCacheGet(THUMBS_PAGE, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ThumbCacheGet(THUMBS_PAGE, 15), nullptr) << "no slot past the count";
  InvalidateRect(GetDlgItem(page, PAGE_VARIANT_FIRST), nullptr, FALSE);
  UpdateWindow(page);
  EXPECT_EQ(ThumbCacheGet(THUMBS_PAGE, 0), first) << "drawn again from the cache";
  GetToolState()->value7186 = 0;
}

}  // namespace
