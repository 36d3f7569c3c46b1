// The preview's commands on a job, without the preview's windows: which are enabled and
// checked, what they change in the job, the settings they keep, and the texts of the zoom box
// and the status bar.
#include <gtest/gtest.h>

#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "print/plate_list.h"
#include "print/preview/ui/preview_bars.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/preview_status_bar.h"
#include "print/print_settings.h"
#include "tests/print/preview/ui/preview_fixture.h"

namespace {

constexpr uint32_t B21 = PRV_MARK_PLATES_ON, B22 = PRV_MARK_PLATES_MIXED;

class PreviewCommandsTest : public PreviewFixture {
 protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    preview_ = std::make_unique<CPrintPreview>(working_);
  }
  void TearDown() override {
    preview_.reset();
    PreviewFixture::TearDown();
  }
  bool Enabled(UINT id) { return preview_->IsCommandEnabled(id); }
  bool Checked(UINT id) { return preview_->IsCommandChecked(id); }
  void Run(UINT id, UINT note = 0) { preview_->ExecuteCommand(id | (note << 16)); }
  // A plate list of `count` plates, the process ones cyan to black.
  void GivePlates(uint32_t count) {
    MemBlock* list = PrnPlateListCreate();
    ASSERT_NE(list, nullptr);
    auto* plates = PrnPlateListGrow(list, count);
    ASSERT_NE(plates, nullptr);
    plates->count = count;
    for (uint32_t i = 0; i < count; ++i) plates->entries[i].color.comp[0] = uint8_t(i + 1);
    MemBlockUnlock(list);
    MemBlockFree(working_->outputState->plateList);
    working_->outputState->plateList = list;
  }

  std::unique_ptr<CPrintPreview> preview_;
};

struct StateCase {
  const char* what;
  uint32_t outputFlags, markFlags, deviceFlags;
  int32_t layoutKind, noItems;
  UINT id;
  bool enabled, checked;
};

// What the job's bits make of a command's state.
TEST_F(PreviewCommandsTest, EnabledAndCheckedFollowTheJob) {
  const uint32_t A16 = OUT_SEPARATIONS, D7 = DEV_POSTSCRIPT;
  const StateCase cases[] = {
      {"close always", 0, 0, 0, 1, 1, PRV_CMD_CLOSE, true, false},
      {"print always", 0, 0, 0, 1, 1, PRV_CMD_PRINT, true, false},
      {"print dialog needs items", 0, 0, 0, 1, 1, PRV_CMD_PRINT_DIALOG, false, false},
      {"print dialog with items", 0, 0, 0, 1, 0, PRV_CMD_PRINT_DIALOG, true, false},
      {"print sheet needs items", 0, 0, 0, 1, 1, PRV_CMD_PRINT_NOW, false, false},
      {"full screen needs items", 0, 0, 0, 1, 1, PRV_CMD_FULL_SCREEN, false, false},
      {"previous without entries", 0, 0, 0, 1, 0, PRV_CMD_PREV, false, false},
      {"next without entries", 0, 0, 0, 1, 0, PRV_CMD_NEXT, false, false},
      {"separate plates", 0, B21, 0, 1, 0, PRV_CMD_PLATES_SHOWN, true, true},
      {"plates together", 0, B21 | B22, 0, 1, 0, PRV_CMD_PLATES_MIXED, true, true},
      {"plates together unchecked when separate", 0, B21, 0, 1, 0, PRV_CMD_PLATES_MIXED, true, false},
      {"no plates", 0, B22, 0, 1, 0, PRV_CMD_PLATES_OFF, true, true},
      {"manual display needs plates on", 0, 0, 0, 1, 0, PRV_CMD_PLATES_MANUAL, false, false},
      {"automatic display", 0, B21, 0, 1, 0, PRV_CMD_PLATES_AUTO, true, true},
      {"layout kind 9 has no fit", 0, 0, 0, 9, 0, PRV_CMD_LAYOUT_5258, false, false},
      {"other kinds fit", 0, 0, 0, 1, 0, PRV_CMD_LAYOUT_5266, true, false},
      {"screens need PostScript", A16, 0, 0, 1, 0, PRV_CMD_SCREENS, false, false},
      {"screens with separations on PostScript", A16, 0, D7, 1, 0, PRV_CMD_SCREENS, true, false},
      {"composite with plates on", 0, B21, 11u << DEV_PLATE_FILTER_SHIFT, 1, 0, PRV_CMD_COMPOSITE, true, true},
      {"all plates need separations", 0, B21, DEV_ALL_PLATES, 1, 0, PRV_CMD_ALL_PLATES, false, true},
      {"all plates", A16, B21, DEV_ALL_PLATES, 1, 0, PRV_CMD_ALL_PLATES, true, true},
      {"plate 2 shown", A16, B21, 2u << DEV_PLATE_FILTER_SHIFT, 1, 0, PRV_CMD_PLATE_FIRST + 2, true, true},
      {"plate 2 not checked under all plates", A16, B21, DEV_ALL_PLATES | (2u << DEV_PLATE_FILTER_SHIFT), 1, 0,
       PRV_CMD_PLATE_FIRST + 2, true, false},
      {"mirror", OUT_MIRROR, 0, 0, 1, 0, PRV_CMD_MIRROR, true, true},
      {"image display bit 28", 0, 1u << 28, 0, 1, 0, PRV_CMD_DISPLAY_28, true, true},
      {"margins", 0, 0, 0, 1, 0, PRV_CMD_MARGINS, true, false},
      {"zoom dialog always", 0, 0, 0, 1, 1, PRV_CMD_ZOOM_DIALOG, true, false},
      {"go-to dialog needs items", 0, 0, 0, 1, 1, PRV_CMD_GO_TO, false, false},
      {"go-to dialog with items", 0, 0, 0, 1, 0, PRV_CMD_GO_TO, true, false},
      {"companion program stays off", 0, 0, 0, 1, 0, PRV_CMD_COMPANION, false, false},
      {"unused id", 0, 0, 0, 1, 0, 53617, false, false},
      {"outside the table", 0, 0, 0, 1, 0, 53800, false, false},
  };
  for (const StateCase& c : cases) {
    working_->outputFlags = c.outputFlags;
    working_->markFlags = c.markFlags;
    working_->deviceFlags = c.deviceFlags;
    working_->colorFlags = 0;
    working_->layoutKind = c.layoutKind;
    preview_->noItems = c.noItems;
    EXPECT_EQ(Enabled(c.id), c.enabled) << c.what;
    EXPECT_EQ(Checked(c.id), c.checked) << c.what;
  }
}

