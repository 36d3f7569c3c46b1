// The bars follow what the history does to the active document: after an undo, a redo and a
// play of recorded commands the palette bar shows the paletted document's palette, the panels
// hear that the document changed and the status bar's indicators show its state.
#include <gtest/gtest.h>

#include <vector>

#include "document/commands/history_commands.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "raster/palettes/palette.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/palette_kind.h"
#include "ui/shell/status_bar.h"

namespace {

constexpr int kColours = 16;
constexpr UINT kDesaturate = CMD_ID_EFFECT_FIRST + 1;

// A named paletted record of 16 strong colours.
DocRecord* PalettedRecord() {
  PaletteRec* palette = PalCreate(2, kColours);
  uint8_t* bgr = PalEntries(palette);
  for (int i = 0; i < kColours; ++i) {
    bgr[3 * i] = uint8_t(i * 16);
    bgr[3 * i + 1] = uint8_t(i % 2 ? 240 : 10);
    bgr[3 * i + 2] = uint8_t(255 - i * 16);
  }
  ImageHeader* image =
      ImgCreatePaletted(palette, 32, 24, 8, 1, RES_96DPI, RES_96DPI, 2, nullptr, nullptr);
  DocRecord* record = DocFromBitmap(image);
  if (record) DocSetFileName(record, "paletted.png");
  return record;
}

class HistoryRefresh : public DocWindowTest {
 protected:
  // Blue, green and red of each swatch the palette bar shows.
  static std::vector<uint8_t> Swatches() {
    CAppPaletteBar& bar = static_cast<CMainFrame*>(g_app->m_pMainWnd)->m_paletteBar;
    std::vector<uint8_t> shown;
    for (int n = 0; n < bar.GetCellCount(); ++n) {
      ColorRec colour;
      if (!bar.EntryColor(n, &colour)) break;
      shown.insert(shown.end(), colour.comp, colour.comp + 3);
    }
    return shown;
  }
  static std::vector<uint8_t> PaletteOf(const DocRecord* record) {
    const uint8_t* bgr = PalEntries(record->palette);
    return {bgr, bgr + 3 * record->palette->count};
  }
  // A window on the paletted record with the palette of `command` chosen: its document.
  static CImageDocument* OpenPaletted(int command) {
    if (OpenDocWindow(PalettedRecord()) != 1) return nullptr;
    Pump();
    MainFrameSelectPaletteKind(command);
    ReapplyViewMode();
    Pump();
    return GetActiveDocument();
  }
  // The document's menu command run to its end.
  static void RunRow(CImageDocument* doc, UINT id) {
    ASSERT_EQ(DocumentCommand(doc, id, CN_COMMAND, nullptr, 0), 1) << id;
    while (doc->IsBusy()) AfxGetApp()->PumpMessage();
    Pump();
  }
};

TEST_F(HistoryRefresh, ThePaletteBarShowsTheDocumentsPaletteAfterUndoAndRedo) {
  CImageDocument* doc = OpenPaletted(PALETTE_CMD_DOCUMENT);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> before = PaletteOf(doc->record);
  ASSERT_EQ(Swatches(), before);

  RunRow(doc, kDesaturate);
  const std::vector<uint8_t> after = PaletteOf(doc->record);
  ASSERT_NE(after, before) << "desaturated colours";
  EXPECT_EQ(Swatches(), after);

  const int generation = g_propBarState.documentGeneration;
  CtrlKey('Z');
  EXPECT_EQ(PaletteOf(doc->record), before);
  EXPECT_EQ(Swatches(), before) << "after the undo";
  EXPECT_NE(g_propBarState.documentGeneration, generation) << "the panels were told";
  CtrlKey('Y');
  EXPECT_EQ(PaletteOf(doc->record), after);
  EXPECT_EQ(Swatches(), after) << "after the redo";
}

TEST_F(HistoryRefresh, ThePaletteBarFollowsAnUndoneAndRedoneConversion) {
  CImageDocument* doc = OpenPaletted(33389);  // the greys, the palette of other documents
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> own = PaletteOf(doc->record);
  ASSERT_EQ(Swatches(), own);
  RunRow(doc, CMD_ID_MODE_RGB);
  ASSERT_EQ(doc->record->palette, nullptr);
  const std::vector<uint8_t> greys = Swatches();
  EXPECT_NE(greys, own);
  EXPECT_EQ(g_paletteCommand, 33389);
  CtrlKey('Z');
  ASSERT_NE(doc->record->palette, nullptr);
  EXPECT_EQ(Swatches(), own) << "the document's own palette after the undo";
  CtrlKey('Y');
  EXPECT_EQ(Swatches(), greys) << "the greys after the redo";
}

TEST_F(HistoryRefresh, AfterAPlayTheStatusBarAndThePanelsFollowTheDocument) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CImageDocument* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  // The record gains a mask as a played command leaves it, the bars not yet told.
  MaskRect(doc, {10, 40, 30, 20});
  g_propBarState.maskPresent = 0;
  const int generation = g_propBarState.documentGeneration;
  // A play of no entries: what follows any play of the history.
  auto* play = new CMacroPlayCommand(doc, ActiveImageView());
  EXPECT_EQ(play->Run(0), 1);
  Pump();
  EXPECT_EQ(g_propBarState.maskPresent, 1);
  EXPECT_NE(g_propBarState.documentGeneration, generation);
}

}  // namespace
