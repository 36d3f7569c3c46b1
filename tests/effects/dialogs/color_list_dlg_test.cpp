// Mask by Colour List on the photo: picks from the dialog's image view and from the document
// window fill the entries in turn, a tolerance typed in the grid changes the shown mask a second
// after the edit, OK combines the list's mask into the document's and Undo takes it back; Cancel
// leaves the document as it was, a floating object merged for the dialog floating again; entries are deleted upwards and the 51st pick wraps round; a
// list saved to a file comes back, and one read from a file is held to its ranges; the display
// choice shows at once, the range a second later, and the out-of-gamut preset locks the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "document/commands/color_list_commands.h"
#include "document/commands/command.h"
#include "document/commands/floating_commands.h"
#include "document/commands/mask_commands.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/mask_edit.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/color_list_dlg.h"
#include "effects/dialogs/image_view_ctl.h"
#include "effects/grid_columns.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "raster/view_map.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tools/tool_view.h"
#include "ui/controls/grid_check_column.h"
#include "ui/shell/image_view.h"

namespace {

constexpr int W = 64, H = 48;

CColorListDlg* ListOf(HWND dialog) {
  return dynamic_cast<CColorListDlg*>(CWnd::FromHandlePermanent(dialog));
}

bool Same(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && std::memcmp(a.comp, b.comp, 3) == 0;
}

long Selected(ImageHeader* mask) {
  const std::vector<uint8_t> bytes = ImageBytes(mask);
  return long(std::count_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0; }));
}

