// The paper size dialog of Canvas Size: the anchors' offsets, the proportions kept as the
// fields are typed, the vertical offset answered from the bottom, the largest size, a drag in
// the preview freeing the anchor and Ctrl picking its cell, and the paper colour made current
// by OK only; the dialog's picture.
#include <cstring>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "document/dialogs/paper_size_dialog.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "raster/image.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/dialog_keys.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/shell/preferences.h"

namespace {

TEST(PaperAnchors, EachAnchorPlacesTheOldImage) {
  struct Case {
    int32_t width, height;  // the new paper over an old image of 100 x 50
    UINT anchor;
    int32_t x, y;
  };
  const Case cases[] = {
      // Widened by an odd 11: the extra pixel goes to the right of the middle anchors.
      {111, 80, 5675, 0, 0},  {111, 80, 5676, 5, 0},  {111, 80, 5677, 11, 0},
      {111, 80, 5678, 0, 15}, {111, 80, 5679, 5, 15}, {111, 80, 5680, 11, 15},
      {111, 80, 5681, 0, 30}, {111, 80, 5682, 5, 30}, {111, 80, 5683, 11, 30},
      // Narrowed: halves toward zero, negative offsets.
      {91, 41, 5676, -4, 0},  {91, 41, 5677, -9, 0},  {91, 41, 5679, -4, -4},
      {91, 41, 5680, -9, -4}, {91, 41, 5682, -4, -9}, {91, 41, 5683, -9, -9},
      // Free: the offsets stay.
      {300, 300, 5684, 7, 8},
  };
  for (const Case& c : cases) {
    PaperSizeState s = {};
    s.oldWidth = 100, s.oldHeight = 50, s.newWidth = c.width, s.newHeight = c.height;
    s.xOffset = 7, s.yOffset = 8, s.anchor = c.anchor;
    PaperSizePlaceByAnchor(&s);
    EXPECT_EQ(s.xOffset, c.x) << c.anchor << " on " << c.width;
    EXPECT_EQ(s.yOffset, c.y) << c.anchor << " on " << c.width;
  }
  // The cells of a 90 x 60 preview.
  EXPECT_EQ(PaperAnchorAt(90, 60, 5, 5), 5675u);
  EXPECT_EQ(PaperAnchorAt(90, 60, 45, 30), 5679u);
  EXPECT_EQ(PaperAnchorAt(90, 60, 89, 59), 5683u);
  EXPECT_EQ(PaperAnchorAt(90, 60, 80, 10), 5677u);
}

KeyStep NoteText(int id, std::string* out) {
  return [id, out](HWND dialog) {
    char text[64] = {};
    const LRESULT at = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    if (at >= 0) SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, WPARAM(at), LPARAM(text));
    *out = text;
  };
}

// A button pressed at (x, y) of the preview and the mouse moved to (toX, toY), Ctrl held when
// asked.
KeyStep DragInPreview(int x, int y, int toX, int toY, bool ctrl) {
  return [=](HWND dialog) {
    HWND preview = GetDlgItem(dialog, 110);
    SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON | (ctrl ? MK_CONTROL : 0), MAKELPARAM(toX, toY));
    SendMessageA(preview, WM_LBUTTONUP, 0, MAKELPARAM(toX, toY));
  };
}

std::string g_shot;

class PaperSize : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    const ColorRec teal = ClrPlain(CLR_RGB, 20, 140, 150, 0);
    record_ = DocFromBitmap(ImgCreate(IMG_RGB24, 100, 50, 2834646, 2834646, IMG_STORE_TILES,
                                      &teal, nullptr));
  }
  void TearDown() override {
    DocFree(&record_);
    ShellTest::TearDown();
  }
  DocRecord* record_ = nullptr;
};

TEST_F(PaperSize, TypedSizesKeepTheProportionsAndTheOffsetComesFromTheBottom) {
  struct Case {
    const char* name;
    std::vector<KeyStep> steps;
    int32_t width, height, x, y;
  };
  const Case cases[] = {
      {"the width typed, the height following", {Alt('W'), Retype("300")}, 300, 150, 100, 50},
      {"half a pixel away from zero", {Alt('W'), Retype("101")}, 101, 51, 0, 1},
      {"top left on a taller paper",
       {Alt('K'), Alt('H'), Retype("80"), Choose(111, 0)}, 100, 80, 0, 30},
      {"proportions switched on after the height",
       {Alt('K'), Alt('H'), Retype("100"), Alt('K')}, 200, 100, 50, 25},
      {"at most 30000 pixels", {Alt('W'), Retype("40000")}, 30000, 15000, 14950, 7475},
  };
  for (const Case& c : cases) {
    std::vector<KeyStep> steps = c.steps;
    steps.push_back(Press(VK_RETURN));
    Steps(steps);
    PaperSizeAnswer answer = {};
    ASSERT_EQ(RunPaperSizeDialog(record_, UNIT_PIXEL, &answer), 1) << c.name;
    EXPECT_EQ(answer.width, c.width) << c.name;
    EXPECT_EQ(answer.height, c.height) << c.name;
    EXPECT_EQ(answer.xOffset, c.x) << c.name;
    EXPECT_EQ(answer.yOffset, c.y) << c.name;
  }
  // In the document's inches at 72 dots per inch.
  Steps({Alt('W'), Retype("2"), Press(VK_RETURN)});
  PaperSizeAnswer answer = {};
  ASSERT_EQ(RunPaperSizeDialog(record_, UNIT_INCH, &answer), 1);
  EXPECT_EQ(answer.width, 144);
  EXPECT_EQ(answer.height, 72);
  EXPECT_EQ(RunPaperSizeDialog(nullptr, UNIT_PIXEL, &answer), 0);
}

