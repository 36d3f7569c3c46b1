// The job summary of a job on the test's CUPS printers: the sections a composite and a
// separated job get and their lines, the sections the text file shows by the options, the file
// written after the sheets, and the dialog with its list, check boxes and buttons.
#include "print/ui/job_summary_build.h"
#include "print/ui/job_summary_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "platform/print/dev_mode.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "print/font_list.h"
#include "print/plate_list.h"
#include "print/ui/options_page.h"
#include "render/fonts/font_service.h"
#include "tests/platform/user/golden.h"
#include "tests/print/ui/dialog_fixture.h"
#include "tests/print/ui/print_run_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class JobSummaryTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    ASSERT_EQ(PrnOutputStateCreate(job_), 1);
    job_->outputState->plateList = PrnPlateListCreate();
    job_->outputState->fontUsage = PrnFontListCreate();
    job_->outputState->fileList = PrnFileListCreate();
    ASSERT_TRUE(job_->outputState->plateList && job_->outputState->fontUsage && job_->outputState->fileList);
    job_->optionBlock = JobOptionBlockCreate();
    ASSERT_NE(job_->optionBlock, nullptr);
    std::snprintf(job_->documentPath, sizeof job_->documentPath, "/photos/harbour.lim");
    std::snprintf(job_->title, sizeof job_->title, "Harbour");
    job_->copies = 2;
    job_->markFlags |= MARK_CROP;
    job_->markFlags &= ~(MARK_REGISTRATION | MARK_COLOR_BARS);
  }
  void TearDown() override {
    JobSummaryFree(&summary_);
    PrintDialogTest::TearDown();
  }
  void Build() {
    JobSummaryFree(&summary_);
    ASSERT_EQ(JobSummaryBuild(&summary_, job_), 1);
  }
  Lines Section(int s) const {
    const SummarySection& section = summary_.sections[s];
    return Lines(section.lines, section.lines + section.count);
  }
  bool Has(int s) const { return summary_.sections[s].title != nullptr; }
  // A font of the face used with the kind of its name, under the resource name.
  void UseFont(const char* face, int32_t size, int32_t kind, const char* name) {
    const PsFontKey key = {FsFaceId(face), size, 0};
    MemBlock* list = job_->outputState->fontUsage;
    ASSERT_EQ(PrnFontListAddChar(list, &key, 'A', 0, 0, nullptr), 1);
    auto* data = static_cast<FontUsageData*>(MemBlockLock(list));
    uint32_t index = 0;
    ASSERT_TRUE(PrnFontListFind(data, &key, &index));
    data->entries[index].nameKind = kind;
    std::snprintf(data->entries[index].resourceName, FONT_RESOURCE_NAME_BYTES, "%s", name);
    MemBlockUnlock(list);
  }
  // Separations of the process plates with cyan and black printed.
  void Separate() {
    job_->outputFlags |= OUT_SEPARATIONS;
    auto* plates = static_cast<PlateListData*>(MemBlockLock(job_->outputState->plateList));
    for (uint32_t i = 0; i < plates->count; ++i) plates->entries[i].flags &= ~PLATE_PRINT;
    plates->entries[PLATE_CYAN].flags |= PLATE_PRINT;
    plates->entries[PLATE_CYAN].screenAngle = 15;
    plates->entries[PLATE_CYAN].screenFrequency = 150;
    plates->entries[PLATE_BLACK].flags |= PLATE_PRINT;
    plates->entries[PLATE_BLACK].screenAngle = 45;
    plates->entries[PLATE_BLACK].screenFrequency = 150;
    MemBlockUnlock(job_->outputState->plateList);
  }
  std::string Text() {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    JobSummaryWriteText(job_, &summary_, file);
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
  }
  static Lines ListOf(HWND dialog) {
    const HWND list = GetDlgItem(dialog, JOB_SUMMARY_ID_LIST);
    Lines lines;
    const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[SUMMARY_TEXT_BYTES] = "";
      SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      lines.push_back(text);
    }
    return lines;
  }
  static bool Holds(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  JobSummary summary_ = {};
};

