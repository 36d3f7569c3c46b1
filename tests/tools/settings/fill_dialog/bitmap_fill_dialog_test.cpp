// The bitmap fill dialog in the running application: editing a full-colour pattern fill opens
// it; an entry chosen and OK makes it the current fill with one notice, Cancel leaves the fill
// exactly as it was, a file imported through its button joins the list, its tile controls, and
// its look.
#include <gtest/gtest.h>

#include <stdio.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/res_string.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "raster/fill.h"
#include "raster/image_rec.h"
#include "render/image_handle.h"
#include "render/image_ref.h"
#include "tests/platform/user/golden.h"
#include "tests/tools/settings/fill_dialog/fill_dialog_fixture.h"
#include "tools/settings/bitmap_fill_dialog.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pattern_import.h"
#include "tools/settings/pattern_sources.h"
#include "ui/controls/item_wnd.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/image_app.h"

namespace {

// Looks only among windows that a lasting CWnd object is attached to, and gives null for a handle
// without one or with an object of another class. Callers test the result before they first rely
// on it.
CFillDlg* FillDialogOf(HWND dialog) {
  return dynamic_cast<CFillDlg*>(CWnd::FromHandlePermanent(dialog));
}

// The list's entry chosen in its pop-up, as the item-list window tells its dialog.
void ChooseEntry(HWND dialog, int entry) {
  // The entry is stored in the list window before the message goes out, because the message
  // carries only the control id, the select code and the window, not the entry.
  const HWND list = GetDlgItem(dialog, BFD_LIST);
  ItemWndFromHandle(list)->m_value = entry;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(BFD_LIST, ITEM_WND_SELECT), LPARAM(list));
}

using BitmapFillDialog = FillDialogs;

// Follows a choice from the working record in the dialog to the current fill. The steps in the
// lambda run while EditCurrentFill has the dialog up; the checks after that call see what OK left
// behind.
TEST_F(BitmapFillDialog, AChosenEntryAndOkBecomeTheCurrentFillWithOneNotice) {
  FillSettings& fill = CurrentFillSettings();
  // A known start: the flags checked at the end must be this one plus the column shift pressed in
  // the dialog.
  fill.Pattern().flags = PATTERN_IMAGE_SIZE;
  WhenTheDialogRuns([&](HWND dialog) {
    CFillDlg* dlg = FillDialogOf(dialog);
    // A failed ASSERT in here leaves the lambda only, not the whole test.
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->ListIndex(), -1) << "the fill's own image, not chosen here";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, BFD_DELETE)));
    ChooseEntry(dialog, 1);
    EXPECT_EQ(dlg->ListIndex(), 1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, BFD_DELETE)));
    // A new pattern tiles at its own size: 16 x 12 pixels at 72 to the inch.
    EXPECT_EQ(dlg->Working().flags & (PATTERN_IMAGE_SIZE | PATTERN_RELATIVE), PATTERN_IMAGE_SIZE);
    // 16 / 72 of an inch at 254000 units to the inch is 56444.4, cut to 56444.
    EXPECT_EQ(dlg->Working().tileWidth, 56444);
    EXPECT_EQ(IsDlgButtonChecked(dialog, BFD_OWN_SIZE), BST_CHECKED);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, BFD_WIDTH)));
    // Offsets typed into the fields reach the working record.
    TypeInto(dialog, BFD_OFFSET_X, "25");
    TypeInto(dialog, BFD_SHIFT, "50");
    Press(dialog, BFD_COLUMNS);
    EXPECT_EQ(dlg->Working().offsetX, 25);
    EXPECT_EQ(dlg->Working().shift, 50);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  // The choice, the typed offsets and the button press must not give notices of their own; OK
  // gives the single one.
  EXPECT_EQ(g_notices, 1);
  EXPECT_EQ(fill.GetKind(), CURRENT_FILL_PATTERN);
  EXPECT_EQ(std::string(g_app->m_fillContext->patternFile), fills_ + "second.png");
  EXPECT_EQ(PatternFileCurrent(), 1) << "the list keeps the chosen entry current";
  EXPECT_EQ(BlockSize(fill.Pattern().tempBlock), (std::pair{16, 12}));
  EXPECT_EQ(fill.Pattern().offsetX, 25);
  EXPECT_EQ(fill.Pattern().shift, 50);
  EXPECT_EQ(fill.Pattern().flags, PATTERN_IMAGE_SIZE | PATTERN_SHIFT_COLUMNS);
  FillRec* record = GetCurrentFill();
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->image, nullptr);
  EXPECT_EQ(record->image->width, 16) << "the fill tiles the new image";
  EXPECT_EQ(record->image->height, 12);
}

