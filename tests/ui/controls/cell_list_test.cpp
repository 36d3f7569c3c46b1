// The cell list: the choosing keys from no current cell and at the ends, the drag past a short
// last line, fewer cells, Esc and Enter during a choice, whole-cell layouts, a one-line scroll
// that paints only the line it exposes, the none cell of a scrolled list, the long right press,
// a window of the registered class taken over as a list, Scroll Lock and the magnifier, drags
// out and double clicks.
#include "ui/controls/cell_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/ui/ui_classes.h"
#include "framework/core/module_state.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "tests/ui/controls/field_fixture.h"

namespace {

// Holds the fields copied out of one notification, so that a test can compare them after the send
// has returned.
struct Heard {
  int code, current, how;
};
// These are globals because ParentProc is a plain function with no way to the fixture. Make
// empties all three, so a test that calls it sees only what its own input caused.
std::vector<Heard> g_heard;
std::vector<int> g_hovers;
int g_contextMenus = 0;

constexpr char PARENT_CLASS[] = "CellListTestParent";

// Splits the list's notifications in two: hover reports go to g_hovers, everything else to g_heard
// in the order of arrival. It also checks for each one that the code in the structure agrees with
// the high word of wParam. Context menu messages are only counted.
LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* n = reinterpret_cast<const CellNotify*>(lParam);
    EXPECT_EQ(n->code, HIWORD(wParam));
    // The hover cell is told on every move; the tests follow the choice.
    if (n->code == CELLN_HOVER) g_hovers.push_back(n->hover);
    else g_heard.push_back({n->code, n->current, n->how});
    return 0;
  }
  if (message == WM_CONTEXTMENU) {
    ++g_contextMenus;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The product is taken before the mask, so cell 13 has red 65 and cell 4 red 20. Since 5 is odd,
// red repeats only after 256 cells, and one pixel is enough to tell which cell of a test's list
// lies there.
COLORREF IndexColour(int index) { return RGB(index * 5 & 255, 100, 200); }

// Each cell filled with a colour of its index; the cells drawn are kept.
class TestList : public CCellListCtrlEx {
 public:
  // Called for numbered cells only: the none cell is painted without coming here, which the
  // scrolled none cell test relies on.
  void DrawCell(HDC dc, int index, int left, int top, int right, int bottom) override {
    drawn.push_back(index);
    const RECT r = {left, top, right, bottom};
    const HBRUSH brush = CreateSolidBrush(IndexColour(index));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  std::vector<int> drawn;
};

class CellList : public FieldTest {
 protected:
  // The test clock has to run before the list exists, since Advance drives the timed right press
  // through it. The parent is made active so that the list can take the keyboard focus in Make.
  void SetUp() override {
    FieldTest::SetUp();
    HeadlessClockStart(100000);
    parent_ = OpenParent(PARENT_CLASS, ParentProc);
    ASSERT_NE(parent_, 0u);
    SetActiveWindow(parent_);
    Pump();
  }
  // Some tests destroy the list themselves, so the handle is checked first. The list goes before
  // its parent, and the clock stops only when no window is left.
  void TearDown() override {
    if (list_.m_hWnd) list_.DestroyWindow();
    CloseParent(parent_, PARENT_CLASS);
    HeadlessClockStop();
    FieldTest::TearDown();
  }
  // A list of `count` cells of 16 x 16 in a client area of `cols` x `lines` cells at (10, 10).
  void Make(int count, int columns, int lines, uint32_t style, DWORD windowStyle = WS_VISIBLE) {
    // Four columns by three lines give 64 x 48. A scroll bar, when the style asks for one, takes
    // its space out of this rectangle, so fewer cells than asked for may then show.
    const RECT r = {10, 10, 10 + columns * 16, 10 + lines * 16};
    ASSERT_TRUE(list_.Create(windowStyle, r, CWnd::FromHandle(parent_), 77));
    list_.SetStyle(style);
    list_.SetItemCount(count);
    list_.SetFocus();
    Pump();
    // Cleared only after the pump, so that notifications from creating, filling and focusing the
    // list are not counted against the test.
    g_heard.clear();
    g_hovers.clear();
    g_contextMenus = 0;
  }
  // The result is in client coordinates: a cell from 32 to 48 across and 0 to 16 down gives (40,
  // 8). GetCellRect has to succeed, so the cell must be scrolled into view first.
  POINT Centre(int index) {
    RECT r;
    EXPECT_TRUE(list_.GetCellRect(index, &r)) << index;
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return p;
  }
  // The move is handled before the button changes. With a button already down, that move counts as
  // part of the drag, so a release at a new point first drags there. The point is a copy, and the
  // caller's stays in client coordinates.
  void Mouse(POINT client, int button, bool down) {
    ClientToScreen(list_.m_hWnd, &client);
    HeadlessMouseMove(client.x, client.y);
    Pump();
    HeadlessButton(button, down);
    Pump();
  }
  void MoveTo(POINT client) {
    ClientToScreen(list_.m_hWnd, &client);
    HeadlessMouseMove(client.x, client.y);
    Pump();
  }
  // The key goes to the window with the focus, which is the list after Make.
  void Key(UINT vk) {
    HeadlessPress(vk);
    Pump();
  }
  // Gives only the codes, in order, for comparing a whole sequence at once. Hover reports never
  // appear in it.
  std::vector<int> HeardCodes() const {
    std::vector<int> codes;
    for (const Heard& h : g_heard) codes.push_back(h.code);
    return codes;
  }

  HWND parent_ = 0;
  // The object outlives its window: the table tests create and destroy several windows on it in
  // turn.
  TestList list_;
};

// Without a current cell, up, left, home and page up take cell 0 itself, while the other keys move
// on from cell 0. So down gives 0 + 4 = 4, but with a single cell it finds nowhere to go and
// chooses nothing. A step onto a short line is cut to the last cell: from 6, down would be 10, and
// of ten cells the last is 9.
TEST_F(CellList, KeysChooseFromTheTopLeftOrTheCurrentCellAndStopAtTheEnds) {
  struct Case {
    const char* name;
    int count, columns, lines;
    uint32_t style;
    int current;  // CELL_NONE: none
    UINT key;
    int want;  // CELL_NONE: nothing chosen and nothing sent
  } cases[] = {
      // Row order, 4 x 3, ten cells: the last line holds 8 and 9.
      {"none: up takes the top-left", 10, 4, 3, CELL_ROWORDER, CELL_NONE, VK_UP, 0},
      {"none: left", 10, 4, 3, CELL_ROWORDER, CELL_NONE, VK_LEFT, 0},
      {"none: home", 10, 4, 3, CELL_ROWORDER, CELL_NONE, VK_HOME, 0},
      {"none: page up", 10, 4, 3, CELL_ROWORDER, CELL_NONE, VK_PRIOR, 0},
      {"none: down", 10, 4, 3, CELL_ROWORDER, CELL_NONE, VK_DOWN, 4},
      {"none: right", 10, 4, 3, CELL_ROWORDER, CELL_NONE, VK_RIGHT, 1},
      {"none: end", 10, 4, 3, CELL_ROWORDER, CELL_NONE, VK_END, 9},
      {"none: page down", 10, 4, 3, CELL_ROWORDER, CELL_NONE, VK_NEXT, 8},
      {"none, one cell: down stays", 1, 4, 3, CELL_ROWORDER, CELL_NONE, VK_DOWN, CELL_NONE},
      {"none, one cell: end stays", 1, 4, 3, CELL_ROWORDER, CELL_NONE, VK_END, CELL_NONE},
      {"none, one cell: up takes it", 1, 4, 3, CELL_ROWORDER, CELL_NONE, VK_UP, 0},
      {"current: home at the first", 10, 4, 3, CELL_ROWORDER, 0, VK_HOME, CELL_NONE},
      {"down onto a shorter line", 10, 4, 3, CELL_ROWORDER, 6, VK_DOWN, 9},
      {"right past the last", 10, 4, 3, CELL_ROWORDER, 9, VK_RIGHT, CELL_NONE},
      // Column order, 4 columns of 3: the last column holds 9 only.
      {"column order: right to a short column", 10, 4, 3, 0, 8, VK_RIGHT, 9},
      {"column order: right, scrolled", 14, 4, 3, CELL_SCROLLBAR_ON, 11, VK_RIGHT, 13},
      {"column order: down one cell", 10, 4, 3, 0, 4, VK_DOWN, 5},
      {"one line: page down moves a line", 10, 4, 1, CELL_ROWORDER, 1, VK_NEXT, 5},
      {"one line: page up moves a line", 10, 4, 1, CELL_ROWORDER, 6, VK_PRIOR, 2},
  };
  for (const Case& c : cases) {
    Make(c.count, c.columns, c.lines, c.style | CELL_FRAME_NONE);
    // This must send nothing itself, or the count of exactly one notification below would not
    // hold.
    list_.SetCurrent(c.current);
    Key(c.key);
    // A key that chooses nothing must leave the current cell as it was, so the expected cell falls
    // back to the starting one.
    const int expected = c.want == CELL_NONE ? c.current : c.want;
    EXPECT_EQ(list_.GetCurrent(), expected) << c.name;
    if (c.want == CELL_NONE) {
      EXPECT_TRUE(g_heard.empty()) << c.name;
    } else {
      ASSERT_EQ(g_heard.size(), 1u) << c.name;
      EXPECT_EQ(g_heard[0].code, CELLN_SELECTING) << c.name;
      EXPECT_EQ(g_heard[0].how, CELL_HOW_KEY) << c.name;
      RECT r;
      EXPECT_TRUE(list_.GetCellRect(expected, &r)) << c.name << ": scrolled into view";
    }
    // The next case creates a new window on the same object, so this one must be gone by then.
    list_.DestroyWindow();
  }
}

// An arrow key only makes a provisional choice, told as CELLN_SELECTING. Enter turns it into the
// committed one, told as CELLN_COMMIT, and ends the pending state.
TEST_F(CellList, EnterCommitsTheKeysChoiceAndShiftIsTold) {
  Make(10, 4, 3, CELL_ROWORDER | CELL_FRAME_GRID);
  list_.SetCurrent(0);
  Key(VK_RIGHT);
  Key(VK_RETURN);
  ASSERT_EQ(HeardCodes(), (std::vector<int>{CELLN_SELECTING, CELLN_COMMIT}));
  EXPECT_EQ(g_heard[1].how, CELL_HOW_KEY);
  EXPECT_EQ(g_heard[1].current, 1);
  EXPECT_EQ(list_.currentIndex, 1);
  EXPECT_FALSE(list_.pendingActive);
  // With Shift held; Enter on no choice still commits the focus cell, with code 1 before it.
  g_heard.clear();
  // Shift is pumped through before Enter, because the key state follows the messages already taken
  // from the queue. It is let go again so that later input is not read as shifted.
  HeadlessKey(VK_SHIFT, true);
  Pump();
  Key(VK_RETURN);
  HeadlessKey(VK_SHIFT, false);
  Pump();
  ASSERT_EQ(HeardCodes(), (std::vector<int>{CELLN_SELECTING, CELLN_COMMIT}));
  EXPECT_EQ(g_heard[1].how, CELL_HOW_SHIFTKEY);
  EXPECT_EQ(g_heard[1].current, 1);
}

// During a press GetCurrent follows the provisional cell, 2 here. Esc goes back to the committed
// cell 0, gives up the capture and ends the press, so the later release has nothing left to
// commit.
TEST_F(CellList, EscDuringAPressRestoresTheCommittedCellAndCancelsOnlyAfterASelecting) {
  Make(10, 4, 3, CELL_ROWORDER | CELL_FRAME_GRID);
  list_.SetCurrent(0);
  Mouse(Centre(2), BB_LEFT, true);
  EXPECT_EQ(list_.GetCurrent(), 2);
  Key(VK_ESCAPE);
  EXPECT_EQ(list_.GetCurrent(), 0);
  EXPECT_EQ(list_.focusIndex, 0);
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(HeardCodes(), (std::vector<int>{CELLN_SELECTING, CELLN_CANCEL}));
  Mouse(Centre(2), BB_LEFT, false);
  EXPECT_EQ(HeardCodes().size(), 2u) << "the press had ended";
  // A press on the current cell sends no code 1, so Esc sends no code 6.
  g_heard.clear();
  Mouse(Centre(0), BB_LEFT, true);
  Key(VK_ESCAPE);
  Mouse(Centre(0), BB_LEFT, false);
  EXPECT_TRUE(g_heard.empty());
}

// The point (56, 40) would be cell 2 * 4 + 3 = 11, which ten cells do not have. The list takes
// column 3 of the line above, cell 7, and currentIndex stays at 0 until the button is released.
TEST_F(CellList, ADragPastAShortLastLineTakesTheSameColumnAboveAndTheReleaseCommits) {
  Make(10, 4, 3, CELL_ROWORDER | CELL_DRAGSELECT | CELL_FRAME_GRID);
  list_.SetCurrent(0);
  Mouse(Centre(0), BB_LEFT, true);
  MoveTo(POINT{3 * 16 + 8, 2 * 16 + 8});  // column 3 of the last line, which holds two cells
  EXPECT_EQ(list_.GetCurrent(), 7);
  EXPECT_EQ(list_.currentIndex, 0) << "still provisional";
  ASSERT_FALSE(g_hovers.empty());
  EXPECT_EQ(g_hovers.back(), 7) << "the nearest cell while drag-selecting";
  Mouse(POINT{3 * 16 + 8, 2 * 16 + 8}, BB_LEFT, false);
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.back().code, CELLN_COMMIT);
  EXPECT_EQ(g_heard.back().current, 7);
  EXPECT_EQ(g_heard.back().how, CELL_HOW_LEFT);
  EXPECT_EQ(list_.currentIndex, 7);
}

// Current cell 9 does not exist among five cells, so it becomes 4. With no cells at all there is
// no current cell.
TEST_F(CellList, FewerCellsMoveTheCurrentCellToTheNewLast) {
  Make(10, 4, 3, CELL_ROWORDER | CELL_FRAME_GRID);
  list_.SetCurrent(9);
  list_.SetItemCount(5);
  EXPECT_EQ(list_.GetCurrent(), 4);
  list_.SetItemCount(0);
  EXPECT_EQ(list_.GetCurrent(), CELL_NONE);
}

// A window of 70 x 50 holds 4 columns and 3 lines, so it shrinks to 64 x 48. With a bar 16 wide,
// 54 pixels are left for cells: 3 columns, and a window of 48 + 16. The border case leaves its
// wanted window size at 0, because it is compared with the measured frame instead.
TEST_F(CellList, EveryLayoutHoldsWholeCellsPlusTheScrollBarReserve) {
  const int bar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
  struct Case {
    const char* name;
    int count, width, height;
    uint32_t style;
    DWORD windowStyle;
    int wantCols, wantRows, wantW, wantH;  // window size
  } cases[] = {
      {"all fit", 10, 70, 50, CELL_ROWORDER, 0, 4, 3, 64, 48},
      {"row order, bar at the right", 40, 70, 50, CELL_ROWORDER | CELL_SCROLLBAR_ON, 0,
       (70 - bar) / 16, 3, (70 - bar) / 16 * 16 + bar, 48},
      {"column order, bar at the bottom", 40, 70, 50, CELL_SCROLLBAR_ON, 0, 4, (50 - hbar) / 16,
       64, (50 - hbar) / 16 * 16 + hbar},
      {"a border counts", 10, 70, 50, CELL_ROWORDER, WS_BORDER, 4, 3, 0, 0},
  };
  for (const Case& c : cases) {
    const RECT r = {10, 10, 10 + c.width, 10 + c.height};
    ASSERT_TRUE(list_.Create(WS_VISIBLE | c.windowStyle, r, CWnd::FromHandle(parent_), 77));
    RECT before, beforeClient;
    list_.GetWindowRect(&before);
    list_.GetClientRect(&beforeClient);
    // Measured before the style and the cells are set, so it holds the window's border alone and
    // no scroll bar. A border of one pixel on each side makes 2, and the 68 x 48 left inside still
    // holds 4 x 3 cells.
    const int frame = (before.right - before.left) - beforeClient.right;
    list_.SetStyle(c.style);
    list_.SetItemCount(c.count);
    EXPECT_EQ(list_.cols, c.wantCols) << c.name;
    EXPECT_EQ(list_.rows, c.wantRows) << c.name;
    RECT w, client;
    list_.GetWindowRect(&w);
    list_.GetClientRect(&client);
    // The client area leaves out the scroll bar, so it must be exactly the cells with nothing
    // over.
    EXPECT_EQ(client.right, c.wantCols * 16) << c.name;
    EXPECT_EQ(client.bottom, c.wantRows * 16) << c.name;
    if (c.windowStyle & WS_BORDER) {
      EXPECT_GT(frame, 0) << c.name;
      EXPECT_EQ(w.right - w.left, 64 + frame) << c.name;
    } else {
      EXPECT_EQ(w.right - w.left, c.wantW) << c.name;
      EXPECT_EQ(w.bottom - w.top, c.wantH) << c.name;
    }
    // A new size from outside is cut down to whole cells again.
    list_.SetWindowPos(nullptr, 0, 0, c.width + 21, c.height + 13,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    list_.GetClientRect(&client);
    // The outer size asked for was 91 x 63, which is 5 cells and 11 pixels by 3 cells and 15
    // pixels. The list has to drop the remainder by itself.
    EXPECT_EQ(client.right % 16, 0) << c.name;
    EXPECT_EQ(client.bottom % 16, 0) << c.name;
    list_.DestroyWindow();
  }
}

TEST_F(CellList, AOneLineScrollMovesThePixelsAndPaintsOnlyTheExposedLine) {
  Make(40, 4, 3, CELL_ROWORDER | CELL_FRAME_NONE);
  // The first full paint must be over before the record is cleared, or cells 0 to 11 would be
  // counted with the scroll's own.
  list_.UpdateWindow();
  list_.drawn.clear();
  list_.ScrollRows(SB_LINEDOWN, 0);
  list_.UpdateWindow();
  EXPECT_EQ(list_.topIndex, 4);
  EXPECT_EQ(list_.scrollPos, 1);
  EXPECT_EQ(list_.drawn, (std::vector<int>{12, 13, 14, 15}));
  const HDC dc = GetDC(list_.m_hWnd);
  // Cell 0 was here before. Cell 4 was not drawn again, so its colour can only have come with the
  // moved pixels.
  EXPECT_EQ(GetPixel(dc, 8, 8), IndexColour(4)) << "moved up a line";
  EXPECT_EQ(GetPixel(dc, 8 + 16, 2 * 16 + 8), IndexColour(13)) << "painted";
  ReleaseDC(list_.m_hWnd, dc);
  // The limits: no move before the first line or past the last whole page.
  list_.ScrollRows(SB_BOTTOM, 0);
  // Forty cells make ten lines, and three of them show. The last top line is therefore 7, which
  // starts with cell 28; a page up from there goes three lines back, to cell 16.
  EXPECT_EQ(list_.topIndex, 28);
  list_.ScrollRows(SB_LINEDOWN, 0);
  EXPECT_EQ(list_.topIndex, 28);
  list_.ScrollRows(SB_PAGEUP, 0);
  EXPECT_EQ(list_.topIndex, 16);
  list_.ScrollRows(SB_TOP, 0);
  EXPECT_EQ(list_.topIndex, 0);
}

// The none cell takes the top-left place even when the list is scrolled, and the numbered cells
// flow around it. Three lines down, the first place would belong to cell 3 * 4 - 1 = 11, which
// moves to the second place instead. Twelve places less one then show cells 11 to 21.
TEST_F(CellList, AScrolledNoneCellHidesNoCell) {
  Make(40, 4, 3, CELL_ROWORDER | CELL_ALLOWNONE | CELL_FRAME_NONE);
  EXPECT_EQ(list_.GetFirst(), -1);
  EXPECT_EQ(list_.GetCount(), 41);
  for (int i = 0; i < 3; ++i) list_.ScrollRows(SB_LINEDOWN, 0);
  EXPECT_EQ(list_.topIndex, 11);
  list_.Redraw();
  // Cleared between marking the list for painting and the paint itself, so that the record holds
  // this one full paint.
  list_.drawn.clear();
  list_.UpdateWindow();
  ASSERT_FALSE(list_.drawn.empty());
  EXPECT_EQ(list_.drawn.front(), 11) << "drawn after the none cell";
  EXPECT_EQ(list_.drawn.back(), 21);
  POINT top = {8, 8};
  ClientToScreen(list_.m_hWnd, &top);
  EXPECT_EQ(list_.ScreenHitTest(top), CELL_NONE_CELL);
  Mouse(Centre(11), BB_LEFT, true);
  Mouse(Centre(11), BB_LEFT, false);
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.back().current, 11);
  // Every cell is reached by the keys and stays visible.
  for (int i = 0; i < 40; ++i) {
    // Twenty-eight steps lead from cell 11 to 39. The remaining twelve press against the end and
    // must leave the choice there.
    Key(VK_RIGHT);
    RECT r;
    EXPECT_TRUE(list_.GetCellRect(list_.GetCurrent(), &r)) << list_.GetCurrent();
  }
  EXPECT_EQ(list_.GetCurrent(), 39);
  // The none cell is chosen as -1.
  list_.ScrollRows(SB_TOP, 0);
  g_heard.clear();
  Mouse(POINT{8, 8}, BB_LEFT, true);
  Mouse(POINT{8, 8}, BB_LEFT, false);
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.back().current, CELL_NONE_CELL);
  // Switching the none cell off makes a current none cell the first.
  list_.SetAllowNone(FALSE);
  EXPECT_EQ(list_.GetCurrent(), 0);
}