// The three plate display commands act as one group over two bits: no plates keeps the mixed
// bit, and then neither of the other two shows checked.
TEST_F(PreviewCommandsTest, PlateDisplayIsOneGroupOverTwoBits) {
  working_->markFlags = B21 | B22;
  Run(PRV_CMD_PLATES_OFF);
  EXPECT_EQ(working_->markFlags & (B21 | B22), B22);
  EXPECT_FALSE(Checked(PRV_CMD_PLATES_SHOWN));
  EXPECT_FALSE(Checked(PRV_CMD_PLATES_MIXED));
  EXPECT_TRUE(Checked(PRV_CMD_PLATES_OFF));
  Run(PRV_CMD_PLATES_SHOWN);
  EXPECT_EQ(working_->markFlags & (B21 | B22), B21);
  Run(PRV_CMD_PLATES_MIXED);
  EXPECT_EQ(working_->markFlags & (B21 | B22), B21 | B22);
}

// Choosing a plate: a plate the job's list holds shows it with its colour; one beyond the list
// (a spot plate the job does not have) and a job without a list show the composite with that
// plate number; composite and all plates change nothing when they are shown already.
TEST_F(PreviewCommandsTest, PlateChoiceStaysWithinThePlateList) {
  working_->outputFlags |= OUT_SEPARATIONS;
  working_->markFlags |= B21;
  MemBlockFree(working_->outputState->plateList);
  working_->outputState->plateList = nullptr;
  Run(PRV_CMD_PLATE_FIRST + 12);
  EXPECT_EQ(PrvPlateField(working_), PLATE_SLOT_COMPOSITE);
  EXPECT_EQ(working_->singlePlate, 12);

  GivePlates(11);
  Run(PRV_CMD_PLATE_FIRST + 10);
  EXPECT_EQ(PrvPlateField(working_), PLATE_SLOT_SPOT);
  EXPECT_EQ(working_->outputState->plateColor.comp[0], 11);
  Run(PRV_CMD_PLATE_FIRST + 24);
  EXPECT_EQ(PrvPlateField(working_), PLATE_SLOT_COMPOSITE);
  EXPECT_EQ(working_->singlePlate, 24);
  Run(PRV_CMD_PLATE_FIRST + 3);
  EXPECT_EQ(PrvPlateField(working_), 3);
  EXPECT_EQ(working_->outputState->plateColor.comp[0], 4);

  Run(PRV_CMD_ALL_PLATES);
  EXPECT_TRUE(working_->deviceFlags & DEV_ALL_PLATES);
  EXPECT_EQ(PrvPlateField(working_), 3);
  working_->singlePlate = 7;
  Run(PRV_CMD_ALL_PLATES);
  EXPECT_EQ(working_->singlePlate, 7);

  Run(PRV_CMD_COMPOSITE);
  EXPECT_EQ(PrvPlateField(working_), PLATE_SLOT_COMPOSITE);
  EXPECT_EQ(working_->singlePlate, PRV_PLATE_NUMBER_COMPOSITE);
  EXPECT_FALSE(working_->deviceFlags & DEV_ALL_PLATES);
  working_->singlePlate = 5;
  Run(PRV_CMD_COMPOSITE);
  EXPECT_EQ(working_->singlePlate, 5);

  // All plates from the composite begins with the first process plate.
  Run(PRV_CMD_ALL_PLATES);
  EXPECT_EQ(PrvPlateField(working_), PLATE_CYAN);
}

