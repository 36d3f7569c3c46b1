// The property bar's controls on a docked toolbar: labels and their widths, the slider's number
// box, the drop-down's dropped height and its commit and cancel, the focus among parts, the
// field group's layout, commands, edits and focus, the fonts, the customising rule, and the
// look of the controls on a bar docked at the top and at the left.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/snapshot.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/controls/bar/bar_combo.h"
#include "ui/controls/bar/bar_field_group.h"
#include "ui/controls/bar/bar_item_list.h"
#include "ui/controls/bar/bar_picker.h"
#include "ui/controls/bar/bar_slider.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/controls/picker_popup.h"

namespace {

constexpr UINT ID_SLIDER = 41101, ID_COMBO = 41102, ID_GROUP = 41103, ID_PICKER = 41104;
// Internal units to the inch: a field given the value INCH reads 1.0 in UNIT_INCH.
constexpr double INCH = 254000.0;

// A bar that records what its controls hand it.
class RecordingBar : public CAppToolbar, public IPropBarSink {
 public:
  // A drag of an item keeps its point, while a press on the bar itself is only counted, so the
  // customising cases can tell the two apart.
  void BeginItemDrag(POINT p) override { drags.push_back(p); }
  void StartDrag(POINT) override { ++presses; }
  void ItemCommitted(CPropBarItem*) override { ++commits; }
  void ItemCancelled(CPropBarItem*) override { ++cancels; }
  // The test's commands have no handlers: the items keep the state the test gives them.
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
  void UpdateItems(CFrameWnd*, BOOL) override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Codes from 0x100 up, such as the edit control's EN_SETFOCUS and EN_CHANGE, are left out, so
    // the expected lists hold only the low codes the bar's items send. The message still goes on
    // to the toolbar, whose routing produces the commits and cancels counted above.
    if (message == WM_COMMAND && HIWORD(wParam) < 0x100) commands.push_back({wParam, lParam});
    return CAppToolbar::WindowProc(message, wParam, lParam);
  }
  std::vector<POINT> drags;
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  int presses = 0, commits = 0, cancels = 0;
};

class CountingSlider : public CBarSlider {
 public:
  void OnThumbPosition(int pos) override {
    ++thumbPositions;
    lastPos = pos;
  }
  // lastPos starts at -1 so that a reported position of 0 can be told from no report at all.
  int thumbPositions = 0, lastPos = -1;
};

// Keeps the codes that the group handles itself as pairs of code and field number, 1 for the first
// field and 2 for the second.
class CountingGroup : public CBarFieldGroup {
 public:
  void FieldCode2(int n) override { calls.push_back({2, n}); }
  void FieldCode4(int n) override { calls.push_back({4, n}); }
  void FieldCode5(int n) override { calls.push_back({5, n}); }
  std::vector<std::pair<int, int>> calls;
};

// Its left edge is 0, so GLYPH.right is also its width, 12, which the column check of the group
// relies on.
const RECT GLYPH = {0, 13, 12, 25};  // the image strip's transparency icon, less its edge

