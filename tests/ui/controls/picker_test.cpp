// The drop-down picker: its pop-up with the cells, a choice by mouse (a click, or one press
// dragged onto a cell) and by keys, the keys that step the closed button, Esc and a press
// outside that cancel, one pop-up at a time, the pop-up above a button near the bottom, and a
// cell's tooltip.
#include "ui/controls/picker_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/picker_popup.h"

namespace {

struct Heard {
  int code, index, value;
  // Lets whole vectors of notifications be compared, so the tests check order and count as well as
  // content.
  bool operator==(const Heard&) const = default;
};
std::vector<Heard> g_heard;
// Counts left presses that reach the parent itself, which shows whether a press outside the pop-up
// was swallowed.
int g_parentPresses = 0;

constexpr char PARENT_CLASS[] = "PickerTestParent";

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    // The checks run for every notification, including those not recorded below. The id must be
    // 55, so a message from the second picker, created with id 56, would fail the test.
    const auto* n = reinterpret_cast<const PickerNotify*>(lParam);
    EXPECT_EQ(n->code, HIWORD(wParam));
    EXPECT_EQ(n->id, 55);
    // Hover and focus codes follow the mouse and the focus rather than a choice, so leaving them
    // out keeps the expected lists short.
    if (n->code != PICKN_HOVER && n->code != PICKN_FOCUSGAINED && n->code != PICKN_FOCUSLOST)
      g_heard.push_back({n->code, n->index, n->value});
    return 0;
  }
  if (message == WM_LBUTTONDOWN) ++g_parentPresses;
  return DefWindowProcA(window, message, wParam, lParam);
}

class TestPicker : public CPickerButton {
 public:
  void DrawItem(HDC dc, int index, const RECT& rect, int) override {
    // The multiplication binds before the mask, which keeps the red part within 0 to 255: index 26
    // gives 260, masked to 4.
    const HBRUSH brush = CreateSolidBrush(RGB(index * 10 & 255, 80, 160));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
  }
  void GetItemText(int index, CString& text) override {
    // The temporary string lives until the end of the statement, long enough for CString to copy
    // its text.
    text = index == PICK_NONECELL ? "None" : ("Cell " + std::to_string(index)).c_str();
  }
};

class Picker : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    parent_ = OpenParent(PARENT_CLASS, ParentProc);
    ASSERT_NE(parent_, 0u);
    SetActiveWindow(parent_);
    Pump();
  }
  void TearDown() override {
    // The picker is a member that outlives its window, so the window is destroyed here, before the
    // parent. Tests that call Make several times destroy it themselves between rounds.
    if (picker_.m_hWnd) picker_.DestroyWindow();
    Pump();
    CloseParent(parent_, PARENT_CLASS);
    FieldTest::TearDown();
  }
  // A picker of `count` choices, 16-pixel cells in a pop-up of 4 x 3, at (10, 10) of the parent.
  void Make(int count, uint32_t flags = 0, int current = 0) {
    // The fields are set before Create. Columns and rows give the largest visible grid, 4 by 3; a
    // shorter list gets fewer rows.
    picker_.count = count;
    picker_.popupCols = 4;
    picker_.popupRows = 3;
    picker_.flags = flags;
    picker_.current = current;
    ASSERT_TRUE(picker_.Create(WS_VISIBLE | WS_TABSTOP, {10, 10, 70, 32},
                               CWnd::FromHandle(parent_), 55));
    picker_.SetFocus();
    Pump();
    // Emptied after Pump, so the notifications of creation and focus do not count towards the
    // test.
    g_heard.clear();
    g_parentPresses = 0;
  }
  // Null while no pop-up is open, so tests assert on it before they use CellPoint, which needs an
  // open list.
  CPickerCellList* List() {
    CPickerPopup* popup = CPickerPopup::Current();
    return popup ? popup->List() : nullptr;
  }
  POINT ButtonPoint() {
    POINT p = {20, 10};
    ClientToScreen(picker_.m_hWnd, &p);
    return p;
  }
  // Returns the cell's centre in screen coordinates, as MoveTo expects.
  POINT CellPoint(int cell) {
    RECT r;
    EXPECT_TRUE(List()->GetCellRect(cell, &r)) << cell;
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(List()->m_hWnd, &p);
    return p;
  }
  void MoveTo(POINT screen) {
    HeadlessMouseMove(screen.x, screen.y);
    Pump();
  }
  // Presses or releases wherever the mouse is, so MoveTo has to come first. Keeping the two halves
  // apart lets a test drag between them.
  void Button(bool down) {
    HeadlessButton(BB_LEFT, down);
    Pump();
  }
  void Key(UINT vk) {
    HeadlessPress(vk);
    Pump();
  }
  void OpenByClick() {
    MoveTo(ButtonPoint());
    Button(true);
    Button(false);
    ASSERT_NE(List(), nullptr);
    // Drops the opened notification, so the lists that follow start with the first action in the
    // pop-up.
    g_heard.clear();
  }

  HWND parent_ = 0;
  TestPicker picker_;
};

