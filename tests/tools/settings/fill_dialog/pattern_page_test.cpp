// The pattern fill page over the current fill: its controls show the fill's settings keys and
// OK writes the edited tiles back through them; the size buttons and the relative size; the
// list's import and delete; its look.
#include <gtest/gtest.h>

#include <string>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/bytes.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tests/platform/user/golden.h"
#include "tests/tools/settings/fill_dialog/fill_dialog_fixture.h"
#include "tools/settings/pattern_editor.h"
#include "tools/settings/pattern_grid.h"
#include "tools/settings/pattern_library.h"
#include "tools/settings/pattern_page.h"
#include "ui/controls/value_field_api.h"

namespace {

CPatternPage* PageOf(HWND page) {
  // The result is null when the handle has no window object or one of another class, so callers
  // can check with it that the right page opened.
  return dynamic_cast<CPatternPage*>(CWnd::FromHandlePermanent(page));
}

CPatternEditor* EditorOf(HWND editor) {
  return dynamic_cast<CPatternEditor*>(CWnd::FromHandlePermanent(editor));
}

// A press of a mouse button in a cell of the editor's grid, three quarters across and down.
void PressCell(HWND editor, int column, int row, UINT message) {
  const CPatternEditor* e = EditorOf(editor);
  const RECT g = e->GridRect();
  const int n = e->Grid().size;
  const int w = g.right - g.left, h = g.bottom - g.top;
  // The product is taken before the division to keep the precision of whole pixels. In a grid of
  // 16, column 2 gives 11/64 of the width, which is 2.75 cells; the side of the cell's middle
  // matters to a pen of even width, which has no middle cell.
  const int x = g.left + (4 * column + 3) * w / (4 * n), y = g.top + (4 * row + 3) * h / (4 * n);
  SendMessageA(editor, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON,
               MAKELPARAM(x, y));
}

// The library's pattern as its first bytes of bits.
std::string PatternBits(int index, size_t count) {
  // The block belongs to this function once read, so it is unlocked and freed before the return.
  MemBlock* block = PatternLibraryRead(index);
  if (block == nullptr) return "none";
  const auto* r = static_cast<const char*>(MemBlockLock(block));
  // The bytes are copied while the block is locked, as r is good only until the unlock. The
  // explicit count keeps zero bytes in the string.
  std::string bits(r + PATTERN_HEAD_BYTES, count);
  MemBlockUnlock(block);
  MemBlockFree(block);
  return bits;
}

// A library of two white 16-pixel patterns, the second with its top left cell black.
void TwoPatterns() {
  // The old file goes before the library is opened, so that the two patterns get the indexes 0 and
  // 1 asserted below.
  std::remove(PatternLibraryPath());
  PatternLibraryOpen();
  PatternGrid grid;
  PatternGridClear(&grid, 16);
  grid.pen = 1;
  for (int i = 0; i < 2; ++i) {
    // The grid carries over from the first pass, which has already stored it white, so this one
    // cell is the whole difference between the two patterns.
    if (i == 1) PatternGridPaint(&grid, 0, 0, true);
    MemBlock* record = PatternGridRecord(grid);
    ASSERT_EQ(PatternLibraryAdd(record), i);
    // Adding leaves the record with this function, which frees it on both passes.
    MemBlockFree(record);
  }
}

// The section's name is itself a string resource, as are the key names below, so the tests name a
// setting by its resource id.
std::string Section() { return ResLoadString(14); }

void SetKey(UINT id, int value) { IniSetInt(Section().c_str(), ResLoadString(id), value); }
// The -1 stands for a missing key and differs from the values the tests expect, so a key that was
// not written fails the comparison.
int GetKey(UINT id) { return IniGetInt(Section().c_str(), ResLoadString(id), -1); }

double Shown(HWND page, int id) { return VfGetValue(page, id, VF_INTERNAL); }

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

// The page keeps its extended part open or closed for the program's run, whatever an earlier
// case left: these put it as the case wants it.
void Expand(HWND page) {
  // The visibility of the offset field stands for the state of the extended part, and the button
  // is clicked only if that state is the wrong one.
  if (!IsWindowVisible(GetDlgItem(page, PP_OFFSET_X))) ClickItem(page, PP_MORE);
}
void Collapse(HWND page) {
  if (IsWindowVisible(GetDlgItem(page, PP_OFFSET_X))) ClickItem(page, PP_LESS);
}

void Select(HWND page, int entry) {
  // Setting the selection by message sends the parent no notification, so the LBN_SELCHANGE that a
  // user's click would cause is sent by hand after it.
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
  // The keys are set between the exit and the startup: the exit writes the settings out and would
  // overwrite them, and the startup reads them in.
  for (const auto& k : keys) SetKey(UINT(k[0]), k[1]);
  ASSERT_EQ(PatternFileSetCurrent(1), 1);
  ASSERT_EQ(FillSettingsStartup(), 1);
  // The count starts here, so that the 1 expected below belongs to the page's OK and not to the
  // startup.
  g_notices = 0;
  // The function is only handed over here. It runs inside PatternPageRun below, while the page is
  // open, so its expectations are checked before that call returns.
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
    // Lengths count 254000 to the inch: the medium tile's 127000 is half an inch and the large one
    // is a full inch.
    EXPECT_EQ(Shown(page, PP_WIDTH), 254000);
    TypeInto(page, PP_OFFSET_X, "40");
    // Typed in inches: 1.5 x 254000 = 381000, the height expected in the keys below.
    TypeInto(page, PP_HEIGHT, "1.5");
    EXPECT_FALSE(Checked(page, PP_LARGE)) << "width and height differ";
    Press(page, PP_ROWS);
    ClickItem(page, IDOK);
  });
  // The run returns 1 for OK; the tests that leave the page without OK expect 0.
  EXPECT_EQ(PatternPageRun(0), 1);
  EXPECT_EQ(g_notices, 1);
  FillSettingsExit();
  // The offset down (20) and the shift (30) were not touched and must come back as they were set,
  // while the shift's direction has gone from columns to 0 for rows.
  const int written[][2] = {{6251, 8},  {6263, 254000}, {6264, 381000}, {6265, 40},
                            {6266, 20}, {6267, 30},     {6268, 0}};
  for (const auto& k : written) EXPECT_EQ(GetKey(UINT(k[0])), k[1]) << k[0];
  ASSERT_EQ(FillSettingsStartup(), 1);
}