class BarControls : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    // The fonts are shared by the process, so they are made only when no earlier case has done it.
    if (UiGetFont() == 0) UiCreateFonts();
  }
  void TearDown() override {
    // The mode is a global, and a case that stops at a failed ASSERT would otherwise leave it on
    // for the next one.
    g_barCustomizeMode = 0;
    ToolbarTest::TearDown();
  }
  // The bar docked on `side` holding `items`, each enabled.
  RecordingBar* Dock(const std::vector<CBarItem*>& items, int side = SIDE_TOP) {
    auto* made = new RecordingBar;
    made->dockSide = side;
    const DWORD align = side == SIDE_LEFT ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
    // This has to be an EXPECT: gtest's ASSERT macros return without a value and do not compile in
    // a function that returns a pointer.
    EXPECT_TRUE(made->Create(frame_, 7, align | CBRS_SIZE_FIXED, 0xE800));
    made->EnableDocking(CBRS_ALIGN_ANY);
    auto* set = new CBarItemArray;
    for (CBarItem* item : items) set->Add(item);
    made->buttonSets.SetAt(0, set);
    // The items are attached only once the bar has its window and set 0 holds them all. Their
    // child windows and number boxes can be used after Dock returns, not before.
    for (CBarItem* item : items) made->AttachItemPair(item);
    FrameDockBar(frame_, made, DockBarOfSide(side), nullptr);
    frame_->ShowControlBar(made, TRUE, FALSE);
    frame_->RecalcLayout();
    Pump();
    // Enabling comes after the layout and the first Pump, and it lasts because RecordingBar's
    // empty update handlers never grey the items again.
    for (CBarItem* item : items) item->Enable(TRUE);
    Pump();
    return made;
  }
  // Only describes the slider; its window and its number box are there once Dock has run. A null
  // label means no label.
  CountingSlider* Slider(const char* label = nullptr) {
    auto* s = new CountingSlider;
    s->commandId = ID_SLIDER;
    s->hasBox = 1;
    s->horzRect = {0, 0, 80, 22};
    s->leftText = label;
    return s;
  }
  // The strings are not added here, because the list box needs a window first: call Dock, then
  // Fill.
  CBarCombo* Combo(int items, DWORD style = CBS_DROPDOWNLIST) {
    auto* c = new CBarCombo;
    c->commandId = ID_COMBO;
    c->comboStyle = style;
    c->horzRect = {0, 0, 90, 22};
    pendingItems_ = items;
    return c;
  }
  static void Fill(CBarCombo* c, int items) {
    for (int i = 0; i < items; ++i) c->AddString(("Entry " + std::to_string(i)).c_str());
    // The first entry is selected so that a step down gives index 1. An empty list keeps no
    // selection.
    if (items) c->SetCurSel(0);
  }
  // A secondId of 0 makes a group with a single field.
  CountingGroup* Group(int secondId = 2, uint32_t style = SPIN_SIDEBYSIDE) {
    auto* g = new CountingGroup;
    g->commandId = ID_GROUP;
    g->secondId = secondId;
    g->fieldStyle = style;
    return g;
  }
  static POINT ScreenCentre(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Takes screen coordinates, as ScreenCentre returns them. The callers Pump afterwards so that
  // the input is handled before they check anything.
  static void Click(POINT p) {
    HeadlessMouseMove(p.x, p.y);
    HeadlessButton(BB_LEFT, true);
    HeadlessButton(BB_LEFT, false);
  }
  static int Height(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r.bottom - r.top;
  }
  int pendingItems_ = 0;
};

TEST_F(BarControls, LabelsAndTheNumberBoxCountOnlyOnHorizontalBars) {
  CountingSlider* plain = Slider();
  CountingSlider* labelled = Slider("Size:");
  RecordingBar* bar = Dock({plain, labelled});
  // The qualified call gets round the slider's own version, which adds the number box, and
  // measures the label part alone. Without a label that is half an icon's width.
  EXPECT_EQ(plain->CPropBarItem::LabelsWidth(), GetSystemMetrics(SM_CXICON) / 2) << "no label";
  EXPECT_GT(labelled->leftSize.cx, 0);
  ASSERT_NE(labelled->numberBox, nullptr);
  EXPECT_EQ(labelled->LabelsWidth(), labelled->leftSize.cx + labelled->boxWidth + SLIDER_BOX_GAP);
  RECT item, window;
  labelled->GetRect(&item, SIDE_OWN);
  labelled->GetWindowRect(&window);
  // The item's rectangle spans the slider window, the label and the box with both gaps.
  // LabelsWidth above leaves LABEL_GAP out, so the two sums differ by that gap.
  EXPECT_EQ(item.right - item.left, (window.right - window.left) + labelled->leftSize.cx + LABEL_GAP +
                                        labelled->boxWidth + SLIDER_BOX_GAP);
  EXPECT_TRUE(labelled->numberBox->IsWindowVisible());
  // The box sits right of the slider, centred on it.
  RECT box;
  labelled->numberBox->GetWindowRect(&box);
  EXPECT_EQ(box.left, window.right + SLIDER_BOX_GAP);
  // Comparing top plus bottom compares the doubled centres, which avoids a rounding error when a
  // height is odd.
  EXPECT_EQ(box.top + box.bottom, window.top + window.bottom);
  // On a vertical bar neither the label nor the box shows or counts.
  frame_->ShowControlBar(bar, FALSE, FALSE);
  RecordingBar* side = Dock({Slider("Size:")}, SIDE_LEFT);
  // The slider was made inside the call, so it is fetched back from the bar's current set.
  auto* vertical = static_cast<CountingSlider*>(side->GetCurrentSet()->GetAt(0));
  vertical->GetRect(&item, SIDE_OWN);
  vertical->GetWindowRect(&window);
  EXPECT_EQ(item.right - item.left, window.right - window.left);
  // LabelsWidth still reports the label's width here, although the item's rectangle leaves it out.
  EXPECT_EQ(vertical->LabelsWidth(), vertical->leftSize.cx);
  // Either answer will do on a vertical bar: no box at all, or a box that is hidden.
  EXPECT_FALSE(vertical->numberBox && vertical->numberBox->IsWindowVisible());
}

