// Sample Colours on the photo: the grid of the three rows with its columns sharing the width,
// a row's first pick setting source and target and a later one the source alone, a click on the
// source cell copying it into the target, rows never picked taking no click, the channel and
// all-channels choice, Reset, and OK giving the engine's own output, undone by Undo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "document/commands/command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/histogram_dlgs.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/tone_tables.h"
#include "effects/grid_columns.h"
#include "effects/tone_effects.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"

namespace {

ColorRec Rgb(int r, int g, int b) { return ClrPlain(CLR_RGB, b, g, r, 0); }

CEffectDlg12178* SamplesOf(HWND dialog) {
  return dynamic_cast<CEffectDlg12178*>(CWnd::FromHandlePermanent(dialog));
}

bool Same(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && std::memcmp(a.comp, b.comp, sizeof a.comp) == 0;
}

std::string ItemText(HWND dialog, int id) {
  char text[32] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// A click on the grid's cell, as the user gives it.
void ClickCell(CGridWnd& grid, int column, int row) {
  RECT r;
  ASSERT_TRUE(grid.GetCellRect(column, row, &r));
  POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(grid.m_hWnd, &p);
  HeadlessClockAdvance(1000);  // never a double click
  HeadlessClick(p.x, p.y);
  // Served without taking the preview requests.
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE) && msg.message != FXD_MSG_PREVIEW;) {
    PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

const ColorCellItem& Cell(CEffectDlg12178* dlg, int column, int row) {
  return *static_cast<CColorGridColumn*>(dlg->grid.GetColumn(column))->GetItem(row);
}

using SampleColours = EffectDialogTest;

TEST_F(SampleColours, PicksCopiesChannelsAndReset) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12178* dlg = SamplesOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    CHistogramEffect12178* e = dlg->samples;
    CGridWnd& grid = dlg->grid;
    // Three columns of three rows; the label column fits its texts, the colours share the rest.
    ASSERT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.MaxRowCount(), 3);
    const int w0 = grid.GetColumn(0)->Width(), w1 = grid.GetColumn(1)->Width();
    EXPECT_EQ(w0 + w1 + grid.GetColumn(2)->Width(), grid.CellArea().right);
    EXPECT_LE(std::abs(w1 - grid.GetColumn(2)->Width()), 1);
    EXPECT_GT(w0, 20);
    EXPECT_EQ(grid.RowsThatFit(), 3) << "cut to its rows";
    EXPECT_EQ(dlg->mappingActive, 0);
    EXPECT_EQ(Cell(dlg, 1, 1).hasColour, 0);
    EXPECT_EQ(ItemText(dialog, 140), "") << "no mapping yet";
    EXPECT_EQ(ItemText(dialog, 136), "255") << "the hovered colour starts white";

    // Row 1's button picks for row 1: its first pick is the source and the target.
    Command(dialog, 145, BN_CLICKED);
    EXPECT_EQ(dlg->pickRow, 1);
    EXPECT_EQ(dlg->zoomMode, IV_PICK);
    const ColorRec first = Rgb(200, 100, 50);
    dlg->OnColorPicked(&first);
    EXPECT_TRUE(Same(e->sample[2], first));
    EXPECT_TRUE(Same(e->sample[3], first));
    EXPECT_EQ(e->picked[1], 1);
    EXPECT_EQ(dlg->mappingActive, 1);
    EXPECT_EQ(Cell(dlg, 1, 1).hasColour, 1);
    EXPECT_TRUE(Same(Cell(dlg, 2, 1).cellColour, first));
    EXPECT_EQ(dlg->graph.curve, dlg->output) << "the histogram after the tables";
    EXPECT_EQ(ItemText(dialog, 136), "200");
    EXPECT_NE(ItemText(dialog, 140), "");
    EXPECT_EQ(Requests(dialog), 1);
    // A later pick changes the source only.
    const ColorRec second = Rgb(120, 60, 30);
    dlg->OnColorPicked(&second);
    EXPECT_TRUE(Same(e->sample[2], second));
    EXPECT_TRUE(Same(e->sample[3], first));
    EXPECT_TRUE(Same(Cell(dlg, 1, 1).cellColour, second));
    EXPECT_EQ(ItemText(dialog, 172), std::to_string(HistogramLevelOf(second, IMG_RGB24, 0)))
        << "row 1's source level of channel 0, its grey";
    EXPECT_EQ(Requests(dialog), 1);

