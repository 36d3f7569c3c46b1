// The palette commands of the main frame: the kind each makes current, hiding and showing the
// palette bar, which command is remembered, and the main frame closing with the bar hidden.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "document/dialogs/new_image.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "raster/palettes/palette.h"
#include "foundation/res_string.h"
#include "platform/profile/profile.h"
#include "ui/shell/image_app.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/palette_kind.h"

namespace {

class PaletteKind : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_colorContext;
    g_colorContext = &context_;
    g_paletteCommand = PALETTE_CMD_NONE;
    g_lastPaletteCommand = PALETTE_CMD_DEFAULT;
    PaletteBarShow(false);
  }
  void TearDown() override { g_colorContext = saved_; }

  ColorContext context_ = {};
  ColorContext* saved_ = nullptr;
};

TEST_F(PaletteKind, EachCommandMakesItsKindCurrentAndIsRemembered) {
  const struct {
    int command;
    int kind;
  } cases[] = {{33362, 13}, {33388, 5},  {33389, 7},  {33390, 8},  {33391, 3},
               {33392, 2},  {33393, 12}, {33394, 1},  {33395, 9},  {33396, 10},
               {33397, 11}, {33424, 14}, {33425, 15}};
  for (const auto& c : cases) {
    MainFrameSelectPaletteKind(c.command);
    EXPECT_EQ(context_.currentKind, c.kind) << c.command;
    EXPECT_EQ(g_paletteCommand, c.command);
    EXPECT_EQ(g_lastPaletteCommand, c.command);
    EXPECT_TRUE(PaletteBarShown()) << c.command;
  }
  // The document's palette shows but is not remembered; an id of no palette changes nothing.
  MainFrameSelectPaletteKind(PALETTE_CMD_DOCUMENT);
  EXPECT_EQ(context_.currentKind, 4);
  EXPECT_EQ(g_lastPaletteCommand, 33425);
  MainFrameSelectPaletteKind(33399);
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_DOCUMENT);
  EXPECT_EQ(context_.currentKind, 4);
}

TEST_F(PaletteKind, NoPaletteHidesTheBarAndAKindShowsItAgain) {
  MainFrameSelectPaletteKind(33388);
  ASSERT_TRUE(PaletteBarShown());
  MainFrameSelectPaletteKind(PALETTE_CMD_NONE);
  EXPECT_FALSE(PaletteBarShown());
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_NONE);
  EXPECT_EQ(g_lastPaletteCommand, 33388) << "no palette is never the one to come back to";
  MainFrameSelectPaletteKind(33391);
  EXPECT_TRUE(PaletteBarShown());
  EXPECT_EQ(context_.currentKind, 3);
  EXPECT_EQ(g_lastPaletteCommand, 33391);
}

}  // namespace

namespace {

TEST_F(ShellTest, ClosingTheMainFrameWithThePaletteBarHiddenStoresNoPalette) {
  ASSERT_TRUE(Start());
  MainFrameSelectPaletteKind(33391);
  PaletteBarShow(false);  // the user closed the bar
  app_->m_pMainWnd->SendMessage(WM_CLOSE);
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_NONE);
  EXPECT_EQ(g_lastPaletteCommand, 33391);
  Stop();
}

}  // namespace

namespace {

CRect WindowRectOf(CWnd* wnd) {
  CRect r;
  wnd->GetWindowRect(r);
  return r;
}

// The palette bar left floating comes back at the next start floating where it stood, shown,
// its caption the name of the palette it shows (which a change of palette follows); left hidden
// it comes back hidden.
TEST_F(ShellTest, APaletteBarLeftFloatingComesBackFloatingAndShownWhereItStood) {
  ASSERT_TRUE(Start());
  MainFrameSelectPaletteKind(33391);
  ASSERT_NE(g_paletteBar, nullptr);
  g_paletteBar->SetDockSide(CELL_SIDE_FLOAT);
  ASSERT_NE(g_paletteBar->m_floatFrame, nullptr);
  const CRect placed = WindowRectOf(g_paletteBar->m_floatFrame);
  const int columns = g_paletteBar->m_floatColumns;
  app_->m_pMainWnd->SendMessage(WM_CLOSE);
  Stop();

  app_ = std::make_unique<TestImageApp>();
  ASSERT_TRUE(Start());
  ASSERT_NE(g_paletteBar, nullptr);
  CCellListFloatFrame* frame = g_paletteBar->m_floatFrame;
  ASSERT_NE(frame, nullptr) << "floating";
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_TRUE(g_paletteBar->IsWindowVisible());
  EXPECT_TRUE(PaletteBarShown());
  EXPECT_EQ(WindowRectOf(frame), placed);
  EXPECT_EQ(g_paletteBar->m_floatColumns, columns);
  CString caption;
  frame->GetWindowText(caption);
  EXPECT_STREQ(caption, PalKindName(g_colorContext, 3));
  MainFrameSelectPaletteKind(33394);
  frame->GetWindowText(caption);
  EXPECT_STREQ(caption, PalKindName(g_colorContext, 1)) << "the caption follows the palette";

  // Closed by its frame's close button: hidden at the next start.
  frame->SendMessage(WM_CLOSE);
  ASSERT_FALSE(PaletteBarShown());
  app_->m_pMainWnd->SendMessage(WM_CLOSE);
  Stop();
  app_ = std::make_unique<TestImageApp>();
  ASSERT_TRUE(Start());
  ASSERT_NE(g_paletteBar, nullptr);
  EXPECT_FALSE(PaletteBarShown());
  EXPECT_FALSE(g_paletteBar->m_floatFrame && g_paletteBar->m_floatFrame->IsWindowVisible());
}

}  // namespace