TEST_F(JobSummaryTest, ACompositeJobOnAPostScriptPrinter) {
  ASSERT_TRUE(job_->deviceFlags & DEV_POSTSCRIPT);
  request_->sourceSizeCode = DMPAPER_A4;
  job_->imageRect = {0, 2970000, 2100000, 0};
  UseFont("DejaVu Sans", 12, FONT_NAME_NEEDED, "DejaVuSans");
  UseFont("DejaVu Sans", 24, FONT_NAME_NEEDED, "DejaVuSans");
  UseFont("DejaVu Serif", 12, FONT_NAME_SUPPLIED, "DejaVuSerif");
  Build();
  EXPECT_STREQ(summary_.title, "Job summary: harbour.lim");
  EXPECT_FALSE(Has(SUMMARY_PLATES));
  for (int s : {SUMMARY_DOCUMENT, SUMMARY_PRINTER, SUMMARY_OPTIONS, SUMMARY_FONTS_NEEDED, SUMMARY_FONTS_SUPPLIED,
                SUMMARY_FONTS, SUMMARY_FILES})
    EXPECT_TRUE(Has(s)) << s;
  EXPECT_EQ(Section(SUMMARY_DOCUMENT), (Lines{"File:\t/photos/harbour.lim", "Title:\tHarbour", "Made by:\tLimner",
                                              "Size:\tA4", "Orientation:\tPortrait"}));
  const Lines printer = Section(SUMMARY_PRINTER);
  ASSERT_EQ(printer.size(), 5u);
  EXPECT_EQ(printer[0], "Printer:\toffice");
  const Lines options = Section(SUMMARY_OPTIONS);
  ASSERT_EQ(options.size(), size_t(SUMMARY_OPTION_LINES));
  EXPECT_EQ(options[1], "Output:\tComposite");
  EXPECT_EQ(options[6], "Trapping:\tNo");
  EXPECT_EQ(options[7], "Trap width:\tNot applicable");
  EXPECT_EQ(options[15], "Crop marks:\tYes");
  EXPECT_EQ(options[16], "Registration marks:\tNo");
  EXPECT_EQ(options[21], "Copies:\t2");
  // A font used at two sizes is listed once; the empty file list says so.
  EXPECT_EQ(Section(SUMMARY_FONTS_NEEDED), Lines{"DejaVuSans"});
  EXPECT_EQ(Section(SUMMARY_FONTS_SUPPLIED), Lines{"DejaVuSerif"});
  EXPECT_EQ(Section(SUMMARY_FONTS), (Lines{"DejaVu Sans", "DejaVu Serif"}));
  EXPECT_EQ(Section(SUMMARY_FILES), Lines{"None"});
}

TEST_F(JobSummaryTest, ASeparatedJobListsItsPrintedPlatesAndTrapping) {
  Separate();
  job_->markFlags |= MARK_TRAPPING;
  job_->trapWidth = 254000 / 72;  // a point
  ASSERT_EQ(PrnFileListAdd(job_->outputState->fileList, "/scans/sky.tif"), 1);
  Build();
  ASSERT_TRUE(Has(SUMMARY_PLATES));
  const Lines plates = Section(SUMMARY_PLATES);
  ASSERT_EQ(plates.size(), 2u);
  EXPECT_EQ(plates[0].rfind("Cyan\tangle 15", 0), 0u) << plates[0];
  EXPECT_NE(plates[0].find(" degrees, ruling 150"), std::string::npos) << plates[0];
  EXPECT_EQ(plates[1].rfind("Black\tangle 45", 0), 0u) << plates[1];
  const Lines options = Section(SUMMARY_OPTIONS);
  EXPECT_EQ(options[1], "Output:\tSeparations");
  EXPECT_EQ(options[6], "Trapping:\tYes");
  EXPECT_EQ(options[7].rfind("Trap width:\t1", 0), 0u) << options[7];
  EXPECT_EQ(options[13], "Screen frequency:\tBy plate");
  EXPECT_EQ(Section(SUMMARY_FILES), Lines{"/scans/sky.tif"});

  // Other printers have neither PostScript fonts nor image files, and no PostScript options.
  job_->deviceFlags &= ~DEV_POSTSCRIPT;
  Build();
  EXPECT_FALSE(Has(SUMMARY_FONTS_NEEDED) || Has(SUMMARY_FONTS_SUPPLIED) || Has(SUMMARY_FILES));
  EXPECT_EQ(Section(SUMMARY_FONTS), Lines{"None"});
  EXPECT_EQ(Section(SUMMARY_OPTIONS)[10], "All grey levels:\tNot applicable");
}