    // A click on the source cell copies it into the target; a row never picked takes none.
    ClickCell(grid, 1, 1);
    EXPECT_TRUE(Same(e->sample[3], second));
    EXPECT_TRUE(Same(Cell(dlg, 2, 1).cellColour, second));
    EXPECT_EQ(Requests(dialog), 1);
    const ColorRec untouched = e->sample[1];
    ClickCell(grid, 1, 0);
    EXPECT_TRUE(Same(e->sample[1], untouched));
    EXPECT_EQ(e->picked[0], 0);
    EXPECT_EQ(Requests(dialog), 0);

    // The channel and the all-channels switch.
    SendDlgItemMessageA(dialog, 151, CB_SETCURSEL, 1, 0);
    Command(dialog, 151, CBN_SELCHANGE);
    EXPECT_EQ(e->channel, 1);
    EXPECT_EQ(dlg->graph.bars, e->histogram + 256);
    EXPECT_EQ(ItemText(dialog, 172), "120") << "the red level";
    EXPECT_EQ(Requests(dialog), 1);
    CheckDlgButton(dialog, 152, BST_UNCHECKED);
    Command(dialog, 152, BN_CLICKED);
    EXPECT_EQ(e->allChannels, 0);
    EXPECT_EQ(Requests(dialog), 1);

    // Reset: the defaults, nothing picked, the cells empty again.
    Command(dialog, 113, BN_CLICKED);
    EXPECT_EQ(e->picked[1], 0);
    EXPECT_EQ(e->channel, 0);
    EXPECT_EQ(e->allChannels, 1);
    EXPECT_EQ(dlg->mappingActive, 0);
    EXPECT_EQ(Cell(dlg, 1, 1).hasColour, 0);
    EXPECT_EQ(dlg->graph.curve, nullptr);
    EXPECT_EQ(ItemText(dialog, 172), "");
    EXPECT_EQ(Requests(dialog), 1);
    Command(dialog, 113, BN_CLICKED);
    EXPECT_EQ(Requests(dialog), 0) << "Reset on the defaults asks for nothing";
    Command(dialog, IDCANCEL, BN_CLICKED);
  });
  RunCommand(new CHistogramEffect12178(doc), RUN_INTERACTIVE);
}

TEST_F(SampleColours, OkAppliesTheMappingAndUndoTakesItBack) {
  constexpr int W = 64, H = 48;
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  ImageHeader* bitmap = doc->record->objects->bitmap;
  const std::vector<uint8_t> photo = ImageBytes(bitmap);
  // Row 1 maps a middle grey to a light one.
  FxSampleGroup groups[3] = {};
  groups[1] = {1, Rgb(128, 128, 128), Rgb(200, 200, 200)};
  uint8_t tables[FX_TABLE_BYTES];
  FxBuildSampleTables(tables, IMG_RGB24, 0, groups, 3);
  ImageHeader* src = ImageOfBytes(IMG_RGB24, W, H, photo);
  ImageHeader* dst = ImageOfBytes(IMG_RGB24, W, H, photo);
  ASSERT_EQ(FxRunOnce(dst, src, FxCreateTableMap(IMG_RGB24, tables), nullptr), FX_DONE);
  const std::vector<uint8_t> expected = ImageBytes(dst);
  ImgFree(src);
  ImgFree(dst);
  ASSERT_NE(expected, photo);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12178* dlg = SamplesOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    dlg->pickRow = 1;
    const ColorRec grey = Rgb(128, 128, 128), light = Rgb(200, 200, 200);
    dlg->OnColorPicked(&grey);
    dlg->samples->sample[3] = light;
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(RunCommand(new CHistogramEffect12178(doc), RUN_INTERACTIVE | RUN_COMMIT), 1);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), expected);
  doc->OnEditUndo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
}

}  // namespace
