// The tool settings pages show what the tool will use after a change they did not make
// themselves: the merge mode of a brush chosen by its variant, the shape of the tool whose page
// the shapes' preview belongs to, and the paint colour the shapes' outline is drawn in.
#include <gtest/gtest.h>

#include "color/color_rec.h"
#include "document/doc_hooks.h"
#include "document/tool_ids.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "tests/tools/settings/tool_panel_fixture.h"
#include "tools/settings/pages/brush_pages.h"
#include "tools/settings/pages/brush_variant_row.h"
#include "tools/settings/pages/page_previews.h"
#include "tools/settings/pages/shape_pages.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"

namespace {

class PagesFollow : public ToolPanel {
 protected:
  void Click(HWND page, int id) {
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(page, id)));
  }
  void ToolChanged(int tool) {
    g_currentToolId = tool;
    GetToolState()->toolId = tool;
    SendMessageA(manager_->FindRollUp(PANEL_TOOL_SETTINGS)->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
    Pump();
  }
};

// The merge mode combo 286 of the page shows.
int ShownMergeMode(HWND page) {
  const LRESULT at = SendDlgItemMessageA(page, PAGE_MERGE, CB_GETCURSEL, 0, 0);
  return int(SendDlgItemMessageA(page, PAGE_MERGE, CB_GETITEMDATA, WPARAM(at), 0));
}

TEST_F(PagesFollow, AVariantChosenOnThePageShowsTheMergeModeItPaintsWith) {
  g_currentToolId = TOOL_PAINT_FAMILY;
  ToolState* state = GetToolState();
  state->variantId = 6495;
  ToolStateLoad(state, 1);
  Open(TOOL_PAINT_FAMILY);
  const HWND page = g_page12060;
  ASSERT_NE(page, 0u);
  // The first variant paints with the fourth mode; the second keeps its own.
  SendDlgItemMessageA(page, PAGE_MERGE, CB_SETCURSEL, 3, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_MERGE, CBN_SELCHANGE), 0);
  const int chosen = ToolStateGetMergeModeId(state);
  ASSERT_NE(chosen, 6350);
  for (int variant : {1, 0, 1}) {
    Click(page, PAGE_VARIANT_FIRST + variant);
    Pump();  // the panels' notices come by post
    ASSERT_EQ(state->variantId, 6495 + variant);
    EXPECT_EQ(ToolStateGetMergeModeId(state), variant == 0 ? chosen : 6350) << variant;
    EXPECT_EQ(ShownMergeMode(page), ToolStateGetMergeModeId(state)) << variant;
  }
}

bool SamePixels(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.pixels[y * a.stride + x] != b.pixels[y * b.stride + x]) return false;
  return true;
}

// The shapes' well as the page shows it.
Surface Well(HWND page) {
  UpdateWindow(page);
  Surface shown;
  EXPECT_TRUE(WindowSnapshot(GetDlgItem(page, PAGE_PREVIEW), false, &shown));
  return shown;
}

TEST_F(PagesFollow, EachShapeToolsPageShowsItsOwnShape) {
  GetToolState()->toolId = TOOL_RECTANGLE;
  ToolStateSetSize(GetToolState(), 4);
  GetToolState()->fillOn = 0;
  Open(TOOL_RECTANGLE);
  const Surface rectangle = Well(g_page12072);
  for (int tool : {TOOL_ELLIPSE, TOOL_POLYGON, TOOL_RECTANGLE}) {
    ToolChanged(tool);
    ASSERT_NE(g_page12072, 0u);
    const Surface shown = Well(g_page12072);
    // What the well draws when told its settings changed.
    PreviewsChanged();
    InvalidateRect(GetDlgItem(g_page12072, PAGE_PREVIEW), nullptr, FALSE);
    EXPECT_TRUE(SamePixels(shown, Well(g_page12072))) << tool;
    EXPECT_EQ(SamePixels(shown, rectangle), tool == TOOL_RECTANGLE) << tool;
  }
}

// How many pixels of the surface are the opaque colour 0xRRGGBB.
int PixelsOf(const Surface& shown, uint32_t rgb) {
  int count = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      count += (shown.pixels[y * shown.stride + x] & 0xffffff) == rgb;
  return count;
}

TEST_F(PagesFollow, TheShapesOutlineIsDrawnInThePaintColour) {
  DocHooks hooks = DocHooksOf();
  static ColorRec paint;
  paint = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  hooks.getCurrentColor = [](int which, ColorRec* out) {
    *out = which ? paint : ClrPlain(CLR_RGB, 255, 255, 255, 0);
  };
  struct Restore {
    const DocHooks* before;
    ~Restore() { DocSetHooks(before); }
  } restore{DocSetHooks(&hooks)};
  ToolState* state = GetToolState();
  state->toolId = TOOL_RECTANGLE;
  ToolStateSetSize(state, 4);
  ToolStateSetAttr7102(state, 0);
  ToolStateSetAntiAlias(state, 0);
  state->fillOn = 0;
  Open(TOOL_RECTANGLE);
  ASSERT_NE(g_page12072, 0u);
  const int black = PixelsOf(Well(g_page12072), 0x000000);
  // A new paint colour is told to the pages as a change of the image (2024).
  paint = ClrPlain(CLR_RGB, 40, 30, 200, 0);  // blue, green, red
  SendMessageA(manager_->FindRollUp(PANEL_TOOL_SETTINGS)->m_hWnd, PAGE_REDRAW_PREVIEW, 0, 0);
  Pump();
  const Surface shown = Well(g_page12072);
  EXPECT_GT(PixelsOf(shown, 0xc81e28), 4 * 20) << "the outline, 4 pixels wide";
  EXPECT_LT(PixelsOf(shown, 0x000000), black) << "only the inside's diagonals stay black";
}

}  // namespace