TEST_F(CellList, ARightPressHeldHalfASecondGivesTheContextMenuInsteadOfAChoice) {
  Make(10, 4, 3, CELL_ROWORDER | CELL_RIGHTSELECT | CELL_FRAME_GRID);
  list_.SetCurrent(0);
  // A short right press chooses with how 2.
  Mouse(Centre(3), BB_RIGHT, true);
  Mouse(Centre(3), BB_RIGHT, false);
  ASSERT_EQ(HeardCodes(), (std::vector<int>{CELLN_SELECTING, CELLN_COMMIT}));
  EXPECT_EQ(g_heard[1].how, CELL_HOW_RIGHT);
  EXPECT_EQ(g_contextMenus, 0);
  // A long one: the choice is given up and the release brings the menu.
  g_heard.clear();
  Mouse(Centre(5), BB_RIGHT, true);
  Advance(500);
  EXPECT_TRUE(list_.longPress);
  Mouse(Centre(5), BB_RIGHT, false);
  // Cell 3 was committed by the short press above, so the abandoned choice of 5 falls back to it
  // and not to the starting cell 0.
  EXPECT_EQ(list_.GetCurrent(), 3);
  EXPECT_EQ(HeardCodes(), (std::vector<int>{CELLN_SELECTING, CELLN_CANCEL}));
  EXPECT_EQ(g_contextMenus, 1);
}

