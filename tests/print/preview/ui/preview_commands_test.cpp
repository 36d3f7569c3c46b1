// The preview's commands on a job, without the preview's windows: which are enabled and
// checked, what they change in the job, the settings they keep, and the texts of the zoom box
// and the status bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "print/plate_list.h"
#include "print/preview/placed_items.h"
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

// The image of the job's first page selected, alone in an edit state of its own.
struct FirstPageSelected {
  explicit FirstPageSelected(PrintJob* job) {
    item.kind = ITEM_IMAGE;
    item.selected = 1;
    item.pageIndex = 0;
    item.layoutRect = PreviewPagePlacement(job, 0);
    state.items = &item;
    state.count = state.capacity = 1;
    state.current = 0;
  }
  FirstPageSelected(const FirstPageSelected&) = delete;
  PlacedItemRec item = {};
  PreviewEditState state = {};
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
    if (c.mode == 0) { EXPECT_DOUBLE_EQ(percent, c.percent) << c.text; }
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
    EXPECT_EQ(CPreviewBarWnd::StateImage(c.flags, &tip), c.image);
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

// The selection part of a page placed at one and a half times its size: the scale is that of
// the page against its own rectangle, whether the page was sized in the options or by dragging.
TEST_F(PreviewCommandsTest, StatusSelectionShowsThePlacedPagesScale) {
  working_->previewEdit = nullptr;
  const int32_t index = PrnPageIndexOf(working_, working_->pageList[0]);
  ASSERT_GE(index, 0);
  PrintPageRec& page = working_->pageRecs[index];
  ASSERT_GT(page.placementCount, 0);
  const PrnRect own = PreviewToSheetCorner(working_, page.rect);
  page.placements[0].flags |= PLACE_KEEP_PROPORTIONS;
  page.placements[0].rect = {own.left, own.top, own.left + (own.right - own.left) * 3 / 2,
                             own.top + (own.bottom - own.top) * 3 / 2};
  FirstPageSelected selected(working_);
  UpdateReferenceRects(&selected.state, working_);
  working_->previewEdit = &selected.state;
  const std::string text = PrvStatusSelectionText(working_);
  working_->previewEdit = nullptr;
  EXPECT_NE(text.find("(3.000 x 1.500 at"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 7), " 150.0%") << text;
}

// The output part's icons: the printer's colour first, then PostScript, raster or the driver
// extension's output.
TEST_F(PreviewCommandsTest, StatusOutputIcons) {
  char extension[64], other[] = "Other driver";
  std::snprintf(extension, sizeof extension, "%s", ResLoadString(13728));
  struct Case { uint32_t flags; char* driver; int first, second; };
  const Case cases[] = {
      {0, nullptr, 1, 4},
      {DEV_COLOR_PRINTER, nullptr, 2, 4},
      {DEV_POSTSCRIPT, nullptr, 1, 3},
      {DEV_POSTSCRIPT | DEV_COLOR_PRINTER, other, 2, 3},
      {DEV_POSTSCRIPT, extension, 1, 0},
      {0, extension, 1, 4},  // the extension's icon stands for PostScript output only
  };
  char* const driver = working_->driverName;
  const uint32_t flags = working_->deviceFlags;
  for (const Case& c : cases) {
    working_->deviceFlags = (flags & ~(DEV_POSTSCRIPT | DEV_COLOR_PRINTER)) | c.flags;
    working_->driverName = c.driver;
    int first = -1, second = -1;
    PrvStatusIcons(working_, &first, &second);
    EXPECT_EQ(first, c.first) << c.flags;
    EXPECT_EQ(second, c.second) << c.flags;
  }
  working_->driverName = driver;
  working_->deviceFlags = flags;
}

// The tooltips' areas: the selection part, the printer text and the two icons of the output
// part by what the job prints on, and the plates part only with separations; the tools that do
// not apply have none.
TEST_F(PreviewCommandsTest, StatusTipAreas) {
  char extension[64], cups[] = "cups";
  std::snprintf(extension, sizeof extension, "%s", ResLoadString(13728));
  struct Area { UINT id; int left, right; };
  struct Case {
    uint32_t deviceFlags, outputFlags;
    char* driver;
    bool separations;
    std::vector<Area> placed;
  };
  constexpr int cx = 900, cy = 20;
  const int out = cx - 125 - 230, plates = cx - 125, twoOut = cx - (cy + 4) - 230;
  const Case cases[] = {
      {DEV_POSTSCRIPT | DEV_COLOR_PRINTER, OUT_SEPARATIONS, cups, true,
       {{13618, 0, out}, {13590, out, out + 186}, {13591, out + 186, out + 202},
        {13592, out + 208, out + 224}, {13589, plates, plates + 125}}},
      {0, 0, cups, true,
       {{13618, 0, out}, {13590, out, out + 186}, {13614, out + 186, out + 202},
        {13619, out + 208, out + 224}, {13617, plates, plates + 125}}},
      {DEV_POSTSCRIPT, 0, extension, false,
       {{13618, 0, twoOut}, {13590, twoOut, twoOut + 186}, {13615, twoOut + 186, twoOut + 202},
        {13619, twoOut + 208, twoOut + 224}}},
      {DEV_COLOR_PRINTER, 0, nullptr, false,
       {{13618, 0, twoOut}, {13590, twoOut, twoOut + 186}, {13614, twoOut + 186, twoOut + 202},
        {13593, twoOut + 208, twoOut + 224}}},
  };
  char* const driver = working_->driverName;
  const uint32_t deviceFlags = working_->deviceFlags, outputFlags = working_->outputFlags;
  for (const Case& c : cases) {
    const int at = int(&c - cases);
    working_->deviceFlags = (deviceFlags & ~(DEV_POSTSCRIPT | DEV_COLOR_PRINTER)) | c.deviceFlags;
    working_->outputFlags = (outputFlags & ~OUT_SEPARATIONS) | c.outputFlags;
    working_->driverName = c.driver;
    int edges[3];
    const int parts = PrvStatusPartEdges(cx, cy, c.separations, edges);
    PrvStatusTip tips[PRV_STATUS_TIPS];
    PrvStatusTipAreas(working_, edges, parts, cy, tips);
    const std::vector<UINT> order = {13591, 13614, 13615, 13592, 13593, 13619, 13618, 13589, 13617, 13590};
    for (int i = 0; i < PRV_STATUS_TIPS; ++i) {
      EXPECT_EQ(tips[i].id, order[size_t(i)]) << at;
      const auto placed = std::find_if(c.placed.begin(), c.placed.end(), [&](const Area& a) { return a.id == tips[i].id; });
      const RECT& r = tips[i].area;
      if (placed == c.placed.end()) {
        EXPECT_TRUE(r.left == r.right || r.top == r.bottom) << at << " " << tips[i].id;
        continue;
      }
      EXPECT_EQ(r.left, placed->left) << at << " " << tips[i].id;
      EXPECT_EQ(r.right, placed->right) << at << " " << tips[i].id;
      EXPECT_EQ(r.top, 0) << at << " " << tips[i].id;
      EXPECT_EQ(r.bottom, cy) << at << " " << tips[i].id;
    }
  }
  working_->driverName = driver;
  working_->deviceFlags = deviceFlags;
  working_->outputFlags = outputFlags;
}

}  // namespace