TEST_F(Picker, APressOpensThePopupWithTheCellsAndASecondPickerWaits) {
  // With 4 columns, 20 cells need 5 rows and are cut to 3 with a scroll bar, and 5 cells need 2.
  // Eight choices alone would fill 2 rows, but the none cell makes 9 and forces a third.
  const struct {
    int count;
    uint32_t flags;
    int rows, cells;
    bool scrolls;
  } cases[] = {
      {20, 0, 3, 20, true},               // more than fit: 3 rows and a scroll bar
      {5, 0, 2, 5, false},                // fewer rows when they fit
      {8, PICK_NONECELL_ON, 3, 9, false},  // the none cell takes a place of its own
  };
  for (const auto& c : cases) {
    Make(c.count, c.flags, 2);
    MoveTo(ButtonPoint());
    Button(true);
    // Checked while the button is still down: the pop-up opens on the press, not on the release.
    ASSERT_NE(List(), nullptr) << c.count;
    EXPECT_EQ(g_heard, (std::vector<Heard>{{PICKN_OPENED, PICK_NOTHING, 0}}));
    EXPECT_EQ(List()->cols, 4);
    EXPECT_EQ(List()->rows, c.rows) << c.count;
    EXPECT_EQ(List()->GetCount(), c.cells);
    EXPECT_EQ((List()->style & CELL_SCROLLBAR_ON) != 0, c.scrolls) << c.count;
    EXPECT_EQ(List()->GetCurrent(), 2) << "the picker's choice is the list's";
    EXPECT_EQ(::GetFocus(), List()->m_hWnd);
    RECT button, popup;
    picker_.GetWindowRect(&button);
    CPickerPopup::Current()->GetWindowRect(&popup);
    EXPECT_EQ(popup.left, button.left);
    EXPECT_EQ(popup.top, button.bottom) << "below the button";
    RECT client, list;
    CPickerPopup::Current()->GetClientRect(&client);
    List()->GetWindowRect(&list);
    EXPECT_EQ(client.right, list.right - list.left) << "the whole list shows";
    EXPECT_EQ(client.bottom, list.bottom - list.top);
    Button(false);
    // Created while the first pop-up is open, so its OpenPopup must refuse and leave its popup
    // pointer null.
    TestPicker other;
    other.count = 3;
    ASSERT_TRUE(other.Create(WS_VISIBLE, {100, 10, 160, 32}, CWnd::FromHandle(parent_), 56));
    EXPECT_FALSE(other.OpenPopup()) << "one pop-up at a time";
    EXPECT_EQ(other.popup, nullptr);
    other.DestroyWindow();
    Key(VK_ESCAPE);
    EXPECT_EQ(CPickerPopup::Current(), nullptr);
    EXPECT_EQ(picker_.popup, nullptr);
    picker_.DestroyWindow();
  }
}

