// Tips and prompts of the toolbars' items, and the registry: where registered bars start, bar
// ids, deleting, the bar menu, forced updates by group and system notices passed to the items.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/res_string.h"
#include "framework/wnd/fw_ids.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/queue.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/toolbars/bar_tooltip.h"
#include "ui/frame/toolbars/glyph_renderer.h"
#include "ui/frame/toolbars/toolbar_registry.h"

namespace {

using Tips = ToolbarTest;

std::string TipOf(CAppToolbar* bar, CBarItem* item) {
  // The request starts zeroed, so when the bar gives no text the result is an empty string.
  NMTTDISPINFOA request = {};
  // The tool's id is the item's address, which is how the bar tells which item the tip is for.
  request.hdr = {0, UINT_PTR(item), TTN_NEEDTEXTA};
  bar->SendMessage(WM_NOTIFY, 0, LPARAM(&request));
  return request.szText;
}

TEST_F(Tips, TheTipIsCutTo79BytesOnACharactersBoundary) {
  CAppToolbar* bar = MakeBar({int(STR_LONG_TIP), int(CMD_A)});
  // The text buffer of the notice holds 80 bytes, which leaves 79 for the tip beside its
  // terminator.
  EXPECT_EQ(TipOf(bar, Item(bar, 0)), std::string(79, 'x'));
  EXPECT_EQ(TipOf(bar, Item(bar, 1)), "Tip A");
  const std::string accents = std::string(78, 'a') + "\xC3\xA9\xC3\xA9";  // é at bytes 78-79
  // The text is 82 bytes long. A cut at 79 would keep the first byte of the é at 78 and drop its
  // second, so the cut moves back to 78.
  EXPECT_EQ(BarTipCut(accents.c_str(), int(accents.size()), BAR_TIP_MAX_BYTES), 78);
  EXPECT_EQ(BarTipCut("short", 5, BAR_TIP_MAX_BYTES), 5);
  // The cast touches nothing; it only makes an id that matches none of the bar's items.
  EXPECT_EQ(TipOf(bar, reinterpret_cast<CBarItem*>(bar)), "") << "not an item of the bar";
}

TEST_F(Tips, ANewItemUnderThePointerReplacesTheTool) {
  CAppToolbar* bar = MakeBar({int(CMD_A), int(CMD_B)});
  CWnd* top = bar->GetTopLevelParent();
  ASSERT_NE(top, nullptr);
  auto moveTo = [&](CBarItem* item) {
    POINT p = Centre(item);
    bar->ClientToScreen(&p);
    // The position travels in the message's point, in screen coordinates, while its lParam stays
    // 0. That is why the item's centre is converted first.
    MSG msg = {bar->m_hWnd, WM_MOUSEMOVE, 0, 0, 0, p};
    RelayToolTip(bar, &msg);
  };
  auto hasTool = [&](CBarItem* item) {
    TOOLINFO info = {};
    info.cbSize = sizeof info;
    // The tooltip control finds a tool by its window and id together, and answers nonzero only if
    // it has that tool.
    info.hwnd = bar->m_hWnd;
    info.uId = UINT_PTR(item);
    return ::SendMessageA(g_barToolTip, TTM_GETTOOLINFOA, 0, LPARAM(&info)) != 0;
  };
  moveTo(Item(bar, 0));
  // The tooltip window has to exist after the first relayed move, because hasTool sends its
  // question to it.
  ASSERT_NE(g_barToolTip, HWND(0));
  EXPECT_TRUE(hasTool(Item(bar, 0)));
  moveTo(Item(bar, 1));
  EXPECT_TRUE(hasTool(Item(bar, 1)));
  EXPECT_FALSE(hasTool(Item(bar, 0))) << "the previous tool is deleted";
  EXPECT_EQ(g_lastTipHit, INT_PTR(Item(bar, 1)));
}

TEST_F(Tips, PromptsShowInTheMessageBarAndAnOpenFlyoutKeepsBothToItself) {
  CStatic line;
  // The control's id is the one under which the framework looks up a frame's message bar, so a
  // plain static can stand in for it.
  ASSERT_TRUE(line.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), frame_, AFX_IDW_STATUS_BAR));
  CAppToolbar* bar = MakeBar({int(CMD_A), int(CMD_TOOL)});
  CAppToolbar* other = MakeBar({int(CMD_B)}, SIDE_BOTTOM, 2);
  auto text = [&] {
    CString s;
    line.GetWindowText(s);
    return std::string(s.GetString());
  };
  EXPECT_TRUE(bar->SetStatusText(INT_PTR(Item(bar, 0))));
  EXPECT_EQ(text(), "Prompt A");
  // With the hit noted as the last one, asking for the same prompt again changes nothing and
  // returns FALSE.
  g_flybyLastHit = INT_PTR(Item(bar, 0));  // as the framework notes it
  EXPECT_FALSE(bar->SetStatusText(INT_PTR(Item(bar, 0)))) << "the prompt already shows";
  EXPECT_TRUE(bar->SetStatusText(INT_PTR(Item(bar, 1))));
  CString idle;
  frame_->GetMessageString(AFX_IDS_IDLEMESSAGE, idle);
  EXPECT_EQ(text(), idle.GetString()) << "an empty prompt shows the idle prompt";
  // A hit of -1 means no item: the prompt is given up and no bar owns the message line any more.
  EXPECT_TRUE(bar->SetStatusText(-1));
  EXPECT_EQ(g_flybyOwner, nullptr);
  // With another bar's flyout open, this bar shows neither a prompt nor a tip.
  g_openFlyoutBar = other;
  // A text of the test's own shows that the refused call leaves the line untouched, instead of
  // setting it to the idle prompt.
  line.SetWindowText("kept");
  EXPECT_FALSE(bar->SetStatusText(INT_PTR(Item(bar, 0))));
  EXPECT_EQ(text(), "kept");
  EXPECT_EQ(TipOf(bar, Item(bar, 0)), "");
  EXPECT_EQ(TipOf(other, Item(other, 0)), "") << "no tip for a string without a newline";
  // The pointer is global, so it is cleared before other bars are asked for prompts or tips.
  g_openFlyoutBar = nullptr;
  line.DestroyWindow();
}

