// The tool settings roll-up: its look for the hand tool, the rebuild when the tool changes,
// the pick tools' pages and modes, the notices it passes to its pages, its size and the
// merge-mode list; the empty page; and tool tips on the controls of roll-up pages.
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/docclass/shell_hooks.h"
#include "document/tool_ids.h"
#include "foundation/app_handles.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/ui/window_data.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "platform/comctl/tab.h"
#include "platform/controls/controls.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "tests/platform/user/golden.h"
#include "tests/tools/settings/tool_panel_fixture.h"
#include "tests/tools/tools_env.h"
#include "tests/ui/shell/app/recording_host.h"
#include "tools/settings/brush_library_list.h"
#include "tools/settings/rollup_tips.h"
#include "tools/settings/tool_pages_general.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/item_wnd.h"
#include "ui/controls/tab_pages.h"
#include "ui/frame/rollups/app_rollup_manager.h"

namespace {

// Open returns the page window inside the roll-up, so the title and the picture are taken from its
// parent, the window with the caption.
TEST_F(ToolPanel, GoldenTheHandToolShowsTheEmptyPageUnderItsImage) {
  const HWND panel = Open(TOOL_HAND);
  ASSERT_NE(panel, 0u);
  EXPECT_EQ(SendMessageA(Tab(panel), TCM_GETITEMCOUNT, 0, 0), 1);
  char title[64] = "";
  const HWND window = GetParent(panel);
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Tool Settings");
  // Paints at once whatever is still invalid, so the comparison reads a finished window.
  UpdateWindow(window);
  EXPECT_EQ(CompareWindowGolden(window, "ui/frame", "rollup_12015_hand"), "");
}

// The panel's procedure, the destroys it hears counted.
int g_destroys = 0;
// Adds 1 for WM_DESTROY and 0 for any other message, then forwards everything, so the real
// procedure still does its own work on destroy.
INT_PTR CountingDestroys(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_destroys += message == WM_DESTROY;
  return ToolPanelProc(window, message, wParam, lParam);
}

TEST_F(ToolPanel, ANewToolRebuildsAndResetsThePageTheSameToolChangesNothing) {
  const HWND panel = Open(TOOL_OBJECT_PICK);
  EXPECT_EQ(g_panelToolId, TOOL_OBJECT_PICK);
  GetToolState()->settingsPage = 3;
  // Kept before the change, because the set's current page is replaced by the rebuild and the old
  // handle could not be found afterwards.
  const HWND before = ShownPage(panel);
  g_currentToolId = TOOL_MASK_PICK;
  // Setting g_currentToolId alone does not reach the panel; this message does. It is sent, not
  // posted, so the results can be checked without Pump.
  SendMessageA(panel, PANEL_TOOL_CHANGED, 0, 0);
  EXPECT_EQ(g_panelToolId, TOOL_MASK_PICK);
  EXPECT_EQ(GetToolState()->settingsPage, 0);
  EXPECT_FALSE(IsWindow(before)) << "the old page set is gone";
  const HWND rebuilt = ShownPage(panel);
  ASSERT_NE(rebuilt, 0u);
  // g_panelToolId already equals g_currentToolId here, so the page window must keep its handle; a
  // needless rebuild would show as a new one.
  SendMessageA(panel, PANEL_TOOL_CHANGED, 0, 0);
  EXPECT_EQ(ShownPage(panel), rebuilt) << "the same tool again: nothing";

  // A stored page of 5 or more selects tab 0.
  GetToolState()->settingsPage = 5;
  // The pick tools have pages 0 to 4, so 5 is the first stored value with no tab of its own.
  ToolPanelSelectPage(panel, 0, 0);
  EXPECT_EQ(SendMessageA(Tab(panel), TCM_GETCURSEL, 0, 0), 0);

  // Closing saves the tool's settings (into the empty settings folder) and forgets the tool;
  // the procedure hears the destroy, where it saves, once.
  auto files = [] {
    int n = 0;
    // Counts regular files with content only, so a folder or a file created but left empty does
    // not pass for saved settings.
    for (const auto& entry : std::filesystem::directory_iterator(ToolsConfigFolder()))
      n += entry.is_regular_file() && entry.file_size() > 0;
    return n;
  };
  // The folder must start out empty, or the count after the close would prove nothing about what
  // the close wrote.
  ASSERT_EQ(files(), 0);
  g_destroys = 0;
  const RollupPanelProc counting[] = {{PANEL_TOOL_SETTINGS, CountingDestroys}};
  // Replaces the procedure while the panel is open. The count of 1 below holds only if the open
  // panel's messages go through the new procedure.
  manager_->SetPanelProcedures(counting, 1);
  manager_->FindRollUp(PANEL_TOOL_SETTINGS)->m_window->SendMessage(WM_CLOSE);
  // Runs whatever the close left in the queue before the results are read.
  Pump();
  EXPECT_EQ(g_destroys, 1);
  EXPECT_GT(files(), 0);
  EXPECT_EQ(g_panelToolId, -1);
  EXPECT_EQ(manager_->IsPageOpen(PANEL_TOOL_SETTINGS), 0);
}

// A page of the set that counts what it is sent.
std::vector<UINT> g_heard;
// A dialog procedure that records messages from 1200 up, and help. WM_INITDIALOG lies below 1200
// and is not recorded, so creating the page adds nothing for it.
INT_PTR CountingPage(HWND page, UINT message, WPARAM, LPARAM) {
  if (message >= 1200 || message == WM_HELP) g_heard.push_back(message);
  // A dialog procedure's return value only says whether the message was handled; the answer the
  // sender gets is stored in DWLP_MSGRESULT. 77 differs from the empty page's 1, so the answer
  // tells which page gave it.
  if (message == WM_HELP) SetWindowLongPtrA(page, DWLP_MSGRESULT, 77);
  return message == WM_INITDIALOG || message == WM_HELP;
}

TEST_F(ToolPanel, NoticesOfSettingsGoToEveryPageAndHelpToTheShownOne) {
  const HWND panel = Open(TOOL_HAND);
  const TabPageDesc second = {TOOL_PAGE_EMPTY, CountingPage, 0, ""};
  // The counting page becomes tab 0, yet the empty page stays the one shown. The notices below
  // therefore reach a page that is not on view.
  ASSERT_EQ(TabPagesInsert(panel, 0, &second, g_resModule, 1), 1);
  // Drops anything heard while the page was being made, so the list holds just the five notices
  // sent next, in order.
  g_heard.clear();
  for (UINT message : {1226u, 1230u, 1231u, 1248u, 2024u}) SendMessageA(panel, message, 0, 0);
  EXPECT_EQ(g_heard, (std::vector<UINT>{1226, 1230, 1231, 1248, 2024}));
  // Help goes to the page shown: the empty page answers 1; then the counting page.
  HELPINFO help = {};
  EXPECT_EQ(SendMessageA(panel, WM_HELP, 0, LPARAM(&help)), 1);
  // TCM_SETCURSEL moves the tab control's selection without sending TCN_SELCHANGE, so
  // TabPagesSelect must be called to bring up the matching page.
  SendMessageA(Tab(panel), TCM_SETCURSEL, 0, 0);
  TabPagesSelect(panel);
  EXPECT_EQ(SendMessageA(panel, WM_HELP, 0, LPARAM(&help)), 77);
}

TEST_F(ToolPanel, TheEmptyPageTakesNoActivationAndShowsNoHelp) {
  const HWND panel = Open(34512);
  const HWND page = ShownPage(panel);
  ASSERT_NE(page, 0u);
  HELPINFO help = {};
  // MA_NOACTIVATE lets the click through but leaves the active window as it was.
  EXPECT_EQ(SendMessageA(page, WM_MOUSEACTIVATE, WPARAM(panel), 0), MA_NOACTIVATE);
  EXPECT_EQ(SendMessageA(page, WM_HELP, 0, LPARAM(&help)), 1);
  // Left to default handling, a context menu request would travel on to the parent window; the 1
  // shows that the page ends it.
  EXPECT_EQ(SendMessageA(page, WM_CONTEXTMENU, WPARAM(page), 0), 1);
}

TEST_F(ToolPanel, ABrushFamilyPanelEndsBelowItsButtonAndAReadOnlyFileWarnsOnce) {
  char path[MAX_PATH];
  ASSERT_TRUE(ToolConfigPath(6542, path));
  WriteFileBytes(path, "[x]\n");
  // The file has to exist before its mode can be changed, and must be read-only before Open, so
  // that the panel meets it in that state from the start.
  ASSERT_EQ(chmod(path, 0444), 0);
  const HWND panel = Open(TOOL_PAINT_FAMILY);
  RECT tab, button, client;
  GetWindowRect(Tab(panel), &tab);
  GetWindowRect(GetDlgItem(panel, TOOL_PANEL_LIBRARY_BUTTON), &button);
  // GetWindowRect gives screen coordinates. A RECT is laid out as two POINTs, so a count of 2
  // converts both corners to the panel's client coordinates.
  MapWindowPoints(0, panel, reinterpret_cast<POINT*>(&tab), 2);
  MapWindowPoints(0, panel, reinterpret_cast<POINT*>(&button), 2);
  GetClientRect(panel, &client);
  // After the mapping tab.top is the margin above the tab control, and twice that margin is left
  // below the button. With a top of 4 and a button bottom of 200, the client height must be 208.
  EXPECT_EQ(client.bottom, button.bottom + 2 * tab.top);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel, TOOL_PANEL_LIBRARY_BUTTON)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel, TOOL_PANEL_PICK_BUTTON)));
  g_currentToolId = TOOL_EFFECT_FAMILY;
  SendMessageA(panel, PANEL_TOOL_CHANGED, 0, 0);
  // By now two brush family tools have been shown with the read-only file in place; comparing the
  // whole list catches a second warning as well as a missing one.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{ResLoadString(TOOL_PANEL_STR_READ_ONLY)}));
  chmod(path, 0644);

  // Another tool: the tab control and the margins above and below it.
  g_currentToolId = TOOL_ZOOM;
  SendMessageA(panel, PANEL_TOOL_CHANGED, 0, 0);
  GetWindowRect(Tab(panel), &tab);
  MapWindowPoints(0, panel, reinterpret_cast<POINT*>(&tab), 2);
  GetClientRect(panel, &client);
  // The tab control's height plus one margin above and one below, with no button row. A tab from 4
  // to 180 gives 176 + 8 = 184.
  EXPECT_EQ(client.bottom, tab.bottom - tab.top + 2 * tab.top);
}