// Here the window exists before the object is attached to it, so the list's own Create never runs.
// It still has to find its parent and lay out whole cells once the style and the count are set.
TEST_F(CellList, AWindowOfTheRegisteredClassBecomesAListWhenSubclassed) {
  ASSERT_TRUE(CellListRegisterClass());
  const HWND item = CreateWindowExA(0, CELL_LIST_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, 70, 50,
                                    parent_, (HMENU)(UINT_PTR)78, AfxGetInstanceHandle(), nullptr);
  ASSERT_NE(item, 0u);
  ASSERT_TRUE(list_.SubclassWindow(item));
  list_.SetStyle(CELL_ROWORDER | CELL_SCROLLBAR_ON | CELL_FRAME_3D);
  list_.SetItemCount(40);
  EXPECT_EQ(list_.parentWnd, parent_);
  RECT client;
  list_.GetClientRect(&client);
  EXPECT_EQ(client.right, list_.cols * 16);
  // The bar's strip, a cell and the space outside.
  RECT w;
  list_.GetWindowRect(&w);
  EXPECT_EQ(list_.ScreenHitTest(POINT{w.right - 2, w.top + 2}), CELL_SCROLLBAR);
  EXPECT_EQ(list_.ScreenHitTest(POINT{w.left + 20, w.top + 2}), 1);
  EXPECT_EQ(list_.ScreenHitTest(POINT{w.right + 5, w.top + 2}), CELL_OUTSIDE);
  // The scroll bar follows the list and its ends disable the arrows.
  list_.ScrollRows(SB_BOTTOM, 0);
  EXPECT_EQ(GetScrollPos(list_.m_hWnd, SB_VERT), list_.scrollPos);
  // The furthest position keeps the last page full. With 3 columns the forty cells make 14 lines,
  // and with 3 lines showing the position ends at 11.
  EXPECT_EQ(list_.scrollPos, list_.LineCount() - list_.rows);
  list_.DestroyWindow();
  // The class can be unregistered only when no window of it is left, so this follows
  // DestroyWindow.
  UiUnregisterClassTwice(CELL_LIST_CLASS, AfxGetInstanceHandle());
}

