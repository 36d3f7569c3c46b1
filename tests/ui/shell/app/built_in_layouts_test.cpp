// The built-in bar layouts of the resource module against the program's own bars: a first
// start's toolbars and the status bar's default layout saved again give the resources' bytes,
// and the toolbar layout of version 5 reads into the same toolbars as today's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "platform/resource/resource.h"
#include "platform/user/rect.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/menus/ui_manager.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_items.h"

namespace {

constexpr UINT TOOLBAR_LAYOUT = 4000, PANE_BAR_LAYOUT = 202, OLD_TOOLBAR_LAYOUT = 100;

std::vector<uint8_t> ResourceBytes(UINT id) {
  const HRSRC res = FindResourceA(g_resModule, id, LAYOUT_RESOURCE_TYPE);
  const auto* data = res ? static_cast<const uint8_t*>(LockResource(LoadResource(g_resModule, res))) : nullptr;
  return data ? std::vector<uint8_t>(data, data + SizeofResource(g_resModule, res)) : std::vector<uint8_t>();
}

// The commands of each set of the description, by key.
std::vector<std::pair<int, std::vector<UINT>>> Sets(const CToolbarDesc& desc) {
  std::vector<std::pair<int, std::vector<UINT>>> sets;
  if (desc.sets)
    ForEachButtonSet(*desc.sets, [&](int key, CBarItemArray* set) {
      std::vector<UINT> ids;
      for (INT_PTR i = 0; i < set->GetSize(); ++i) ids.push_back(set->GetAt(i)->commandId);
      sets.emplace_back(key, ids);
    });
  std::sort(sets.begin(), sets.end());
  return sets;
}

// A first start on the headless screen as it comes, the screen the layouts were made on (the
// status bar's items are laid out along the frame's width).
class BuiltInLayouts : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    Pump();
  }
  CMainFrame* Frame() { return static_cast<CMainFrame*>(g_app->m_pMainWnd); }
};

TEST_F(BuiltInLayouts, AFirstStartsToolbarsSavedAgainAreLayout4000) {
  int resource = 0;
  ASSERT_TRUE(GetUIManager()->UiFindToolbarLayout(3, &resource));
  EXPECT_EQ(UINT(resource), TOOLBAR_LAYOUT);
  const std::vector<uint8_t> builtIn = ResourceBytes(TOOLBAR_LAYOUT);
  ASSERT_GT(builtIn.size(), 36u);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(LayoutStreamBytes(LAYOUT_TOOLBAR_STREAM, LAYOUT_KEY_TOOLBARS, LAYOUT_VERSION_CURRENT,
                                [&](CArchive& ar) { ToolbarsWrite(ar, Frame()); }, &saved));
  EXPECT_EQ(saved, builtIn);
}

TEST_F(BuiltInLayouts, TheStatusBarsResetToLayout202SavesItsBytes) {
  int resource = 0;
  ASSERT_TRUE(GetUIManager()->UiFindBarLayout(3, &resource));
  EXPECT_EQ(UINT(resource), PANE_BAR_LAYOUT);
  const std::vector<uint8_t> builtIn = ResourceBytes(PANE_BAR_LAYOUT);
  ASSERT_GT(builtIn.size(), 36u);
  CAppStatusBar& bar = Frame()->m_statusBar;
  // The reset reads layout 202; the frame then lays its bars out for the items' height.
  bar.LoadLayout(g_statusBarIds, g_statusBarIdCount, 0);
  Frame()->RecalcLayout();
  Pump();
  std::vector<uint8_t> saved;
  ASSERT_TRUE(LayoutStreamBytes(LAYOUT_PANEBAR_STREAM, LAYOUT_KEY_PANEBAR, LAYOUT_VERSION_CURRENT,
                                [&](CArchive& ar) { bar.WriteDesc(ar); }, &saved));
  EXPECT_EQ(saved, builtIn);
}

TEST_F(BuiltInLayouts, Layout100ReadsIntoTheToolbarsOfLayout4000) {
  std::vector<CToolbarDesc*> current, old;
  ASSERT_TRUE(ToolbarDescsReadBuiltin(current, TOOLBAR_LAYOUT));
  ASSERT_TRUE(ToolbarDescsReadBuiltin(old, OLD_TOOLBAR_LAYOUT));
  ASSERT_FALSE(current.empty());
  ASSERT_EQ(old.size(), current.size());
  // Version 5 kept five of the flags.
  constexpr UINT OLD_FLAGS = TBD_BUILTIN | TBD_FIXED | 0x4 | 0x8 | TBD_MULTISET;
  for (size_t i = 0; i < current.size(); ++i) {
    const CToolbarDesc& a = *current[i];
    const CToolbarDesc& b = *old[i];
    SCOPED_TRACE(a.barId);
    EXPECT_EQ(b.barId, a.barId);
    EXPECT_EQ(std::string(b.name), std::string(a.name));
    EXPECT_EQ(b.visible, a.visible);
    EXPECT_EQ(b.flags, a.flags & OLD_FLAGS);
    EXPECT_EQ(b.buttonWidth, a.buttonWidth);
    EXPECT_EQ(b.buttonHeight, a.buttonHeight);
    EXPECT_EQ(b.floatWidthLimit, a.floatWidthLimit);
    EXPECT_EQ(b.prevSide, a.prevSide);
    EXPECT_EQ(b.dockBarId, a.dockBarId);
    EXPECT_TRUE(EqualRect(&b.dockedRect, &a.dockedRect));
    EXPECT_EQ(b.floatPoint.x, a.floatPoint.x);
    EXPECT_EQ(b.floatPoint.y, a.floatPoint.y);
    EXPECT_EQ(Sets(b), Sets(a));
  }
  ToolbarDescsFree(current);
  ToolbarDescsFree(old);
}

}  // namespace