TEST_F(ToolPanel, EachPickPageShowsItsApplyButtonAndThePanelEndsBelowTheOptionsButton) {
  const HWND panel = Open(TOOL_OBJECT_PICK);
  const HWND options = GetDlgItem(panel, TOOL_PANEL_PICK_BUTTON);
  auto inPanel = [panel](HWND control) {
    RECT r = {};
    GetWindowRect(control, &r);
    MapWindowPoints(0, panel, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  // The transform pages are not all as high: the rotation and scale pages hold a row more.
  for (int tab = 0; tab < 5; ++tab) {
    SendMessageA(Tab(panel), TCM_SETCURSEL, WPARAM(tab), 0);
    // Stands in for the notice the tab control sends when a user clicks a tab, since TCM_SETCURSEL
    // sends none. The panel changes its page and layout on it.
    NMHDR changed = {Tab(panel), TOOL_PANEL_TAB, UINT(TCN_SELCHANGE)};
    SendMessageA(panel, WM_NOTIFY, TOOL_PANEL_TAB, LPARAM(&changed));
    // Measured anew for each tab, after the notice, because the page's height can move both the
    // tab control's bottom edge and the button.
    const RECT tabRect = inPanel(Tab(panel)), button = inPanel(options);
    const RECT apply = inPanel(GetDlgItem(ShownPage(panel), 260));
    RECT client;
    GetClientRect(panel, &client);
    // 260 is the apply button's id on all five pages. Together the checks order the edges from top
    // to bottom: apply button, tab control, options button, end of the panel.
    EXPECT_LE(apply.bottom, tabRect.bottom) << "tab " << tab;
    EXPECT_GE(button.top, tabRect.bottom) << "tab " << tab;
    EXPECT_EQ(client.bottom, button.bottom + 2 * tabRect.top) << "tab " << tab;
  }
}

TEST_F(ToolPanel, TheBrushLibraryListShowsTheEntriesOfThePanelsLibrary) {
  ASSERT_TRUE(ItemWndRegisterClass());
  const std::string path = ToolsScratchFolder() + "panel.lbl";
  WriteFileBytes(path, "[Library]\nCount=4\n");
  // Stored before Open, so the path is already in the settings when the panel comes up.
  ToolSection(7019u).SetText(7610u, path.c_str());  // the library the settings name
  const HWND panel = Open(TOOL_OBJECT_PICK);
  // A plain window can stand in for a settings page, because the list is looked up by its control
  // id among the page's children.
  const HWND page = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 100, 60, panel, 0, 0, nullptr);
  const HWND list = CreateWindowExA(0, ITEM_WND_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 90, 44,
                                    page, HMENU(INT_PTR(BRUSH_LIBRARY_LIST)),
                                    AppGetResourceModule(), nullptr);
  ASSERT_NE(list, 0u);
  // The panel itself has no child with the list's id, so the call must report 0 instead of setting
  // up a grid.
  EXPECT_EQ(ShowBrushLibraryList(panel, 1, GetToolState(), nullptr), 0) << "no control 109";
  ToolState* state = GetToolState();
  BrushLibraryListCtx own = {};
  ASSERT_EQ(ShowBrushLibraryList(page, 1, state, &own), 1);
  ASSERT_NE(g_panelLibrary, nullptr);
  EXPECT_EQ(own.library, g_panelLibrary);
  EXPECT_EQ(own.value, 1);
  EXPECT_EQ(own.state, state);
  const CItemListWnd* wnd = ItemWndFromHandle(list);
  ASSERT_NE(wnd, nullptr);
  const ItemGridDesc& desc = *wnd->m_desc;
  EXPECT_EQ(desc.cellSize, 40);
  EXPECT_EQ(desc.flags, 520u);
  EXPECT_EQ(desc.itemCount, 4);
  EXPECT_EQ(desc.rows, 3);
  EXPECT_EQ(desc.columns, 3);
  // The grid holds the address of the caller's record, not a copy, so that record must outlive the
  // grid's use of it.
  EXPECT_EQ(desc.drawData, &own);
  SetBrushLibraryValue(7, &own);
  EXPECT_EQ(own.value, 7);

  // Shown again, the same window takes the default record; a reload reads the count anew, and
  // an empty library still has a cell.
  ASSERT_EQ(ShowBrushLibraryList(page, 2, state, nullptr), 1);
  // The second call sets up the existing list window again; a new object here would mean the
  // control had been wrapped twice.
  EXPECT_EQ(ItemWndFromHandle(list), wnd);
  struct Case { const char* file; int count; } cases[] = {
      {"[Library]\nCount=6\n", 6}, {"[Library]\nCount=0\n", 1}};
  for (const Case& c : cases) {
    // The file is rewritten under the same path, so only a fresh read from disk can give the new
    // count. Count=0 still yields one item.
    WriteFileBytes(path, c.file);
    ReloadBrushLibraryList(page, nullptr);
    EXPECT_EQ(ItemWndFromHandle(list)->m_desc->itemCount, c.count) << c.file;
  }
  // The library goes with the panel.
  DestroyWindow(page);
  manager_->FindRollUp(PANEL_TOOL_SETTINGS)->m_window->SendMessage(WM_CLOSE);
  Pump();
  EXPECT_EQ(g_panelLibrary, nullptr);
}

TEST_F(ToolPanel, TipsWrapTheListedControlsInOrderAndLeaveTheirOwnObjectsAlone) {
  const HWND panel = Open(TOOL_HAND);
  CRollupPanel* rollup = manager_->RollUpFindByWindow(panel);
  ASSERT_NE(rollup, nullptr);
  // A page of 20 buttons, ids 1 to 20.
  const HWND page = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 200, 200, 0, 0, 0, nullptr);
  // Ids run from 1 without gaps, so slot i must end up with the control whose id is i + 1.
  for (int id = 1; id <= 20; ++id)
    CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE, 0, id * 8, 20, 8, page,
                    HMENU(UINT_PTR(id)), 0, nullptr);
  CWnd own;
  // Gives control 2 a permanent object in advance; attaching must then hand out this object, and
  // detaching must not take it away.
  ASSERT_TRUE(own.Attach(GetDlgItem(page, 2)));
  for (int size : {4, 6, 20}) {
    std::vector<int> ids;
    std::vector<UINT> tips;
    for (int id = 1; id <= size; ++id) ids.push_back(id), tips.push_back(297);
    // The id list carries no length; a 0 ends it.
    ids.push_back(0);
    std::vector<CWnd*> slots(size_t(size + 1), nullptr);
    CWnd sentinel;
    // Fills the slot that matches the closing 0. Writing one slot too many would replace this
    // pointer.
    slots[size_t(size)] = &sentinel;
    const INT_PTR tipsBefore = rollup->m_tipTexts.GetSize();
    RollUpAttachControls(panel, page, slots.data(), ids.data(), tips.data());
    for (int i = 0; i < size; ++i) {
      ASSERT_NE(slots[size_t(i)], nullptr) << size << " " << i;
      EXPECT_EQ(slots[size_t(i)]->m_hWnd, GetDlgItem(page, i + 1));
    }
    EXPECT_EQ(slots[1], &own) << "a control's own object is no second wrapper";
    EXPECT_EQ(slots[size_t(size)], &sentinel) << "stops at the 0";
    // Every listed control adds one tip text, including the one that already had its own object.
    // The starting count is read each round, so texts left from earlier rounds do not matter.
    EXPECT_EQ(rollup->m_tipTexts.GetSize(), tipsBefore + size);
    // Takes a count, not a 0-ended list; passing size keeps the sentinel, a local object, out of
    // its reach.
    RollUpDetachControls(slots.data(), size);
    for (int i = 0; i < size; ++i) EXPECT_EQ(slots[size_t(i)], nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(page, 2)), &own) << "left attached";
    EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(page, 1)), nullptr) << "made ones go";
  }
  // Gives up the handle first, so own does not go on referring to a control that is destroyed with
  // the page.
  own.Detach();
  DestroyWindow(page);

  // Without a manager nothing is attached, and detaching empty slots does nothing.
  manager_.reset();
  const int ids[] = {1, 0};
  const UINT tips[] = {297};
  CWnd* slots[2] = {nullptr, nullptr};
  RollUpAttachControls(panel, page, slots, ids, tips);
  EXPECT_EQ(slots[0], nullptr);
  RollUpDetachControls(slots, 2);
  EXPECT_EQ(slots[0], nullptr);
}

