// The plates a plate list shows, and the separation options that override the user's plate
// choice and give it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "print/plate_list.h"
#include "print/plate_options.h"
#include "print/print_job.h"
#include "tests/caught_boxes.h"
#include "tests/print/print_fixture.h"

namespace {

class PlateOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    request_ = PrnRequestCreate();
    ASSERT_EQ(PrnOutputStateCreate(request_->job), 1);
    job_ = request_->job;
    job_->outputState->plateList = PrnPlateListCreate();
    // Two spot plates: catalogue entries 1 (all of the first ink) and 7 (no ink).
    for (int index : {1, 7}) {
      ColorRec spot = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
      ClrSetWord(&spot, 0, index);
      ASSERT_EQ(PrnPlateListAddColor(job_->outputState->plateList, &spot, nullptr, nullptr), 1);
    }
  }
  void TearDown() override { PrnRequestFree(request_); }

  PlateListData* Plates() {
    auto* d = static_cast<PlateListData*>(MemBlockLock(job_->outputState->plateList));
    MemBlockUnlock(job_->outputState->plateList);
    return d;
  }
  std::vector<uint32_t> Flags() {
    std::vector<uint32_t> flags;
    for (uint32_t k = 0; k < Plates()->count; ++k) flags.push_back(Plates()->entries[k].flags & 3u);
    return flags;
  }
  void Choose(const std::vector<int>& printing) {
    for (uint32_t k = 0; k < Plates()->count; ++k) Plates()->entries[k].flags = 0;
    for (int k : printing) Plates()->entries[k].flags |= PLATE_PRINT;
  }
  std::vector<int> Printing() {
    std::vector<int> plates;
    for (uint32_t k = 0; k < Plates()->count; ++k)
      if (Plates()->entries[k].flags & PLATE_PRINT) plates.push_back(int(k));
    return plates;
  }

  PrintRequest* request_ = nullptr;
  PrintJob* job_ = nullptr;
};

TEST_F(PlateOptions, ListedPlatesFollowTheOptions) {
  struct Case {
    uint32_t output, mark, device;
    std::vector<int32_t> rows;
  };
  const Case cases[] = {
      {0, 0, 0, {0, 1, 2, 3, 10, 11}},
      {0, MARK_SIX_COLOUR, DEV_SPOT_PLATES_ONLY, {4, 5, 6, 7, 8, 9}},  // whatever spots exist
      {OUT_PROCESS_PLATES, 0, DEV_SPOT_PLATES_ONLY, {0, 1, 2, 3}},
      {0, 0, DEV_SPOT_PLATES_ONLY, {10, 11}},
  };
  for (const Case& c : cases) {
    job_->outputFlags = c.output;
    job_->markFlags = c.mark;
    job_->deviceFlags = c.device;
    int32_t rows[16];
    const int n = PrnListedPlates(job_, Plates(), rows, 16);
    EXPECT_EQ(std::vector<int32_t>(rows, rows + n), c.rows) << c.output << " " << c.mark << " " << c.device;
  }
  // A short row buffer takes the first rows only.
  int32_t two[2];
  job_->outputFlags = job_->markFlags = job_->deviceFlags = 0;
  EXPECT_EQ(PrnListedPlates(job_, Plates(), two, 2), 2);
  EXPECT_EQ(two[1], 1);
}

// Switching an option on and off gives every plate its print flag back.
TEST_F(PlateOptions, OptionsOverrideTheChoiceAndGiveItBack) {
  Choose({1, 11});
  const std::vector<uint32_t> before = Flags();

  job_->markFlags |= MARK_SIX_COLOUR;
  PrnPlatesSixColour(job_);
  EXPECT_EQ(Printing(), (std::vector<int>{1, 4, 5, 6, 7, 8, 9, 11}));
  job_->markFlags &= ~MARK_SIX_COLOUR;
  PrnPlatesSixColour(job_);
  EXPECT_EQ(Printing(), (std::vector<int>{1, 11}));

  // Spot colours as process: the process plates of every spot colour's inks print too.
  const ColorRec first = PrnPlateCmyk(job_->colorContext, &Plates()->entries[10].color);
  std::vector<int> expected = {1};
  for (int k = 0; k < 4; ++k)
    if (first.comp[k] && k != 1) expected.push_back(k);
  std::sort(expected.begin(), expected.end());
  expected.push_back(11);
  ASSERT_GT(expected.size(), 2u) << "the first ink converts to some process ink";
  job_->outputFlags |= OUT_PROCESS_PLATES;
  PrnPlatesSpotToProcess(job_);
  EXPECT_EQ(Printing(), expected);
  job_->outputFlags &= ~OUT_PROCESS_PLATES;
  PrnPlatesSpotToProcess(job_);
  EXPECT_EQ(Printing(), (std::vector<int>{1, 11}));
  for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(Flags()[k] & PLATE_PRINT, before[k] & PLATE_PRINT) << k;
}

// Without plates nothing is changed and the error is reported.
TEST_F(PlateOptions, MissingPlatesChangeNothing) {
  CaughtBoxes boxes;
  MemBlockFree(job_->outputState->plateList);
  job_->outputState->plateList = nullptr;
  job_->markFlags |= MARK_SIX_COLOUR;
  PrnPlatesSixColour(job_);
  PrnPlatesSpotToProcess(job_);
  EXPECT_EQ(boxes.texts().size(), 2u);
}

}  // namespace
