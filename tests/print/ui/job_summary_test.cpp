// The job summary of a job on the test's CUPS printers: the sections a composite and a
// separated job get and their lines, the sections the text file shows by the options, the file
// written after the sheets, and the dialog with its list, check boxes and buttons.
#include "print/ui/job_summary_build.h"
#include "print/ui/job_summary_dialog.h"
#include "print/ui/job_summary_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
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

// Tests first set up the job through `job_`, then call Build and read `summary_`. The sections are
// chosen when the summary is built, so a change to the job, such as clearing DEV_POSTSCRIPT, shows
// only after another Build. The option bits are different: Text takes them into account each time
// it writes.
class JobSummaryTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it makes the request that `job_` points into; everything
    // below hangs the output state, lists and option block on that job.
    PrintDialogTest::SetUp();
    ASSERT_EQ(PrnOutputStateCreate(job_), 1);
    job_->outputState->plateList = PrnPlateListCreate();
    job_->outputState->fontUsage = PrnFontListCreate();
    job_->outputState->fileList = PrnFileListCreate();
    ASSERT_TRUE(job_->outputState->plateList && job_->outputState->fontUsage && job_->outputState->fileList);
    job_->optionBlock = JobOptionBlockCreate();
    ASSERT_NE(job_->optionBlock, nullptr);
    // The last part of this path is what the tests look for elsewhere: "harbour.lim" ends the
    // summary's title, and "harbour.txt" is the name of the text file when none was chosen.
    std::snprintf(job_->documentPath, sizeof job_->documentPath, "/photos/harbour.lim");
    std::snprintf(job_->title, sizeof job_->title, "Harbour");
    job_->copies = 2;
    // One mark is switched on and two are switched off explicitly, so the Yes and No lines the
    // tests expect do not depend on what a new job starts with.
    job_->markFlags |= MARK_CROP;
    job_->markFlags &= ~(MARK_REGISTRATION | MARK_COLOR_BARS);
  }
  void TearDown() override {
    // The summary goes first, while the job it was built from still exists; the base tear-down
    // then frees the request.
    JobSummaryFree(&summary_);
    PrintDialogTest::TearDown();
  }
  void Build() {
    // Several tests build more than once, so the previous summary is released before `summary_` is
    // filled again. Before the first build it is all zeros, and the free has to accept that too. A
    // failed assertion here returns from Build only, and the calling test goes on.
    JobSummaryFree(&summary_);
    ASSERT_EQ(JobSummaryBuild(&summary_, job_), 1);
  }
  // Copies the lines into strings, so what a test keeps stays valid after the next Build frees the
  // section. Each line has its label and value separated by a tab.
  Lines Section(int s) const {
    const SummarySection& section = summary_.sections[s];
    return Lines(section.lines, section.lines + section.count);
  }
  // A null title marks a section the job does not get at all. That differs from a section with
  // nothing to list, which is present and holds the single line "None".
  bool Has(int s) const { return summary_.sections[s].title != nullptr; }
  // A font of the face used with the kind of its name, under the resource name.
  void UseFont(const char* face, int32_t size, int32_t kind, const char* name) {
    // Entries are found by face and size together, so the same face at 12 and 24 makes two entries
    // even when both carry one resource name.
    const PsFontKey key = {FsFaceId(face), size, 0};
    MemBlock* list = job_->outputState->fontUsage;
    ASSERT_EQ(PrnFontListAddChar(list, &key, 'A', 0, 0, nullptr), 1);
    // The list is locked only after the character was added, because PrnFontListAddChar works on
    // the block's handle itself. The entry is then found again by its key, and its kind and name
    // are overwritten with the ones the test wants.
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
    // Printing is cleared on every plate before two are switched on, so the summary must list
    // exactly cyan and black whatever the new list had ticked. The entries are indexed by plate
    // constant, which relies on PrnPlateListCreate having put the process plates in already.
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
    // With open_memstream the buffer and size are settled only once the stream is flushed or
    // closed, so the text is copied after fclose. The buffer comes from the C heap and is released
    // with free.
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
  // The match is on the whole entry, including the four blanks in front of a section's lines, so a
  // section title and a line with the same words are not confused.
  static bool Holds(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  JobSummary summary_ = {};
};

TEST_F(JobSummaryTest, ACompositeJobOnAPostScriptPrinter) {
  // The tests rely on the starting printer being a PostScript one; the sections for needed and
  // supplied fonts and for image files exist only then.
  ASSERT_TRUE(job_->deviceFlags & DEV_POSTSCRIPT);
  request_->sourceSizeCode = DMPAPER_A4;
  // The rectangle is in units of 254000 an inch, or 10000 a millimetre: 2100000 by 2970000 is 210
  // by 297 mm, an upright A4 page, hence the Portrait line below.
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
  // The option lines are checked by position. A setting that does not matter keeps its line and
  // says "Not applicable", as the trap width does here, so the later indexes stay put. A line
  // added in the middle moves the numbers used in this file.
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
  // The integer division gives 3527 units, slightly under a point. The check below therefore only
  // asks that the trap width's text begins with 1 and leaves its decimals and unit open.
  job_->trapWidth = 254000 / 72;  // a point
  ASSERT_EQ(PrnFileListAdd(job_->outputState->fileList, "/scans/sky.tif"), 1);
  Build();
  ASSERT_TRUE(Has(SUMMARY_PLATES));
  const Lines plates = Section(SUMMARY_PLATES);
  ASSERT_EQ(plates.size(), 2u);
  // rfind with position 0 is a test for a prefix. The angle and the ruling are checked in two
  // pieces, so how the number goes on between "15" and " degrees" is left open.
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
  // Without this second build the sections of the PostScript printer would still be in `summary_`.
  // No font was used in this test, so the list of faces, which every printer gets, says "None".
  Build();
  EXPECT_FALSE(Has(SUMMARY_FONTS_NEEDED) || Has(SUMMARY_FONTS_SUPPLIED) || Has(SUMMARY_FILES));
  EXPECT_EQ(Section(SUMMARY_FONTS), Lines{"None"});
  EXPECT_EQ(Section(SUMMARY_OPTIONS)[10], "All grey levels:\tNot applicable");
}

TEST_F(JobSummaryTest, TheDeviceModeGivesPaperOrientationAndQuality) {
  struct Case {
    // These bits say which of the mode's members count. The third case stores a landscape
    // orientation without DM_ORIENTATION and must still read "Default", so a value whose bit is
    // missing is ignored.
    DWORD fields;
    SHORT paper, orientation, quality;
    const char* paperLine;
    // Null where the case leaves the paper out: the size then comes from elsewhere and only its
    // label is checked.
    const char* orientationLine;
    const char* qualityLine;
  };
  // The quality is a number of dots per inch when positive, as with 600, and one of the named
  // negative DMRES values otherwise, as with "Draft". Zero names neither and reads "Default", even
  // with its bit set.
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
    // The block is locked afresh for each case and unlocked before Build, so the summary reads the
    // mode through its own lock and no pointer is held across the call.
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
  // Looks for the title as a line of its own, so "Fonts" is not found inside "Fonts needed from
  // the printer". The text is written anew on each call and follows the current option bits
  // without a Build. Ask only for sections the summary has: an absent one has a null title, from
  // which no string can be made.
  const auto shown = [this](int s) { return Text().find("\n" + std::string(summary_.sections[s].title) + "\n") != std::string::npos; };
  // The one fonts bit covers all three font sections; which of them appear depends on the printer.
  // With PostScript it is the needed and supplied names, and after the flag is cleared below it is
  // the faces.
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
  // Files left by an earlier run would make the checks on whether a file exists meaningless, so
  // the folder starts empty.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The job's output folder ends in a slash, whereas the folder chosen for the summary further
  // down is stored without one.
  std::snprintf(job_->outputFolder, sizeof job_->outputFolder, "%s/", folder.c_str());
  JobOptionBlock* block = job_->optionBlock;
  // With the page switched off, the result depends on the text file alone and nothing is sent to a
  // printer.
  block->optionBits &= ~SUMMARY_OPT_PRINT_PAGE;
  EXPECT_EQ(PrnJobSummaryOutput(job_), 0) << "the file is written only when asked for";
  EXPECT_FALSE(std::filesystem::exists(folder / "harbour.txt"));
  block->optionBits |= SUMMARY_OPT_WRITE_FILE;
  EXPECT_EQ(PrnJobSummaryOutput(job_), 1);
  std::ifstream written(folder / "harbour.txt");
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_EQ(text.str().rfind("Job summary: harbour.lim\n", 0), 0u);
  EXPECT_NE(text.str().find("    Copies:\t2\n"), std::string::npos);

  // Each text of the block is a separate heap buffer of PRN_PATH_BYTES, and null means nothing was
  // chosen. Until these two are set the file goes to the output folder under the document's name;
  // afterwards the chosen name and folder win.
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
    // Opening the dialog already changes the bits, so each round starts again from the ones the
    // block was made with; otherwise the OK round would inherit what the Cancel round left.
    block->optionBits = made;
    Lines list;
    std::string caption;
    bool platesEnabled = true, fileButton = true;
    // The steps run inside the dialog's modal loop, and RunSteps returns only when the dialog has
    // closed. Capturing locals by reference is therefore sound, and whatever is checked afterwards
    // has to be read out while the window exists.
    RunSteps([this] { return JobSummaryDialogRun(host_, job_); }, [&](HWND dialog) {
      list = ListOf(dialog);
      char text[SUMMARY_TEXT_BYTES] = "";
      GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      platesEnabled = Enabled(dialog, 1011);
      fileButton = Enabled(dialog, JOB_SUMMARY_ID_CHOOSE_FILE);
      // Click turns a box over. The document box starts ticked and the file box unticked, so these
      // two clicks remove one bit and add another, and the button for choosing a file must follow
      // its box at once.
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
    // OK stores both changed boxes, while Cancel drops them but keeps the plates bit cleared.
    if (button == IDOK)
      EXPECT_EQ(block->optionBits, (kept & ~SUMMARY_OPT_DOCUMENT) | SUMMARY_OPT_WRITE_FILE);
    else
      EXPECT_EQ(block->optionBits, kept);
  }
  // Each run of the dialog reports its own context when it comes up and 0 when it goes, so two
  // rounds give four entries.
  EXPECT_EQ(contexts_, (std::vector<LPARAM>{JOB_SUMMARY_HELP_CONTEXT, 0, JOB_SUMMARY_HELP_CONTEXT, 0}));
}

TEST_F(JobSummaryTest, TheOptionsPageOpensItAndWritingTicksTheSummaryBox) {
  request_->pageCount = 1;
  job_->firstPage = job_->lastPage = job_->pageListCount = 1;
  // The mark is cleared beforehand so that a tick seen later can only come from the summary
  // dialog.
  job_->markFlags &= ~MARK_SUMMARY;
  bool ticked = false, enabled = false;
  std::string caption;
  RunSteps([this] { return PrnOptionsDialogRun(job_, host_); }, [&](HWND dialog) {
    ChooseTab(dialog, TabIndexOfKind(dialog, PRN_PAGE_OPTIONS));
    const HWND page = PageWindowOfKind(dialog, PRN_PAGE_OPTIONS);
    // A user reaches the dialog only through a button that takes clicks.
    enabled = IsWindowEnabled(GetDlgItem(page, OPT_ID_JOB_SUMMARY_DIALOG));
    // The host's handler empties `steps_` before running it, so the running steps can set the next
    // ones. These must be set and posted before Press, because Press does not return until the
    // summary dialog closes. The posted message carries no window, so the dialog is found as the
    // active one.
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
    // Read after the inner dialog has gone and before the options dialog is cancelled: the tick
    // belongs to the page's check box, which disappears with its window.
    ticked = Checked(page, OPT_ID_JOB_SUMMARY);
    Press(dialog, IDCANCEL);
  });
  EXPECT_TRUE(enabled);
  EXPECT_EQ(caption, "Job summary: harbour.lim");
  EXPECT_TRUE(ticked);
}

// The summary's page: where it prints, read back as a file.
class JobSummaryPageTest : public JobSummaryTest {
 protected:
  void SetUp() override {
    JobSummaryTest::SetUp();
    std::string folder = (std::filesystem::temp_directory_path() / "limner-summary-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable string; the finished
    // name is kept only once the folder exists.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    folder_ = folder;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    JobSummaryTest::TearDown();
  }
  // The page goes to the queue, into the print file.
  void PageTo(const char* queue) {
    JobOptionBlock* block = job_->optionBlock;
    // Both columns are strings so that one array can hold them: the slot's index is written as
    // text here and turned back with stoi below.
    const std::string texts[][2] = {{std::to_string(SUMMARY_DEVICE), queue},
                                    {std::to_string(SUMMARY_DRIVER), job_->driverName},
                                    {std::to_string(SUMMARY_PRINT_FILE), File()}};
    for (const auto& [index, text] : texts) {
      char*& field = block->texts[std::stoi(index)];
      // The old text is released before its slot is replaced, so the helper can be called again
      // for another queue.
      MemFree(field);
      field = static_cast<char*>(MemCalloc(1, PRN_PATH_BYTES));
      std::snprintf(field, PRN_PATH_BYTES, "%s", text.c_str());
    }
  }
  std::string File() const { return folder_ + "/summary.prn"; }
  std::string Printed() const { return FileText(File()); }
  static int Count(const std::string& text, const std::string& what) { return Occurrences(text, what); }
  static std::string GsText(const std::string& ps) {
    std::string out, err;
    // The txtwrite device returns the page's text through standard output. The check is a
    // non-fatal one because gtest's fatal assertions cannot be used in a function that returns a
    // value.
    EXPECT_EQ(RunGhostscript({"-sDEVICE=txtwrite", "-sOutputFile=-"}, ps, &out, &err), 0) << err;
    return out;
  }
  // The first of the texts that does not follow the ones before it in `text`; empty when all do.
  static std::string FirstOutOfOrder(const std::string& text, const Lines& texts) {
    size_t at = 0;
    for (const std::string& t : texts) {
      // Each search begins behind the previous match, so a text listed twice must occur twice: the
      // second "None" in the expected list cannot be satisfied by the first.
      at = text.find(t, at);
      if (at == std::string::npos) return t;
      at += t.size();
    }
    return "";
  }

  // The shown strings of a PostScript stream with their page and the left of their baseline.
  struct ShownText {
    int page, x, y;
    std::string text;
  };
  static std::vector<ShownText> Shows(const std::string& ps) {
    static const std::regex kPage(R"(^%%Page: (\d+))");
    // The string is captured as the stream spells it, with brackets still escaped, which is why
    // the tests compare with "\\(continued\\)". Only lines that consist of a move and a show up to
    // their end are taken.
    static const std::regex kShow(R"((-?\d+) (-?\d+) moveto \((.*)\) show$)");
    std::vector<ShownText> shown;
    // Strings belong to the page whose %%Page comment was read last; anything shown before the
    // first one would count as page 0.
    int page = 0;
    std::istringstream in(ps);
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, kPage)) page = std::stoi(m[1]);
      else if (std::regex_search(line, m, kShow)) shown.push_back({page, std::stoi(m[1]), std::stoi(m[2]), m[3]});
    }
    return shown;
  }
  // The printable area of the queue's paper in the page's units (2540 an inch).
  static int PageWidth(const char* queue) {
    const HDC dc = CreateDCA("WINSPOOL", queue, nullptr, nullptr);
    // Turns printable pixels into page units. For example, 4800 pixels at 600 dots an inch are 8
    // inches, or 20320 units.
    const int width = int(std::lround(GetDeviceCaps(dc, HORZRES) * 2540.0 / GetDeviceCaps(dc, LOGPIXELSX)));
    DeleteDC(dc);
    return width;
  }
  static int PageHeight(const char* queue) {
    const HDC dc = CreateDCA("WINSPOOL", queue, nullptr, nullptr);
    const int height = int(std::lround(GetDeviceCaps(dc, VERTRES) * 2540.0 / GetDeviceCaps(dc, LOGPIXELSY)));
    DeleteDC(dc);
    return height;
  }

  std::string folder_;
};

