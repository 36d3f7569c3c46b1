// The printer marks' PostScript: every registration kind, the label block, colour bars and the
// density strip read in Ghostscript over the prolog files, also inside a procedure body; the
// crop marks' lengths; and a print file of the caller's that carries no marks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "color/catalog.h"
#include "color/shared_file.h"
#include "print/marks/ps_marks.h"
#include "print/output/sheet_draw.h"
#include "tests/print/marks/marks_fixture.h"
#include "tests/print/postscript/ps_fixture.h"
#include "tests/print/print_fixture.h"

namespace {

std::string PrologFile(const char* name) {
  std::ifstream in(std::string(LIMNER_PROLOG_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The marks' stream on a page over the main prolog and the two procedure sets of the marks.
std::string MarksPage(const std::string& stream) {
  return PsPage(PrologFile("limner_marks.ps") + PrologFile("limner_patterns.ps") + stream);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class MarksPsTest : public ::testing::Test {
 protected:
  void SetUp() override { PrepareMarksJob(job_.get()); }
  PsTestJob job_;
};

// Each kind's marks, the label block, the bars and the strip make a valid page, composite and
// separated, at the top level and in a procedure body.
TEST_F(MarksPsTest, SheetMarksOfEveryKindReadInGhostscript) {
  job_->markFlags |= MARK_FILE_INFO | MARK_REGISTRATION | MARK_COLOR_BARS | MARK_DENSITY_PATCHES;
  std::snprintf(job_->marksFileName, PRN_MARKS_NAME_BYTES, "%s", "poster (final) \\ v2");
  for (uint32_t kind = 0; kind <= 5; ++kind) {
    job_->markFlags = (job_->markFlags & ~MARK_REG_KIND_MASK) | (kind << MARK_REG_KIND_SHIFT);
    PsWriteSheetMarks(job_.get(), 0);
  }
  job_->outputFlags |= OUT_SEPARATIONS;
  job_->plateCount = 3;
  PrintFirstPlates(job_.get(), 3);
  job_->outputState->plateColor = ClrPlain(CLR_CMYK_PERCENT, 0, 100, 0, 0);
  job_->outputState->procDepth = 1;
  job_->pageList = static_cast<int32_t*>(MemAlloc(sizeof(int32_t)));
  job_->pageList[0] = 5;
  job_->pageListCount = 1;
  PsWriteSheetMarks(job_.get(), 1);
  PsWriteCropMarks(job_.get());
  PsWritePageNumber(job_.get());
  const std::string text = job_.Text();
  EXPECT_FALSE(job_->cancelled);
  EXPECT_EQ(Count(text, "Mbi\n"), 6 * 4 + 1) << "four bars a composite, one a plate";
  EXPECT_EQ(Count(text, "Mdp\n"), 7);
  EXPECT_EQ(Count(text, "} exec\n"), 3) << "the three blocks inside the procedure body";
  EXPECT_NE(text.find("(poster \\(final\\) \\\\ v2) Mls"), std::string::npos);
  EXPECT_NE(text.find("(Plate 2 of 3) Mls"), std::string::npos);
  EXPECT_NE(text.find("(5) Mls"), std::string::npos);
  EXPECT_TRUE(GsAccepts(MarksPage(text)));
}

// A spot plate named with parentheses and a backslash gets a valid plate label that reads as
// the name.
TEST_F(MarksPsTest, SpotPlateNameMakesAValidLabel) {
  char path[MAX_PATH];
  ClrSharedFilePath(path, sizeof path, "spotcolors.txt");
  std::ofstream(path) << "1 0 0 0 \"Black\"\n7 200 80 40 \"Rust (7) \\ B\"\n";
  ASSERT_EQ(ClrCatalogLoad(), 1);
  char name[64];
  SpotColorName(7, name, sizeof name);
  ASSERT_STREQ(name, "Rust (7) \\ B") << "the catalogue is read for the first time here";
  job_->markFlags |= MARK_FILE_INFO;
  job_->outputFlags |= OUT_SEPARATIONS;
  job_->outputState->plateColor = ClrCatalogReference(7);
  PsWriteSheetMarks(job_.get(), 0);
  ClrCatalogRelease();
  const std::string text = job_.Text();
  EXPECT_NE(text.find("(Rust \\(7\\) \\\\ B) Mls"), std::string::npos) << text;
  EXPECT_TRUE(GsAccepts(MarksPage(text)));
}

// A label of Latin-1 letters (UTF-8 in the program) goes out as their Latin-1 codes, one each,
// and the label font shows those codes as the letters; a character Latin-1 lacks shows as "?".
TEST_F(MarksPsTest, LabelOfLatin1LettersReadsAsTheLetters) {
  job_->markFlags |= MARK_FILE_INFO;
  std::snprintf(job_->marksFileName, PRN_MARKS_NAME_BYTES, "%s",
                "Caf\xC3\xA9 Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC");
  PsWriteSheetMarks(job_.get(), 0);
  const std::string text = job_.Text();
  EXPECT_NE(text.find("(Caf\\351 Gr\\366\\337e ?) Mls"), std::string::npos) << text;
  EXPECT_TRUE(GsAccepts(MarksPage(text)));

  std::string out, err;
  const std::string probe =
      "LimnerDict begin /Courier Mlf currentfont /Encoding get dup 233 get == 246 get == end\n";
  ASSERT_EQ(RunGhostscript({"-sDEVICE=nullpage"}, MarksPage(probe), &out, &err), 0) << err;
  EXPECT_EQ(out, "/eacute\n/odieresis\n");
}

// Crop marks are 24 points long on a single cell, 8 on a grid, in tenths of a point.
TEST_F(MarksPsTest, CropMarkLengths) {
  PsWriteCropMarks(job_.get());
  job_->columns = 2;
  PsWriteCropMarks(job_.get());
  const std::string text = job_.Text();
  EXPECT_EQ(Count(text, " 240 Mc"), 8);
  EXPECT_EQ(Count(text, " 80 Mc"), 8);
  EXPECT_TRUE(GsAccepts(MarksPage(text)));
}

// A PostScript file of the caller's (output mode 2) carries no marks, whatever the job asks.
TEST_F(MarksPsTest, CallersPrintFileCarriesNoMarks) {
  job_->markFlags |= MARK_CROP | MARK_PAGE_NUMBER | MARK_FILE_INFO | MARK_REGISTRATION |
                     MARK_COLOR_BARS | MARK_DENSITY_PATCHES;
  ASSERT_EQ(PrnOutputMode(job_.get()), PRN_MODE_FILE);
  PrnOutCropMarks(job_.get());
  PrnOutPageNumber(job_.get());
  PrnOutSheetMarks(job_.get(), 0);
  EXPECT_EQ(job_.Text(), "");
}

}  // namespace
