// Edit Fill's sheet in the running application: the choices made in its two panes with OK fill
// as the command does when given them directly, and one undo brings the photo back; Cancel
// leaves image, undo list and history; Reset; a kind button takes the
// source back to the current fill; a CMYK image's merge modes; picking the current fill's colour
// from the document; the ink colours of a grey image shown through ink curves; and the sheet's
// looks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "automation/command_history.h"
#include "color/convert.h"
#include "document/commands/fill_command.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/msgbox.h"
#include "platform/user/rect.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette.h"
#include "raster/pixel.h"
#include "raster/view_map.h"
#include "tests/tools/settings/fill_dialog/fill_dialog_fixture.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fill_sheet.h"
#include "tools/settings/pattern_grid.h"
#include "tools/settings/pattern_library.h"
#include "tools/settings/tool_panel.h"
#include "foundation/units.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_view.h"
#include "ui/shell/preferences.h"

namespace {

constexpr int MENU_FLAGS = RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND;

CFillSheet* SheetOf(HWND dialog) {
  return dynamic_cast<CFillSheet*>(CWnd::FromHandlePermanent(dialog));
}

// The pane shown on tab `index` of the sheet.
HWND Pane(HWND dialog, int index) {
  CFillSheet* sheet = SheetOf(dialog);
  if (!sheet) return 0;
  sheet->SetActivePage(index);
  return index == 0 ? sheet->m_fillPane->m_hWnd : sheet->m_transparencyPane->m_hWnd;
}

// The entry of the drop-down `id` whose data (or position, for `byData` false) is `value`,
// chosen as a user's choice is told.
void Choose(HWND pane, int id, int value, bool byData) {
  const HWND combo = GetDlgItem(pane, id);
  LRESULT at = value;
  if (byData) {
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (at = 0; at < count && SendMessageA(combo, CB_GETITEMDATA, WPARAM(at), 0) != value; ++at) {
    }
  }
  SendMessageA(combo, CB_SETCURSEL, WPARAM(at), 0);
  SendMessageA(pane, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(combo));
}

std::vector<int> ComboData(HWND combo) {
  std::vector<int> ids;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) ids.push_back(int(SendMessageA(combo, CB_GETITEMDATA, WPARAM(i), 0)));
  return ids;
}

// The screen's colour at a screen point (blue, green, red).
ColorRec ScreenColour(POINT at) {
  Surface screen;
  if (!HeadlessScreenshot(&screen) || at.x < 0 || at.y < 0 || at.x >= screen.width ||
      at.y >= screen.height)
    return {};
  const uint32_t pixel = SurfaceRow(screen, at.y)[at.x];
  return ClrPlain(CLR_RGB, uint8_t(pixel), uint8_t(pixel >> 8), uint8_t(pixel >> 16), 0);
}