TEST_F(JobSummaryPageTest, APostScriptPagePrintsTheShownSectionsInOrder) {
  UseFont("DejaVu Sans", 12, FONT_NAME_NEEDED, "DejaVuSans");
  job_->optionBlock->optionBits &= ~SUMMARY_OPT_PRINTER;
  PageTo(CUPS_OFFICE_QUEUE);
  Build();
  ASSERT_EQ(JobSummaryPrintPage(job_, &summary_), 1);
  const std::string ps = Printed();
  EXPECT_EQ(Count(ps, "%%Page:"), 1);
  const std::string text = GsText(ps);
  EXPECT_EQ(FirstOutOfOrder(text, {"Job summary: harbour.lim", "Document", "File:", "/photos/harbour.lim", "Title:",
                                   "Harbour", "Made by:", "Limner", "Options", "Output:", "Composite", "Copies:", "2",
                                   "Fonts needed from the printer", "DejaVuSans", "Fonts supplied with the job", "None",
                                   "Image files", "None"}),
            "")
      << text;
  // The printer's section was not asked for; a PostScript printer's page names no faces.
  EXPECT_EQ(text.find("Printer and paper"), std::string::npos);
  EXPECT_EQ(text.find("DejaVu Sans"), std::string::npos);
  // A label stands left of the page's middle on its value's baseline; the value begins there.
  const std::vector<ShownText> shown = Shows(ps);
  const auto of = [&](const std::string& t) {
    return std::find_if(shown.begin(), shown.end(), [&](const ShownText& s) { return s.text == t; });
  };
  // The blanks belong to the strings: the label is drawn with two after it and the value with one
  // before it, and the lookup compares whole strings.
  const auto label = of("Title:  "), value = of(" Harbour");
  ASSERT_TRUE(label != shown.end() && value != shown.end()) << ps;
  EXPECT_EQ(value->x, PageWidth(CUPS_OFFICE_QUEUE) / 2);
  EXPECT_LT(label->x, value->x);
  EXPECT_EQ(label->y, value->y);
}