TEST_F(BarControls, TheNumberBoxTakesDigitsAndSetsTheSlider) {
  CountingSlider* slider = Slider();
  Dock({slider});
  slider->SendMessage(TBM_SETPOS, TRUE, 40);
  CString text;
  slider->numberBox->GetWindowText(text);
  EXPECT_STREQ(text.GetString(), "40") << "a position set with redraw shows in the box";
  slider->numberBox->SetFocus();
  slider->numberBox->SetSel(0, -1);
  // The minus sign is let through at any place, not just at the front, so the result is 12-7.
  HeadlessType("1x2-b7");
  Pump();
  slider->numberBox->GetWindowText(text);
  EXPECT_STREQ(text.GetString(), "12-7") << "letters are dropped";
  slider->numberBox->SetWindowText("");
  // Moving the focus out of the box is what takes its text over into the slider.
  slider->SetFocus();
  Pump();
  EXPECT_EQ(slider->GetPos(), 0) << "an empty box is 0";
  // The count is for the whole case so far: neither TBM_SETPOS nor the typing reported a position,
  // only leaving the box did.
  EXPECT_EQ(slider->thumbPositions, 1);
  EXPECT_EQ(slider->lastPos, 0);
  slider->numberBox->GetWindowText(text);
  EXPECT_STREQ(text.GetString(), "0");
  // Scrolling shows the thumb's position.
  slider->SendMessage(WM_KEYDOWN, VK_END);
  Pump();
  slider->numberBox->GetWindowText(text);
  EXPECT_STREQ(text.GetString(), "100");
}

TEST_F(BarControls, DropDownsFitTheirItems) {
  struct Case {
    int items;
  };
  // An empty list, one that fits whole, and one that is far too long for DropMax.
  for (const Case& c : {Case{0}, Case{3}, Case{300}}) {
    CBarCombo* combo = Combo(c.items);
    RecordingBar* bar = Dock({combo});
    Fill(combo, c.items);
    const int closed = Height(combo->m_hWnd);
    combo->SendMessage(CB_SHOWDROPDOWN, TRUE);
    Pump();
    RECT dropped;
    combo->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    const int h = dropped.bottom - dropped.top;
    const int item = int(combo->SendMessage(CB_GETITEMHEIGHT, 0));
    if (c.items == 0) {
      // With nothing to measure, the dropped control gets a fixed three times the closed height.
      EXPECT_EQ(h, 3 * closed);
    } else {
      EXPECT_LE(h, combo->DropMax()) << c.items;
      EXPECT_EQ((h - closed - 1) % item, 0) << "whole items";
      // The dropped height is the closed control, one pixel and a whole number of rows. With a
      // closed height of 22, rows of 16 and a DropMax of 300, say, (300 - 22 - 1) / 16 leaves room
      // for 17 rows: 300 items then give 272 pixels of list, and 3 items give 48.
      EXPECT_EQ(h - closed - 1, std::min(c.items, (combo->DropMax() - closed - 1) / item) * item);
    }
    combo->SendMessage(CB_SHOWDROPDOWN, FALSE);
    Pump();
    // The bar is hidden so that the next round's bar is laid out without it.
    frame_->ShowControlBar(bar, FALSE, FALSE);
  }
}

TEST_F(BarControls, ChoosingCommitsAndLeavingCancels) {
  CBarCombo* combo = Combo(3);
  RecordingBar* bar = Dock({combo});
  Fill(combo, 3);
  // The notification is sent to the bar by hand, so this part tests the routing without opening
  // the list.
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(ID_COMBO, CBN_SELCHANGE), LPARAM(combo->m_hWnd));
  EXPECT_EQ(bar->commits, 1);
  EXPECT_EQ(bar->cancels, 0);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(ID_COMBO, CBN_KILLFOCUS), LPARAM(combo->m_hWnd));
  EXPECT_EQ(bar->cancels, 1);
  // Through the list itself.
  combo->SetFocus();
  Pump();
  HeadlessPress(VK_DOWN);
  Pump();
  EXPECT_EQ(combo->SendMessage(CB_GETDROPPEDSTATE), 1) << "the extended interface drops on Down";
  // The first Down only opened the list; this one moves from entry 0 to 1, and Return then closes
  // the list as a commit, the second one on this bar.
  HeadlessPress(VK_DOWN);
  HeadlessPress(VK_RETURN);
  Pump();
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(bar->commits, 2);
}

