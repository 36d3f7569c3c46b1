// The roll-up manager: the first start's windows, look-ups, opening docked windows, the
// group menu and the layout file with its bytes, versions and damage.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/wnd/menu.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "platform/user/position.h"
#include "tests/ui/frame/rollups/rollup_fixture.h"
#include "ui/frame/layout/layout_store.h"

namespace {

using RollupManagerTest = RollupTest;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, so a layout that was not written shows up as a failed size or content check.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates, so a shortened layout keeps no tail of the longer one written before it. The
// temporary stream closes at the end of the statement, so the whole file is there before the next
// manager is built.
void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> g_reports;
void NoteReport(const char* text, const char*) { g_reports.push_back(text); }

// Walks the menu by position, so `texts` and `ids` run in parallel in display order. The buffer
// starts empty for each item, so an item without a string gives "" and not its predecessor's text.
// `ids` may be null.
std::vector<std::string> MenuTexts(HMENU menu, std::vector<UINT>* ids) {
  std::vector<std::string> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64] = "";
    GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
    texts.push_back(text);
    if (ids) ids->push_back(GetMenuItemID(menu, i));
  }
  return texts;
}

TEST_F(RollupManagerTest, AFirstStartDocksTheProgramsWindowsRightAndRolledUp) {
  // SetUp has just emptied the settings folder, so there is no layout to load and the windows come
  // from the definitions.
  CAppRollupManager& m = Manager();
  ASSERT_EQ(m.m_right.size(), 6u);
  // Seven pages make six windows, because 12005 and 12024 share the group with window id 12250.
  const std::vector<std::vector<int>> pages = {{12007}, {12005, 12024}, {12015}, {12025}, {12029},
                                               {ROLLUP_GROUP_PANEL}};
  for (size_t i = 0; i < pages.size(); ++i) {
    CRollupGroupPanel* w = m.m_right[i];
    std::vector<int> ids;
    for (CTreeRollupPanel* page : w->m_pages) ids.push_back(page->m_panelId);
    EXPECT_EQ(ids, pages[i]) << i;
    EXPECT_EQ(w->m_docked, 1) << i;
    EXPECT_EQ(w->m_rolledUp, 1) << i;
    EXPECT_EQ(w->m_side, 2) << i;
  }
  EXPECT_STREQ(m.m_right[1]->m_title, "Objects");
  EXPECT_EQ(m.m_right[1]->m_windowId, 12250);
  EXPECT_STREQ(m.m_right[5]->m_title, "Group");
  EXPECT_EQ(m.FindRollUp(ROLLUP_GROUP_PANEL)->m_openCommand, ROLLUP_GROUP_PANEL_COMMAND);
  EXPECT_EQ(m.m_firstGroupId, 33790u);
  EXPECT_EQ(m.m_lastGroupId, 33799u);
}

// The right-hand page is defined first and the left-hand one second, yet the look-up gives the
// left one: the side decides, not the order of definition.
TEST_F(RollupManagerTest, AnIdOnBothSidesIsTheLeftListsPage) {
  CRollupManager& m = Manager({PageDef(500, -1, 2), PageDef(500, -1, 1)});
  ASSERT_EQ(m.m_left.size(), 1u);
  EXPECT_EQ(m.FindRollUp(500)->m_window, m.m_left[0]);
  EXPECT_EQ(m.LastWindow(1), m.m_left[0]);
}

TEST_F(RollupManagerTest, OpeningADockedWindowNotLastRollsTheLastUpAndMovesItToTheEnd) {
  CRollupManager& m = Manager({PageDef(501), PageDef(502)});
  CRollupGroupPanel* first = WindowOf(501);
  CRollupGroupPanel* second = WindowOf(502);
  // 502 is already last on its side, so opening it only unrolls it.
  ASSERT_TRUE(m.OpenRollUp(502, 1, 0, 0, 0, 0, 1));
  EXPECT_EQ(second->m_rolledUp, 0);
  // 501 is first in the list, so this call does both things: it rolls 502 up and changes the order
  // from {501, 502} to {502, 501}.
  ASSERT_TRUE(m.OpenRollUp(501, 1, 0, 0, 0, 0, 1));
  EXPECT_EQ(second->m_rolledUp, 1) << "0xD009 reached the last window";
  EXPECT_EQ(m.m_right, (CRollupPanelArray{second, first}));
  EXPECT_EQ(m.LastOpenDocked(2), first);
}