// A text file that cannot be made fails the summary though its page prints.
TEST_F(JobSummaryPageTest, AFileThatCannotBeMadeIsNotMadeGoodByThePage) {
  PageTo(CUPS_OFFICE_QUEUE);
  JobOptionBlock* block = job_->optionBlock;
  block->optionBits |= SUMMARY_OPT_WRITE_FILE | SUMMARY_OPT_PRINT_PAGE;
  for (const auto& [index, text] : {std::pair{SUMMARY_FILE_PATH, std::string("summary.txt")},
                                    std::pair{SUMMARY_FOLDER, folder_ + "/missing"}}) {
    // Only the text file is pointed at the missing folder. The page's print file was given by
    // PageTo with its full path in the existing folder, so the two outputs can be told apart: one
    // fails and the other prints.
    MemFree(block->texts[index]);
    block->texts[index] = static_cast<char*>(MemCalloc(1, PRN_PATH_BYTES));
    std::snprintf(block->texts[index], PRN_PATH_BYTES, "%s", text.c_str());
  }
  EXPECT_EQ(PrnJobSummaryOutput(job_), 0);
  EXPECT_EQ(Count(Printed(), "%%Page:"), 1);
}

// A page its print file cannot take is told to the user, naming the summary's printer.
static std::string g_toldText;
TEST_F(JobSummaryPageTest, APageThatDoesNotPrintIsToldToTheUser) {
  PageTo(CUPS_OFFICE_QUEUE);
  std::filesystem::remove_all(folder_);  // the print file's folder is gone
  request_->interactive = 1;
  g_toldText.clear();
  // The message box hook is a plain function pointer, so the lambda can capture nothing and hands
  // the text over through a static variable. The old hook is put back before the text is checked.
  const ReportMessageBoxProc old = ReportSetMessageBox([](HWND, LPCSTR text, LPCSTR, UINT) {
    g_toldText = text;
    return IDOK;
  });
  Build();
  EXPECT_EQ(JobSummaryPrintPage(job_, &summary_), 0);
  ReportSetMessageBox(old);
  EXPECT_NE(g_toldText.find(CUPS_OFFICE_QUEUE), std::string::npos) << g_toldText;
}

