// The inks dialog in the running application: a grey photo converted to ink curves with the
// ink count chosen, a curve point placed and dragged in the graph (one dragged off the plot
// goes), its level typed in the point list, the preview switched to the new inks, OK handing
// the set to the new record; shown again on the inks it made, a saved set file of its size,
// and Cancel keeping the set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "color/tone_curve_files.h"
#include "color/tone_curves.h"
#include "document/commands/command.h"
#include "document/commands/convert_mode_command.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "effects/dialogs/multi_ink_state.h"
#include "platform/comctl/tab.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "tests/effects/dialogs/dialog_fixture.h"

namespace {

constexpr int RUN_MENU = RUN_INTERACTIVE | RUN_COMMIT;

// The plot of the graph on a page and the client point of curve point (x, y) in it.
POINT GraphPoint(HWND page, int x, int y) {
  RECT plot;
  GetClientRect(GetDlgItem(page, INK_ID_GRAPH), &plot);
  InflateRect(&plot, -INK_NEAR_PIXELS, -INK_NEAR_PIXELS);
  const int w = plot.right - plot.left, h = plot.bottom - plot.top;
  return {plot.left + (x * w + TONE_MAX_X - 1) / TONE_MAX_X, plot.bottom - (y * h + 99) / 100};
}

void Mouse(HWND page, UINT message, POINT at) {
  SendMessageA(GetDlgItem(page, INK_ID_GRAPH), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
               MAKELPARAM(at.x, at.y));
}

// A press at `from`, a move to `to` and the release there.
void Drag(HWND page, POINT from, POINT to) {
  Mouse(page, WM_LBUTTONDOWN, from);
  Mouse(page, WM_MOUSEMOVE, to);
  Mouse(page, WM_LBUTTONUP, to);
}

// A click on the tab, as the user chooses a page.
void ChooseTab(HWND dialog, int tab) {
  const HWND tabs = GetDlgItem(dialog, INK_ID_TABS);
  RECT item = {};
  SendMessageA(tabs, TCM_GETITEMRECT, WPARAM(tab), LPARAM(&item));
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(tabs, WM_LBUTTONUP, 0, at);
}

bool Shown(HWND page, int id) {
  return (GetWindowLongA(GetDlgItem(page, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

int Rows(HWND page, int id) { return int(SendDlgItemMessageA(page, id, LB_GETCOUNT, 0, 0)); }

class MultiInkDialog : public EffectDialogTest {};

TEST_F(MultiInkDialog, InksAndCurvesGoToTheRecordOnOkAndStayOnCancel) {
  CImageDocument* doc = OpenPhoto(120, 80);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(RunCommand(new CConvertModeCommand(doc, DOC_MODE_GRAY), RUN_COMMIT), 1);
  ASSERT_TRUE(CConvertModeCommand::CanConvert(doc, DOC_MODE_INKS));

  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    const MultiInkState* s = g_multiInk.state;
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->curvePage, HWND(0));
    ASSERT_NE(s->overprintPage, HWND(0));
    // Two inks: two in the list, the second ink's button, one overprint.
    SendDlgItemMessageA(s->inkPage, INK_ID_COUNT, CB_SETCURSEL, 1, 0);
    Command(s->inkPage, INK_ID_COUNT, CBN_SELCHANGE);
    EXPECT_EQ(Rows(s->inkPage, INK_ID_INKS), 2);
    EXPECT_TRUE(Shown(s->curvePage, INK_ID_BUTTON_FIRST + 1));
    EXPECT_FALSE(Shown(s->curvePage, INK_ID_BUTTON_FIRST + 2));
    EXPECT_EQ(Rows(s->overprintPage, INK_ID_OVERPRINTS), 1);

    // The graph edits only while its page is shown.
    const ToneCurveChannel& first = g_multiInk.set->channels[0];
    Drag(s->curvePage, GraphPoint(s->curvePage, 128, 50), GraphPoint(s->curvePage, 128, 30));
    EXPECT_EQ(first.pointCount, 2);
    ChooseTab(dialog, 1);
    ASSERT_EQ(s->currentTab, 1);
    ASSERT_TRUE(IsWindowVisible(s->curvePage));
    Drag(s->curvePage, GraphPoint(s->curvePage, 128, 50), GraphPoint(s->curvePage, 128, 30));
    ASSERT_EQ(first.pointCount, 3);
    EXPECT_NEAR(first.first->next->x, 128, 1);
    EXPECT_NEAR(first.first->next->y, 30, 1);
    EXPECT_NEAR(first.table[128], 30, 1);
    EXPECT_EQ(Rows(s->curvePage, INK_ID_POINTS), 3);
    // A press near the point takes it; dragged off the top and let go, a new one goes again.
    Drag(s->curvePage, GraphPoint(s->curvePage, 131, 60), GraphPoint(s->curvePage, 131, 31));
    EXPECT_EQ(first.pointCount, 3);
    const POINT above = {GraphPoint(s->curvePage, 200, 100).x, 0};
    Drag(s->curvePage, GraphPoint(s->curvePage, 200, 70), above);
    EXPECT_EQ(first.pointCount, 3);
    EXPECT_EQ(s->currentPoint[0], first.first);

    // The preview shows the new inks while it is ticked.
    ASSERT_NE(g_multiInk.preview, nullptr);
    EXPECT_EQ(g_multiInk.preview->palette, g_multiInk.before);
    CheckDlgButton(dialog, INK_ID_SHOW_NEW, BST_CHECKED);
    ClickItem(dialog, INK_ID_SHOW_NEW);
    EXPECT_EQ(g_multiInk.preview->palette, g_multiInk.after);
    // Level 3 typed over the inner point's level puts it 7 from the end.
    const HWND points = GetDlgItem(s->curvePage, INK_ID_POINTS);
    SendMessageA(points, LB_SETCURSEL, 1, 0);
    Command(s->curvePage, INK_ID_POINTS, LBN_SELCHANGE);
    SendMessageA(points, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 20));
    ASSERT_NE(g_multiInk.edit, HWND(0));
    EXPECT_EQ(g_multiInk.editMode, 1);
    SetWindowTextA(g_multiInk.edit, "3");
    SendMessageA(g_multiInk.edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(g_multiInk.edit, HWND(0));
    EXPECT_EQ(first.first->next->x, TONE_NEAR_X);
    ClickItem(dialog, IDOK);
  });
  ASSERT_EQ(RunCommand(new CConvertModeCommand(doc, DOC_MODE_INKS), RUN_MENU), 1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(g_multiInk.state, nullptr);
  ASSERT_EQ(doc->record->colorMode, DOC_MODE_INKS);
  const ToneCurveSet* set = doc->record->toneCurves;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->inkCount, 2);
  EXPECT_EQ(set->channels[0].pointCount, 3);
  EXPECT_EQ(set->channels[0].first->next->x, TONE_NEAR_X);

  // Shown again: the document's inks; a saved set file; Cancel keeps the record's set.
  const std::string saved = (folder_ / "duotone.ink").string();
  ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    const MultiInkState* s = g_multiInk.state;
    EXPECT_EQ(SendDlgItemMessageA(s->inkPage, INK_ID_COUNT, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(g_multiInk.preview->palette, g_multiInk.before);
    AnswerFileDialog(saved);
    ClickItem(s->inkPage, INK_ID_SAVE);
    SendDlgItemMessageA(s->inkPage, INK_ID_COUNT, CB_SETCURSEL, 3, 0);
    Command(s->inkPage, INK_ID_COUNT, CBN_SELCHANGE);
    EXPECT_EQ(Rows(s->overprintPage, INK_ID_OVERPRINTS), TONE_OVERPRINTS);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CConvertModeCommand(doc, DOC_MODE_INKS), RUN_MENU), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(doc->record->toneCurves, set);
  EXPECT_EQ(set->inkCount, 2);
  // The overprints, the count and four channels of 3, 2, 2 and 2 points.
  EXPECT_EQ(std::filesystem::file_size(saved), 176u + 1 + 4 * 13 + 4 * 9);
}

}  // namespace