TEST_F(RollupManagerTest, UnrollFalseWithAnotherCurrentPageOnlyClosesThatPage) {
  CRollupManager& m = Manager({PageDef(503, 77), PageDef(504, 77)});
  CRollupGroupPanel* w = WindowOf(503);
  ASSERT_TRUE(m.OpenRollUp(504, 1, 0, 0, 0, 0, 1));
  ASSERT_EQ(m.IsPageOpen(504), 1);
  // Rolling the window up by command also closes the page that was open in it.
  SendMessageA(w->m_hWnd, WM_COMMAND, ROLLUP_CMD_ROLL_UP, 0);
  EXPECT_EQ(m.IsPageOpen(504), 0);
  ASSERT_TRUE(m.OpenRollUp(504, 1, 0, 0, 0, 0, 1));
  // Rolled up again with the page open cannot happen; the page is current and open: open 503
  // without unrolling while rolled up.
  w->RollUpFrame(true);
  // The call returns the page it found even though nothing opens: 504 is closed, and 503 stays
  // closed because the window was not to be unrolled.
  EXPECT_EQ(m.OpenRollUp(503, 0, 0, 0, 0, 0, 1), m.FindRollUp(503));
  EXPECT_EQ(m.IsPageOpen(504), 0);
  EXPECT_EQ(m.IsPageOpen(503), 0);
  EXPECT_EQ(w->m_rolledUp, 1);
}

// Ids follow creation and positions follow titles. "zeta" is made first and gets 33790 but is
// listed last; "Alpha" gets 33791 and is listed first; the two untitled groups appear as "Group 1"
// and "Group 2" with 33792 and 33793.
TEST_F(RollupManagerTest, TheGroupMenuListsGroupsByTitleWithIdsInCreationOrder) {
  struct Case {
    std::vector<const char*> titles;  // one two-page group each; null: untitled
    std::vector<std::string> items;
    std::vector<UINT> ids;
  } cases[] = {
      {{}, {"(No Groups)"}, {33790}},
      {{"zeta", "Alpha", nullptr, nullptr},
       {"Alpha", "Group 1", "Group 2", "zeta"},
       {33791, 33792, 33793, 33790}},
  };
  for (const Case& c : cases) {
    // Page 600 has a window to itself. It must not appear in the menu, so with no groups at all
    // the one item is "(No Groups)".
    std::vector<RollupPanelDef> defs = {PageDef(600)};
    for (size_t i = 0; i < c.titles.size(); ++i) {
      defs.push_back(PageDef(int(610 + 2 * i), int(700 + i)));
      defs.push_back(PageDef(int(611 + 2 * i), int(700 + i)));
    }
    CRollupManager& m = Manager(defs);
    for (size_t i = 0; i < c.titles.size(); ++i)
      if (c.titles[i]) m.FindWindowById(int(700 + i))->m_title = c.titles[i];
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 100, "Before");
    // 33795 lies in the group range 33790 to 33799, so this entry must go when the menu is built.
    // 100 and 101 lie outside it, must stay, and show that the new items take the old one's place.
    AppendMenuA(menu, MF_STRING, 33795, "Old");
    AppendMenuA(menu, MF_STRING, 101, "After");
    // The result tells whether there was a group to list; the "(No Groups)" item does not count as
    // one.
    EXPECT_EQ(m.BuildGroupMenuFromHandle(menu), !c.titles.empty());
    std::vector<UINT> ids;
    std::vector<std::string> texts = MenuTexts(menu, &ids);
    std::vector<std::string> items = c.items;
    std::vector<UINT> wantIds = c.ids;
    items.insert(items.begin(), "Before");
    items.push_back("After");
    wantIds.insert(wantIds.begin(), 100);
    wantIds.push_back(101);
    EXPECT_EQ(texts, items);
    EXPECT_EQ(ids, wantIds);
    // 33790 is the "zeta" group with pages 610 and 611. Its command is that of 611, since PageDef
    // gives each page the command 40000 plus its id.
    if (!c.titles.empty()) { EXPECT_EQ(m.CommandForGroupId(33790), 40000u + 611); }
    DestroyMenu(menu);
  }
}