TEST_F(PaperSize, ADragFreesTheAnchorAndCtrlPicksACell) {
  std::string afterDrag, afterCtrl;
  g_shot = "the dialog never ran";
  const VirtualClock clock;  // the fields' caret stays drawn in the picture
  Steps({WaitFor("Canvas Size"), Alt('W'), Retype("200"), Alt('K'), Alt('H'), Retype("150"),
         [](HWND dialog) { g_shot = CompareWindowGolden(dialog, "ui/shell", "dialog_12012"); }, DragInPreview(50, 30, 60, 30, false), NoteText(111, &afterDrag),
         DragInPreview(50, 30, 2, 2, true), NoteText(111, &afterCtrl), Press(VK_RETURN)});
  PaperSizeAnswer answer = {};
  ASSERT_EQ(RunPaperSizeDialog(record_, UNIT_PIXEL, &answer), 1);
  EXPECT_EQ(g_shot, "");
  EXPECT_EQ(afterDrag, "Where dragged");
  EXPECT_EQ(afterCtrl, "Top left");
  EXPECT_EQ(answer.xOffset, 0);
  EXPECT_EQ(answer.yOffset, 100);  // 150 - 50 - 0
}

TEST_F(PaperSize, GreyThroughInkCurvesAnswersAnEntryOfItsPalette) {
  DocRecord* inks = DocFromBitmap(
      ImgCreate(IMG_GRAY8, 40, 30, 2834646, 2834646, IMG_STORE_TILES, nullptr, nullptr));
  inks->colorMode = DOC_MODE_INKS;
  inks->palette = PalCreate(PAL_STD236, 0);
  ASSERT_NE(inks->palette, nullptr);
  Steps({Press(VK_RETURN)});
  PaperSizeAnswer answer = {};
  ASSERT_EQ(RunPaperSizeDialog(inks, UNIT_PIXEL, &answer), 1);
  // The white paper as the index of the palette's nearest entry, a grey level.
  EXPECT_EQ(answer.paper.model, CLR_GRAY);
  EXPECT_EQ(answer.paper.comp[0], PalNearestIndex(inks->palette, 255, 255, 255));
  // A level names an entry, shown as its colour: OK answers the same entry, whatever order its
  // red and blue come in.
  const int level = 40;
  int red, green, blue;
  ASSERT_TRUE(PalGetEntry(inks->palette, &red, &green, &blue, level));
  ASSERT_NE(red, blue);
  ColorRec entry = ClrPlain(CLR_GRAY, level, 0, 0, 0);
  SelectCurrentColor(0, &entry);
  Steps({Press(VK_RETURN)});
  ASSERT_EQ(RunPaperSizeDialog(inks, UNIT_PIXEL, &answer), 1);
  EXPECT_EQ(answer.paper.model, CLR_GRAY);
  EXPECT_EQ(answer.paper.comp[0], level);
  ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  SelectCurrentColor(0, &white);
  DocFree(&inks);
}

TEST_F(PaperSize, OnlyOKMakesThePaperColourCurrent) {
  // The drop-down offers the entries of the current palette kind after the colour itself.
  ColorContext* context = CmsCurrentContext();
  ASSERT_NE(context, nullptr);
  const ColorRec red = ClrPlain(CLR_RGB, 200, 30, 40, 0);
  const int at = PalKindAppend(context, context->currentKind, &red, "red");
  ASSERT_GE(at, 0);
  ColorRec before = {};
  GetCurrentColor(0, &before);
  Steps({Choose(113, at + 1), Press(VK_ESCAPE)});
  PaperSizeAnswer answer = {};
  EXPECT_EQ(RunPaperSizeDialog(record_, UNIT_PIXEL, &answer), 0);
  ColorRec now = {};
  GetCurrentColor(0, &now);
  EXPECT_EQ(std::memcmp(now.comp, before.comp, 4), 0);

  Steps({Choose(113, at + 1), Press(VK_RETURN)});
  ASSERT_EQ(RunPaperSizeDialog(record_, UNIT_PIXEL, &answer), 1);
  GetCurrentColor(0, &now);
  EXPECT_NE(std::memcmp(answer.paper.comp, before.comp, 3), 0) << "another colour was chosen";
  EXPECT_EQ(std::memcmp(now.comp, answer.paper.comp, 4), 0);
  EXPECT_EQ(std::memcmp(now.comp, red.comp, 3), 0);
  SelectCurrentColor(0, &before);
  PalKindClear(context, context->currentKind);
}

}  // namespace