TEST_F(Picker, ACellClickedOrReachedByOneDraggedPressIsChosen) {
  Make(20);
  OpenByClick();
  MoveTo(CellPoint(6));
  Button(true);
  Button(false);
  EXPECT_EQ(CPickerPopup::Current(), nullptr) << "closed by the choice";
  EXPECT_EQ(picker_.current, 6);
  // The list announces the change first, then the closing, and the final choice comes only once
  // the pop-up is closing.
  EXPECT_EQ(g_heard, (std::vector<Heard>{{PICKN_CHANGING, 6, PICK_HOW_MOUSE + 1},
                                         {PICKN_CLOSING, PICK_NOTHING, 0},
                                         {PICKN_CHOSEN, 6, PICK_HOW_MOUSE + 1}}));
  EXPECT_EQ(::GetFocus(), picker_.m_hWnd) << "the keys go back to the button";
  // Press on the button, drag onto a cell, release: one gesture.
  g_heard.clear();
  MoveTo(ButtonPoint());
  // The button stays down from here to the release over the cell, so the pop-up opens in the
  // middle of the gesture.
  Button(true);
  ASSERT_NE(List(), nullptr);
  MoveTo(CellPoint(3));
  // The capture has moved from the button to the list, so the release is delivered there and picks
  // the cell.
  EXPECT_EQ(::GetCapture(), List()->m_hWnd) << "the list took the press over";
  EXPECT_EQ(picker_.state & PICK_STATE_PUSHED, 0u);
  Button(false);
  EXPECT_EQ(CPickerPopup::Current(), nullptr);
  EXPECT_EQ(picker_.current, 3);
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.back(), (Heard{PICKN_CHOSEN, 3, 17}));
}

TEST_F(Picker, ArrowKeysInThePopupChooseWithEnter) {
  Make(20, 0, 1);
  Key(VK_SPACE);
  ASSERT_NE(List(), nullptr);
  g_heard.clear();
  // From 1, right goes to 2 and down adds a row of 4 columns, giving 6. Both steps send a changing
  // notification, but only Enter sends the chosen one.
  Key(VK_RIGHT);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(CPickerPopup::Current(), nullptr);
  EXPECT_EQ(picker_.current, 6);
  EXPECT_EQ(g_heard, (std::vector<Heard>{{PICKN_CHANGING, 2, PICK_HOW_KEY + 1},
                                         {PICKN_CHANGING, 6, PICK_HOW_KEY + 1},
                                         {PICKN_CLOSING, PICK_NOTHING, 0},
                                         {PICKN_CHOSEN, 6, PICK_HOW_KEY + 1}}));
}

TEST_F(Picker, KeysStepTheClosedButtonToTheNoneCellOnlyWhenItHasOne) {
  // The ten choices are 0 to 9. On the closed button the up key steps by one, 4 to 3, not by a row
  // as in the pop-up. Home and left stop at 0 unless the none cell lies before it, and from no
  // choice at all, right goes to 0.
  const struct {
    uint32_t flags;
    int current;
    UINT key;
    int want;  // the same as current: nothing sent
  } cases[] = {
      {PICK_NONECELL_ON, 4, VK_HOME, PICK_NONECELL},
      {0, 4, VK_HOME, 0},
      {PICK_NONECELL_ON, 0, VK_LEFT, PICK_NONECELL},
      {0, 0, VK_LEFT, 0},
      {0, 4, VK_UP, 3},
      {0, PICK_NOTHING, VK_RIGHT, 0},
      {0, 9, VK_DOWN, 9},  // not past the last
      {0, 2, VK_END, 9},
      {PICK_NONECELL_ON, 2, VK_PRIOR, PICK_NONECELL},
  };
  for (const auto& c : cases) {
    Make(10, c.flags, c.current);
    Key(c.key);
    EXPECT_EQ(CPickerPopup::Current(), nullptr) << "the keys do not open it";
    EXPECT_EQ(picker_.current, c.want) << c.key << " from " << c.current;
    const std::vector<Heard> sent = {{PICKN_CHANGING, c.want, PICK_KEY_ON_BUTTON},
                                     {PICKN_CHOSEN, c.want, PICK_KEY_ON_BUTTON}};
    // A key that cannot move the choice, such as down at 9, must send nothing at all rather than
    // repeat the current value.
    EXPECT_EQ(g_heard, c.want == c.current ? std::vector<Heard>{} : sent) << c.key;
    picker_.DestroyWindow();
  }
  Make(10, PICK_ARROWSOPEN, 3);
  Key(VK_DOWN);
  EXPECT_NE(List(), nullptr) << "with PICK_ARROWSOPEN the arrows open the pop-up";
  EXPECT_EQ(picker_.current, 3);
  Key(VK_ESCAPE);
}