// A click at the middle of the item's client area; the image point under it into `image`.
void ClickView(HWND dialog, POINT* image) {
  const HWND view = GetDlgItem(dialog, CLD_VIEW);
  RECT inner;
  ASSERT_TRUE(ImageViewGetInnerRect(dialog, CLD_VIEW, &inner));
  POINT p = {(inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2};
  CtxDeviceToImage(image, ImageViewGetContext(dialog, CLD_VIEW), &p);
  ClientToScreen(view, &p);
  HeadlessClockAdvance(1000);
  HeadlessClick(p.x, p.y);
  EffectDialogTest::Serve();
}

using ColorListDialog = EffectDialogTest;

TEST_F(ColorListDialog, PicksATypedToleranceOkAndUndo) {
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  ImageHeader* base = doc->record->objects->bitmap;
  CImageView* docView = DocGetActiveView(doc->record);
  ASSERT_NE(docView, nullptr);
  std::vector<uint8_t> shown;
  WhenTheDialogRuns([&](HWND dialog) {
    CColorListDlg* dlg = ListOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    EXPECT_EQ(dlg->command->gamutParam, 1) << "a first use selects the listed colours";
    ClickItem(dialog, CLD_CLEAR);
    ASSERT_NE(dlg->grid, nullptr);
    CGridWnd& grid = *dlg->grid;
    EXPECT_EQ(grid.ColumnCount(), 3) << "enabled, colour, one tolerance";
    EXPECT_EQ(grid.MaxRowCount(), COLOR_LIST_SLOTS);
    EXPECT_EQ(dlg->showResult, 0);

    // A pick in the image view takes the pixel into entry 0 and makes entry 1 current.
    ClickItem(dialog, CLD_PICK);
    ASSERT_EQ(dlg->picking, 1);
    POINT first;
    ClickView(dialog, &first);
    ColorRec expected;
    ASSERT_TRUE(ImgGetPixel(&expected, base, first.x, first.y));
    EXPECT_EQ(dlg->command->slots[0].enabled, 1);
    EXPECT_TRUE(Same(dlg->command->slots[0].color, expected));
    EXPECT_EQ(dlg->currentEntry, 1);
    EXPECT_EQ(grid.currentRow, 1);
    EXPECT_EQ(static_cast<CCheckColumn*>(grid.GetColumn(0))->IsChecked(0), true);

    // One from the document window, moved into sight, fills entry 1.
    SetWindowPos(dialog, 0, 700, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Serve();
    const POINT inImage = {W / 4, H / 4};
    POINT at, image;
    CtxImageToDevice(&at, docView->m_ctx, &inImage);
    CtxDeviceToImage(&image, docView->m_ctx, &at);
    ClientToScreen(docView->m_hWnd, &at);
    ASSERT_EQ(DeepestWindowAt(at), docView->m_hWnd);
    HeadlessClockAdvance(1000);
    HeadlessClick(at.x, at.y);
    Serve();
    ASSERT_TRUE(ImgGetPixel(&expected, base, image.x, image.y));
    EXPECT_EQ(dlg->command->slots[1].enabled, 1);
    EXPECT_TRUE(Same(dlg->command->slots[1].color, expected));
    EXPECT_EQ(dlg->currentEntry, 2);
    ClickItem(dialog, CLD_PAN);
    EXPECT_EQ(dlg->picking, 0);

    // The result on: the mask of the two entries at once.
    ClickItem(dialog, CLD_SHOW_RESULT);
    ASSERT_EQ(dlg->resultCurrent, 1);
    EXPECT_EQ(ImageViewGetImage(dialog, CLD_VIEW), dlg->result);
    const long before = Selected(dlg->rangeMask);
    EXPECT_GT(before, 0);
    EXPECT_EQ(ImgGetByte(dlg->rangeMask, first.x, first.y), 255);

    // A tolerance typed into entry 0's cell: the mask follows a second after the edit.
    grid.SetFocus();
    ASSERT_EQ(grid.SetCurrentCell(2, 0), 1);
    HeadlessPress(VK_F2);
    Serve();
    CValueField* field = static_cast<CValueGridColumn*>(grid.GetColumn(2))->valueField;
    ASSERT_NE(field, nullptr);
    field->SetSelection(0, -1, FALSE);
    HeadlessType("60");
    HeadlessPress(VK_RETURN);
    Serve();
    EXPECT_EQ(dlg->command->slots[0].tolerance[0], 60);
    EXPECT_EQ(dlg->command->slots[0].tolerance[1], 10) << "only the model's tolerance";
    EXPECT_EQ(dlg->resultCurrent, 0);
    Tick(999);
    EXPECT_EQ(dlg->resultCurrent, 0) << "not before the second";
    Tick(1);
    EXPECT_EQ(dlg->resultCurrent, 1);
    EXPECT_GT(Selected(dlg->rangeMask), before);
    shown = ImageBytes(dlg->rangeMask);
    ClickItem(dialog, IDOK);
  });
  auto* command = new CColorListMaskCommand(doc);
  command->maskMode = MASK_MODE_NEW;
  ASSERT_EQ(RunCommand(command, RUN_INTERACTIVE | RUN_COMMIT), 1);
  ASSERT_NE(doc->record->mask, nullptr);
  EXPECT_EQ(ImageBytes(doc->record->mask), shown) << "the mask the dialog showed";
  EXPECT_EQ(doc->GetUndoTop(), command);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(doc->record->mask == nullptr || Selected(doc->record->mask) == 0);
}

TEST_F(ColorListDialog, CancelChangesNothing) {
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  CCommand* top = doc->GetUndoTop();
  WhenTheDialogRuns([&](HWND dialog) {
    CColorListDlg* dlg = ListOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    ClickItem(dialog, CLD_PICK);
    POINT image;
    ClickView(dialog, &image);
    EXPECT_EQ(dlg->currentEntry, 1);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CColorListMaskCommand(doc), RUN_INTERACTIVE | RUN_COMMIT), 0);
  EXPECT_EQ(doc->record->mask, nullptr);
  EXPECT_EQ(doc->GetUndoTop(), top);
}

TEST_F(ColorListDialog, EntriesDeleteUpwardsAndPicksWrapRound) {
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CColorListDlg* dlg = ListOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    ClickItem(dialog, CLD_CLEAR);
    ColorListEntry* slots = dlg->command->slots;
    // Presets fill the current entry: 9 is black, 1 the first of the colours.
    for (int e : {0, 1, 49}) {
      dlg->currentEntry = e;
      dlg->ColorListSetEntry(e, false, e == 1 ? 9 : 1);
    }
    EXPECT_EQ(slots[1].color.comp[0], 0);
    EXPECT_EQ(slots[1].tolerance[3], 25);
    EXPECT_EQ(slots[0].tolerance[0], 46);
    // Deleting entry 49 only empties it; deleting entry 0 moves the others up.
    dlg->DeleteEntry(49);
    EXPECT_EQ(slots[49].enabled, 0);
    EXPECT_EQ(slots[49].color.model, CLR_GRAY);
    dlg->DeleteEntry(0);
    EXPECT_EQ(slots[0].enabled, 1);
    EXPECT_EQ(slots[0].tolerance[0], 25) << "the black entry moved up";
    EXPECT_EQ(slots[1].enabled, 0);
    // Picks go round the fifty entries: the 51st overwrites entry 0.
    ClickItem(dialog, CLD_PICK);
    dlg->currentEntry = 49;
    POINT image;
    ClickView(dialog, &image);
    EXPECT_EQ(slots[49].enabled, 1);
    EXPECT_EQ(dlg->currentEntry, 0);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CColorListMaskCommand(doc), RUN_INTERACTIVE | RUN_COMMIT), 0);
}