TEST_F(BarControls, APickerShowsItsArrowOnlyAcrossAndReportsTheEndOfAChoice) {
  for (int side : {SIDE_TOP, SIDE_LEFT}) {
    auto* picker = new CBarPicker;
    picker->commandId = ID_PICKER;
    picker->count = 5;
    picker->current = 0;
    RecordingBar* bar = Dock({picker}, side);
    RECT r;
    picker->GetClientRect(&r);
    // The button is 24 by 22 on either side; only the arrow flag depends on how the bar is docked.
    EXPECT_EQ(r.right, 24);
    EXPECT_EQ(r.bottom, 22);
    EXPECT_EQ((picker->flags & PICK_NOARROW) != 0, side == SIDE_LEFT) << side;
    EXPECT_EQ(picker->GetDlgCtrlID(), int(ID_PICKER));
    picker->SetFocus();
    Pump();
    HeadlessPress(VK_RIGHT);  // stepped on the closed button: a choice
    Pump();
    EXPECT_EQ(picker->current, 1);
    EXPECT_EQ(bar->commits, 1);
    // Space opens the popup and Escape closes it. That has to count as one cancel and leave the
    // commit from the arrow key as the only one.
    HeadlessPress(VK_SPACE);
    Pump();
    ASSERT_NE(CPickerPopup::Current(), nullptr);
    HeadlessPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(CPickerPopup::Current(), nullptr);
    EXPECT_EQ(bar->cancels, 1);
    EXPECT_EQ(bar->commits, 1);
  }
}

TEST_F(BarControls, FocusStepsBetweenTheSliderAndItsBox) {
  CountingSlider* slider = Slider();
  Dock({slider});
  slider->SetFocus();
  // FocusStep returns 1 when it has moved the focus to another part of the same item, and 0 when
  // there is no further part in that direction and the bar has to go on to its next item.
  EXPECT_EQ(slider->FocusStep(TRUE), 1);
  EXPECT_EQ(GetFocus(), slider->numberBox->m_hWnd);
  EXPECT_EQ(slider->FocusStep(TRUE), 0) << "the bar moves on";
  EXPECT_EQ(slider->FocusStep(FALSE), 1);
  EXPECT_EQ(GetFocus(), slider->m_hWnd);
  EXPECT_EQ(slider->FocusStep(FALSE), 0);
  EXPECT_TRUE(slider->HasItemFocus());
}

TEST_F(BarControls, TheGroupStacksItsFieldsUnderItsLabels) {
  struct Case {
    int secondId;
    uint32_t style;
    int height;  // of the group
    int row;     // of a field
  };
  // Two side-by-side fields take 14 pixels each and make a group of 28. A single one makes 14, and
  // a single field without that style takes the full 22.
  for (const Case& c : {Case{2, SPIN_SIDEBYSIDE, 28, 14}, Case{0, SPIN_SIDEBYSIDE, 14, 14},
                        Case{0, 0, 22, 22}}) {
    CountingGroup* group = Group(c.secondId, c.style);
    // Slots 0 and 1 are the labels left of the first and second field, and slot 2 is the one on
    // the right.
    group->labelTexts[0] = "W";
    group->labelImages[1] = GLYPH;
    group->labelTexts[2] = "in";
    RecordingBar* bar = Dock({group});
    EXPECT_EQ(Height(group->m_hWnd), c.height) << c.secondId << " " << c.style;
    RECT first, groupRect;
    group->GetWindowRect(&groupRect);
    group->firstField->GetWindowRect(&first);
    EXPECT_EQ(first.bottom - first.top, c.row);
    // The fields stand 2 pixels clear of the label column on either side.
    EXPECT_EQ(first.left - groupRect.left, group->leftColumnWidth + 2);
    EXPECT_EQ(groupRect.right - first.right, group->rightColumnWidth + 2);
    EXPECT_EQ(group->LabelsWidth(), group->LeftMargin() + group->RightMargin() + group->firstField->buttonWidth);
    if (c.secondId) {
      ASSERT_NE(group->secondField, nullptr);
      RECT second;
      group->secondField->GetWindowRect(&second);
      // With rows of 14, the second field starts 13 pixels below the top of the first, so that
      // their borders share a line.
      EXPECT_EQ(second.top, first.bottom - 1) << "overlaps by a pixel";
      // The left column is as wide as the wider of its two labels, here the text W or the 12 pixel
      // glyph.
      EXPECT_EQ(group->leftColumnWidth, std::max<LONG>(group->labelSizes[0].cx, GLYPH.right));
    } else {
      EXPECT_EQ(group->secondField, nullptr);
      group->firstField->SetFocus();
      // A single field has no other part to step to, so both directions return 0 and the focus
      // stays where it was.
      EXPECT_EQ(group->FocusStep(TRUE), 0);
      EXPECT_EQ(group->FocusStep(FALSE), 0);
      EXPECT_EQ(GetFocus(), group->firstField->m_hWnd);
    }
    frame_->ShowControlBar(bar, FALSE, FALSE);
  }
}