// The centre of a window on the screen.
POINT CentreOf(HWND window) {
  RECT box;
  GetWindowRect(window, &box);
  return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// A mouse message to the window holding the mouse, at a screen point.
void MouseAt(HWND window, UINT message, POINT screen) {
  ScreenToClient(window, &screen);
  SendMessageA(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
               MAKELPARAM(screen.x, screen.y));
}

int g_beeps = 0;

class FillSheet : public FillDialogs {
 protected:
  void SetUp() override {
    FillDialogs::SetUp();
    doc_ = app_->GetActiveDocument();
    ASSERT_NE(doc_, nullptr);
    photo_ = ImageBytes(doc_->record->objects->bitmap);
  }
  std::vector<uint8_t> Pixels() const { return ImageBytes(doc_->record->objects->bitmap); }

  CImageDocument* doc_ = nullptr;
  std::vector<uint8_t> photo_;
};

TEST_F(FillSheet, ATwoColourFillTilesThePhotoInItsColoursAndUndoBringsItBack) {
  // A 16-pixel pattern whose top left quarter is black: a quarter of the photo takes the fore
  // colour, the rest the back colour.
  std::remove(PatternLibraryPath());
  PatternLibraryOpen();
  PatternGrid grid;
  PatternGridClear(&grid, 16);
  grid.pen = 8;
  PatternGridPaint(&grid, 0, 0, true);
  MemBlock* record = PatternGridRecord(grid);
  ASSERT_EQ(PatternLibraryAdd(record), 0);
  MemBlockFree(record);
  FillSettings& fill = CurrentFillSettings();
  fill.Pattern().flags = PATTERN_IMAGE_SIZE;
  fill.SetTwoColour(0, ClrPlain(CLR_RGB, 0, 0, 255, 0), ClrPlain(CLR_RGB, 255, 0, 0, 0));

  auto* command = new CFillCommand(doc_, nullptr);
  command->block.words[FILL_WORD_SOURCE] = FILL_SOURCE_CURRENT;
  ASSERT_EQ(RunCommand(command, RUN_COMMIT), 1);
  WaitIdle(doc_);
  const ImageHeader* bitmap = doc_->record->objects->bitmap;
  ASSERT_EQ(bitmap->type, IMG_RGB24);
  const std::vector<uint8_t> filled = Pixels();
  const size_t rowBytes = size_t(bitmap->width * 3 + 3) / 4 * 4;
  int red = 0, blue = 0;
  for (int y = 0; y < bitmap->height; ++y) {
    for (int x = 0; x < bitmap->width; ++x) {
      const uint8_t* p = &filled[y * rowBytes + x * 3];
      red += p[0] == 0 && p[1] == 0 && p[2] == 255;
      blue += p[0] == 255 && p[1] == 0 && p[2] == 0;
    }
  }
  EXPECT_EQ(red, bitmap->width * bitmap->height / 4);
  EXPECT_EQ(red + blue, bitmap->width * bitmap->height);

  doc_->OnEditUndo();
  WaitIdle(doc_);
  EXPECT_EQ(Pixels(), photo_) << "one undo back, byte for byte";
}

TEST_F(FillSheet, ChoicesWithOkFillAsTheCommandGivenThemAndUndoBringsThePhotoBack) {
  constexpr int MULTIPLY = 6354;
  WhenTheDialogRuns([&](HWND dialog) {
    ASSERT_NE(SheetOf(dialog), nullptr);
    const HWND fill = Pane(dialog, 0);
    Press(fill, FILL_SOURCE_PAINT);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(fill, FSP_EDIT))) << "only the current fill edits";
    Choose(fill, FSP_MERGE, MULTIPLY, true);
    const HWND transparency = Pane(dialog, 1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(transparency, TSP_START))) << "no transparency";
    Choose(transparency, TSP_TYPE, FILL_TRANSPARENCY_UNIFORM, false);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(transparency, TSP_START)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(transparency, TSP_END)));
    TypeInto(transparency, TSP_START, "50");
    ClickItem(dialog, IDOK);
  });
  const INT_PTR entries = doc_->history->GetCount();
  ASSERT_EQ(RunCommand(new CFillCommand(doc_, nullptr), MENU_FLAGS), 1);
  WaitIdle(doc_);
  const std::vector<uint8_t> filled = Pixels();
  ASSERT_NE(filled, photo_);
  EXPECT_EQ(doc_->history->GetCount(), entries + 1);
  ASSERT_FALSE(doc_->undoList.IsEmpty());
  const auto* made = dynamic_cast<CFillCommand*>(doc_->undoList.GetHead());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->block.words[FILL_WORD_SOURCE], FILL_SOURCE_PAINT);
  EXPECT_EQ(made->block.words[FILL_WORD_MERGE], MULTIPLY);
  EXPECT_EQ(made->block.words[FILL_WORD_TYPE], FILL_TRANSPARENCY_UNIFORM);
  EXPECT_EQ(made->block.words[FILL_WORD_START], 50);

  doc_->OnEditUndo();
  WaitIdle(doc_);
  ASSERT_EQ(Pixels(), photo_) << "one undo back, byte for byte";

  // The same block given to the command directly.
  auto* direct = new CFillCommand(doc_, nullptr);
  direct->block.words[FILL_WORD_SOURCE] = FILL_SOURCE_PAINT;
  direct->block.words[FILL_WORD_MERGE] = MULTIPLY;
  direct->block.words[FILL_WORD_TYPE] = FILL_TRANSPARENCY_UNIFORM;
  direct->block.words[FILL_WORD_START] = 50;
  ASSERT_EQ(RunCommand(direct, RUN_COMMIT), 1);
  WaitIdle(doc_);
  EXPECT_EQ(Pixels(), filled);
  // At full opacity the fill differs.
  doc_->OnEditUndo();
  WaitIdle(doc_);
  auto* opaque = new CFillCommand(doc_, nullptr);
  opaque->block.words[FILL_WORD_SOURCE] = FILL_SOURCE_PAINT;
  opaque->block.words[FILL_WORD_MERGE] = MULTIPLY;
  ASSERT_EQ(RunCommand(opaque, RUN_COMMIT), 1);
  WaitIdle(doc_);
  EXPECT_NE(Pixels(), filled);
}