TEST_F(JobSummaryTest, TheDeviceModeGivesPaperOrientationAndQuality) {
  struct Case {
    DWORD fields;
    SHORT paper, orientation, quality;
    const char* paperLine;
    const char* orientationLine;
    const char* qualityLine;
  };
  const Case cases[] = {
      {DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY, DMPAPER_LETTER, DMORIENT_LANDSCAPE, 600, "Size:\tLetter",
       "Orientation:\tLandscape", "Print quality:\t600 dpi"},
      {DM_ORIENTATION | DM_PRINTQUALITY, 0, DMORIENT_PORTRAIT, DMRES_DRAFT, nullptr, "Orientation:\tPortrait",
       "Print quality:\tDraft"},
      {DM_PRINTQUALITY, 0, DMORIENT_LANDSCAPE, 0, nullptr, "Orientation:\tDefault", "Print quality:\tDefault"},
  };
  auto* mode = static_cast<DEVMODEA*>(MemBlockLock(job_->deviceMode));
  const DEVMODEA saved = *mode;
  MemBlockUnlock(job_->deviceMode);
  for (const Case& c : cases) {
    mode = static_cast<DEVMODEA*>(MemBlockLock(job_->deviceMode));
    mode->dmFields = c.fields;
    mode->dmPaperSize = c.paper;
    mode->dmOrientation = c.orientation;
    mode->dmPrintQuality = c.quality;
    MemBlockUnlock(job_->deviceMode);
    Build();
    const Lines printer = Section(SUMMARY_PRINTER);
    ASSERT_EQ(printer.size(), 5u);
    if (c.paperLine) EXPECT_EQ(printer[2], c.paperLine);
    else EXPECT_EQ(printer[2].rfind("Size:\t", 0), 0u) << printer[2];
    EXPECT_EQ(printer[3], c.orientationLine);
    EXPECT_EQ(printer[4], c.qualityLine);
  }
  mode = static_cast<DEVMODEA*>(MemBlockLock(job_->deviceMode));
  *mode = saved;
  MemBlockUnlock(job_->deviceMode);
}

TEST_F(JobSummaryTest, TheFileShowsTheChosenSectionsForThePrinter) {
  UseFont("DejaVu Sans", 12, FONT_NAME_NEEDED, "DejaVuSans");
  Build();
  const auto shown = [this](int s) { return Text().find("\n" + std::string(summary_.sections[s].title) + "\n") != std::string::npos; };
  job_->optionBlock->optionBits = SUMMARY_OPT_DOCUMENT | SUMMARY_OPT_FONTS | SUMMARY_OPT_PLATES;
  EXPECT_TRUE(shown(SUMMARY_DOCUMENT));
  EXPECT_FALSE(shown(SUMMARY_PRINTER));
  EXPECT_TRUE(shown(SUMMARY_FONTS_NEEDED));
  EXPECT_TRUE(shown(SUMMARY_FONTS_SUPPLIED));
  EXPECT_FALSE(shown(SUMMARY_FONTS)) << "a PostScript printer's file names its fonts by their PostScript names";
  EXPECT_FALSE(shown(SUMMARY_FILES));
  EXPECT_NE(Text().find("\n    DejaVuSans\n"), std::string::npos);
  job_->deviceFlags &= ~DEV_POSTSCRIPT;
  Build();
  EXPECT_TRUE(shown(SUMMARY_FONTS));
  EXPECT_EQ(Text().rfind("Job summary: harbour.lim\n", 0), 0u);
}