TEST_F(CellList, ScrollLockScrollsWithoutChoosingAndTheMagnifierShowsThePressedCell) {
  Make(40, 4, 3, CELL_ROWORDER | CELL_SCROLLBAR_ON | CELL_MAGNIFY | CELL_FRAME_GRID);
  list_.SetCurrent(0);
  Key(VK_SCROLL);
  // The low bit of the key state is the lock's toggle, not whether the key is held down.
  ASSERT_TRUE(GetKeyState(VK_SCROLL) & 1);
  Key(VK_DOWN);
  Key(VK_NEXT);
  // Down scrolls one line and page down the three lines shown, while the current cell stays at 0.
  EXPECT_EQ(list_.scrollPos, 1 + 3);
  EXPECT_EQ(list_.GetCurrent(), 0);
  EXPECT_TRUE(g_heard.empty());
  Key(VK_HOME);
  EXPECT_EQ(list_.scrollPos, 0);
  // Switches the lock off again, so that it does not stay on for the input that follows.
  Key(VK_SCROLL);
  // A press shows the cell half as large again over it, the cursor hidden, until the release.
  const POINT at = Centre(5);
  Mouse(at, BB_LEFT, true);
  ASSERT_NE(list_.magnifier, nullptr);
  RECT cell, shown;
  list_.GetCellRect(5, &cell);
  // The magnifier's window rectangle is in screen coordinates, so the cell has to be converted
  // before the two are compared.
  list_.ClientToScreen(&cell);
  list_.magnifier->GetWindowRect(&shown);
  // Half as large again makes the 16 pixel cell 24, and the extra 8 are shared as 4 on each side.
  EXPECT_EQ(shown.left, cell.left - 4);
  EXPECT_EQ(shown.right, cell.right + 4);
  EXPECT_EQ(shown.top, cell.top - 4);
  Mouse(at, BB_LEFT, false);
  EXPECT_EQ(list_.magnifier, nullptr);
  EXPECT_EQ(list_.currentIndex, 5);
}

