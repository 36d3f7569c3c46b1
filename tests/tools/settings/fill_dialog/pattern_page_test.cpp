// The pattern fill page over the current fill: its controls show the fill's settings keys and
// OK writes the edited tiles back through them; the size buttons and the relative size; the
// list's import and delete; its look.
#include <gtest/gtest.h>

#include <string>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tests/platform/user/golden.h"
#include "tests/tools/settings/fill_dialog/fill_dialog_fixture.h"
#include "tools/settings/pattern_page.h"
#include "ui/controls/value_field_api.h"

namespace {

CPatternPage* PageOf(HWND page) {
  return dynamic_cast<CPatternPage*>(CWnd::FromHandlePermanent(page));
}

std::string Section() { return ResLoadString(14); }

void SetKey(UINT id, int value) { IniSetInt(Section().c_str(), ResLoadString(id), value); }
int GetKey(UINT id) { return IniGetInt(Section().c_str(), ResLoadString(id), -1); }

double Shown(HWND page, int id) { return VfGetValue(page, id, VF_INTERNAL); }

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

void Expand(HWND page) {
  if (!IsWindowVisible(GetDlgItem(page, PP_OFFSET_X))) ClickItem(page, PP_MORE);
}

void Select(HWND page, int entry) {
  SendDlgItemMessageA(page, PP_LIST, LB_SETCURSEL, WPARAM(entry), 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(PP_LIST, LBN_SELCHANGE),
               LPARAM(GetDlgItem(page, PP_LIST)));
}

using PatternPage = FillDialogs;

TEST_F(PatternPage, ItsControlsShowTheFillKeysAndOkWritesThemBack) {
  // The settings as a run left them: half-inch tiles of the list's second entry, offset 10 %
  // and 20 %, columns shifted by 30 %.
  FillSettingsExit();
  const int keys[][2] = {{6251, 8},   {6263, 127000}, {6264, 127000}, {6265, 10},
                         {6266, 20},  {6267, 30},     {6268, PATTERN_SHIFT_COLUMNS}};
  for (const auto& k : keys) SetKey(UINT(k[0]), k[1]);
  ASSERT_EQ(PatternFileSetCurrent(1), 1);
  ASSERT_EQ(FillSettingsStartup(), 1);
  g_notices = 0;
  WhenTheDialogRuns([&](HWND page) {
    Expand(page);
    EXPECT_EQ(Shown(page, PP_WIDTH), 127000);
    EXPECT_EQ(Shown(page, PP_HEIGHT), 127000);
    EXPECT_TRUE(Checked(page, PP_MEDIUM));
    EXPECT_EQ(Shown(page, PP_OFFSET_X), 10);
    EXPECT_EQ(Shown(page, PP_OFFSET_Y), 20);
    EXPECT_EQ(Shown(page, PP_SHIFT), 30);
    EXPECT_TRUE(Checked(page, PP_COLUMNS));
    EXPECT_FALSE(Checked(page, PP_RELATIVE));
    EXPECT_EQ(SendDlgItemMessageA(page, PP_LIST, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Checked(page, PP_FULL_COLOUR));
    // A large tile, the origin moved, rows shifted instead.
    Press(page, PP_LARGE);
    EXPECT_EQ(Shown(page, PP_WIDTH), 254000);
    TypeInto(page, PP_OFFSET_X, "40");
    TypeInto(page, PP_HEIGHT, "1.5");
    EXPECT_FALSE(Checked(page, PP_LARGE)) << "width and height differ";
    Press(page, PP_ROWS);
    ClickItem(page, IDOK);
  });
  EXPECT_EQ(PatternPageRun(0), 1);
  EXPECT_EQ(g_notices, 1);
  FillSettingsExit();
  const int written[][2] = {{6251, 8},  {6263, 254000}, {6264, 381000}, {6265, 40},
                            {6266, 20}, {6267, 30},     {6268, 0}};
  for (const auto& k : written) EXPECT_EQ(GetKey(UINT(k[0])), k[1]) << k[0];
  ASSERT_EQ(FillSettingsStartup(), 1);
}

TEST_F(PatternPage, TheSizeButtonsAndTheRelativeSizeTakeTheFieldsOfTheirMode) {
  const BitmapFillParams before = CurrentFillSettings().Pattern();
  WhenTheDialogRuns([&](HWND page) {
    CPatternPage* p = PageOf(page);
    ASSERT_NE(p, nullptr);
    Expand(page);
    Press(page, PP_MEDIUM);
    EXPECT_EQ(p->Working().tileWidth, 127000);
    EXPECT_EQ(p->Working().flags & PATTERN_IMAGE_SIZE, 0) << "a size of the page's own";
    Press(page, PP_RELATIVE);  // on: the percent fields' size
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, PP_WIDTH_PERCENT)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, PP_WIDTH)));
    EXPECT_EQ(p->Working().tileWidth, 100);
    EXPECT_TRUE(Checked(page, PP_LARGE)) << "100 percent";
    Press(page, PP_SMALL);
    EXPECT_EQ(p->Working().tileWidth, 25);
    EXPECT_EQ(Shown(page, PP_HEIGHT_PERCENT), 25);
    Press(page, PP_RELATIVE);  // off: the length fields' size again
    EXPECT_EQ(p->Working().flags & PATTERN_RELATIVE, 0);
    EXPECT_EQ(p->Working().tileWidth, 127000);
    EXPECT_TRUE(Checked(page, PP_MEDIUM));
    ClickItem(page, IDCANCEL);
  });
  EXPECT_EQ(PatternPageRun(0), 0);
  EXPECT_EQ(g_notices, 0);
  EXPECT_EQ(std::memcmp(&CurrentFillSettings().Pattern(), &before, sizeof before), 0);
}