TEST_F(FillSheet, CancelLeavesImageUndoListAndHistory) {
  const INT_PTR entries = doc_->history->GetCount();
  const INT_PTR undos = doc_->undoList.GetCount();
  WhenTheDialogRuns([&](HWND dialog) {
    Press(Pane(dialog, 0), FILL_SOURCE_PAPER);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CFillCommand(doc_, nullptr), MENU_FLAGS), 0);
  WaitIdle(doc_);
  EXPECT_EQ(Pixels(), photo_);
  EXPECT_EQ(doc_->undoList.GetCount(), undos);
  EXPECT_EQ(doc_->history->GetCount(), entries);
}

// Reset takes merge mode, levels and type back and is disabled again, the source staying; OK
// keeps no handles from a played block, as the types offered place none.
TEST_F(FillSheet, ResetTakesTheChoicesBackAndOkDropsHandles) {
  WhenTheDialogRuns([&](HWND dialog) {
    const HWND reset = GetDlgItem(dialog, FS_RESET);
    ASSERT_NE(reset, HWND(0));
    EXPECT_FALSE(IsWindowEnabled(reset));
    Pane(dialog, 1);
    EXPECT_FALSE(IsWindowEnabled(reset)) << "showing the levels changes nothing";
    const HWND fill = Pane(dialog, 0);
    Press(fill, FILL_SOURCE_PAPER);
    EXPECT_FALSE(IsWindowEnabled(reset)) << "the source is not taken back";
    Choose(fill, FSP_MERGE, 6354, true);
    EXPECT_TRUE(IsWindowEnabled(reset));
    const HWND transparency = Pane(dialog, 1);
    Choose(transparency, TSP_TYPE, FILL_TRANSPARENCY_UNIFORM, false);
    TypeInto(transparency, TSP_START, "30");
    ClickItem(dialog, FS_RESET);
    EXPECT_FALSE(IsWindowEnabled(reset));
    EXPECT_EQ(SendDlgItemMessageA(transparency, TSP_TYPE, CB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(transparency, TSP_START)));
    EXPECT_EQ(VfGetValue(transparency, TSP_START, UNIT_COUNT_WHOLE), 0);
    EXPECT_EQ(VfGetValue(transparency, TSP_END, UNIT_COUNT_WHOLE), 100);
    const HWND merge = GetDlgItem(Pane(dialog, 0), FSP_MERGE);
    EXPECT_EQ(SendMessageA(merge, CB_GETITEMDATA, SendMessageA(merge, CB_GETCURSEL, 0, 0), 0),
              6350);
    ClickItem(dialog, IDOK);
  });
  auto* command = new CFillCommand(doc_, nullptr);
  for (int word = FILL_WORD_HANDLE_COUNT; word < FILL_WORDS; ++word) command->block.words[word] = 7;
  ASSERT_EQ(RunCommand(command, MENU_FLAGS), 1);
  const int32_t* words = command->block.words;
  EXPECT_EQ(words[FILL_WORD_SOURCE], FILL_SOURCE_PAPER);
  EXPECT_EQ(words[FILL_WORD_MERGE], 6350);
  EXPECT_EQ(words[FILL_WORD_START], 0);
  EXPECT_EQ(words[FILL_WORD_END], 100);
  EXPECT_EQ(words[FILL_WORD_TYPE], FILL_TRANSPARENCY_NONE);
  for (int word = FILL_WORD_HANDLE_COUNT; word < FILL_WORDS; ++word) EXPECT_EQ(words[word], 0) << word;
}

TEST_F(FillSheet, AKindButtonTakesTheSourceBackToTheCurrentFill) {
  WhenTheDialogRuns([&](HWND dialog) {
    const HWND fill = Pane(dialog, 0);
    EXPECT_EQ(SheetOf(dialog)->m_fillPane->m_highlighted,
              FSP_KIND_FIRST + int(CURRENT_FILL_PATTERN) - 1);
    Press(fill, FILL_SOURCE_PAINT);
    Press(fill, FSP_KIND_FIRST + int(CURRENT_FILL_FOUNTAIN) - 1);
    EXPECT_EQ(SheetOf(dialog)->m_fillPane->m_highlighted,
              FSP_KIND_FIRST + int(CURRENT_FILL_FOUNTAIN) - 1);
    EXPECT_EQ(IsDlgButtonChecked(fill, FILL_SOURCE_CURRENT), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(fill, FILL_SOURCE_PAINT), BST_UNCHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(fill, FSP_EDIT)));
    EXPECT_EQ(SheetOf(dialog)->m_block->words[FILL_WORD_SOURCE], FILL_SOURCE_CURRENT);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CFillCommand(doc_, nullptr), MENU_FLAGS), 0);
  EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_FOUNTAIN);
  EXPECT_EQ(g_notices, 1);
}