TEST_F(RollupManagerTest, GroupTitlesTakeTheFirstFreeNumberUpTo200) {
  CRollupManager& m = Manager({PageDef(620)});
  EXPECT_STREQ(m.MakeGroupTitle(), "Group 1");
  std::vector<RollupPanelDef> defs;
  for (int i = 0; i < 200; ++i) defs.push_back(PageDef(1000 + i));
  // This replaces the manager held by the fixture, so `m` and the windows reached through it must
  // not be used from here on.
  CRollupManager& full = Manager(defs);
  for (int i = 0; i < 200; ++i) {
    CString title;
    title.Format("Group %d", i + 1);
    // Index 6 is left out, so "Group 7" is the one free title between 1 and 200.
    if (i != 6) full.m_right[size_t(i)]->m_title = title;
  }
  EXPECT_STREQ(full.MakeGroupTitle(), "Group 7");
  // With this title all 200 numbers are taken, and the answer is an empty title rather than "Group
  // 201".
  full.m_right[6]->m_title = "Group 7";
  EXPECT_STREQ(full.MakeGroupTitle(), "");
}

// The stream's header as the layout store writes it for the roll-ups.
const std::string HEADER = std::string("\x06Limner\x0DLimner layout\x08Roll-ups\x15\xFA\x51\x4A\x07\x00", 36);

TEST_F(RollupManagerTest, TheLayoutBeginsWithItsHeaderAndSavesTheSameBytesAgain) {
  CAppRollupManager& m = Manager();
  ASSERT_TRUE(m.SaveLayout());
  const std::string first = ReadAll(LayoutFile());
  // Guards the substr calls below. The six bytes after the header are three 16-bit words, low byte
  // first: 02 00 is 2, FE 83 is 0x83FE or 33790, and 07 84 is 0x8407 or 33799.
  ASSERT_GT(first.size(), HEADER.size() + 6);
  EXPECT_EQ(first.substr(0, HEADER.size()), HEADER);
  // Start-up mode 2, then the group range.
  EXPECT_EQ(first.substr(HEADER.size(), 6), std::string("\x02\x00\xFE\x83\x07\x84", 6));
  // The window's class name is part of the stored bytes, so renaming the class changes the file
  // format.
  EXPECT_NE(first.find("CRollupGroupPanel"), std::string::npos);
  EXPECT_NE(first.find(std::string("\xFF\xFF", 2)), std::string::npos) << "window id -1";

  // The second manager starts from the saved file. It still has six windows, so definitions whose
  // pages were loaded are not added a second time.
  CAppRollupManager& again = Manager();
  EXPECT_EQ(again.m_right.size(), 6u);
  ASSERT_TRUE(again.SaveLayout());
  EXPECT_EQ(ReadAll(LayoutFile()), first);
}

TEST_F(RollupManagerTest, AWrittenLayoutLoadsAsItsBytesSay) {
  // The file must be in place before Manager() runs, because the layout is read while the manager
  // is being set up.
  std::filesystem::copy_file(std::string(LIMNER_TEST_DATA) + "/ui/frame/rollup_layouts/two_windows.lyt",
                             LayoutFile(), std::filesystem::copy_options::overwrite_existing);
  CAppRollupManager& m = Manager();
  // The saved windows already hold 12005, 12024 and 12015, which leaves 12007, 12025 and 12029 to
  // come from the definitions.
  ASSERT_EQ(m.m_right.size(), 6u) << "two saved, three defined and the group page";
  CRollupGroupPanel* group = m.m_right[0];
  EXPECT_STREQ(group->m_title, "Objects");
  EXPECT_EQ(group->m_windowId, 12250);
  EXPECT_EQ(group->m_rolledUp, 0);
  EXPECT_EQ(group->CurrentPage()->m_panelId, PANEL_CHANNELS);
  // Saved positions are signed; a window may lie left of or above the frame's client area.
  EXPECT_EQ(group->m_savedRect.left, -30);
  EXPECT_EQ(group->m_savedRect.top, -40);
  EXPECT_EQ(group->m_pages[0]->m_window, group);
  EXPECT_EQ(group->m_pages[0]->m_windowRect.right, 70) << "keeps its size";
  CRollupGroupPanel* own = m.m_right[1];
  EXPECT_EQ(own->m_windowId, -1);
  EXPECT_EQ(own->m_docked, 0);
  EXPECT_EQ(own->CurrentPage()->m_panelId, PANEL_TOOL_SETTINGS);
  EXPECT_EQ(own->CurrentPage()->m_proc, RecordingPage) << "procedures come from the program";
}