TEST(ToolPanelRules, TheTabsChooseTheseTemplates) {
  // 0 means no template: a tab past the tool's last, a negative tab, or a tool such as the hand
  // without pages here. The curve tool's neighbouring tabs give 12078 and 12081, so adding the tab
  // to a base number does not work for it.
  struct Case { int tool; int tab; UINT expected; } cases[] = {
      {TOOL_OBJECT_PICK, 0, 12065}, {TOOL_MASK_PICK, 4, 12069}, {TOOL_OBJECT_PICK, 5, 0},
      {TOOL_CURVE, 0, 12078},       {TOOL_CURVE, 1, 12081},     {TOOL_PAINT_FAMILY, 2, 12062},
      {TOOL_EFFECT_FAMILY, 0, 12060}, {TOOL_CLONE_FAMILY, 1, 12061}, {TOOL_PATH_STAMP, 1, 12088},
      {TOOL_PATH_STAMP, 2, 0},      {TOOL_IMAGE_STAMP, 0, 12121}, {TOOL_IMAGE_STAMP, 1, 12122},
      {TOOL_HAND, 0, 0},            {TOOL_CURVE, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolPanelPageTemplate(c.tool, c.tab), c.expected) << c.tool << " " << c.tab;
}

TEST(ToolPanelRules, PickModesFollowThePageAndTellTheTool) {
  RecordingHost host;
  // There is no fixture here to undo changes, so the host and the hooks are saved and put back at
  // the end for later tests.
  CRollupHost* previous = g_rollupHost;
  g_rollupHost = &host;
  // Static because ShellSetHooks is given a pointer to the table, not a copy.
  static ShellHooks hooks = {};
  hooks.refreshCurrentTool = [] { ++g_refreshes; };
  const ShellHooks* before = ShellSetHooks(&hooks);
  // Types 0, 2 and 3 share mode 1, types 1 and 4 share mode 3, and 5 gives 6. The values tried
  // outside that range, -1 included, fall to mode 7.
  struct Case { int type; int mode; } cases[] = {{0, 1}, {2, 1}, {3, 1}, {1, 3}, {4, 3},
                                                 {5, 6}, {6, 7}, {9, 7}, {-1, 7}};
  for (int tool : {TOOL_OBJECT_PICK, TOOL_MASK_PICK}) {
    g_currentToolId = tool;
    for (const Case& c : cases) {
      g_refreshes = 0;
      host.posts.clear();
      SetPickMode(c.type);
      EXPECT_EQ(GetToolState()->pickMode, c.mode) << c.type;
      EXPECT_EQ(g_refreshes, 1);
      EXPECT_EQ(host.Count(PANEL_MASK_CHANGED), 3) << "the mask notice's panels but 12044";
    }
  }
  // Other tools: nothing.
  g_currentToolId = TOOL_HAND;
  // No case above yields 8, so any write to the mode would show.
  GetToolState()->pickMode = 8;
  host.posts.clear();
  SetPickMode(0);
  EXPECT_EQ(GetToolState()->pickMode, 8);
  EXPECT_TRUE(host.posts.empty());
  ShellSetHooks(before);
  g_rollupHost = previous;
}

// Needs the tools' environment but no panel: the list is filled straight into a combo box made by
// the test.
class MergeModes : public ToolsTest {};

TEST_F(MergeModes, EachImageTypeListsItsModesAndAModeItLacksBecomesNormal) {
  ASSERT_TRUE(ControlsRegisterClasses());
  const HWND combo = CreateWindowExA(0, "ComboBox", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100,
                                     200, 0, 0, 0, nullptr);
  // Both ends are included: run(6350, 6359) gives ten ids.
  auto run = [](int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
  };
  auto join = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The ids are compared in list order, so 6372 before 6371 for type 3 matters. Grey leaves out
  // 6360 to 6362: a stored 6361 falls back to 6350, while 6364 is listed and stays.
  struct Case { int type; std::vector<int> ids; int mode; int shown; } cases[] = {
      {-5, run(6350, 6373), 6372, 6372},  // no document: every mode
      {1, run(6350, 6369), 6369, 6369},   // RGB
      {1, run(6350, 6369), 6371, 6350},
      {3, join(run(6350, 6366), {6370, 6372, 6371, 6373}), 6368, 6350},  // CMYK
      {3, join(run(6350, 6366), {6370, 6372, 6371, 6373}), 6371, 6371},
      {5, join(run(6350, 6359), run(6363, 6366)), 6361, 6350},  // grey
      {5, join(run(6350, 6359), run(6363, 6366)), 6364, 6364},
      {2, run(6350, 6366), 6367, 6350},  // any other type
  };
  for (const Case& c : cases) {
    g_currentToolId = TOOL_PAINT_FAMILY;
    ToolState* state = GetToolState();
    // Stored before the fill, which reads it to choose the selection and overwrites it when the
    // type lacks that mode.
    ToolStateSetMergeModeId(state, c.mode);
    // The same combo box serves every case, so entries left from the previous fill would show up
    // as extra ids.
    FillMergeModesForType(combo, c.type, state);
    std::vector<int> listed;
    const int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // Each item carries its mode id as item data, so the test depends neither on the names shown
    // nor on their language.
    for (int i = 0; i < count; ++i) listed.push_back(int(SendMessageA(combo, CB_GETITEMDATA, i, 0)));
    EXPECT_EQ(listed, c.ids) << c.type;
    const int sel = int(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(int(SendMessageA(combo, CB_GETITEMDATA, sel, 0)), c.shown) << c.type << " " << c.mode;
    EXPECT_EQ(ToolStateGetMergeModeId(state), c.shown) << "the state holds what is shown";
  }
  DestroyWindow(combo);
}

TEST_F(ToolPanel, APickPageChosenByTheMenusFitsTheTabAboveTheOptionsButton) {
  // The Object menu's transform modes store the page and tell the panels; the page shown then,
  // the taller ones too, stands inside the tab control and above the button, whatever the page
  // the panel was built with.
  const HWND panel = Open(TOOL_OBJECT_PICK);
  auto inPanel = [panel](HWND control) {
    RECT r = {};
    GetWindowRect(control, &r);
    MapWindowPoints(0, panel, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  for (int tab : {2, 0, 1, 3, 4}) {
    GetToolState()->settingsPage = tab;
    // Unlike a click on a tab, this path changes only the stored page and sends a notice; the
    // panel has to move the tab selection itself, which the next check confirms before anything is
    // measured.
    SendMessageA(panel, 1233, 0, 0);
    ASSERT_EQ(SendMessageA(Tab(panel), TCM_GETCURSEL, 0, 0), tab);
    const RECT tabRect = inPanel(Tab(panel));
    const RECT button = inPanel(GetDlgItem(panel, TOOL_PANEL_PICK_BUTTON));
    // The shown page is asked for after the notice, since each change brings up another page
    // window with its own apply button.
    const RECT apply = inPanel(GetDlgItem(ShownPage(panel), 260));
    EXPECT_LE(apply.bottom, tabRect.bottom) << "tab " << tab;
    EXPECT_GE(button.top, tabRect.bottom) << "tab " << tab;
  }
}

}  // namespace