TEST_F(BarControls, TheGroupRoutesWhatItsFieldsReport) {
  CountingGroup* group = Group();
  RecordingBar* bar = Dock({group});
  const HWND first = group->firstField->m_hWnd;
  // Drops whatever docking has sent, because the list is compared whole further down.
  bar->commands.clear();
  group->firstField->NotifyParent(6);
  group->secondField->NotifyParent(1);
  group->firstField->NotifyParent(3);
  group->secondField->NotifyParent(2);
  group->firstField->NotifyParent(4);
  group->secondField->NotifyParent(5);
  // Lets reports that were posted arrive before the direct message below, since the order counts
  // in the comparison.
  Pump();
  // Code 1 would be rewritten if it came from a field. With no window in lParam the group passes
  // it on as it is.
  group->SendMessage(WM_COMMAND, MAKEWPARAM(ID_GROUP, 1), 0);
  const std::vector<std::pair<WPARAM, LPARAM>> expected = {
      {MAKEWPARAM(ID_GROUP, 6), LPARAM(first)},   // code 6 unchanged
      {MAKEWPARAM(2, 1), LPARAM(group->m_hWnd)},  // code 1 of field 2: (secondId, 1)
      {MAKEWPARAM(1, 3), LPARAM(group->m_hWnd)},
      {MAKEWPARAM(ID_GROUP, 1), 0},               // no window: unchanged
  };
  // The lists must be equal, so this also shows that codes 2, 4 and 5 never reached the bar: the
  // group turns those into the calls compared below.
  EXPECT_EQ(bar->commands, expected);
  EXPECT_EQ(group->calls, (std::vector<std::pair<int, int>>{{2, 2}, {4, 1}, {5, 2}}));
}

TEST_F(BarControls, CommitEditsTakesOrRevertsTypedText) {
  CountingGroup* group = Group();
  Dock({group});
  // Both fields range from 0 to 100 inches and start at 1 inch, the value a rejected text falls
  // back to.
  for (CUnitSpinWnd* f : {group->firstField, group->secondField})
    f->SetParams(0, 100 * INCH, INCH, nullptr, UNIT_INCH, 0, SPIN_INTERNAL, 0, 1.0);
  group->firstField->SetWindowText("3");
  // Setting a control's text clears its modified flag, so the flag has to be set after the text
  // for it to count as typed.
  group->firstField->SetModify(TRUE);
  group->secondField->SetWindowText("2 furlongs");
  group->secondField->SetModify(TRUE);
  // One unreadable text makes the result 0, but it does not hold back the other field: the first
  // still takes its 3 inches.
  EXPECT_EQ(group->CommitEdits(), 0) << "the second field could not read its text";
  EXPECT_DOUBLE_EQ(group->firstField->GetValue(UNIT_INCH), 3.0);
  EXPECT_DOUBLE_EQ(group->secondField->GetValue(UNIT_INCH), 1.0);
  CString text;
  group->secondField->GetWindowText(text);
  // The rejected text is replaced by the old value, written with its unit as the field itself
  // formats it.
  EXPECT_STREQ(text.GetString(), group->secondField->JoinUnit(group->secondField->FormatNumber(INCH)).GetString());
  // Text that was not touched stays as it is.
  group->secondField->SetWindowText("5");
  // The new text leaves the modified flag clear, so CommitEdits does not take the 5, and the value
  // stays at 1 inch.
  EXPECT_EQ(group->CommitEdits(), 0);
  EXPECT_DOUBLE_EQ(group->secondField->GetValue(UNIT_INCH), 1.0);
}