// A floating bar's prompt shows in the message bar of the frame it docks in, and a bar that
// goes while its prompt shows (a flyout closed by its own click) puts the idle prompt back.
TEST_F(Tips, APromptShowsInTheDockSiteAndGoesWithItsBar) {
  CStatic line;
  ASSERT_TRUE(line.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), frame_, AFX_IDW_STATUS_BAR));
  auto text = [&] {
    CString s;
    line.GetWindowText(s);
    return std::string(s.GetString());
  };
  CString idle;
  frame_->GetMessageString(AFX_IDS_IDLEMESSAGE, idle);
  CAppToolbar* floating = MakeBar({int(CMD_A)});
  // Floating moves the bar into another parent frame, so its prompt can reach this line only by
  // way of the frame it docks in.
  frame_->FloatBar(floating, 300, 300, CBRS_ALIGN_TOP);
  ASSERT_NE(floating->GetParentFrame(), frame_) << "the bar floats in a frame of its own";
  EXPECT_TRUE(floating->SetStatusText(INT_PTR(Item(floating, 0))));
  EXPECT_EQ(text(), "Prompt A");
  EXPECT_TRUE(floating->SetStatusText(-1));
  EXPECT_EQ(text(), idle.GetString());
  CAppToolbar* going = MakeBar({int(CMD_A)}, SIDE_BOTTOM, 2);
  EXPECT_TRUE(going->SetStatusText(INT_PTR(Item(going, 0))));
  EXPECT_EQ(text(), "Prompt A");
  // No -1 comes before the window goes. The bar's own end must put the idle prompt back and clear
  // the owner, which would otherwise point at a bar that is gone.
  going->DestroyWindow();
  EXPECT_EQ(text(), idle.GetString());
  EXPECT_EQ(g_flybyOwner, nullptr);
  line.DestroyWindow();
}