TEST_F(RollupManagerTest, AWindowLeftAndAboveTheFrameComesBackThere) {
  CAppRollupManager& m = Manager();
  m.OpenPanel(PANEL_TOOL_SETTINGS);
  POINT origin = {0, 0};
  // Saved positions count from the top left corner of the frame's client area, so a window at
  // origin.x - 30 on the screen is stored as -30.
  ClientToScreen(frame_->m_hWnd, &origin);
  SetWindowPos(Window(), 0, origin.x - 30, origin.y - 40, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(WindowOf(PANEL_TOOL_SETTINGS)->m_docked, 0);
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(m.SaveLayout());
  // From here WindowOf() and WindowRect() look in the new manager, so the checks below see what
  // was loaded and not what was set above.
  CAppRollupManager& next = Manager();
  EXPECT_EQ(WindowOf(PANEL_TOOL_SETTINGS)->m_savedRect.left, -30);
  EXPECT_EQ(WindowOf(PANEL_TOOL_SETTINGS)->m_savedRect.top, -40);
  next.OpenPanel(PANEL_TOOL_SETTINGS);
  EXPECT_EQ(WindowRect().left, origin.x - 30);
}

TEST_F(RollupManagerTest, AnotherVersionKeyOrACutFileGivesTheBuiltInDefinitions) {
  CAppRollupManager& m = Manager();
  // The built-in title is "Objects", so this one tells a loaded layout from a fall back to the
  // definitions.
  m.FindWindowById(12250)->m_title = "Saved";
  ASSERT_TRUE(m.SaveLayout());
  const std::string good = ReadAll(LayoutFile());
  const LayoutReportHook before = LayoutSetReportHook(NoteReport);
  auto withByte = [&](size_t at, char value) {
    std::string bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // The cuts go from coarse to fine: half the file; 39 bytes, which end after the start-up mode
  // and one byte of the first group id; and the whole file less its last byte. Even that last one
  // must be refused as a whole.
  const std::string cases[] = {
      withByte(33, 6), withByte(33, 8),  // versions 6 and 8
      withByte(30, 0x16),                // another key
      good.substr(0, good.size() / 2), good.substr(0, HEADER.size() + 3),
      good.substr(0, good.size() - 1),
  };
  for (const std::string& bytes : cases) {
    WriteAll(LayoutFile(), bytes);
    CAppRollupManager& loaded = Manager();
    ASSERT_EQ(loaded.m_right.size(), 6u);
    EXPECT_STREQ(loaded.FindWindowById(12250)->m_title, "Objects") << bytes.size();
  }
  LayoutSetReportHook(before);
  // The untouched bytes still load, so the results above were due to the changes made and not to
  // the file's own content.
  WriteAll(LayoutFile(), good);
  EXPECT_STREQ(Manager().FindWindowById(12250)->m_title, "Saved");
}

TEST_F(RollupManagerTest, AWindowWhoseSideWordDisagreesWithItsListOpensOnItsListsSide) {
  CAppRollupManager& m = Manager();
  m.FindWindowById(12250)->m_side = 1;  // stored in the right list, yet saying left
  ASSERT_TRUE(m.SaveLayout());
  CAppRollupManager& next = Manager();
  ASSERT_TRUE(next.m_left.empty());
  // The list a window was stored in wins over its own side word, which is put right on loading.
  EXPECT_EQ(next.FindWindowById(12250)->m_side, 2);
  // Opening every defined page puts the corrected window among its neighbours on the right, where
  // it must still come into view.
  for (const RollupPanelDef& def : g_rollupPanelDefs) next.OpenPanel(def.panelId);
  EXPECT_TRUE(IsWindowVisible(WindowOf(PANEL_CHANNELS)->m_hWnd));
}

TEST_F(RollupManagerTest, StartUpMode1OpensEveryWindowPinnedDockedAndRolledUp) {
  CAppRollupManager& m = Manager();
  m.m_startupMode = 1;
  // Each flag is set to the opposite of what is expected after loading, so only the start-up mode
  // can account for the ones found below.
  for (CRollupGroupPanel* w : m.m_right) {
    w->m_docked = 0;
    w->m_pinned = 0;
    w->m_rolledUp = 0;
  }
  ASSERT_TRUE(m.SaveLayout());
  CAppRollupManager& next = Manager();
  for (CRollupGroupPanel* w : next.m_right) {
    EXPECT_EQ(w->m_shown, 1);
    EXPECT_EQ(w->m_pinned, 1);
    EXPECT_EQ(w->m_docked, 1);
    EXPECT_EQ(w->m_rolledUp, 1);
  }
}

TEST_F(RollupManagerTest, ALayoutWithoutTheGroupPageOrADefinitionGetsThem) {
  CRollupManager& bare = Manager({PageDef(PANEL_TOOL_SETTINGS)});
  // The definition says docked, so a 0 after loading can only have come from the file.
  bare.m_right.back()->m_docked = 0;
  ASSERT_TRUE(bare.SaveLayout());
  CAppRollupManager& m = Manager();
  EXPECT_NE(m.FindRollUp(ROLLUP_GROUP_PANEL), nullptr);
  EXPECT_NE(m.FindRollUp(PANEL_CHANNELS), nullptr);
  EXPECT_EQ(WindowOf(PANEL_TOOL_SETTINGS)->m_docked, 0) << "the saved window keeps its state";
  EXPECT_EQ(m.m_right.size(), 6u) << "the saved window, four defined and the group page";

  // Now the group page is in the file as well, and its saved state must survive rather than be
  // replaced by a newly made page.
  m.FindWindowById(ROLLUP_GROUP_PANEL)->m_pinned = 0;
  ASSERT_TRUE(m.SaveLayout());
  EXPECT_EQ(Manager().FindWindowById(ROLLUP_GROUP_PANEL)->m_pinned, 0);
}

TEST_F(RollupManagerTest, AFloatingWindowFollowsTheFrameWithinTheScreen) {
  CRollupManager& m = Manager({PageDef(630, -1, 2, 0)});
  m.OpenRollUp(630, 1, 0, 1, 200, 150, 1);
  CRollupGroupPanel* w = WindowOf(630);
  ASSERT_EQ(w->m_docked, 0);
  EXPECT_EQ(WindowRect(630).left, 200);
  EXPECT_EQ(WindowRect(630).top, 150);
  RECT client;
  GetClientRect(frame_->m_hWnd, &client);
  // The frame itself does not move; only the rectangle reported to the manager does. The window
  // follows by the difference from the last one: 200 + 5 is 205 and 150 + 7 is 157.
  OffsetRect(&client, 5, 7);
  m.OwnerLayoutChanged(client);
  EXPECT_EQ(WindowRect(630).left, 205);
  EXPECT_EQ(WindowRect(630).top, 157);
  const RECT before = WindowRect(630);
  // The same shift would put the window at 205 - 5000, or -4795. It stops at 0 on both axes and is
  // moved, not shrunk.
  OffsetRect(&client, -5000, -5000);
  m.OwnerLayoutChanged(client);
  EXPECT_EQ(WindowRect(630).left, 0);
  EXPECT_EQ(WindowRect(630).top, 0);
  EXPECT_EQ(WindowRect(630).right - WindowRect(630).left, before.right - before.left);

  // The opposite corner: the window is brought back until its right and bottom edges touch the
  // full-screen size, again with its height unchanged.
  SetWindowPos(w->m_hWnd, 0, 100000, 100000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m.ClampToScreen(w, 0);
  const RECT clamped = WindowRect(630);
  EXPECT_EQ(clamped.right, GetSystemMetrics(SM_CXFULLSCREEN));
  EXPECT_EQ(clamped.bottom, GetSystemMetrics(SM_CYFULLSCREEN));
  EXPECT_EQ(clamped.bottom - clamped.top, before.bottom - before.top);
}

}  // namespace