TEST_F(BarControls, LettingGoOfTheArrowsGivesTheKeyboardBack) {
  CountingGroup* group = Group();
  Dock({group});
  CWinThread* thread = AfxGetThread();
  CWnd* oldMain = thread->m_pMainWnd;
  // The test's frame stands in as the thread's main window until the end of the case. The thread
  // outlives the case, so the old pointer is put back; the checks in between are all EXPECTs, so
  // that last line is always reached.
  thread->m_pMainWnd = frame_;
  CUnitSpinWnd* field = group->firstField;
  field->SetParams(0, 100 * INCH, INCH, nullptr, UNIT_INCH, 0, SPIN_INTERNAL, 0, 1.0);
  // Layout fills in upRect, which is relative to the field's window and is therefore offset by w
  // below.
  field->Layout();
  RECT w;
  field->GetWindowRect(&w);
  const RECT& up = field->upRect;
  HeadlessMouseMove(w.left + (up.left + up.right) / 2, w.top + (up.top + up.bottom) / 2);
  HeadlessButton(BB_LEFT, true);
  Pump();
  EXPECT_EQ(GetFocus(), field->m_hWnd) << "the press takes the focus";
  // The value steps on the press, before the button is let go.
  EXPECT_GT(field->GetValue(UNIT_INCH), 1.0);
  HeadlessButton(BB_LEFT, false);
  Pump();
  const HWND active = frame_->GetActiveFrame()->m_hWnd;
  // The focus may be on the active frame or on a window inside it; either means that the field has
  // given it up.
  EXPECT_TRUE(GetFocus() == active || IsChild(active, GetFocus())) << "the frame has the keyboard";
  EXPECT_NE(GetFocus(), field->m_hWnd);
  thread->m_pMainWnd = oldMain;
}