// With CELL_DRAGOUT a move inside the pressed cell is ignored, and the first move out of it ends
// the press and gives up the capture. The press was on the current cell, which sends no
// CELLN_SELECTING, so CELLN_DRAGOUT is the only code heard.
TEST_F(CellList, APressLeavingItsCellIsADragOutAndADoubleClickIsTold) {
  Make(10, 4, 3, CELL_ROWORDER | CELL_DRAGOUT | CELL_FRAME_GRID);
  list_.SetCurrent(0);
  Mouse(Centre(0), BB_LEFT, true);
  MoveTo(POINT{Centre(0).x + 2, Centre(0).y});
  EXPECT_TRUE(g_heard.empty()) << "still inside the pressed cell";
  MoveTo(Centre(2));
  ASSERT_EQ(HeardCodes(), (std::vector<int>{CELLN_DRAGOUT}));
  EXPECT_EQ(g_heard[0].how, CELL_HOW_LEFT);
  EXPECT_EQ(GetCapture(), 0u);
  Mouse(Centre(2), BB_LEFT, false);
  EXPECT_EQ(HeardCodes().size(), 1u) << "the press had ended: no commit";
  // A double click.
  g_heard.clear();
  const POINT at = Centre(1);
  // Both clicks are at one point and the test clock is not advanced between them, so the second
  // press falls within the double click time.
  Mouse(at, BB_LEFT, true);
  Mouse(at, BB_LEFT, false);
  Mouse(at, BB_LEFT, true);
  Mouse(at, BB_LEFT, false);
  ASSERT_FALSE(g_heard.empty());
  bool told = false;
  // The clicks may send choices and commits as well, so the double click is looked for anywhere
  // among them, whatever its place.
  for (const Heard& h : g_heard) told = told || (h.code == CELLN_DBLCLK && h.how == CELL_HOW_LEFT);
  EXPECT_TRUE(told);
}

}  // namespace