TEST_F(PatternPage, ImportAddsToTheListAndDeleteTakesTheListsCurrentEntry) {
  const std::string outside = (folder_ / "third.png").string();
  ASSERT_TRUE(Convert("-size 8x8 xc:'#336699'", outside));
  const std::string text = (folder_ / "notes.png").string();
  WriteBytes(text, {'n', 'o', 't'});
  g_boxAnswers = {IDOK, IDOK};
  WhenTheDialogRuns([&](HWND page) {
    CPatternPage* p = PageOf(page);
    EXPECT_EQ(p->ListIndex(), 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, PP_DELETE)));
    AnswerFileDialog(text);
    ClickItem(page, PP_IMPORT);
    Serve();
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_NE(g_boxes.back().find(ResLoadString(22812)), std::string::npos);
    EXPECT_EQ(p->ListIndex(), 0) << "the page keeps its pattern";
    AnswerFileDialog(outside);
    ClickItem(page, PP_IMPORT);
    Serve();
    EXPECT_EQ(PatternFileCount(), 3);
    EXPECT_EQ(p->ListIndex(), 2);
    EXPECT_EQ(SendDlgItemMessageA(page, PP_LIST, LB_GETCOUNT, 0, 0), 3);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, PP_DELETE)));
    // The second entry chosen and deleted: the list's current entry (the first) is shown.
    Select(page, 1);
    EXPECT_EQ(p->ListIndex(), 1);
    ClickItem(page, PP_DELETE);
    EXPECT_EQ(PatternFileCount(), 2);
    EXPECT_EQ(p->ListIndex(), 0);
    ImgHandle* best = ImageRefBestHandle(p->CurrentImage());
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->image->width, 20);
    Select(page, 1);  // the imported file, now second
    ClickItem(page, IDOK);
  });
  EXPECT_EQ(PatternPageRun(0), 1);
  EXPECT_EQ(BlockSize(CurrentFillSettings().Pattern().tempBlock), (std::pair{8, 8}));
  EXPECT_EQ(PatternFileCurrent(), 1);
  EXPECT_EQ(std::string(g_app->m_fillContext->patternFile), outside);
}

TEST_F(PatternPage, Looks) {
  WhenTheDialogRuns([&](HWND page) {
    Expand(page);
    ExpectLooksLikeGolden(page, "page_23001");
  });
  EXPECT_EQ(PatternPageRun(0), 0);
}

}  // namespace