TEST_F(JobSummaryTest, TheSheetsAreFollowedByTheFileInTheOutputFolderUnlessOneWasChosen) {
  const std::filesystem::path folder = std::filesystem::path(std::getenv("TEST_TMPDIR") ? std::getenv("TEST_TMPDIR") : "/tmp") / "summary";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::snprintf(job_->outputFolder, sizeof job_->outputFolder, "%s/", folder.c_str());
  JobOptionBlock* block = job_->optionBlock;
  EXPECT_EQ(PrnJobSummaryOutput(job_), 0) << "the file is written only when asked for";
  EXPECT_FALSE(std::filesystem::exists(folder / "harbour.txt"));
  block->optionBits |= SUMMARY_OPT_WRITE_FILE;
  EXPECT_EQ(PrnJobSummaryOutput(job_), 1);
  std::ifstream written(folder / "harbour.txt");
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_EQ(text.str().rfind("Job summary: harbour.lim\n", 0), 0u);
  EXPECT_NE(text.str().find("    Copies:\t2\n"), std::string::npos);

  block->texts[SUMMARY_FILE_PATH] = static_cast<char*>(MemCalloc(1, PRN_PATH_BYTES));
  block->texts[SUMMARY_FOLDER] = static_cast<char*>(MemCalloc(1, PRN_PATH_BYTES));
  std::snprintf(block->texts[SUMMARY_FILE_PATH], PRN_PATH_BYTES, "chosen.txt");
  std::snprintf(block->texts[SUMMARY_FOLDER], PRN_PATH_BYTES, "%s", folder.c_str());
  EXPECT_EQ(PrnJobSummaryOutput(job_), 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "chosen.txt"));
  std::snprintf(block->texts[SUMMARY_FOLDER], PRN_PATH_BYTES, "%s/missing", folder.c_str());
  EXPECT_EQ(PrnJobSummaryOutput(job_), 0) << "a file that cannot be made";
  std::filesystem::remove_all(folder);
}

TEST_F(JobSummaryTest, TheDialogListsTheSummaryAndKeepsTheChecksOnOkOnly) {
  JobOptionBlock* block = job_->optionBlock;
  UseFont("DejaVu Sans", 12, FONT_NAME_NEEDED, "DejaVuSans");
  const uint32_t made = block->optionBits;
  ASSERT_TRUE(made & SUMMARY_OPT_PLATES);
  for (int button : {IDCANCEL, IDOK}) {
    block->optionBits = made;
    Lines list;
    std::string caption;
    bool platesEnabled = true, fileButton = true;
    RunSteps([this] { return JobSummaryDialogRun(host_, job_); }, [&](HWND dialog) {
      list = ListOf(dialog);
      char text[SUMMARY_TEXT_BYTES] = "";
      GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      platesEnabled = Enabled(dialog, 1011);
      fileButton = Enabled(dialog, JOB_SUMMARY_ID_CHOOSE_FILE);
      Click(dialog, JOB_SUMMARY_ID_DOCUMENT);
      Click(dialog, JOB_SUMMARY_ID_WRITE_FILE);
      EXPECT_TRUE(Enabled(dialog, JOB_SUMMARY_ID_CHOOSE_FILE));
      Press(dialog, button);
    });
    EXPECT_EQ(caption, "Job summary: harbour.lim");
    EXPECT_FALSE(platesEnabled);
    EXPECT_FALSE(fileButton);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "Document");
    EXPECT_TRUE(Holds(list, "    Printer:\toffice"));
    // The list names the faces and never the PostScript names.
    EXPECT_TRUE(Holds(list, "Fonts"));
    EXPECT_TRUE(Holds(list, "    DejaVu Sans"));
    EXPECT_FALSE(Holds(list, "Fonts needed from the printer"));
    EXPECT_TRUE(Holds(list, "Image files"));
    EXPECT_FALSE(Holds(list, "Plates"));
    // Opening cleared the plates without separations, whatever the answer.
    const uint32_t kept = made & ~SUMMARY_OPT_PLATES;
    if (button == IDOK)
      EXPECT_EQ(block->optionBits, (kept & ~SUMMARY_OPT_DOCUMENT) | SUMMARY_OPT_WRITE_FILE);
    else
      EXPECT_EQ(block->optionBits, kept);
  }
  EXPECT_EQ(contexts_, (std::vector<LPARAM>{JOB_SUMMARY_HELP_CONTEXT, 0, JOB_SUMMARY_HELP_CONTEXT, 0}));
}