TEST_F(PatternPage, TheSizeButtonsAndTheRelativeSizeTakeTheFieldsOfTheirMode) {
  // This is a copy, not a reference, so that the comparison after Cancel has the old values to
  // hold against the settings.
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
    // tileWidth changes its unit with the relative flag: a percentage while it is set, a length
    // otherwise. Code that reads the width has to look at the flag first.
    EXPECT_EQ(p->Working().tileWidth, 100);
    EXPECT_TRUE(Checked(page, PP_LARGE)) << "100 percent";
    Press(page, PP_SMALL);
    EXPECT_EQ(p->Working().tileWidth, 25);
    EXPECT_EQ(Shown(page, PP_HEIGHT_PERCENT), 25);
    Press(page, PP_RELATIVE);  // off: the length fields' size again
    EXPECT_EQ(p->Working().flags & PATTERN_RELATIVE, 0);
    // The length comes back because the two modes have fields of their own: the 25 chosen as a
    // percentage did not touch the 127000.
    EXPECT_EQ(p->Working().tileWidth, 127000);
    EXPECT_TRUE(Checked(page, PP_MEDIUM));
    ClickItem(page, IDCANCEL);
  });
  EXPECT_EQ(PatternPageRun(0), 0);
  EXPECT_EQ(g_notices, 0);
  // The comparison takes in the whole record, the temporary block's handle included, so Cancel
  // must not even swap that block for an equal one.
  EXPECT_EQ(std::memcmp(&CurrentFillSettings().Pattern(), &before, sizeof before), 0);
}