// Toggles flip their bit; the style list and the zoom box act only on an accepted choice.
TEST_F(PreviewCommandsTest, TogglesAndAcceptedChoices) {
  struct Toggle { UINT id; uint32_t PrintJob::*word; uint32_t bit; };
  const Toggle toggles[] = {
      {53618, &PrintJob::markFlags, 1u << 28}, {53621, &PrintJob::markFlags, 1u << 31},
      {53647, &PrintJob::markFlags, 1u << 17}, {53652, &PrintJob::markFlags, 1u << 8},
      {PRV_CMD_MARGINS, &PrintJob::colorFlags, 1u << 0}, {PRV_CMD_MIRROR, &PrintJob::outputFlags, OUT_MIRROR},
      {PRV_CMD_AUTO_PLATES, &PrintJob::deviceFlags, PRV_DEV_AUTO_PLATES},
  };
  for (const Toggle& t : toggles) {
    const uint32_t before = working_->*t.word & t.bit;
    Run(t.id);
    EXPECT_NE(working_->*t.word & t.bit, before) << t.id;
    EXPECT_EQ(Checked(t.id), (working_->*t.word & t.bit) != 0) << t.id;
  }
  preview_->mouseMode = 0;
  Run(PRV_CMD_ZOOM_TOOL);
  EXPECT_EQ(preview_->mouseMode, 1);
  EXPECT_TRUE(Checked(PRV_CMD_ZOOM_TOOL));
  // Notifications other than an accepted choice come to nothing.
  Run(PRV_CMD_STYLE_LIST, 1);
  Run(PRV_CMD_ZOOM_BOX, 5);
  EXPECT_EQ(preview_->mouseMode, 1);
}

// The settings keep the bars, the rulers and the display options between previews.
TEST_F(PreviewCommandsTest, SettingsRoundTrip) {
  const uint32_t displayBits = 0xF0000000u;
  preview_->statusBarVisible = 0;
  preview_->rulersVisible = 0;
  working_->markFlags = (working_->markFlags & ~displayBits) | (1u << 30);
  working_->colorFlags &= ~PRV_COLOR_MARGINS;
  preview_->SaveSettings();
  preview_->statusBarVisible = preview_->rulersVisible = 1;
  working_->markFlags |= displayBits;
  working_->colorFlags |= PRV_COLOR_MARGINS;
  preview_->LoadSettings();
  EXPECT_EQ(preview_->statusBarVisible, 0);
  EXPECT_EQ(preview_->rulersVisible, 0);
  EXPECT_EQ(working_->markFlags & displayBits, 1u << 30);
  EXPECT_FALSE(working_->colorFlags & PRV_COLOR_MARGINS);

  // Back to the defaults for the other cases.
  preview_->statusBarVisible = preview_->rulersVisible = 1;
  working_->markFlags = (working_->markFlags & ~displayBits) | (1u << 28) | (1u << 29) | (1u << 31);
  working_->colorFlags |= PRV_COLOR_MARGINS;
  preview_->SaveSettings();
  EXPECT_EQ(PrnGetIntSetting(PRV_SET_MARK_30, 7), 0);
  EXPECT_EQ(PrnGetIntSetting(PRV_SET_MARGINS, 7), 1);
}