// Makes changes of several sorts and then cancels, so the dialog has to work on a copy and leave
// the fill, the file name, the list's current entry and the built image alone.
TEST_F(BitmapFillDialog, CancelLeavesTheFillAsItWas) {
  FillSettings& fill = CurrentFillSettings();
  // The whole record is kept for a byte comparison, which covers its block reference too: an equal
  // block put in its place would not pass.
  const BitmapFillParams before = fill.Pattern();
  const std::string file = g_app->m_fillContext->patternFile;
  // Compared by address afterwards, so a fill rebuilt to look the same would also fail.
  ImageHeader* image = GetCurrentFill()->image;
  WhenTheDialogRuns([&](HWND dialog) {
    // Has to come before the own-size button: choosing an entry turns own size on, and the next
    // press then turns it off.
    ChooseEntry(dialog, 1);
    Press(dialog, BFD_OWN_SIZE);  // off: the fields' size
    TypeInto(dialog, BFD_WIDTH, "2");
    TypeInto(dialog, BFD_OFFSET_Y, "40");
    EXPECT_EQ(FillDialogOf(dialog)->Working().tileWidth, 2 * 254000);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
  EXPECT_EQ(g_notices, 0);
  EXPECT_EQ(std::memcmp(&fill.Pattern(), &before, sizeof before), 0) << "the record, its block";
  EXPECT_EQ(std::string(g_app->m_fillContext->patternFile), file);
  EXPECT_EQ(GetCurrentFill()->image, image);
  EXPECT_EQ(PatternFileCurrent(), 0);
  EXPECT_EQ(BlockSize(fill.Pattern().tempBlock), (std::pair{20, 30}));
}

// Tries a file that cannot be read and then a good one in the same dialog, to show that the
// failure leaves the list as it was and the import button usable.
TEST_F(BitmapFillDialog, AnImportedFileJoinsTheListAndAnUnreadableOneIsTold) {
  const std::string outside = (folder_ / "third.png").string();
  ASSERT_TRUE(Convert("-size 8x8 xc:'#336699'", outside));
  const std::string text = (folder_ / "notes.png").string();
  // The name ends in .png but the bytes are plain text, so the file can only be refused for its
  // content.
  WriteBytes(text, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  WhenTheDialogRuns([&](HWND dialog) {
    CFillDlg* dlg = FillDialogOf(dialog);
    // The answer is set up before the click that opens the file dialog, as it is in the second
    // import.
    AnswerFileDialog(text);
    ClickItem(dialog, BFD_IMPORT);
    Serve();
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_NE(g_boxes.back().find(ResLoadString(STR_BFD_IMPORT_FAILED)), std::string::npos);
    // Still the two entries the list began with; the refused file was not added.
    EXPECT_EQ(PatternFileCount(), 2);
    AnswerFileDialog(outside);
    ClickItem(dialog, BFD_IMPORT);
    Serve();
    EXPECT_EQ(PatternFileCount(), 3);
    // The imported file is chosen at once, at the end of the list, so OK takes it without a
    // further selection.
    EXPECT_EQ(dlg->ListIndex(), 2);
    char entry[MAX_PATH];
    PatternFilePath(2, entry, sizeof entry);
    EXPECT_EQ(std::string(entry), outside) << "a file outside the fill folder by its path";
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  EXPECT_EQ(BlockSize(CurrentFillSettings().Pattern().tempBlock), (std::pair{8, 8}));
  EXPECT_EQ(PatternFileCurrent(), 2);
  EXPECT_EQ(std::string(g_app->m_fillContext->patternFile), outside);
}

// Covers two ways an entry leaves the list: its file is missing when the dialog opens, or the user
// deletes it.
TEST_F(BitmapFillDialog, DeletingTheChosenEntryMakesTheFirstCurrentAndMissingFilesArePruned) {
  ASSERT_TRUE(Convert("-size 10x10 xc:white", fills_ + "gone.png"));
  // Index 2 because the list already holds two entries. The file has to exist while it is added
  // and is removed only afterwards.
  ASSERT_EQ(PatternFileAdd((fills_ + "gone.png").c_str()), 2);
  std::filesystem::remove(fills_ + "gone.png");
  // Set before the dialog runs, to confirm the deletion when it is asked about.
  g_boxAnswers = {IDOK};
  WhenTheDialogRuns([&](HWND dialog) {
    CFillDlg* dlg = FillDialogOf(dialog);
    EXPECT_EQ(PatternFileCount(), 2) << "the missing file left the list when it opened";
    ChooseEntry(dialog, 1);
    ClickItem(dialog, BFD_DELETE);
    EXPECT_EQ(PatternFileCount(), 1);
    EXPECT_EQ(dlg->ListIndex(), 0);
    // The picture shown must change along with the index: a width of 20 is the first entry's,
    // while the deleted one was 16 wide.
    ImgHandle* best = ImageRefBestHandle(dlg->CurrentImage());
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->image->width, 20);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
  EXPECT_TRUE(std::filesystem::exists(fills_ + "second.png")) << "the file itself stays";
}

// The list file is removed before the edit begins, so the refusal has to come before the dialog is
// shown and must leave the record unchanged.
TEST_F(BitmapFillDialog, WithoutTheListFileItIsToldAndDoesNotOpen) {
  const BitmapFillParams before = CurrentFillSettings().Pattern();
  ASSERT_TRUE(std::filesystem::remove(FillPatternListFile()));
  ExpectEditToldAndNotOpened(STR_BFD_NO_LIST);
  EXPECT_EQ(std::memcmp(&CurrentFillSettings().Pattern(), &before, sizeof before), 0);
}

// While the fit is on, the tile size is a percentage of the filled area and not a length, which is
// why the size fields are hidden.
TEST_F(BitmapFillDialog, FitAndKeepProportionsInAWideBoxGiveFullWidthAndALowerHeight) {
  WhenTheDialogRuns([&](HWND dialog) {
    CFillDlg* dlg = FillDialogOf(dialog);
    Press(dialog, BFD_FIT);
    EXPECT_EQ(dlg->Working().flags & PATTERN_RELATIVE, PATTERN_RELATIVE);
    EXPECT_EQ(dlg->Working().tileWidth, 100);
    EXPECT_EQ(dlg->Working().tileHeight, 100);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, BFD_WIDTH)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, BFD_KEEP_PROPORTIONS)));
    Press(dialog, BFD_KEEP_PROPORTIONS);
    // The box is wider for its height than the 20 x 30 picture.
    RECT box;
    GetWindowRect(GetDlgItem(dialog, BFD_LIST), &box);
    // Doubles, so that the ratios below are not cut to whole numbers before they are compared.
    const double w = box.right - box.left, h = box.bottom - box.top;
    ASSERT_GT(w / 20, h / 30);
    EXPECT_EQ(dlg->Working().tileWidth, 100);
    // The width takes the full 100 and the height follows the picture. For example, a box of 120 x
    // 90 would give 90 * 20 / (120 * 30) = 0.5, so a height of 50.
    EXPECT_EQ(dlg->Working().tileHeight, int(h * 20 / (w * 30) * 100));
    EXPECT_LT(dlg->Working().tileHeight, 100);
    // Off again: fit returns to the full area.
    Press(dialog, BFD_KEEP_PROPORTIONS);
    EXPECT_EQ(dlg->Working().tileHeight, 100);
    Press(dialog, BFD_FIT);
    EXPECT_EQ(dlg->Working().flags & PATTERN_RELATIVE, 0);
    // The fill's tiles keep the image's own size: no size to type, no proportions to keep.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, BFD_WIDTH)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, BFD_KEEP_PROPORTIONS)));
    // Own size was still on beneath the fit. Only with both off can a size be typed and its
    // proportions kept.
    Press(dialog, BFD_OWN_SIZE);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, BFD_WIDTH)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, BFD_KEEP_PROPORTIONS)));
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
}