TEST_F(PatternPage, ImportAddsToTheListAndDeleteTakesTheListsCurrentEntry) {
  const std::string outside = (folder_ / "third.png").string();
  ASSERT_TRUE(Convert("-size 8x8 xc:'#336699'", outside));
  const std::string text = (folder_ / "notes.png").string();
  // Three bytes of text under a picture's extension: the import has to judge the content and
  // refuse the file.
  WriteBytes(text, {'n', 'o', 't'});
  // The answers go to the message boxes in the order these appear; the refused import uses the
  // first.
  g_boxAnswers = {IDOK, IDOK};
  WhenTheDialogRuns([&](HWND page) {
    CPatternPage* p = PageOf(page);
    EXPECT_EQ(p->ListIndex(), 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, PP_DELETE)));
    // The answer is set before the click, because the file dialog opens and closes within the
    // handling of that click.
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
    // The import has made its file the current one, yet Delete stays off until an entry is chosen
    // in the list.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, PP_DELETE)));
    // The second entry chosen and deleted: the list's current entry (the first) is shown.
    Select(page, 1);
    EXPECT_EQ(p->ListIndex(), 1);
    ClickItem(page, PP_DELETE);
    EXPECT_EQ(PatternFileCount(), 2);
    EXPECT_EQ(p->ListIndex(), 0);
    ImgHandle* best = ImageRefBestHandle(p->CurrentImage());
    ASSERT_NE(best, nullptr);
    // The width tells the files apart: 20 pixels for the first one's picture against 8 for the
    // imported one.
    EXPECT_EQ(best->image->width, 20);
    // The import was at index 2 and moved down to 1 with the deletion before it.
    Select(page, 1);  // the imported file, now second
    ClickItem(page, IDOK);
  });
  EXPECT_EQ(PatternPageRun(0), 1);
  EXPECT_EQ(BlockSize(CurrentFillSettings().Pattern().tempBlock), (std::pair{8, 8}));
  EXPECT_EQ(PatternFileCurrent(), 1);
  EXPECT_EQ(std::string(g_app->m_fillContext->patternFile), outside);
}

TEST_F(PatternPage, TheTwoColourKindEditsTheLibraryAndOkMakesItTheFill) {
  TwoPatterns();
  const std::string picture = (folder_ / "picture.png").string();
  // The left half, columns 0 to 19, is black and the rest white, so the picture has just the two
  // colours a pattern can hold.
  ASSERT_TRUE(Convert("-size 40x20 xc:white -fill black -draw 'rectangle 0,0 19,19'", picture));
  g_boxAnswers = {IDOK};
  WhenTheDialogRuns([&](HWND page) {
    CPatternPage* p = PageOf(page);
    // The page opens on the full colour kind, where the colour buttons are hidden and there is
    // nothing for the pattern editor to edit.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, PP_FORE)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, PP_EDIT)));
    Press(page, PP_TWO_COLOUR);
    EXPECT_EQ(p->Kind(), PP_TWO_COLOUR);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, PP_FORE)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, PP_EDIT)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, PP_DELETE))) << "after a kind change";
    EXPECT_EQ(SendDlgItemMessageA(page, PP_LIST, LB_GETCOUNT, 0, 0), 2);
    Select(page, 1);
    EXPECT_EQ(p->TwoColourIndex(), 1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, PP_DELETE)));

    // The editor starts from the chosen pattern; its new pattern joins the library, chosen.
    WhenTheDialogRuns([&](HWND editor) {
      ASSERT_NE(EditorOf(editor), nullptr);
      EXPECT_TRUE(PatternGridIsBlack(EditorOf(editor)->Grid(), 0, 0));
      Press(editor, PE_PEN_4);
      PressCell(editor, 2, 2, WM_LBUTTONDOWN);  // cells 1 to 4 across and down
      Press(editor, PE_PEN_1);
      // The right button paints white, which takes one cell back out of the black square just
      // drawn.
      PressCell(editor, 4, 1, WM_RBUTTONDOWN);
      ClickItem(editor, IDOK);
    });
    // The click returns only after the editor has closed, so its function had to be handed over
    // before, and the library can be looked at straight after.
    ClickItem(page, PP_EDIT);
    EXPECT_EQ(PatternLibraryCount(), 3);
    EXPECT_EQ(p->TwoColourIndex(), 2);
    EXPECT_EQ(SendDlgItemMessageA(page, PP_LIST, LB_GETCURSEL, 0, 0), 2);
    // A row of 16 cells is two bytes, the leftmost cell in the top bit and 1 for white. Row 0 has
    // cell 0 black: 7F FF. Row 1 has cells 1 to 4 black, 87, and cell 4 made white again, 8F. Row
    // 2 keeps all four: 87 FF.
    EXPECT_EQ(PatternBits(2, 6), std::string("\x7F\xFF\x8F\xFF\x87\xFF", 6));

    // A picture made into a pattern of sides rounded up to 32.
    AnswerFileDialog(picture);
    ClickItem(page, PP_IMPORT);
    Serve();
    EXPECT_EQ(PatternLibraryCount(), 4);
    EXPECT_EQ(p->TwoColourIndex(), 3);
    MemBlock* imported = PatternLibraryRead(3);
    ASSERT_NE(imported, nullptr);
    const auto* r = static_cast<const uint8_t*>(MemBlockLock(imported));
    // The picture is 40 x 20, so the width at byte 4 goes up to 64 and the height at byte 8 to 32.
    EXPECT_EQ(LeGetU32(r + 4), 64u);
    EXPECT_EQ(LeGetU32(r + 8), 32u);
    MemBlockUnlock(imported);
    MemBlockFree(imported);

    // The first pattern deleted: the others move down, the first of them chosen.
    Select(page, 0);
    ClickItem(page, PP_DELETE);
    EXPECT_EQ(PatternLibraryCount(), 3);
    EXPECT_EQ(p->TwoColourIndex(), 0);
    EXPECT_EQ(SendDlgItemMessageA(page, PP_LIST, LB_GETCOUNT, 0, 0), 3);
    Select(page, 1);
    ClickItem(page, IDOK);
  });
  EXPECT_EQ(PatternPageRun(0), 1);
  EXPECT_EQ(g_notices, 1);
  FillSettings& fill = CurrentFillSettings();
  EXPECT_EQ(fill.GetKind(), CURRENT_FILL_TWO_COLOUR);
  EXPECT_EQ(fill.TwoColourIndex(), 1);
  FillSettingsExit();
  EXPECT_EQ(GetKey(6251), FILL_CODE_TWO_COLOUR);
  // The index saved is that of the entry chosen last, after the deletion had moved the entries
  // down.
  EXPECT_EQ(GetKey(6272), 1);
  // A fresh startup shows that the keys alone are enough to bring the two-colour fill back.
  ASSERT_EQ(FillSettingsStartup(), 1);
  EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_TWO_COLOUR);
}