namespace {

// A start that comes back to the document's palette, then a paletted file opened: the bar
// shows the file's entries (the file is read into its window after the window opened).
TEST_F(ShellTest, TheDocumentsPaletteComesBackWithTheEntriesOfTheFileOpenedNext) {
  std::filesystem::create_directories(std::filesystem::path(Settings()).parent_path());
  WritePrivateProfileStringA(ResLoadString(39), ResLoadString(40), "33398", Settings().c_str());
  ASSERT_TRUE(Start());
  ASSERT_EQ(g_paletteCommand, PALETTE_CMD_DOCUMENT);
  ASSERT_NE(g_paletteBar, nullptr);
  ASSERT_EQ(g_paletteBar->GetCellCount(), 0);
  std::filesystem::create_directories(own_);
  const std::string path = own_ + "/pal4.png";
  const uint8_t colours[4][3] = {{200, 10, 20}, {30, 190, 40}, {50, 60, 180}, {170, 160, 10}};
  const uint8_t pixels[8 * 2] = {0, 1, 2, 3, 0, 1, 2, 3, 3, 2, 1, 0, 3, 2, 1, 0};
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = 8;
  image.height = 2;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 4;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colours));
  ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr);
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);) app_->PumpMessage();
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_DOCUMENT);
  ASSERT_GE(g_paletteBar->GetCellCount(), 4);
  for (int i = 0; i < 4; ++i) {
    ColorRec entry;
    ASSERT_TRUE(g_paletteBar->EntryColor(i, &entry));
    // Kept blue first, as the document's palette has them.
    EXPECT_EQ(entry.comp[0], colours[i][2]) << i;
    EXPECT_EQ(entry.comp[1], colours[i][1]) << i;
    EXPECT_EQ(entry.comp[2], colours[i][0]) << i;
  }
}

}  // namespace

namespace {

// A paletted record that comes into the active document's window (File New of a paletted type
// fills its placeholder so) brings its palette into the bar; an RGB record coming next brings
// back the palette chosen before.
TEST_F(ShellTest, ARecordComingIntoTheActiveWindowBringsItsPaletteIntoTheBar) {
  ASSERT_TRUE(Start());
  MainFrameSelectPaletteKind(33388);
  ASSERT_NE(g_paletteBar, nullptr);
  NewImageSpec spec = {};
  spec.width = 8;
  spec.height = 4;
  spec.colorMode = DOC_MODE_RGB;
  spec.paperColor = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  ASSERT_EQ(OpenDocWindow(DocFromNewImageSpec(&spec)), 1);
  CImageDocument* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(g_paletteCommand, 33388);
  spec.colorMode = DOC_MODE_PALETTED;
  DocRecord* paletted = DocFromNewImageSpec(&spec);
  ASSERT_NE(paletted, nullptr);
  ASSERT_NE(paletted->palette, nullptr);
  const int entries = paletted->palette->count;
  ASSERT_EQ(doc->ReplaceRecord(paletted), 1);
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);) app_->PumpMessage();
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_DOCUMENT);
  EXPECT_EQ(g_paletteBar->GetCellCount(), entries);
  spec.colorMode = DOC_MODE_RGB;
  ASSERT_EQ(doc->ReplaceRecord(DocFromNewImageSpec(&spec)), 1);
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);) app_->PumpMessage();
  EXPECT_EQ(g_paletteCommand, 33388);
  EXPECT_EQ(g_paletteBar->GetCellCount(), PalKindCount(g_colorContext, PAL_KIND_CUSTOM));
}

}  // namespace