TEST_F(ColorListDialog, ListsGoToFilesAndComeBackHeldToTheirRanges) {
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  const std::string saved = (folder_ / "list.ini").string(), odd = (folder_ / "odd.ini").string();
  std::ofstream(odd) << "[ColourList]\nToleranceMode=9\nRange=500\nNewColorMode=7\n"
                        "Entry0=1,200,-5,50,50\nEntry1=junk\n";
  WhenTheDialogRuns([&](HWND dialog) {
    CColorListDlg* dlg = ListOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    ClickItem(dialog, CLD_CLEAR);
    ColorListEntry* slots = dlg->command->slots;
    dlg->ColorListSetEntry(3, false, 5);
    SlideItem(dialog, CLD_RANGE, 40);
    ClickItem(dialog, CLD_MODEL_FIRST + 1);
    ASSERT_EQ(dlg->grid->ColumnCount(), 5) << "hue, saturation and brightness";
    const ColorListEntry kept = slots[3];
    AnswerFileDialog(saved);
    ClickItem(dialog, CLD_SAVE);
    ClickItem(dialog, CLD_CLEAR);
    EXPECT_EQ(slots[3].enabled, 0);
    AnswerFileDialog(saved);
    ClickItem(dialog, CLD_LOAD);
    EXPECT_EQ(slots[3].enabled, 1);
    EXPECT_TRUE(Same(slots[3].color, kept.color));
    EXPECT_EQ(std::vector<int32_t>(slots[3].tolerance, slots[3].tolerance + 4),
              std::vector<int32_t>(kept.tolerance, kept.tolerance + 4));
    EXPECT_EQ(dlg->command->rangeParam, 40);
    EXPECT_EQ(dlg->command->modelChoice, 1);
    EXPECT_EQ(dlg->command->gamutParam, 1);
    EXPECT_EQ(dlg->grid->ColumnCount(), 5);
    // Whatever a file holds, the values stay in their ranges.
    AnswerFileDialog(odd);
    ClickItem(dialog, CLD_LOAD);
    EXPECT_EQ(dlg->command->modelChoice, 4);
    EXPECT_EQ(dlg->command->rangeParam, 100);
    EXPECT_EQ(dlg->command->gamutParam, 1);
    EXPECT_EQ(std::vector<int32_t>(slots[0].tolerance, slots[0].tolerance + 4),
              (std::vector<int32_t>{100, 0, 50, 50}));
    EXPECT_EQ(slots[1].enabled, 0);
    EXPECT_EQ(slots[1].tolerance[0], 10) << "a missing tolerance reads as 10";
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CColorListMaskCommand(doc), RUN_INTERACTIVE | RUN_COMMIT), 0);
}

TEST_F(ColorListDialog, CancelTakesBackTheMergeOfTheFloatingObject) {
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  ASSERT_EQ(RunCommand(new CMaskAllCommand(doc, DocGetActiveView(record)), RUN_COMMIT), 1);
  auto* lift = new CFloatSelectionCommand(doc);
  lift->copy = 1;
  lift->x = 8;
  lift->y = 4;
  ASSERT_EQ(RunCommand(lift, RUN_COMMIT), 1);
  ASSERT_NE(record->floating, nullptr);
  const std::vector<uint8_t> before = ImageBytes(record->objects->bitmap);
  WhenTheDialogRuns([&](HWND dialog) {
    CColorListDlg* dlg = ListOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    EXPECT_EQ(dlg->floatingMerged, 1);
    EXPECT_EQ(record->floating, nullptr) << "merged for the dialog";
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CColorListMaskCommand(doc), RUN_INTERACTIVE | RUN_COMMIT), 0);
  EXPECT_NE(record->floating, nullptr);
  EXPECT_EQ(ImageBytes(record->objects->bitmap), before);
}

TEST_F(ColorListDialog, TheDisplayShowsAtOnceTheRangeLaterAndTheGamutPresetLocksTheList) {
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CColorListDlg* dlg = ListOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    ClickItem(dialog, CLD_CLEAR);
    dlg->ColorListSetEntry(0, false, 7);
    ClickItem(dialog, CLD_SHOW_RESULT);
    ASSERT_EQ(dlg->resultCurrent, 1);
    // The mask itself at once: white where the photo is near white.
    SendDlgItemMessageA(dialog, CLD_DISPLAY, CB_SETCURSEL, 1, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CLD_DISPLAY, CBN_SELENDOK), 0);
    EXPECT_EQ(dlg->displayMode, 1);
    EXPECT_EQ(dlg->resultCurrent, 1);
    ColorRec shown;
    ASSERT_TRUE(ImgGetPixel(&shown, dlg->result, 0, 0));
    EXPECT_EQ(shown.comp[0], ImgGetByte(dlg->rangeMask, 0, 0));
    // The range a second after the slider stops.
    SlideItem(dialog, CLD_RANGE, 50);
    EXPECT_EQ(dlg->command->rangeParam, 50);
    EXPECT_EQ(dlg->resultCurrent, 0);
    Tick(1000);
    EXPECT_EQ(dlg->resultCurrent, 1);
    // Out of gamut, offered for the RGB photo, takes the list and the picking away.
    ASSERT_EQ(SendDlgItemMessageA(dialog, CLD_PRESET, CB_GETCOUNT, 0, 0), 11);
    SendDlgItemMessageA(dialog, CLD_PRESET, CB_SETCURSEL, CLD_PRESET_GAMUT, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CLD_PRESET, CBN_SELCHANGE), 0);
    EXPECT_FALSE(IsWindowEnabled(dlg->grid->m_hWnd));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, CLD_PICK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, CLD_RANGE)));
    ClickItem(dialog, IDOK);
    EXPECT_EQ(dlg->command->selectKind, COLOR_LIST_OUT_OF_GAMUT);
  });
  RunCommand(new CColorListMaskCommand(doc), RUN_INTERACTIVE | RUN_COMMIT);
}

}  // namespace