// The paper centred on the origin, y up, with odd sizes split toward the left.
TEST_F(PreviewCommandsTest, PaperRectIsCentred) {
  working_->outputFlags &= ~OUT_TILING;
  working_->paperWidth = 1001;
  working_->paperHeight = 2001;
  PrnRect paper;
  preview_->GetPaperRect(&paper);
  EXPECT_EQ(paper.left, -500);
  EXPECT_EQ(paper.right, 501);
  EXPECT_EQ(paper.top, 1000);
  EXPECT_EQ(paper.bottom, -1001);
}

// The zoom box lists the five fits, then the steps, and reads a typed zoom.
TEST(PreviewZoomText, ListAndParsing) {
  const std::vector<std::string> list = PrvZoomListTexts();
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[0], ResLoadString(13557));
  EXPECT_EQ(list[4], ResLoadString(13561));
  EXPECT_EQ(list[5], "10%");
  EXPECT_EQ(list[9], "100%");
  EXPECT_EQ(list[11], "400%");
  EXPECT_EQ(PrvZoomText(0, 1.5), "150%");
  EXPECT_EQ(PrvZoomText(3, 1.5), ResLoadString(13559));

  struct Case { std::string text; int mode; double percent; };
  const Case cases[] = {
      {ResLoadString(13558), 2, 0}, {"150%", 0, 150}, {"33.5", 0, 33.5},
      {"0", -1, 0}, {"letters", -1, 0}, {"", -1, 0},
  };
  for (const Case& c : cases) {
    double percent = 0;
    EXPECT_EQ(PrvZoomTextParse(c.text.c_str(), &percent), c.mode) << c.text;
    if (c.mode == 0) EXPECT_DOUBLE_EQ(percent, c.percent) << c.text;
  }
}

TEST(PreviewStatusBar, PartsAndStateImage) {
  int edges[3];
  EXPECT_EQ(PrvStatusPartEdges(800, 20, true, edges), 3);
  EXPECT_EQ(edges[0], 800 - 125 - 230);
  EXPECT_EQ(edges[1], 800 - 125);
  EXPECT_EQ(PrvStatusPartEdges(800, 20, false, edges), 2);
  EXPECT_EQ(edges[0], 800 - 24 - 230);
  EXPECT_EQ(edges[1], 800 - 24);

  struct Case { uint32_t flags; int image; UINT tip; };
  const Case cases[] = {{0, 0, 13600}, {OUT_MIRROR, 1, 13601}, {OUT_NEGATIVE, 2, 13602},
                        {OUT_MIRROR | OUT_NEGATIVE, 3, 13603}};
  for (const Case& c : cases) {
    UINT tip = 0;
    EXPECT_EQ(CPreviewToolBar5016::StateImage(c.flags, &tip), c.image);
    EXPECT_EQ(tip, c.tip);
  }
}

// The plates part: composite without separations, the plates that print with them.
TEST_F(PreviewCommandsTest, StatusPlatesText) {
  const std::string end = ResLoadString(13572);
  working_->outputFlags &= ~OUT_SEPARATIONS;
  EXPECT_EQ(PrvStatusPlatesText(working_), ResLoadString(13573));
  working_->outputFlags |= OUT_SEPARATIONS;
  working_->markFlags &= ~PRV_MARK_SIX_COLOUR;
  working_->outputFlags &= ~OUT_PROCESS_PLATES;
  working_->deviceFlags &= ~DEV_SPOT_PLATES_ONLY;
  GivePlates(12);
  EXPECT_EQ(PrvStatusPlatesText(working_), std::string(ResLoadString(13616)) + end);
  auto* plates = static_cast<PlateListData*>(MemBlockLock(working_->outputState->plateList));
  plates->entries[11].flags |= PLATE_PRINT;
  EXPECT_EQ(PrvStatusPlatesText(working_), std::string(ResLoadString(13577)) + end);
  plates->entries[1].flags |= PLATE_PRINT;
  MemBlockUnlock(working_->outputState->plateList);
  EXPECT_EQ(PrvStatusPlatesText(working_),
            std::string(ResLoadString(13574)) + ResLoadString(13576) + ResLoadString(13577) + end);
  working_->markFlags |= PRV_MARK_SIX_COLOUR;
  EXPECT_EQ(PrvStatusPlatesText(working_), std::string(ResLoadString(13575)) + end);
}

}  // namespace