using Registry = ToolbarTest;

TEST_F(Registry, WhereARegisteredBarStarts) {
  // The registry is global. Emptying it first makes each lookup find the entry registered here.
  g_toolbarDescs.clear();
  const int ids[2] = {int(CMD_A), int(CMD_B)};
  const std::pair<UINT, UINT> cases[] = {{0x000, 0xE81B}, {0x100, 0xE81E}, {0x200, 0xE81C},
                                         {0x400, 0xE81D}, {0x801, 0xE81F}};
  // The id is the flags plus one, which keeps the ids distinct and nonzero: 0x000 gives 1 and
  // 0x801 gives 0x802.
  for (auto [flags, dock] : cases) RegisterToolbar("bar", int(flags) + 1, ids, 2, flags, nullptr, 0);
  for (auto [flags, dock] : cases) {
    CToolbarDesc* desc = FindToolbarDesc(int(flags) + 1);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->dockBarId, dock) << flags;
    EXPECT_EQ(desc->flags, flags | TBD_BUILTIN);
    // Visibility is the lowest flag bit, so of these cases only 0x801 starts shown.
    EXPECT_EQ(desc->visible, int(flags & 1));
    if (dock != 0xE81F) EXPECT_EQ(desc->dockedRect.top, NO_POSITION) << "no position given";
    else EXPECT_EQ(desc->floatSize.cx, 100);
  }
  const POINT at = {30, 40};
  // The same call with a point given: 30 and 40 become the left and top of the docked rectangle,
  // in place of NO_POSITION.
  RegisterToolbar("placed", 99, ids, 2, 0, &at, 0);
  EXPECT_EQ(FindToolbarDesc(99)->dockedRect.left, 30);
  EXPECT_EQ(FindToolbarDesc(99)->dockedRect.top, 40);
  g_toolbarDescs.clear();
}

TEST_F(Registry, BarIdsDeletingAndTheBarMenu) {
  EXPECT_EQ(FindFreeBarId(frame_), 1);
  std::vector<CAppToolbar*> bars;
  for (int id = 1; id <= 20; ++id) bars.push_back(MakeBar({int(CMD_A)}, SIDE_TOP, id));
  EXPECT_EQ(FindFreeBarId(frame_), 21);
  bars[0]->barFlags |= BAR_BUILT_IN;
  EXPECT_FALSE(DeleteBar(bars[0])) << "a built-in bar stays";
  EXPECT_NE(FindBarById(1, frame_), nullptr);
  EXPECT_TRUE(DeleteBar(bars[1]));
  EXPECT_EQ(FindBarById(2, frame_), nullptr);
  // The search gives the lowest unused id, so the gap left by bar 2 comes before 21.
  EXPECT_EQ(FindFreeBarId(frame_), 2);
  // 19 bars: 15 listed, then the entry of the rest.
  const HMENU menu = BuildBarMenu(bars[0], "Toolbars...\nMore...");
  // The bars start at position 3, after the head of the menu, and fill positions 3 to 17, which
  // leaves 18 for the last entry.
  EXPECT_EQ(GetMenuItemCount(menu), 3 + 15 + 1);
  EXPECT_EQ(GetMenuItemID(menu, 0), BAR_MENU_TOOLBARS);
  EXPECT_EQ(GetMenuItemID(menu, 1), BAR_MENU_CUSTOMIZE);
  // A bar's entry has the bar's id plus 3: bar 1 is command 4, and the next entry is bar 3 with
  // command 6.
  EXPECT_EQ(GetMenuItemID(menu, 3), 1u + 3);
  EXPECT_EQ(GetMenuItemID(menu, 4), 3u + 3) << "bar 2 is gone";
  EXPECT_EQ(GetMenuItemID(menu, 18), BAR_MENU_MORE);
  // A checked entry hides its bar; choosing it again shows it.
  ASSERT_TRUE(bars[2]->IsWindowVisible());
  RunBarMenuCommand(bars[0], menu, 3 + 3);
  EXPECT_FALSE(bars[2]->IsWindowVisible());
  DestroyMenu(menu);
  // The first menu was built while the bar showed. A new one is built so that its entry matches
  // the bar now being hidden.
  const HMENU again = BuildBarMenu(bars[0], "Toolbars...\nMore...");
  RunBarMenuCommand(bars[0], again, 3 + 3);
  EXPECT_TRUE(bars[2]->IsWindowVisible());
  DestroyMenu(again);
  // Without a newline the menu holds the bars alone.
  const HMENU plain = BuildBarMenu(bars[0], "Toolbars");
  // The limit of 15 holds here too, but there is no entry for the other four bars.
  EXPECT_EQ(GetMenuItemCount(plain), 15);
  EXPECT_EQ(GetMenuItemID(plain, 0), 1u + 3);
  DestroyMenu(plain);
}