TEST_F(JobSummaryTest, TheOptionsPageOpensItAndWritingTicksTheSummaryBox) {
  request_->pageCount = 1;
  job_->firstPage = job_->lastPage = job_->pageListCount = 1;
  job_->markFlags &= ~MARK_SUMMARY;
  bool ticked = false;
  std::string caption;
  RunSteps([this] { return PrnOptionsDialogRun(job_, host_); }, [&](HWND dialog) {
    ChooseTab(dialog, TabIndexOfKind(dialog, PRN_PAGE_OPTIONS));
    const HWND page = PageWindowOfKind(dialog, PRN_PAGE_OPTIONS);
    steps_ = [&](HWND) {
      const HWND summary = GetActiveWindow();
      char text[SUMMARY_TEXT_BYTES] = "";
      GetWindowTextA(summary, text, sizeof text);
      caption = text;
      CheckDlgButton(summary, JOB_SUMMARY_ID_WRITE_FILE, BST_CHECKED);
      Press(summary, IDOK);
    };
    PostMessageA(host_, WM_STEPS, 0, 0);
    Press(page, OPT_ID_JOB_SUMMARY_DIALOG);
    ticked = Checked(page, OPT_ID_JOB_SUMMARY);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(caption, "Job summary: harbour.lim");
  EXPECT_TRUE(ticked);
}

TEST_F(JobSummaryTest, TheDialogLooksAsItShould) {
  std::string compared = "not run";
  RunSteps([this] { return JobSummaryDialogRun(host_, job_); }, [&](HWND dialog) {
    UpdateWindow(dialog);
    Surface picture;
    if (WindowSnapshot(dialog, false, &picture)) compared = CompareGolden(picture, "print/ui", "job_summary");
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(compared, "");
}

}  // namespace

namespace {

class JobSummaryRunTest : public PrintRunFixture {};

// The summary box of the options asks for the file after the sheets, in the output folder.
TEST_F(JobSummaryRunTest, APrintRunWritesTheFileWhenTheJobAsksForIt) {
  for (bool asked : {false, true}) {
    Prepare([asked](PrintJob* job) {
      ASSERT_NE(job->optionBlock, nullptr);
      job->optionBlock->optionBits |= SUMMARY_OPT_WRITE_FILE;
      if (asked) job->markFlags |= MARK_SUMMARY;
      else job->markFlags &= ~MARK_SUMMARY;
    });
    ASSERT_EQ(PrnRunDirect(request_), 1);
    EXPECT_EQ(std::filesystem::exists(folder_ + "/run.txt"), asked);
  }
  std::ifstream written(folder_ + "/run.txt");
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_EQ(text.str().rfind("Job summary: run.img\n", 0), 0u) << text.str();
}

}  // namespace