// The selection part names a page as the sheet's label does: by the word for the request's kind
// of pages, or by its file's name (without folder) when the job prints a list of files.
TEST_F(PreviewCommandsTest, StatusSelectionNamesThePageByTheRequestsKind) {
  PrintRequest* request = working_->request;
  ASSERT_NE(request, nullptr);
  char first[] = "/pictures/first.png", second[] = "/pictures/second.jpg";
  char* names[] = {first, second};
  FirstPageSelected selected(working_);
  const uint32_t options = request->callerOptions;
  const int32_t page = working_->pageList[0];
  struct Case { bool files; int32_t kind; int32_t page; const char* shown; const char* absent; };
  const Case cases[] = {
      {false, 0, 1, "Selected: Page 1 (", "second"},
      {false, 2, 1, "Selected: Frame 1 (", "Page"},
      {true, 0, 1, "Selected: second.jpg (", "Page"},
      {true, 0, 0, "Selected: first.png (", "pictures"},
  };
  for (const Case& c : cases) {
    request->callerOptions = c.files ? options | CALLER_DOCUMENTS : options & ~CALLER_DOCUMENTS;
    request->sourceKind = c.kind;
    request->documentNames = c.files ? names : nullptr;
    request->documentCount = c.files ? 2 : 0;
    working_->pageList[0] = c.page;
    working_->previewEdit = &selected.state;
    const std::string text = PrvStatusSelectionText(working_);
    working_->previewEdit = nullptr;
    EXPECT_EQ(text.rfind(c.shown, 0), 0u) << text;
    EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
  }
  request->callerOptions = options;
  request->sourceKind = 0;
  request->documentNames = nullptr;
  request->documentCount = 0;
  working_->pageList[0] = page;
}