TEST_F(BarControls, TheSharedFontsAreFourteenPixelsHighAndFifteenWithLargeFonts) {
  CountingGroup* group = Group();
  RecordingBar* bar = Dock({group});
  LOGFONTA barFont;
  // GetObjectA returns 0 when it fails, and the ASSERT then stops the case before an unfilled
  // structure is compared.
  ASSERT_NE(GetObjectA(HFONT(bar->SendMessage(WM_GETFONT)), sizeof barFont, &barFont), 0);
  // The headless screen's system font is no large one; the large-font font is asked for
  // directly.
  ASSERT_FALSE(UiIsLargeFonts());
  LOGFONTA lf;
  ASSERT_NE(GetObjectA(BarFieldFont(bar->m_hWnd), sizeof lf, &lf), 0);
  // A positive lfHeight is the height of the character cell; a negative one would be that of the
  // characters alone.
  EXPECT_EQ(lf.lfHeight, 14);
  EXPECT_STREQ(lf.lfFaceName, barFont.lfFaceName) << "the bar's face";
  EXPECT_EQ(BarFieldFont(bar->m_hWnd), BarFieldFontFor(bar->m_hWnd, false));
  const HFONT large = BarFieldFontFor(bar->m_hWnd, true);
  ASSERT_NE(GetObjectA(large, sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfHeight, 15);
  EXPECT_EQ(lf.lfPitchAndFamily, FF_SWISS);
  EXPECT_STREQ(lf.lfFaceName, "");
  // Asking again must give the same handle, not a new font for each caller.
  EXPECT_EQ(BarFieldFontFor(bar->m_hWnd, true), large) << "made once";
  ASSERT_NE(GetObjectA(BarLabelFont(), sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfHeight, 14);
  EXPECT_EQ(HFONT(group->firstField->SendMessage(WM_GETFONT)), BarFieldFont(bar->m_hWnd));
}

TEST_F(BarControls, WhileCustomisingPressesDragTheItem) {
  CountingSlider* slider = Slider();
  // CBS_DROPDOWN gives the combo an edit part, one of the targets below; the default drop-down
  // list style has none.
  CBarCombo* combo = Combo(3, CBS_DROPDOWN);
  CountingGroup* group = Group();
  group->labelTexts[0] = "W";
  RecordingBar* bar = Dock({slider, combo, group});
  Fill(combo, 3);
  g_barCustomizeMode = 1;
  ASSERT_TRUE(IsCustomizeDrag());
  // The arrow's rectangle is read before any press, so the field has to be laid out first.
  group->firstField->Layout();
  RECT fieldWindow;
  group->firstField->GetWindowRect(&fieldWindow);
  const RECT& arrow = group->firstField->upRect;
  RECT groupWindow;
  group->GetWindowRect(&groupWindow);
  const HWND edit = combo->edit.m_hWnd;
  ASSERT_NE(edit, 0u);
  struct Case {
    const char* what;
    POINT at;
  };
  const Case cases[] = {
      {"slider", ScreenCentre(slider->m_hWnd)},
      {"number box", ScreenCentre(slider->numberBox->m_hWnd)},
      {"edit part", ScreenCentre(edit)},
      {"field arrows", {fieldWindow.left + (arrow.left + arrow.right) / 2,
                        fieldWindow.top + (arrow.top + arrow.bottom) / 2}},
      {"group label", {groupWindow.left + 2, groupWindow.top + 4}},
  };
  const int pos = slider->GetPos();
  const double value = group->firstField->GetValue(SPIN_INTERNAL);
  for (const Case& c : cases) {
    // Cleared each round, so that a size of 1 means exactly one drag for this one target.
    bar->drags.clear();
    Click(c.at);
    Pump();
    EXPECT_EQ(bar->drags.size(), 1u) << c.what;
  }
  // Nothing else happened: no thumb moved, no value stepped, no list dropped.
  EXPECT_EQ(slider->GetPos(), pos);
  EXPECT_EQ(group->firstField->GetValue(SPIN_INTERNAL), value);
  EXPECT_EQ(combo->SendMessage(CB_GETDROPPEDSTATE), 0);
  // Outside customising a press on a label is a press on the bar.
  g_barCustomizeMode = 0;
  bar->drags.clear();
  // Index 4 is the group label, so the order of the cases matters here.
  Click(cases[4].at);
  Pump();
  EXPECT_EQ(bar->drags.size(), 0u);
  // This counter is never cleared. A value of 1 also proves that none of the five customising
  // clicks reached the bar as an ordinary press.
  EXPECT_EQ(bar->presses, 1);
  // So is a press on a field's button area beside its arrows and bar.
  const RECT& area = group->firstField->areaRect;
  // The left edge of the button area lies beside the arrows, so the press must neither step the
  // value nor be lost.
  Click({fieldWindow.left + area.left, fieldWindow.top + (area.top + area.bottom) / 2});
  Pump();
  EXPECT_EQ(bar->presses, 2);
  EXPECT_EQ(group->firstField->GetValue(SPIN_INTERNAL), value);
}

TEST_F(BarControls, TheItemListsFollowTheCustomisingRule) {
  // The number is that of ID_PICKER too, which does no harm because the two are never on the same
  // bar.
  constexpr UINT ID_LIST = 41104, ID_ROW = 41105;
  auto* list = new CBarItemList;
  list->commandId = ID_LIST;
  list->horzRect = {0, 0, 90, 22};
  auto* row = new CBarItemRow;
  row->commandId = ID_ROW;
  row->horzRect = {0, 0, 90, 22};
  RecordingBar* bar = Dock({list, row});
  ItemGridDesc desc = {};
  desc.cellSize = 16;
  desc.itemCount = 8;
  desc.rows = 2;
  desc.columns = 4;
  const int items[] = {0, 1, 2};
  // The list and the row are separate classes over CItemListWnd, so both go through the same
  // checks by way of that base.
  for (CItemListWnd* w : {static_cast<CItemListWnd*>(list), static_cast<CItemListWnd*>(row)}) {
    ASSERT_NE(w->m_hWnd, 0u);
    EXPECT_EQ(w->m_notifyWnd, bar->m_hWnd) << "the lists tell the bar";
    w->Setup(desc);
    w->SetItems(items, 3);
  }
  auto firstCell = [](CItemListWnd* w) {
    RECT r;
    w->GetWindowRect(&r);
    // A point inside the first cell: 3 pixels in from the edge plus half of the 16 pixel cell, and
    // half of the 22 pixel height.
    return POINT{r.left + 3 + 8, r.top + 11};
  };
  // Counts the selections reported under one id. It can only see codes that RecordingBar records,
  // those below 0x100.
  auto selections = [bar](UINT id) {
    int n = 0;
    for (const auto& [wParam, lParam] : bar->commands)
      n += LOWORD(wParam) == id && HIWORD(wParam) == ITEM_WND_SELECT;
    return n;
  };
  g_barCustomizeMode = 1;
  for (CItemListWnd* w : {static_cast<CItemListWnd*>(list), static_cast<CItemListWnd*>(row)}) {
    const UINT id = UINT(w->GetDlgCtrlID());
    bar->drags.clear();
    bar->commands.clear();
    const POINT at = firstCell(w);
    Click(at);
    Pump();
    // An ASSERT, because the next lines index the first drag.
    ASSERT_EQ(bar->drags.size(), 1u) << id;
    EXPECT_EQ(bar->drags[0].x, at.x);
    EXPECT_EQ(bar->drags[0].y, at.y);
    EXPECT_EQ(selections(id), 0) << "the release is swallowed";
    // The press must not leave the mouse captured, or later input would keep going to that window.
    EXPECT_EQ(::GetCapture(), HWND(0));
  }
  // Outside customising the item lists' own handling: a click selects the cell.
  g_barCustomizeMode = 0;
  for (CItemListWnd* w : {static_cast<CItemListWnd*>(list), static_cast<CItemListWnd*>(row)}) {
    const UINT id = UINT(w->GetDlgCtrlID());
    bar->drags.clear();
    bar->commands.clear();
    Click(firstCell(w));
    Pump();
    EXPECT_TRUE(bar->drags.empty());
    EXPECT_EQ(selections(id), 1) << id;
    // The click lands on the first cell, which holds item 0.
    EXPECT_EQ(w->m_value, 0);
  }
}

TEST_F(BarControls, GoldenControlsDockedTopAndLeftEnabledAndDisabled) {
  // Four pictures stacked: top enabled, top disabled, left enabled, left disabled.
  std::vector<Surface> pictures;
  for (int side : {SIDE_TOP, SIDE_LEFT}) {
    CountingSlider* slider = Slider("Size:");
    CBarCombo* combo = Combo(3);
    CountingGroup* group = Group();
    group->horzRect.right = 120;
    group->labelImages[0] = GLYPH;
    group->labelTexts[1] = "H";
    group->labelTexts[2] = "in";
    RecordingBar* bar = Dock({slider, combo, group}, side);
    Fill(combo, 3);
    slider->SendMessage(TBM_SETPOS, TRUE, 30);
    for (CUnitSpinWnd* f : {group->firstField, group->secondField})
      f->SetParams(0, 100 * INCH, 2 * INCH, nullptr, UNIT_INCH, 0, SPIN_INTERNAL, 0, 1.0);
    // Each bar is photographed enabled first and then disabled, which with the outer loop gives
    // the order of the pictures on the sheet.
    for (BOOL on : {TRUE, FALSE}) {
      for (CBarItem* item : {static_cast<CBarItem*>(slider), static_cast<CBarItem*>(combo),
                             static_cast<CBarItem*>(group)})
        item->Enable(on);
      // The whole bar is repainted at once, so that the snapshot shows the state just set.
      bar->Invalidate(TRUE);
      bar->UpdateWindow();
      Pump();
      Surface picture;
      ASSERT_TRUE(WindowSnapshot(bar->m_hWnd, false, &picture));
      pictures.push_back(std::move(picture));  // the pixels stay where they are
    }
    frame_->ShowControlBar(bar, FALSE, FALSE);
    Pump();
  }
  int width = 0, height = 0;
  for (const Surface& p : pictures) {
    // The sheet is as wide as the widest picture, and every picture, the last included, is
    // followed by 4 blank rows.
    width = std::max(width, p.width);
    height += p.height + 4;
  }
  Surface sheet;
  ASSERT_TRUE(SurfaceInit(&sheet, width, height, 32));
  // Everything starts white, so the gaps and the space right of narrower pictures have fixed
  // pixels to compare.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SurfaceRow(sheet, y)[x] = 0xFFFFFFFFu;
  int top = 0;
  for (const Surface& p : pictures) {
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) SurfaceRow(sheet, top + y)[x] = SurfaceRow(p, y)[x];
    top += p.height + 4;
  }
  EXPECT_EQ(CompareGolden(sheet, "ui/controls", "bar_controls"), "");
}

}  // namespace
