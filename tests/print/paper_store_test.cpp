// Stored papers: listed and found by name, loaded into a job with their values held to what a
// paper can be, missing values keeping the job's, and the printer's own paper.
#include "print/paper_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/res_string.h"
#include "print/print_job.h"
#include "tests/print/print_fixture.h"

namespace {

std::string Section(const char* name) { return std::string(ResLoadString(PRN_STR_PAPER_SECTION)) + name; }

void Store(const char* name, std::vector<std::pair<UINT, const char*>> values) {
  for (const auto& [key, value] : values) WritePrintSetting(Section(name).c_str(), ResLoadString(key), value);
}

class PaperStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    job_ = PrnJobCreate();
    ASSERT_NE(job_, nullptr);
    job_->paperWidth = PRN_LETTER_WIDTH;
    job_->paperHeight = PRN_LETTER_HEIGHT;
    job_->imageRect = {-254000, 254000, 254000, -254000};  // 2 x 2 inches
  }
  void TearDown() override {
    for (const char* name : {"Cards", "Labels", "Broken"}) WritePrintSetting(Section(name).c_str(), nullptr, nullptr);
    PrnJobFree(job_);
  }
  static int Collect(void* context, const char* name) {
    static_cast<std::vector<std::string>*>(context)->push_back(name);
    return 1;
  }
  PrintJob* job_ = nullptr;
};

TEST_F(PaperStoreTest, ListsAndLoadsByName) {
  Store("Cards", {{PRN_KEY_PAPER_ROWS, "2"}, {PRN_KEY_PAPER_COLUMNS, "3"}, {PRN_KEY_PAPER_GAP_X, "25400"},
                  {PRN_KEY_PAPER_MARGIN_LEFT, "50800"}, {PRN_KEY_PAPER_SAME_PAGES, "1"},
                  {PRN_KEY_PAPER_NO_SHRINK, "1"}, {PRN_KEY_PAPER_CENTRE, "0"}});
  Store("Labels", {{PRN_KEY_PAPER_ROWS, "4"}});
  std::vector<std::string> names;
  ASSERT_EQ(PaperEnum(job_, &names, Collect), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"Cards", "Labels"}));
  EXPECT_EQ(PaperExists(job_, "Cards"), 1);
  EXPECT_EQ(PaperExists(job_, "cards"), 0);
  EXPECT_EQ(PaperExists(job_, ""), 0);

  job_->gapY = 12700;
  job_->deviceFlags |= DEV_CENTRE;
  ASSERT_EQ(PaperLoad(job_, "Cards"), 1);
  EXPECT_EQ(job_->rows, 2);
  EXPECT_EQ(job_->columns, 3);
  EXPECT_EQ(job_->gapX, 25400);
  EXPECT_EQ(job_->gapY, 12700);  // not stored: kept
  EXPECT_EQ(job_->marginLeft, 50800);
  EXPECT_TRUE(job_->outputFlags & OUT_SAME_PAGES);
  EXPECT_TRUE(job_->deviceFlags & DEV_NO_SHRINK);
  EXPECT_FALSE(job_->deviceFlags & DEV_CENTRE);

  // A paper without the two optional switches leaves them as they were.
  ASSERT_EQ(PaperLoad(job_, "Labels"), 1);
  EXPECT_EQ(job_->rows, 4);
  EXPECT_TRUE(job_->outputFlags & OUT_SAME_PAGES);
  EXPECT_TRUE(job_->deviceFlags & DEV_NO_SHRINK);

  const PrintJob before = *job_;
  EXPECT_EQ(PaperLoad(job_, "Missing"), 0);
  EXPECT_EQ(job_->rows, before.rows);
  EXPECT_EQ(job_->columns, before.columns);
}

// A stored paper whose counts or lengths no paper can have is held to what one can.
TEST_F(PaperStoreTest, StoredValuesAreHeld) {
  Store("Broken", {{PRN_KEY_PAPER_ROWS, "0"}, {PRN_KEY_PAPER_COLUMNS, "5000"}, {PRN_KEY_PAPER_GAP_X, "-7"},
                   {PRN_KEY_PAPER_MARGIN_TOP, "999999999"}});
  ASSERT_EQ(PaperLoad(job_, "Broken"), 1);
  EXPECT_EQ(job_->rows, 1);
  EXPECT_EQ(job_->columns, PRN_PAPER_MAX_CELLS);
  EXPECT_EQ(job_->gapX, 0);
  EXPECT_EQ(job_->marginTop, 457200000);
}

// Centring and even gaps follow a load: 3 columns of 2 inches across 8.5 inches less one inch of
// margins leave 0.75 inch between them; centred, the margins share what the cells leave.
TEST_F(PaperStoreTest, LoadCentresAndSpreadsTheCells) {
  Store("Cards", {{PRN_KEY_PAPER_ROWS, "1"}, {PRN_KEY_PAPER_COLUMNS, "3"}, {PRN_KEY_PAPER_MARGIN_LEFT, "127000"},
                  {PRN_KEY_PAPER_MARGIN_RIGHT, "127000"}, {PRN_KEY_PAPER_EVEN_GAPS, "1"}});
  ASSERT_EQ(PaperLoad(job_, "Cards"), 1);
  EXPECT_EQ(job_->gapX, (PRN_LETTER_WIDTH - 254000 - 3 * 508000) / 2);

  Store("Labels", {{PRN_KEY_PAPER_ROWS, "1"}, {PRN_KEY_PAPER_COLUMNS, "2"}, {PRN_KEY_PAPER_GAP_X, "0"},
                   {PRN_KEY_PAPER_CENTRE, "1"}, {PRN_KEY_PAPER_EVEN_GAPS, "0"}});
  ASSERT_EQ(PaperLoad(job_, "Labels"), 1);
  EXPECT_EQ(job_->marginLeft, (PRN_LETTER_WIDTH - 2 * 508000) / 2);
  EXPECT_EQ(job_->marginRight, job_->marginLeft);
}