// Pages break 1500 units above the bottom: a section that goes on repeats its title with
// "(continued)" under the page's own title, and no line is lost.
TEST_F(JobSummaryPageTest, ALongSectionGoesOnOnTheNextPagesUnderItsTitleContinued) {
  constexpr int kFiles = 150;
  for (int i = 0; i < kFiles; ++i)
    ASSERT_EQ(PrnFileListAdd(job_->outputState->fileList, ("/scans/sky" + std::to_string(i) + ".tif").c_str()), 1);
  PageTo(CUPS_OFFICE_QUEUE);
  Build();
  ASSERT_EQ(JobSummaryPrintPage(job_, &summary_), 1);
  const std::string ps = Printed();
  const std::vector<ShownText> shown = Shows(ps);
  const int pages = Count(ps, "%%Page:");
  // Three pages guarantee at least one that both continues a section and is itself continued.
  ASSERT_GE(pages, 3);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().page, pages);
  // The lines' step in the page's units, as the page measures them.
  const HDC dc = CreateDCA("WINSPOOL", CUPS_OFFICE_QUEUE, nullptr, nullptr);
  // The extents take effect only in this mapping mode, so it is set first. 2540 logical units then
  // cover one inch of device pixels, and the font's height of 282 units comes to about 8 points.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 2540, 2540, nullptr);
  SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), nullptr);
  const HFONT font = CreateFontA(-282, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SIZE size = {};
  GetTextExtentPoint32A(dc, "/scans/sky0.tif", 15, &size);
  // A font cannot be deleted while it is selected, so the old one is selected back, which returns
  // the font to be deleted.
  DeleteObject(SelectObject(dc, old));
  DeleteDC(dc);
  const int step = int(std::lround(size.cy * 1.2)), bottom = PageHeight(CUPS_OFFICE_QUEUE) - 1500;

  // Counts the file lines across all pages. Each must carry the next number, so a line lost,
  // repeated or out of order at a page break is caught, and the final count shows the end was
  // reached.
  int next = 0;
  for (int page = 1; page <= pages; ++page) {
    std::vector<ShownText> on;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(on), [&](const ShownText& s) { return s.page == page; });
    ASSERT_GE(on.size(), 3u) << page;
    EXPECT_EQ(on[0].text, "Job summary: harbour.lim") << page;
    if (page > 1) EXPECT_EQ(on[1].text, "Image files \\(continued\\)") << page;
    for (const ShownText& s : on) {
      if (s.text.rfind(" /scans/sky", 0) != 0 && s.text.rfind("/scans/sky", 0) != 0) continue;
      EXPECT_EQ(s.text, "/scans/sky" + std::to_string(next) + ".tif");
      ++next;
    }
    // A full page's last line begins above the room at the bottom, and the next would not.
    if (page < pages) {
      // The stream gives baselines, so the ascent is taken off to get the top of the line.
      // Positions grow downwards: the last line's top must lie before `bottom`, and one step
      // further must reach or pass it, which means the page broke neither too late nor too early.
      const int top = on.back().y - metrics.tmAscent;
      EXPECT_LT(top, bottom) << page;
      EXPECT_GE(top + step, bottom) << page;
    }
  }
  EXPECT_EQ(next, kFiles);
}