TEST_F(Registry, AForcedUpdateReachesTheItemsOfItsGroups) {
  CAppToolbar* bar = MakeBar({int(CMD_A), int(CMD_B)});
  // Only the first button joins group 1, so the update for that group must pass the second one by.
  Item(bar, 0)->updateGroups = 1;
  UpdateBarsNow(1, frame_);
  EXPECT_FALSE(Item(bar, 0)->IsEnabled()) << "group 1, no handler";
  EXPECT_TRUE(Item(bar, 1)->IsEnabled()) << "not of group 1";
  // Neither command has a handler, and an update without one disables the button; that is how the
  // test sees which items were reached.
  UpdateBarsNow(0, frame_);
  EXPECT_FALSE(Item(bar, 1)->IsEnabled()) << "0: every item";
  EXPECT_EQ(g_autoUpdateCmdUI, 0) << "as it was";
}

// Counts the colour notices an item receives, so that a twin passed over or told twice shows as a
// number other than 1.
class NoticeCounter : public CTextButtonItem {
 public:
  LRESULT OnFrameNotify(UINT message, WPARAM, LPARAM) override {
    if (message == WM_SYSCOLORCHANGE) ++notices;
    return 0;
  }
  int notices = 0;
};

TEST_F(Registry, ASystemColourChangeReachesBothTwinsAndReloadsTheGlyphs) {
  CAppToolbar* bar = MakeBar({int(CMD_A)});
  auto* horz = new NoticeCounter;
  auto* vert = new NoticeCounter;
  // Both items of a pair hold the same two pointers, each including itself, so either one leads to
  // the other.
  horz->horzTwin = vert->horzTwin = horz;
  horz->vertTwin = vert->vertTwin = vert;
  // Only the horizontal twin goes into the set; the vertical one is reached through it.
  bar->GetCurrentSet()->Add(horz);
  bar->AttachItemPair(horz);
  const INT element = COLOR_BTNFACE;
  const COLORREF before = GetSysColor(COLOR_BTNFACE), changed = RGB(1, 2, 3);
  SetSysColors(1, &element, &changed);  // tells every top-level window
  EXPECT_EQ(horz->notices, 1);
  EXPECT_EQ(vert->notices, 1);
  // The changed colour has a blue part of 3, so finding 3 in the glyphs' colour table proves that
  // it was built again from the new colour.
  EXPECT_EQ(g_glyphRenderer->userGlyphInfo->bmiColors[14].rgbBlue, 3) << "the glyphs reloaded";
  // The colour and the glyphs outlast this test, so both are put back for the tests that follow.
  SetSysColors(1, &element, &before);
  g_glyphRenderer->ReloadAll();
}

}  // namespace