TEST_F(PaperStoreTest, PrinterPaperIsOneCellWithoutMargins) {
  job_->rows = 3;
  job_->columns = 2;
  job_->marginLeft = job_->marginBottom = 1000;
  job_->deviceFlags |= DEV_NO_SHRINK;
  job_->pageListCount = 1;
  PrnPaperReset(job_);
  EXPECT_EQ(job_->rows, 1);
  EXPECT_EQ(job_->columns, 1);
  EXPECT_EQ(job_->marginLeft, 0);
  EXPECT_EQ(job_->marginBottom, 0);
  EXPECT_FALSE(job_->deviceFlags & DEV_NO_SHRINK);
  EXPECT_TRUE(job_->outputFlags & OUT_SAME_PAGES);
}

// A paper chosen by name: the printer's own resets the paper, a stored one loads with its place
// in the paper list; an unknown or empty name changes nothing.
TEST_F(PaperStoreTest, SelectByName) {
  Store("Cards", {{PRN_KEY_PAPER_ROWS, "2"}});
  Store("Labels", {{PRN_KEY_PAPER_COLUMNS, "4"}});
  ASSERT_EQ(PaperSelectByName(job_, "Labels"), 1);
  EXPECT_EQ(job_->columns, 4);
  EXPECT_EQ(job_->paperIndex, 2);
  EXPECT_STREQ(job_->paperName, "Labels");
  for (const char* name : {"", "Missing"}) {
    EXPECT_EQ(PaperSelectByName(job_, name), 0) << name;
    EXPECT_STREQ(job_->paperName, "Labels");
  }
  ASSERT_EQ(PaperSelectByName(job_, ResLoadString(PRN_STR_PRINTER_PAPER)), 1);
  EXPECT_EQ(job_->columns, 1);
  EXPECT_EQ(job_->rows, 1);
  EXPECT_EQ(job_->paperIndex, 0);
}

// A paper saved from one job loads whole into another; saved under a new name and deleted
// under the old it is renamed; deleted it is gone from the list.
TEST_F(PaperStoreTest, SaveRenameAndDelete) {
  job_->rows = 3;
  job_->columns = 2;
  job_->gapX = 25400;
  job_->gapY = 50800;
  job_->marginLeft = 1000;
  job_->marginRight = 2000;
  job_->marginTop = 3000;
  job_->marginBottom = 4000;
  job_->deviceFlags |= DEV_EQUAL_MARGINS | DEV_NO_SHRINK;
  job_->outputFlags |= OUT_SAME_PAGES;
  ASSERT_EQ(PaperSave(job_, "Cards"), 1);

  PrintJob* other = PrnJobCreate();
  ASSERT_NE(other, nullptr);
  other->paperWidth = PRN_LETTER_WIDTH;
  other->paperHeight = PRN_LETTER_HEIGHT;
  ASSERT_EQ(PaperLoad(other, "Cards"), 1);
  EXPECT_EQ(other->rows, 3);
  EXPECT_EQ(other->columns, 2);
  EXPECT_EQ(other->gapX, 25400);
  EXPECT_EQ(other->gapY, 50800);
  EXPECT_EQ(other->marginLeft, 1000);
  EXPECT_EQ(other->marginRight, 2000);
  EXPECT_EQ(other->marginTop, 3000);
  EXPECT_EQ(other->marginBottom, 4000);
  EXPECT_EQ(other->deviceFlags & (DEV_CENTRE | DEV_EQUAL_MARGINS | DEV_LAYOUT_OPTION | DEV_NO_SHRINK),
            DEV_EQUAL_MARGINS | DEV_NO_SHRINK);
  EXPECT_TRUE(other->outputFlags & OUT_SAME_PAGES);

  // Switches turned off are stored off.
  job_->rows = 5;
  job_->deviceFlags &= ~DEV_NO_SHRINK;
  job_->outputFlags &= ~OUT_SAME_PAGES;
  ASSERT_EQ(PaperSave(job_, "Labels"), 1);
  ASSERT_NE(PaperDelete(job_, "Cards"), 0);
  std::vector<std::string> names;
  ASSERT_EQ(PaperEnum(job_, &names, Collect), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"Labels"}));
  EXPECT_EQ(PaperLoad(other, "Cards"), 0);
  ASSERT_EQ(PaperLoad(other, "Labels"), 1);
  EXPECT_EQ(other->rows, 5);
  EXPECT_FALSE(other->deviceFlags & DEV_NO_SHRINK);
  EXPECT_FALSE(other->outputFlags & OUT_SAME_PAGES);
  PrnJobFree(other);

  EXPECT_EQ(PaperDelete(job_, "Labels") != 0, true);
  EXPECT_EQ(PaperExists(job_, "Labels"), 0);
}

}  // namespace