TEST_F(PatternPage, TheEditorsNewSizeStartsWhiteAndCancelAddsNothing) {
  TwoPatterns();
  WhenTheDialogRuns([&](HWND editor) {
    CPatternEditor* e = EditorOf(editor);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Grid().size, 32) << "a pattern of another size is not taken";
    PressCell(editor, 5, 5, WM_LBUTTONDOWN);
    EXPECT_TRUE(PatternGridIsBlack(e->Grid(), 5, 5));
    // Choosing a size starts a new grid, so the cell painted black just before is white again.
    Press(editor, PE_SIZE_16);
    EXPECT_EQ(e->Grid().size, 16);
    EXPECT_FALSE(PatternGridIsBlack(e->Grid(), 5, 5));
    ClickItem(editor, IDCANCEL);
  });
  PatternGrid grid;
  PatternGridClear(&grid, 16);
  // The size is set after the clearing, so the record says 8 x 8 while its cells are known to be
  // white.
  grid.size = 8;  // a record of 8 x 8
  MemBlock* small = PatternGridRecord(grid);
  // The editor opens and the function above runs here. The -1 says that no pattern was added,
  // which the unchanged count of 2 confirms.
  EXPECT_EQ(PatternEditorRun(0, small), -1);
  MemBlockFree(small);
  EXPECT_EQ(PatternLibraryCount(), 2);
}

TEST_F(PatternPage, EditorLooks) {
  TwoPatterns();
  MemBlock* second = PatternLibraryRead(1);
  WhenTheDialogRuns([&](HWND editor) {
    Press(editor, PE_PEN_8);
    PressCell(editor, 7, 7, WM_LBUTTONDOWN);
    ExpectLooksLikeGolden(editor, "dialog_22533");
  });
  // The record has to live until the run is over, so it is freed only after it.
  EXPECT_EQ(PatternEditorRun(0, second), -1);
  MemBlockFree(second);
}

TEST_F(PatternPage, TwoColourLooks) {
  TwoPatterns();
  WhenTheDialogRuns([&](HWND page) {
    // The golden image shows the page closed up, and an earlier test may have left it expanded.
    Collapse(page);
    Press(page, PP_TWO_COLOUR);
    Select(page, 1);
    ExpectLooksLikeGolden(page, "page_23001_two_colour");
  });
  EXPECT_EQ(PatternPageRun(0), 0);
}

TEST_F(PatternPage, Looks) {
  WhenTheDialogRuns([&](HWND page) {
    Expand(page);
    ExpectLooksLikeGolden(page, "page_23001");
  });
  EXPECT_EQ(PatternPageRun(0), 0);
}

}  // namespace