// Measures the layout around the button that folds the dialog, then unfolds it and compares with
// the first measurements.
TEST_F(BitmapFillDialog, LessEndsTheDialogBelowItsButtonAndMoreBringsEverythingBack) {
  WhenTheDialogRuns([&](HWND dialog) {
    // Gives screen coordinates, so positions taken before and after the fold can be compared only
    // as long as the dialog itself does not move.
    auto rectOf = [&](int id) {
      RECT r;
      GetWindowRect(GetDlgItem(dialog, id), &r);
      return r;
    };
    RECT full, client;
    GetWindowRect(dialog, &full);
    const RECT ok = rectOf(IDOK);
    ClickItem(dialog, BFD_EXPAND);
    RECT less;
    GetWindowRect(dialog, &less);
    GetClientRect(dialog, &client);
    const RECT expand = rectOf(BFD_EXPAND);
    // The casts give the three ids one type, which the braced list needs in order to be deduced.
    for (int id : {int(IDOK), int(IDCANCEL), int(BFD_HELP)})
      EXPECT_EQ(rectOf(id).top, expand.bottom + 8) << id;
    // The client area ends 21 pixels below the button.
    POINT below = {0, expand.bottom};
    // The client rectangle is in client coordinates and the button's in screen ones, so the point
    // is converted first. Only its y is used.
    ScreenToClient(dialog, &below);
    EXPECT_EQ(client.bottom, below.y + 21);
    for (int id : {BFD_OFFSET_X, BFD_SHIFT, BFD_ROWS, BFD_FIT, BFD_ORIGIN_GROUP})
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, id))) << id;
    ClickItem(dialog, BFD_EXPAND);
    RECT more;
    GetWindowRect(dialog, &more);
    // Only the height is compared, together with the top of OK: folding must lose nothing that
    // unfolding does not bring back.
    EXPECT_EQ(more.bottom - more.top, full.bottom - full.top);
    EXPECT_EQ(rectOf(IDOK).top, ok.top);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, BFD_SHIFT)));
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
}

TEST_F(BitmapFillDialog, Looks) {
  // Nothing is chosen or typed before the comparison, so the picture is that of the dialog as it
  // opens, and the edit must still return 0.
  WhenTheDialogRuns([&](HWND dialog) {
    ExpectLooksLikeGolden(dialog, "dialog_12190");
  });
  EXPECT_EQ(EditCurrentFill(), 0);
}

}  // namespace