// A printer whose pages the program renders: the grey band with its frame, the mark without
// its first square, the title and the target drawn at the printer's resolution.
TEST_F(JobSummaryPageTest, ARasterPrinterGetsTheDrawnPage) {
  PageTo(CUPS_DRAFT_QUEUE);
  Build();
  ASSERT_EQ(JobSummaryPrintPage(job_, &summary_), 1);
  const std::vector<CupsRasterPage> pages = CupsRasterPages(File());
  ASSERT_EQ(pages.size(), 1u);
  const CupsRasterPage& page = pages[0];
  const HDC dc = CreateDCA("WINSPOOL", CUPS_DRAFT_QUEUE, nullptr, nullptr);
  // The raster covers the whole sheet, while the page's coordinates start at the printable area,
  // so every probe has to be shifted by the physical offset.
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX), offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX),
            offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
  DeleteDC(dc);
  const int width = PageWidth(CUPS_DRAFT_QUEUE), height = PageHeight(CUPS_DRAFT_QUEUE);
  // The pixel at a point of the page.
  const auto at = [&](int x, int y) {
    // At 300 dots an inch, for example, x = 1270 is half an inch, or 150 pixels, to which the
    // offset is added.
    return int(page.At(offsetX + int(std::lround(x * dpi / 2540.0)), offsetY + int(std::lround(y * dpi / 2540.0))));
  };
  // Each probe gives a range of grey from 0 for black to 255 for white: up to 127 counts as ink,
  // 250 and above as paper, and the band lies between. The ranges leave room for small differences
  // in rendering.
  const struct {
    int x, y;
    int low, high;
    const char* what;
  } points[] = {
      {width - 500, 1000, 230, 250, "the band's grey"},
      {width / 2, 2250, 0, 127, "the band's frame"},
      {width / 2, 2500, 250, 255, "paper between band and body"},
      {500, 2750, 0, 127, "the body's frame"},
      {500, 5000, 250, 255, "the body"},
      {1100, 1125 + 597, 0, 127, "a square of the mark"},
      {1100 + 597, 1125, 230, 250, "no square where the mark starts"},
      {width - 2000 + 1200, height - 2000, 0, 127, "the target's arm"},
  };
  for (const auto& p : points) {
    EXPECT_GE(at(p.x, p.y), p.low) << p.what;
    EXPECT_LE(at(p.x, p.y), p.high) << p.what;
  }
  int inked = 0;
  // The title's exact glyphs are not compared. A grid of 385 by 40 points is sampled over its
  // area, and more than 20 dark ones show that something was drawn there.
  for (int x = 2150; x < 6000; x += 10)
    for (int y = 900; y < 1300; y += 10) inked += at(x, y) < 128;
  EXPECT_GT(inked, 20) << "the title";
}