TEST_F(FillSheet, ACmykImageOffersItsOwnModesAndDropsAStoredRgbOne) {
  const HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 80,
                                     app_->m_pMainWnd->m_hWnd, 0, 0, nullptr);
  ASSERT_NE(combo, HWND(0));
  EXPECT_EQ(FillMergeModeIds(combo, IMG_CMYK32, 6368), 6350);
  std::vector<int> expected;
  for (int id = 6350; id <= 6366; ++id) expected.push_back(id);
  expected.insert(expected.end(), {6370, 6372, 6371, 6373});
  EXPECT_EQ(ComboData(combo), expected);
  EXPECT_EQ(FillMergeModeIds(combo, IMG_CMYK32, 6372), 6372);
  DestroyWindow(combo);
}

TEST_F(FillSheet, Looks) {
  WhenTheDialogRuns([&](HWND dialog) { ExpectLooksLikeGolden(dialog, "fill_sheet_12191"); });
  EXPECT_EQ(RunCommand(new CFillCommand(doc_, nullptr), MENU_FLAGS), 0);
  // The transparency pane, its swatch the grey of a uniform 30 per cent.
  WhenTheDialogRuns([&](HWND dialog) {
    const HWND transparency = Pane(dialog, 1);
    Choose(transparency, TSP_TYPE, FILL_TRANSPARENCY_UNIFORM, false);
    TypeInto(transparency, TSP_START, "30");
    ExpectLooksLikeGolden(dialog, "fill_sheet_12193");
  });
  EXPECT_EQ(RunCommand(new CFillCommand(doc_, nullptr), MENU_FLAGS), 0);
}

// Pick mode: the pick button makes the current fill uniform and holds the mouse; a release over
// the photo takes its pixel, one beside the sheet beeps, and a press in the preview ends the mode
// and goes on to the preview; losing the mouse and a kind button end it too.
TEST_F(FillSheet, PickModeTakesTheColourOfThePhotosPixel) {
  MessageBeepSetHook([](UINT) { ++g_beeps; });
  g_beeps = 0;
  CImageView* view = DocGetActiveView(doc_->record);
  ASSERT_NE(view, nullptr);
  // The photo's pixel (10, 20) on the screen, and its colour.
  POINT over, pixel = {10, 20};
  CtxImageToDevice(&over, view->m_ctx, &pixel);
  ClientToScreen(view->m_hWnd, &over);
  ColorRec photo = {};
  ASSERT_EQ(ImgGetPixel(&photo, doc_->record->objects->bitmap, pixel.x, pixel.y), 1);
  ColorRec picked = {};
  WhenTheDialogRuns([&](HWND dialog) {
    CFillSheet* sheet = SheetOf(dialog);
    ASSERT_NE(sheet, nullptr);
    const HWND pane = Pane(dialog, 0);
    Press(pane, FILL_SOURCE_PAINT);
    RECT box;
    GetWindowRect(dialog, &box);
    ASSERT_FALSE(PtInRect(&box, over)) << "the photo shows beside the sheet";
    g_notices = 0;
    ClickItem(pane, FSP_PICK);
    EXPECT_EQ(sheet->m_fillPane->m_picking, 1);
    EXPECT_EQ(GetCapture(), pane);
    EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_UNIFORM);
    EXPECT_EQ(sheet->m_fillPane->m_highlighted, FSP_KIND_FIRST);
    EXPECT_EQ(sheet->m_block->words[FILL_WORD_SOURCE], FILL_SOURCE_CURRENT);
    // A press over the photo waits for the release, which picks and keeps the mode.
    MouseAt(pane, WM_LBUTTONDOWN, over);
    MouseAt(pane, WM_LBUTTONUP, over);
    picked = CurrentFillSettings().Color();
    EXPECT_EQ(sheet->m_fillPane->m_picking, 1);
    EXPECT_GT(g_notices, 1);
    // The main window's own frame, outside its child windows: a beep, and the mode stays.
    RECT frame;
    GetWindowRect(AfxGetMainWnd()->m_hWnd, &frame);
    const POINT edge = {frame.left + 1, frame.top + 1};
    ASSERT_FALSE(PtInRect(&box, edge));
    MouseAt(pane, WM_LBUTTONUP, edge);
    EXPECT_EQ(g_beeps, 1);
    EXPECT_EQ(sheet->m_fillPane->m_picking, 1);
    // A press in the preview ends the mode and starts a linear transparency there.
    const HWND preview = GetDlgItem(dialog, FS_PREVIEW);
    MouseAt(pane, WM_LBUTTONDOWN, CentreOf(preview));
    EXPECT_EQ(sheet->m_fillPane->m_picking, 0);
    EffectDialogTest::Serve();
    EXPECT_EQ(sheet->m_block->words[FILL_WORD_TYPE], 2);
    MouseAt(preview, WM_LBUTTONUP, CentreOf(preview));
    // Losing the mouse ends the mode; so does a kind button.
    ClickItem(pane, FSP_PICK);
    ASSERT_EQ(sheet->m_fillPane->m_picking, 1);
    SetCapture(preview);
    EXPECT_EQ(sheet->m_fillPane->m_picking, 0);
    ReleaseCapture();
    ClickItem(pane, FSP_PICK);
    ASSERT_EQ(sheet->m_fillPane->m_picking, 1);
    Press(pane, FSP_KIND_FIRST + 1);
    EXPECT_EQ(sheet->m_fillPane->m_picking, 0);
    EXPECT_NE(GetCapture(), pane);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CFillCommand(doc_, nullptr), MENU_FLAGS), 0);
  ColorRec rgb;
  ClrConvert(&rgb, CLR_RGB, &picked);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rgb.comp[i], photo.comp[i]) << i;
  MessageBeepSetHook(nullptr);
}