TEST_F(Picker, EscapeAndAPressOutsideCancelAndThePressGoesNoFurther) {
  Make(20, 0, 1);
  OpenByClick();
  // Moves the list from 1 to 2, so there is a pending change when Escape cancels; the cancel then
  // carries PICK_NOTHING instead of that cell.
  Key(VK_RIGHT);
  Key(VK_ESCAPE);
  EXPECT_EQ(CPickerPopup::Current(), nullptr);
  EXPECT_EQ(g_heard, (std::vector<Heard>{{PICKN_CHANGING, 2, PICK_HOW_KEY + 1},
                                         {PICKN_CLOSING, PICK_NOTHING, 0},
                                         {PICKN_CANCELLED, PICK_NOTHING, PICK_HOW_KEY + 1}}));
  OpenByClick();
  // Inside the parent but well clear of the button, so a press that got through would be counted
  // by ParentProc.
  POINT outside = {300, 200};
  ClientToScreen(parent_, &outside);
  MoveTo(outside);
  Button(true);
  Button(false);
  EXPECT_EQ(CPickerPopup::Current(), nullptr);
  EXPECT_EQ(g_heard, (std::vector<Heard>{{PICKN_CLOSING, PICK_NOTHING, 0},
                                         {PICKN_CANCELLED, PICK_NOTHING, 17}}));
  EXPECT_EQ(g_parentPresses, 0) << "the press is swallowed";
  // The same point is pressed again with no pop-up open, which shows that the earlier zero came
  // from swallowing and not from a missed target.
  MoveTo(outside);
  Button(true);
  Button(false);
  EXPECT_EQ(g_parentPresses, 1) << "once closed, presses pass again";
}

TEST_F(Picker, ThePopupOpensAboveAButtonNearTheBottomOfTheWorkArea) {
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The button then has at most 8 pixels of work area below it and at most 50 from its left edge
  // to the right side. Three rows of 16 do not fit below and four columns of 16 do not fit beside,
  // so the pop-up must move both ways.
  SetWindowPos(parent_, 0, work.right - 60, work.bottom - 40, 400, 300, SWP_NOZORDER);
  Make(20);
  ASSERT_TRUE(picker_.OpenPopup());
  RECT button, popup;
  picker_.GetWindowRect(&button);
  CPickerPopup::Current()->GetWindowRect(&popup);
  EXPECT_EQ(popup.bottom, button.top);
  EXPECT_LE(popup.right, work.right) << "moved back into the work area";
  Key(VK_ESCAPE);
}

TEST_F(Picker, ACellsTooltipComesFromThePicker) {
  Make(20, PICK_TOOLTIPS | PICK_NONECELL_ON);
  ASSERT_TRUE(picker_.OpenPopup());
  NMTTDISPINFOA request = {};
  // Stands in for the tooltip control: idFrom names the cell, and the list gets the text through
  // the picker's GetItemText.
  request.hdr = {0, 7, TTN_NEEDTEXTA};
  List()->SendMessage(WM_NOTIFY, 7, LPARAM(&request));
  EXPECT_STREQ(request.lpszText, "Cell 7");
  // The none cell has a tip id of its own. wParam stays 7 in both requests, so the answer must
  // follow idFrom.
  request.hdr.idFrom = PICKER_NONECELL_TIP;
  List()->SendMessage(WM_NOTIFY, 7, LPARAM(&request));
  EXPECT_STREQ(request.lpszText, "None");
  Key(VK_ESCAPE);
}

}  // namespace
