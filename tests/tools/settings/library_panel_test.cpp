// The brush library roll-up: its grid of the library's entries, a click that gives the current
// tool the entry's brush, a drag that reorders the library, the menu's commands on the library
// file (add, delete, save as, open, restore, a damaged file refused), its layout, and the cells
// drawn for the entries.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/res_string.h"
#include "foundation/ui/push_button.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/comctl/trackbar.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "tests/tools/settings/tool_panel_fixture.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tools/brushes/brush_library.h"
#include "tools/brushes/brush_nib.h"
#include "tools/settings/brush_library_commands.h"
#include "tools/settings/brush_library_list.h"
#include "tools/settings/brush_library_panel.h"
#include "tools/settings/nib_threshold_dialog.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_settings_io.h"
#include "ui/controls/scroll_panel.h"

namespace {

// A library file of round entries of the sizes given.
std::string LibraryText(const std::vector<int>& sizes) {
  // Sizes {5, 9} give Count=2, then a [Brush0] section with NibSize=5 and a [Brush1] section with
  // NibSize=9. An empty list gives Count=0 and no brush sections.
  std::string text = "[Library]\nCount=" + std::to_string(sizes.size()) + "\n";
  for (size_t i = 0; i < sizes.size(); ++i)
    text += "[Brush" + std::to_string(i) + "]\nNibSize=" + std::to_string(sizes[i]) + "\n";
  return text;
}

// Reads the file through a library object of its own, so a test compares what is on disk and not
// what the open panel holds in memory. The loop ends at the first index ReadEntry refuses. A file
// that does not open gives the same empty list as a library without entries.
std::vector<int> SizesIn(const std::string& path) {
  CBrushLibrary library(0);
  std::vector<int> sizes;
  if (!library.Open(path.c_str())) return sizes;
  for (int i = 0; library.ReadEntry(i); ++i) sizes.push_back(library.m_size);
  return sizes;
}

// The path that Choose answers with. It outlives each test, so SetUp clears it; the reference
// returned lets a test assign it directly.
std::string& Chosen() {
  static std::string chosen;
  return chosen;
}
// Takes the place of the file dialog. An empty Chosen() plays the cancelled dialog; the first
// argument is ignored, so Open, Save As and Merge all get the same answer.
bool Choose(int, char* path) {
  if (Chosen().empty()) return false;
  std::strcpy(path, Chosen().c_str());
  return true;
}

// Drives the real roll-up through headless mouse, key and command input. Tests start with OpenOn,
// which writes the library file, and then compare three things: the grid, the panel's library
// object and the file itself.
class LibraryPanel : public ToolPanel {
 protected:
  void SetUp() override {
    ToolPanel::SetUp();
    // Windows can be created only from a registered class, so this comes before any roll-up or
    // dialog is opened.
    ASSERT_TRUE(ScrollPanelClassRegister());
    ASSERT_TRUE(PushButtonRegister(AfxGetInstanceHandle()));
    ASSERT_TRUE(TrackbarRegisterClass());
    const RollupPanelProc procs[] = {{PANEL_TOOL_SETTINGS, ToolPanelProc},
                                     {PANEL_LIBRARY, LibraryPanelProc}};
    manager_->SetPanelProcedures(procs, 2);
    BrushLibrarySetChooser(Choose);
    Chosen().clear();
    // Set for each test, because the page menu test below switches to another tool and the value
    // is global.
    g_currentToolId = TOOL_PAINT_FAMILY;
  }
  void TearDown() override {
    BrushLibrarySetChooser(nullptr);
    ToolPanel::TearDown();
  }
  // The roll-up open on a library of the sizes given, named in the settings.
  HWND OpenOn(const std::vector<int>& sizes) {
    // The file and its name in the settings have to be in place before OpenPanel, since opening
    // the roll-up is what looks them up. The result is 0 when the roll-up is not there afterwards.
    WriteFileBytes(path_, LibraryText(sizes));
    ToolSection(7019u).SetText(7610u, path_.c_str());
    manager_->OpenPanel(PANEL_LIBRARY);
    Pump();
    CTreeRollupPanel* page = manager_->FindRollUp(PANEL_LIBRARY);
    return page ? page->m_hWnd : 0;
  }
  CScrollPanel* Grid(HWND page) {
    // FromHandlePermanent finds only a window object already attached to the handle and never
    // makes a temporary one. The cast then gives null if the control is of another class, which
    // callers check before using the grid.
    return dynamic_cast<CScrollPanel*>(CWnd::FromHandlePermanent(GetDlgItem(page, LIBRARY_PANEL)));
  }
  POINT Centre(CScrollPanel* grid, int cell) {
    RECT r;
    grid->GetCellRect(cell, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The pointer over the cell, through the screen's input.
  void MoveTo(CScrollPanel* grid, int cell) {
    // Cell rectangles are in the grid's client coordinates, while the headless pointer moves in
    // screen coordinates.
    POINT at = Centre(grid, cell);
    ClientToScreen(grid->m_hWnd, &at);
    HeadlessMouseMove(at.x, at.y);
    Pump();
  }
  // Pumps after each change, so a press has been handled before the next move or release is
  // queued. The sizing test calls HeadlessButton directly where it needs the release to stay in
  // the queue.
  void Button(bool down) {
    HeadlessButton(BB_LEFT, down);
    Pump();
  }
  void Click(CScrollPanel* grid, int cell) {
    MoveTo(grid, cell);
    Button(true);
    Button(false);
  }
  void Command(HWND page, UINT id) {
    SendMessageA(page, WM_COMMAND, id, 0);
    Pump();  // the views hear of the change
  }
  // Needs an open roll-up: LibraryPanelLibrary() is null once it is closed.
  std::string Shown() {
    char path[MAX_PATH] = "";
    LibraryPanelLibrary()->GetPath(path);
    return path;
  }

  std::string path_ = ToolsScratchFolder() + "panel.lbl";
};

TEST_F(LibraryPanel, TheGridShowsTheEntriesInCellsOf40AndAnEmptyLibraryStillHasOne) {
  struct Case {
    std::vector<int> sizes;
    int cells;
  } cases[] = {{{5, 9, 14, 30, 60}, 5}, {{}, 1}};
  // Each pass closes the roll-up at its end, so the next OpenOn builds a new page from the
  // rewritten file instead of finding the old one open.
  for (const Case& c : cases) {
    const HWND page = OpenOn(c.sizes);
    ASSERT_NE(page, 0u);
    CScrollPanel* grid = Grid(page);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_count, c.cells);
    EXPECT_EQ(grid->m_cellW, LIBRARY_CELL);
    EXPECT_EQ(grid->m_style, SPS_FRAME_BEVEL | SPS_DRAG_MOVE);
    EXPECT_EQ(Shown(), path_);
    manager_->FindRollUp(PANEL_LIBRARY)->m_window->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(LibraryPanelLibrary(), nullptr) << "the library goes with the roll-up";
  }
}

TEST_F(LibraryPanel, WithNoLibraryYetTheDefaultOneIsMadeFromTheInstallations) {
  // OpenOn is not used here, so the test names no library in the settings and the panel has to
  // fall back on the default path.
  manager_->OpenPanel(PANEL_LIBRARY);
  Pump();
  const HWND page = manager_->FindRollUp(PANEL_LIBRARY)->m_hWnd;
  char defaults[MAX_PATH];
  ASSERT_TRUE(ToolConfigPath(7603, defaults));
  EXPECT_EQ(Shown(), defaults);
  EXPECT_EQ(Grid(page)->m_count, 6);
}

TEST_F(LibraryPanel, AClickGivesTheCurrentToolTheEntrysBrush) {
  const HWND page = OpenOn({5, 9, 14, 30});
  CScrollPanel* grid = Grid(page);
  ASSERT_NE(grid, nullptr);
  ToolState* state = GetToolState();
  // A size that no entry has, so the 14 found after the click can have come only from the entry at
  // index 2.
  ToolStateSetSize(state, 3);
  g_refreshes = 0;
  Click(grid, 2);
  EXPECT_EQ(ToolStateGetSize(GetToolState()), 14);
  EXPECT_EQ(g_propBarState.libraryEntryIndex, 2);
  EXPECT_EQ(state->presetChanged, 1);
  EXPECT_EQ(g_refreshes, 1);
}

TEST_F(LibraryPanel, ADragMovesTheEntryAndTheLibraryFileFollows) {
  const HWND page = OpenOn({5, 9, 14, 30});
  CScrollPanel* grid = Grid(page);
  ASSERT_NE(grid, nullptr);
  MoveTo(grid, 0);
  Button(true);
  MoveTo(grid, 3);
  Button(false);
  // Entry 0 is taken out and put back at index 3, the others closing up: 5, 9, 14, 30 becomes 9,
  // 14, 30, 5. It is a move and not a swap with the 30.
  EXPECT_EQ(SizesIn(path_), (std::vector<int>{9, 14, 30, 5}));
  EXPECT_EQ(grid->GetPos(), 3) << "the moved entry stays selected";
  EXPECT_EQ(ToolStateGetSize(GetToolState()), 5) << "and is the tool's brush";
  EXPECT_STREQ(g_propBarState.brushLibraryPath, path_.c_str());
  EXPECT_EQ(g_propBarState.brushLibraryChanged, 1);
}

TEST_F(LibraryPanel, AChangeElsewhereIsReadAgainAndTheRollUpFitsTheNewCount) {
  const HWND page = OpenOn({5, 9});
  CScrollPanel* grid = Grid(page);
  grid->SelectItem(1);
  const int columns = grid->m_cols;
  // Written behind the panel's back: the grid still shows two entries until the posted message is
  // handled.
  WriteFileBytes(path_, LibraryText({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // The message carries a bare pointer and is only queued here, so path_ has to stay alive and
  // unchanged until Pump has delivered it.
  PostMessageA(page, LIBRARY_MSG_CHANGED, 0, LPARAM(path_.c_str()));
  Pump();
  EXPECT_EQ(grid->m_count, 12);
  EXPECT_EQ(grid->GetPos(), 1);
  EXPECT_EQ(grid->m_cols, columns) << "the width that held them still does";
  RECT client, cells;
  GetClientRect(page, &client);
  GetWindowRect(grid->m_hWnd, &cells);
  // The roll-up holds whole rows (the grid keeps one line of its own frame).
  EXPECT_NEAR(cells.bottom - cells.top, client.bottom, 1);
  // One pixel is the frame line, the rest whole rows: a grid 121 pixels high would hold three rows
  // of 40.
  EXPECT_EQ((cells.bottom - cells.top - 1) % LIBRARY_CELL, 0);
  // Fewer entries than the selection: it is cut to the last.
  WriteFileBytes(path_, LibraryText({1}));
  // Index 11 is still valid here, as the grid has not yet reread the shortened file. Handling the
  // message brings the count to 1 and the selection from 11 down to 0.
  grid->SelectItem(11);
  PostMessageA(page, LIBRARY_MSG_CHANGED, 0, LPARAM(path_.c_str()));
  Pump();
  EXPECT_EQ(grid->m_count, 1);
  EXPECT_EQ(grid->GetPos(), 0);
}

TEST_F(LibraryPanel, SizingTheRollUpKeepsWholeCellsAndEscapePutsItBack) {
  std::vector<int> sizes(30, 7);
  const HWND page = OpenOn(sizes);
  CScrollPanel* grid = Grid(page);
  const HWND frame = GetParent(page);
  RECT origin;
  GetWindowRect(frame, &origin);
  // The button goes down on a cell; the moves and the release (or Esc) wait in the queue for
  // the sizing the command starts there.
  auto track = [&](int dx, int dy, bool escape) {
    POINT start = Centre(grid, 0);
    ClientToScreen(grid->m_hWnd, &start);
    HeadlessMouseMove(start.x, start.y);
    Button(true);
    // From here on nothing is pumped. The sizing loop takes its input from the queue, so events
    // handled now would be gone before SendMessageA starts it.
    HeadlessMouseMove(start.x + dx, start.y + dy);
    if (escape) HeadlessPress(VK_ESCAPE);
    // Queued after Esc too, so the headless button is not left down for the next call.
    HeadlessButton(BB_LEFT, false);
    // The first element carries the starting point to the page; the second is the page's answer, 1
    // when it has handled the command and 0 when it leaves it to the window.
    LPARAM pair[2] = {MAKELPARAM(start.x, start.y), 0};
    SendMessageA(page, ROLLUP_MSG_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, LPARAM(pair));
    Pump();
    return pair[1];
  };
  // Neither 45 nor 85 is a multiple of the 40-pixel cell, so a page of whole rows shows that the
  // size was snapped and did not simply follow the pointer.
  EXPECT_EQ(track(45, 85, false), 1) << "the page takes the sizing";
  RECT sized, client, cells;
  GetWindowRect(frame, &sized);
  EXPECT_GT(sized.bottom - sized.top, origin.bottom - origin.top);
  GetClientRect(page, &client);
  GetWindowRect(grid->m_hWnd, &cells);
  EXPECT_NEAR(cells.bottom - cells.top, client.bottom, 1) << "the page is whole rows high";
  EXPECT_EQ((cells.bottom - cells.top - 1) % LIBRARY_CELL, 0);
  // Taken again after the first sizing: Esc has to bring back the frame as it was when the second
  // drag began, not as it was when the roll-up opened.
  GetWindowRect(frame, &origin);
  EXPECT_EQ(track(-60, -60, true), 1);
  GetWindowRect(frame, &sized);
  EXPECT_TRUE(EqualRect(&sized, &origin)) << "Esc puts the frame back";
  LPARAM moving[2] = {0, 0};
  SendMessageA(page, ROLLUP_MSG_SYSCOMMAND, SC_MOVE, LPARAM(moving));
  EXPECT_EQ(moving[1], 0) << "other commands are the window's";
}

TEST_F(LibraryPanel, AddAndDeleteChangeTheLibraryAndKeepTheSelectionOnAnEntry) {
  const HWND page = OpenOn({5, 9});
  CScrollPanel* grid = Grid(page);
  // Add stores the current tool's brush, so this size marks the new entry.
  ToolStateSetSize(GetToolState(), 33);
  Command(page, LIBRARY_CMD_ADD);
  EXPECT_EQ(SizesIn(path_), (std::vector<int>{5, 9, 33}));
  EXPECT_EQ(grid->m_count, 3);
  EXPECT_EQ(grid->GetPos(), 2) << "the new entry is selected";
  // Deleting the last entry leaves the selection on the new last one.
  Command(page, LIBRARY_CMD_DELETE);
  EXPECT_EQ(SizesIn(path_), (std::vector<int>{5, 9}));
  EXPECT_EQ(grid->m_count, 2);
  EXPECT_EQ(grid->GetPos(), 1);
  // With the selection at 0, the first delete removes the 5 and moves the 9 into its place, so the
  // second delete needs no new selection.
  grid->SelectItem(0);
  Command(page, LIBRARY_CMD_DELETE);
  Command(page, LIBRARY_CMD_DELETE);
  EXPECT_EQ(SizesIn(path_), (std::vector<int>{}));
  EXPECT_EQ(grid->m_count, 1) << "an empty library keeps a cell";
  EXPECT_TRUE(Errors().empty());
  // The one cell still shown has no entry behind it, so there is nothing to delete and the command
  // reports message 2055.
  Command(page, LIBRARY_CMD_DELETE);
  EXPECT_EQ(Errors(), (std::vector<std::string>{ResLoadString(2055)}));
}

TEST_F(LibraryPanel, SaveAsAndOpenRoundTripALibraryFile) {
  const HWND page = OpenOn({5, 9, 14});
  const std::string copy = ToolsScratchFolder() + "copy.lbl";
  WriteFileBytes(copy, LibraryText({77}));  // replaced
  Chosen() = copy;
  Command(page, LIBRARY_CMD_SAVE_AS);
  EXPECT_EQ(SizesIn(copy), (std::vector<int>{5, 9, 14}));
  EXPECT_EQ(Shown(), copy) << "the copy is the library now";
  char named[MAX_PATH];
  ToolSection(7019u).GetText(7610u, "", named, sizeof named);
  EXPECT_EQ(std::string(named), copy);
  // Changes the copy, which became the open library with Save As. The first file must keep its
  // three entries.
  Command(page, LIBRARY_CMD_DELETE);
  EXPECT_EQ(SizesIn(path_), (std::vector<int>{5, 9, 14})) << "the first file is left alone";

  // The copy is an entry shorter after the delete, so a count of 3 below shows that the grid was
  // filled again from this file.
  Chosen() = path_;
  Command(page, LIBRARY_CMD_OPEN);
  EXPECT_EQ(Shown(), path_);
  EXPECT_EQ(Grid(page)->m_count, 3) << "the grid shows the opened library";
  // A cancelled dialog changes nothing.
  Chosen().clear();
  // Choose now returns false for each of the three commands, and none of them may touch the
  // library or report an error.
  for (UINT id : {LIBRARY_CMD_OPEN, LIBRARY_CMD_SAVE_AS, LIBRARY_CMD_MERGE}) Command(page, id);
  EXPECT_EQ(Shown(), path_);
  EXPECT_EQ(SizesIn(path_), (std::vector<int>{5, 9, 14}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LibraryPanel, MergeAppendsTheOtherLibrarysEntries) {
  const HWND page = OpenOn({5, 9});
  Chosen() = ToolsScratchFolder() + "other.lbl";
  WriteFileBytes(Chosen(), LibraryText({40, 50}));
  Command(page, LIBRARY_CMD_MERGE);
  EXPECT_EQ(SizesIn(path_), (std::vector<int>{5, 9, 40, 50}));
  EXPECT_EQ(Grid(page)->m_count, 4);
  // Together beyond 32000 bytes: refused with its message.
  WriteFileBytes(Chosen(), LibraryText({40}) + std::string(32000, ';'));
  // The padding alone reaches 32000 bytes, so the two files together are past the limit. The
  // message is 2072, not the 2052 that a damaged file gives on merging, and the four entries from
  // the first merge stay.
  Command(page, LIBRARY_CMD_MERGE);
  EXPECT_EQ(Errors(), (std::vector<std::string>{ResLoadString(2072)}));
  EXPECT_EQ(SizesIn(path_).size(), 4u);
}

TEST_F(LibraryPanel, RestoringTheDefaultShowsTheInstallationsBrushes) {
  const HWND page = OpenOn({5});
  Command(page, LIBRARY_CMD_RESTORE);
  char defaults[MAX_PATH];
  ASSERT_TRUE(ToolConfigPath(7603, defaults));
  EXPECT_EQ(Shown(), defaults);
  EXPECT_EQ(Grid(page)->m_count, 6);
  EXPECT_EQ(SizesIn(path_), (std::vector<int>{5})) << "the open library is left alone";
}

TEST_F(LibraryPanel, ADamagedLibraryFileGivesItsMessageAndTheLibraryStaysAsItWas) {
  const HWND page = OpenOn({5, 9});
  const std::string damaged = ToolsScratchFolder() + "damaged.lbl";
  // In turn: bytes that are no settings text, a count that is no number, a negative count and a
  // count too large for the file.
  const char* files[] = {
      "\x01\x02 not a settings file",
      "[Library]\nCount=many\n",
      "[Library]\nCount=-3\n",
      "[Library]\nCount=900000\n",  // more entries than the file has bytes
  };
  for (const char* bytes : files) {
    WriteFileBytes(damaged, bytes);
    Chosen() = damaged;
    // Cleared on each pass, so the list holds exactly the message from Open, 2054, followed by the
    // one from Merge, 2052.
    Errors().clear();
    Command(page, LIBRARY_CMD_OPEN);
    EXPECT_EQ(Errors(), (std::vector<std::string>{ResLoadString(2054)})) << bytes;
    Command(page, LIBRARY_CMD_MERGE);
    EXPECT_EQ(Errors().size(), 2u) << bytes;
    // EXPECT_EQ carries on after a failure, so the size is tested again before the second element
    // is read.
    if (Errors().size() == 2) { EXPECT_EQ(Errors()[1], ResLoadString(2052)) << bytes; }
    EXPECT_EQ(Shown(), path_) << bytes;
    EXPECT_EQ(SizesIn(path_), (std::vector<int>{5, 9})) << bytes;
    EXPECT_EQ(Grid(page)->m_count, 2) << bytes;
  }
}

TEST_F(LibraryPanel, TheButtonsMenuOffersNoHelpAndAddsOnlyForATheToolThatTakesIt) {
  const HWND page = OpenOn({5});
  const HMENU menu = Grid(page)->m_menu->m_hMenu;
  ASSERT_NE(menu, HMENU(0));
  // The button's menu opens (and Esc closes it) without Help; no tool object: no adding.
  HeadlessPress(VK_ESCAPE);
  // The menu runs its own loop inside this call, so Esc had to be queued beforehand; otherwise
  // nothing would close the menu and the call would not return.
  SendMessageA(page, WM_COMMAND, LIBRARY_MENU_BUTTON, 0);
  Pump();
  const int items = GetMenuItemCount(menu);
  EXPECT_EQ(GetMenuState(menu, LIBRARY_CMD_HELP, MF_BYCOMMAND), UINT(-1));
  // The panel's own menu (its notice comes before it opens) gains Help once.
  for (int i = 0; i < 2; ++i)
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(LIBRARY_PANEL, SPC_CHANGED), 0);
  // The notice was sent twice but the menu is only two items longer. Adding Help anew each time
  // would have made it four.
  EXPECT_EQ(GetMenuItemCount(menu), items + 2);
  EXPECT_NE(GetMenuState(menu, LIBRARY_CMD_HELP, MF_BYCOMMAND), UINT(-1));
  EXPECT_TRUE(GetMenuState(menu, LIBRARY_CMD_ADD, MF_BYCOMMAND) & MF_GRAYED);
}

// The nib threshold dialog answered with keys: the slider steps right, then OK or Cancel.
TEST_F(LibraryPanel, TheNibThresholdIsKeptAfterOkAndPutBackAfterCancel) {
  const HWND page = OpenOn({30});
  const int before = BrushPreviewThresholdGet();
  struct Case {
    UINT answer;
    int steps;
    bool kept;
  } cases[] = {{VK_ESCAPE, 2, false}, {VK_RETURN, 3, true}};
  for (const Case& c : cases) {
    const int old = BrushPreviewThresholdGet();
    // The keys are queued before the command runs, since the dialog is modal and reads them from
    // inside the call. Two steps and Esc leave the old threshold; three steps and Enter leave it 3
    // higher.
    for (int i = 0; i < c.steps; ++i) HeadlessPress(VK_RIGHT);
    HeadlessPress(c.answer);
    EXPECT_TRUE(LibraryContextCommand(page, LIBRARY_CMD_THRESHOLD, GetToolState()));
    EXPECT_EQ(BrushPreviewThresholdGet(), c.kept ? old + c.steps : old) << c.answer;
  }
  // The cancelled pass added nothing, so only the three steps of the second pass count from the
  // starting value.
  EXPECT_EQ(ToolSection(2604u).Get(2619u, 0), before + 3) << "OK keeps it in the settings";
  EXPECT_FALSE(LibraryContextCommand(page, LIBRARY_CMD_ADD, GetToolState()));
}

// What the brush page's library menu offered when it opened.
struct Offered {
  bool fromMaskGreyed = false, threshold = false;
};
Offered g_offeredMenu;
WNDPROC g_staticProc = nullptr;
// WM_INITMENUPOPUP comes just before a menu is shown, with the menu in wParam, so its items can be
// read at that moment although Esc closes it at once. GetMenuState gives -1 for an item the menu
// does not have. Every message still goes on to the window's former procedure.
LRESULT RecordingMenus(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITMENUPOPUP) {
    const HMENU menu = HMENU(wParam);
    g_offeredMenu.fromMaskGreyed =
        (GetMenuState(menu, LIBRARY_CMD_FROM_MASK, MF_BYCOMMAND) & MF_GRAYED) != 0;
    g_offeredMenu.threshold = GetMenuState(menu, LIBRARY_CMD_THRESHOLD, MF_BYCOMMAND) != UINT(-1);
  }
  return CallWindowProcA(g_staticProc, window, message, wParam, lParam);
}

TEST_F(LibraryPanel, ThePagesMenuOffersTheThresholdOnlyToToolsWithOneBitNibs) {
  // A plain static window plays the brush page, with a child button under the page button's id. No
  // roll-up is opened.
  const HWND page = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 10, 10, 80, 80, 0, 0,
                                    0, nullptr);
  CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE, 40, 0, 20, 20, page,
                  HMENU(INT_PTR(LIBRARY_PAGE_BUTTON)), 0, nullptr);
  // SetWindowLongPtrA returns the procedure it replaces, which RecordingMenus needs for passing
  // messages on.
  g_staticProc = WNDPROC(SetWindowLongPtrA(page, GWLP_WNDPROC, LONG_PTR(RecordingMenus)));
  struct Case {
    int tool;
    bool threshold;
  } cases[] = {{TOOL_PAINT_FAMILY, false}, {TOOL_HAND, true}};
  for (const Case& c : cases) {
    g_currentToolId = c.tool;
    // Reset before each menu, so one that never opened fails the greyed check below instead of
    // passing on the previous answer.
    g_offeredMenu = {};
    HeadlessPress(VK_ESCAPE);
    EXPECT_TRUE(LibraryContextCommand(page, LIBRARY_PAGE_BUTTON, GetToolState()));
    Pump();
    EXPECT_EQ(g_offeredMenu.threshold, c.threshold) << c.tool;
    EXPECT_TRUE(g_offeredMenu.fromMaskGreyed) << "no document";
  }
  DestroyWindow(page);
}

// The layout sets aside 20 pixels for the 12-pixel button, with 4 before it and 4 after. At width
// 101 the grid gets 81 and the button runs from 85 to 97; at width 100 the strip is taken from the
// height instead, leaving 120 of 140 and the button from 124 to 136.
TEST(LibraryPanelLayout, TheButtonGoesBesideTheGridAbove100PixelsAndBelowItOtherwise) {
  struct Case {
    int width, height;
    RECT panel, button;
  } cases[] = {
      {100, 140, {0, 0, 100, 120}, {0, 124, 12, 136}},
      {101, 140, {0, 0, 81, 140}, {85, 0, 97, 12}},
      {180, 120, {0, 0, 160, 120}, {164, 0, 176, 12}},
  };
  for (const Case& c : cases) {
    RECT panel, button;
    LibraryPanelLayout(c.width, c.height, &panel, &button);
    EXPECT_TRUE(EqualRect(&panel, &c.panel)) << c.width;
    EXPECT_TRUE(EqualRect(&button, &c.button)) << c.width;
  }
}

// Cells drawn into a 32-bit surface: whether any pixel is pure red, and the centre's colour.
class LibraryCells : public ToolsTest {
 protected:
  struct Drawn {
    bool red;
    COLORREF centre, corner;
  };
  // Draws one entry of a one-entry library into a memory bitmap and samples it. An index other
  // than 0 asks for an entry the library does not have.
  Drawn Draw(int size, int width, int height, int index = 0) {
    WriteFileBytes(path_, LibraryText({size}));
    CBrushLibrary library(0);
    EXPECT_EQ(library.Open(path_.c_str()), 1);
    BrushLibraryListCtx record = {&library, 1, GetToolState()};
    const HDC screen = GetDC(0);
    const HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it could not show the red.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(0, screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT fill = {0, 0, width, height};
    // The grey, 128 in each channel, tells an untouched cell from a drawn one, whose background is
    // white.
    FillRect(dc, &fill, HBRUSH(GetStockObject(GRAY_BRUSH)));
    const RECT cell = {0, 0, width, height};
    LibraryDrawEntry(dc, &cell, index, &record);
    Drawn drawn = {false, GetPixel(dc, width / 2, height / 2), GetPixel(dc, 0, 0)};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) drawn.red = drawn.red || GetPixel(dc, x, y) == RGB(255, 0, 0);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return drawn;
  }
  std::string path_ = ToolsScratchFolder() + "cells.lbl";
};

// Red pixels stand for the label. Size 60 does not fit a 36-pixel cell and is scaled, so it is
// labelled at height 36 but not at 24; size 20 fits and gets no label.
TEST_F(LibraryCells, ANibLargerThanItsCellIsScaledAndLabelledOnlyInACellTallerThan24) {
  struct Case {
    int size, width, height;
    bool red;
  } cases[] = {
      {60, 36, 36, true},   // scaled, tall enough
      {60, 36, 24, false},  // scaled, too low for the label
      {20, 36, 36, false},  // at its own size
  };
  for (const Case& c : cases) {
    const Drawn drawn = Draw(c.size, c.width, c.height);
    EXPECT_EQ(drawn.red, c.red) << c.size << " in " << c.height;
    EXPECT_EQ(drawn.corner, RGB(255, 255, 255)) << "the cell is white";
    EXPECT_LT(GetRValue(drawn.centre), 64) << "the nib is dark";
  }
  // A cell smaller than 10 pixels, or an index past the count, draws nothing.
  EXPECT_EQ(Draw(20, 9, 36).corner, RGB(128, 128, 128));
  // The count passed by Draw is 1, so index 1 is the first one out of range.
  EXPECT_EQ(Draw(20, 36, 36, 1).corner, RGB(128, 128, 128));
  EXPECT_EQ(Draw(20, 36, 36, -2).corner, RGB(128, 128, 128));
}

// A brush from the masked area: a 40 x 20 image, black on its left half, white on its right.
int g_offered = 0;
// Plays the size question: it notes the size offered and answers 10. AskNothing answers 0, which
// the capture takes as cancelled.
int AskTen(void*, int offered) {
  g_offered = offered;
  return 10;
}
int AskNothing(void*, int) { return 0; }

TEST_F(LibraryCells, TheMaskedPixelsDarknessBecomesAnImageNibOfTheChosenSize) {
  ImageHeader* image = ImgCreate(IMG_RGB24, 40, 20, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  ImgFill(image, 255);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) std::memset(ImgPixelAddress(image, x, y), 0, 3);
  DocRecord* record = DocFromBitmap(image);
  ASSERT_NE(record, nullptr);
  CBrushLibrary library(0);
  EXPECT_EQ(library.CaptureFromSelection(record, AskTen, nullptr), 0) << "no mask";
  EXPECT_EQ(Warnings(), (std::vector<std::string>{ResLoadString(1309)}));

  // A mask of 255 everywhere selects the whole picture, so the nib comes from all 40 x 20 pixels.
  ImgFill(DocGetMask(record, 1, 255), 255);
  // The bounds are inclusive, columns 0 to 39 and rows 0 to 19, with row 19 given before row 0.
  record->maskBounds = {0, 19, 39, 0};
  DocMaskChanged(record);
  EXPECT_EQ(library.CaptureFromSelection(record, AskNothing, nullptr), 0) << "cancelled";
  // A cancelled capture leaves the library's current brush as it was, still round.
  EXPECT_EQ(library.m_shape, NIB_ROUND);
  ASSERT_EQ(library.CaptureFromSelection(record, AskTen, nullptr), 1);
  // The size offered is the longer side of the masked area, 40 of 40 x 20. Answering 10 scales by
  // a quarter, so the nib is 10 wide and 5 high.
  EXPECT_EQ(g_offered, 40);
  EXPECT_EQ(library.m_shape, NIB_IMAGE);
  EXPECT_EQ(library.m_size, 10);
  EXPECT_EQ(library.m_imageIndex, -1);
  ASSERT_NE(library.m_image, nullptr);
  EXPECT_EQ(library.m_image->width, 10);
  EXPECT_EQ(library.m_image->height, 5);
  // Coverage is the inverse of brightness. The black half falls on nib columns 0 to 4 and the
  // white on 5 to 9; columns 1 and 8 lie away from the edge between them, where scaling could mix
  // the two.
  EXPECT_EQ(*ImgPixelAddress(library.m_image, 1, 2), 255) << "black is full coverage";
  EXPECT_EQ(*ImgPixelAddress(library.m_image, 8, 2), 0) << "white is none";
  DocFree(&record);
}

}  // namespace