// A grey image shown through ink curves: the paint colour's swatch and the preview show the
// ink colour at the colour's grey level, which is what the document shows once it is filled.
TEST_F(FillSheet, AnInkImageShowsThePaintColourInItsInks) {
  const ColorRec mid = ClrPlain(CLR_GRAY, 90, 0, 0, 0);
  DocRecord* record = DocFromBitmap(ImgCreate(IMG_GRAY8, 40, 30, 2834646, 2834646, 2, &mid, nullptr));
  ASSERT_NE(record, nullptr);
  DocSetFileName(record, "inks.png");
  ASSERT_EQ(OpenDocWindow(record), 1);
  Pump();
  CImageDocument* inks = app_->GetActiveDocument();
  ASSERT_NE(inks, nullptr);
  ASSERT_EQ(inks->record, record);
  PaletteRec* palette = PalCreate(PAL_COLORS, 256);
  ASSERT_NE(palette, nullptr);
  for (int i = 0; i < 256; ++i) PalSetEntry(palette, i, i, 255 - i, 60);
  inks->record->colorMode = DOC_MODE_INKS;
  inks->record->palette = palette;
  const ColorRec paint = ClrPlain(CLR_RGB, 200, 60, 30, 0);
  SelectCurrentColor(1, &paint);
  ColorRec grey;
  ClrConvert(&grey, CLR_GRAY, &paint);
  const int level = grey.comp[0];
  ASSERT_NE(level, 255 - level) << "the ink colour differs from any grey";
  WhenTheDialogRuns([&](HWND dialog) {
    const HWND pane = Pane(dialog, 0);
    Press(pane, FILL_SOURCE_PAINT);
    EffectDialogTest::Serve();
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EffectDialogTest::Serve();
    for (HWND shown : {GetDlgItem(pane, FSP_SWATCH), GetDlgItem(dialog, FS_PREVIEW)}) {
      const ColorRec c = ScreenColour(CentreOf(shown));
      EXPECT_EQ(c.comp[2], level) << GetDlgCtrlID(shown);
      EXPECT_EQ(c.comp[1], 255 - level) << GetDlgCtrlID(shown);
      EXPECT_EQ(c.comp[0], 60) << GetDlgCtrlID(shown);
    }
    ClickItem(dialog, IDOK);
  });
  ASSERT_EQ(RunCommand(new CFillCommand(inks, nullptr), MENU_FLAGS), 1);
  WaitIdle(inks);
  EXPECT_EQ(ImgGetByte(inks->record->objects->bitmap, 20, 15), level);
}

}  // namespace