// The printer button: the print dialog starts on the page's printer, and its choice is the
// page's, with the print file asked there; printing to the printer itself forgets the file and
// the folder shared with the summary file.
TEST_F(JobSummaryPageTest, ThePrinterButtonChoosesWhereThePagePrints) {
  JobOptionBlock* block = job_->optionBlock;
  block->texts[SUMMARY_FOLDER] = static_cast<char*>(MemCalloc(1, PRN_PATH_BYTES));
  // A folder is stored beforehand so that the test can see it being dropped by the first choice.
  std::snprintf(block->texts[SUMMARY_FOLDER], PRN_PATH_BYTES, "%s", folder_.c_str());
  bool enabled = false, disabled = false;
  std::string firstStart, secondStart, device, driver;
  bool fileKept = true, folderKept = true, startTicked = true;
  std::string modeName;
  const INT_PTR answer = RunSteps([this] { return JobSummaryDialogRun(host_, job_); }, [&](HWND dialog) {
    enabled = Enabled(dialog, JOB_SUMMARY_ID_CHOOSE_PRINTER);
    // The page's box starts ticked: the first click unticks it and must disable the button, and
    // the second restores it, without which the button could not be used below.
    Click(dialog, JOB_SUMMARY_ID_PRINT_PAGE);
    disabled = !Enabled(dialog, JOB_SUMMARY_ID_CHOOSE_PRINTER);
    Click(dialog, JOB_SUMMARY_ID_PRINT_PAGE);
    steps_ = [&](HWND) {
      const HWND print = GetActiveWindow();
      firstStart = Shown(GetDlgItem(print, PRN_ID_PRINTER_COMBO));
      Choose(print, CUPS_DRAFT_QUEUE);
      Press(print, IDOK);
    };
    PostMessageA(host_, WM_STEPS, 0, 0);
    Press(dialog, JOB_SUMMARY_ID_CHOOSE_PRINTER);
    // Press returns when the print dialog has closed, and the choice is in the block already,
    // before the summary dialog's own OK. It is copied here because the second choice further down
    // changes it again.
    device = block->texts[SUMMARY_DEVICE] ? block->texts[SUMMARY_DEVICE] : "";
    driver = block->texts[SUMMARY_DRIVER] ? block->texts[SUMMARY_DRIVER] : "";
    fileKept = block->texts[SUMMARY_PRINT_FILE] != nullptr;
    folderKept = block->texts[SUMMARY_FOLDER] != nullptr;
    // The size is checked before the block is read as a device mode, and the name is copied while
    // the block is still locked.
    if (block->deviceMode && MemBlockSize(block->deviceMode) >= sizeof(DEVMODEA)) {
      modeName = static_cast<const DEVMODEA*>(MemBlockLock(block->deviceMode))->dmDeviceName;
      MemBlockUnlock(block->deviceMode);
    }
    steps_ = [&](HWND) {
      const HWND print = GetActiveWindow();
      secondStart = Shown(GetDlgItem(print, PRN_ID_PRINTER_COMBO));
      // Must be read before PrintToFile, which ticks this very box.
      startTicked = Checked(print, PRN_ID_TO_FILE);
      PrintToFile(print, [&](HWND files) { Answer(files, File()); });
    };
    PostMessageA(host_, WM_STEPS, 0, 0);
    Press(dialog, JOB_SUMMARY_ID_CHOOSE_PRINTER);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(disabled) << "the button goes with the page's box";
  EXPECT_EQ(firstStart, Entry(CUPS_OFFICE_QUEUE)) << "the job's printer before a choice";
  EXPECT_EQ(device, CUPS_DRAFT_QUEUE);
  EXPECT_FALSE(driver.empty());
  EXPECT_EQ(modeName, CUPS_DRAFT_QUEUE);
  EXPECT_FALSE(fileKept);
  EXPECT_FALSE(folderKept) << "the shared folder goes with the print file";
  EXPECT_EQ(secondStart, Entry(CUPS_DRAFT_QUEUE));
  EXPECT_FALSE(startTicked);
  ASSERT_NE(block->texts[SUMMARY_PRINT_FILE], nullptr);
  EXPECT_EQ(std::string(block->texts[SUMMARY_PRINT_FILE]), File());
  ASSERT_NE(block->texts[SUMMARY_FOLDER], nullptr);
  // The folder was forgotten after the first choice and is now back, taken from the path typed for
  // the print file.
  EXPECT_EQ(std::string(block->texts[SUMMARY_FOLDER]), folder_);
  EXPECT_TRUE(block->optionBits & SUMMARY_OPT_PRINT_PAGE);

  // After the job's sheets the page goes where the button chose: the draft printer's raster
  // in the print file.
  ASSERT_EQ(PrnJobSummaryOutput(job_), 1);
  EXPECT_EQ(CupsRasterPages(File()).size(), 1u);
}

TEST_F(JobSummaryTest, TheDialogLooksAsItShould) {
  // Starts as a failure text, so the test also fails if the steps never ran or no picture could be
  // taken; a match gives an empty string.
  std::string compared = "not run";
  RunSteps([this] { return JobSummaryDialogRun(host_, job_); }, [&](HWND dialog) {
    // Paints what is still pending, so the picture shows the finished dialog.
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
  // The run without the mark has to come first: the file written by the other run would still be
  // there and hide a wrong result. The file option is set in both, so MARK_SUMMARY alone decides.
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
