// The request and job records: their defaults from the print settings, the transfer from the
// request, and job copies that own every block they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "print/font_list.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "tests/print/print_fixture.h"

namespace {

// Reads one bit of a flag word; bit counts from 0 for the lowest and must stay below 32.
bool Bit(uint32_t word, int bit) { return (word >> bit) & 1; }

// One row of a table of defaults. The wide signed type holds both the signed fields and the
// unsigned flag words without loss, and the name tells which row failed.
struct Expect {
  const char* what;
  int64_t actual;
  int64_t expected;
};

// Checks creation three times: with no settings written, with settings that override the defaults,
// and with too little memory for the job.
TEST(PrintRecords, DefaultsAfterCreate) {
  PrintRequest* r = PrnRequestCreate();
  ASSERT_NE(r, nullptr);
  const PrintJob* j = r->job;
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->request, r);
  // The paper is 8.5 by 11 inches at 254000 units to the inch, and the printable width equals it
  // because no printer has been read. The scales are multiplied by 10 so that a tenth of a percent
  // would show in the integer comparison.
  const Expect cases[] = {
      {"outputFlags", j->outputFlags, (1 << 2) | (1 << 6) | (1 << 10) | (1 << 24)},
      {"screenAngle", j->screenAngle, 45000000},
      {"screenAngle2", j->screenAngle2, 45000000},
      {"trapWidth", j->trapWidth, 1763},
      {"trapMinSize", j->trapMinSize, 63500},
      {"tintStepCount", j->tintStepCount, 7},
      {"psPathLimit", j->psPathLimit, 1500},
      {"singlePlate", j->singlePlate, 100},
      {"deviceFlags", j->deviceFlags, (1 << 19) | (1 << 20) | (1 << 22) | (1 << 24)},
      {"targetValue", j->targetValue, 64},
      {"scaleX", int64_t(j->scaleX * 10), 1000},
      {"scaleY", int64_t(j->scaleY * 10), 1000},
      {"paperWidth", j->paperWidth, 2159000},
      {"paperHeight", j->paperHeight, 2794000},
      {"printable width without a printer", j->printableWidth, 2159000},
      {"mark kind (setting 12495)", (j->markFlags >> 12) & 31, 1},
      {"markFlags bit 21 (setting 12494)", Bit(j->markFlags, 21), 1},
      {"markFlags bit 22 (setting 12494)", Bit(j->markFlags, 22), 0},
      {"copies", j->copies, 1},
  };
  for (const Expect& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
  const int32_t steps[7] = {0, 5, 25, 50, 75, 95, 100};
  EXPECT_EQ(std::memcmp(j->tintSteps, steps, sizeof steps), 0);
  // A new job names no printer.
  EXPECT_EQ(j->deviceName, nullptr);
  PrnRequestFree(r);

  // The settings file's values.
  {
    ScopedSetting limit(PRN_SET_PATH_LIMIT, 900);
    // Option value 2 must turn bit 22 on, which is off by default, while bit 21 is on in both
    // cases. The kind of 5 goes into the five bits from bit 12 up.
    ScopedSetting options(PRN_SET_MARK_OPTIONS, 2);
    ScopedSetting kind(PRN_SET_MARK_KIND, 5);
    r = PrnRequestCreate();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->job->psPathLimit, 900);
    EXPECT_EQ((r->job->markFlags >> 12) & 31, 5u);
    EXPECT_TRUE(Bit(r->job->markFlags, 21));
    EXPECT_TRUE(Bit(r->job->markFlags, 22));
    PrnRequestFree(r);
  }

  // With the allocator at its ceiling and no room left for a job, the request made for it is
  // freed again.
  MemArena* arena = MemDefaultArena();
  const MemErrorHook previous = MemSetErrorHook(QuietMemoryErrors);
  // The ceiling is set at what the arena has already committed, so it cannot grow. Free room
  // inside it is still usable, which the fillers take up next.
  MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena)));
  std::vector<void*> fillers;
  while (void* p = MemAlloc(sizeof(PrintJob))) fillers.push_back(p);
  // Tries whether the smaller request still fits after the fillers. If it did not, the creation
  // below would fail at its first step and would not show that a request already made is freed.
  void* probe = MemAlloc(sizeof(PrintRequest));
  const bool requestFits = probe != nullptr;
  MemFree(probe);
  // Counted after the probe is freed, so an equal count after the failed creation means that no
  // part of it stayed behind.
  const int64_t blocks = MemArenaBlockCount(arena);
  PrintRequest* made = PrnRequestCreate();
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(MemArenaBlockCount(arena), blocks);
  // Lifts the ceiling before the checks that follow, so that a failing one cannot leave later
  // tests without memory.
  MemArenaSetLimit(arena, MEM_REFUSED);
  for (void* p : fillers) MemFree(p);
  MemSetErrorHook(previous);
  EXPECT_TRUE(requestFits) << "the request itself had room";
  made = PrnRequestCreate();
  ASSERT_NE(made, nullptr);
  PrnRequestFree(made);
}

TEST(PrintRecords, TransferFromTheRequest) {
  PrintRequest* r = PrnRequestCreate();
  ASSERT_NE(r, nullptr);
  PrintJob* j = r->job;
  // A changed page count of 1 repeats the page in every cell; 2 does not; no change keeps it.
  struct CountCase {
    int32_t jobCount, requestCount;
    bool before, after;
  };
  const CountCase counts[] = {
      {3, 1, false, true}, {3, 2, true, false}, {2, 2, true, true}, {2, 2, false, false}};
  // The cases share one job and one request, so each sets the old count, the flag and the new
  // count itself. Going from 3 to 1 sets the flag and from 3 to 2 clears it; from 2 to 2 leaves it
  // as it was, whichever way that is.
  for (const CountCase& c : counts) {
    j->pageListCount = c.jobCount;
    j->outputFlags = c.before ? (j->outputFlags | OUT_SAME_PAGES) : (j->outputFlags & ~OUT_SAME_PAGES);
    r->pageCount = c.requestCount;
    PrnRequestToJob(j, r);
    EXPECT_EQ(bool(j->outputFlags & OUT_SAME_PAGES), c.after) << c.jobCount << " to " << c.requestCount;
    EXPECT_EQ(j->pageListCount, c.requestCount);
  }

  // A caller's device: PostScript into its file, and the trap lengths in metres.
  r->hasDevice = 1;
  // An arbitrary value that serves as a mark: the test just compares it after the transfer.
  r->device = HANDLE(0x1234);
  // The job counts in ten-thousandths of a millimetre, ten million to the metre: 0.0001763 becomes
  // 1763 and 0.00635 becomes 63500.
  r->trapWidth = 0.0001763;
  r->trapMinSize = 0.00635;
  PrnRequestToJob(j, r);
  EXPECT_EQ(PrnOutputMode(j), PRN_MODE_FILE);
  EXPECT_TRUE(Bit(j->outputFlags, 28));
  EXPECT_EQ(j->printerDevice, r->device);
  EXPECT_EQ(j->trapWidth, 1763);
  EXPECT_EQ(j->trapMinSize, 63500);

  // Texts are cut to their buffers on a character boundary.
  std::string title(298, 'a');
  title += "\xC3\xA9";  // a two-byte character across the title's limit
  char titleText[400];
  std::memcpy(titleText, title.c_str(), title.size() + 1);
  r->titleText = titleText;
  PrnRequestToJob(j, r);
  // The job's title has room for 53 bytes and a terminator, and the cut falls among plain letters
  // here.
  EXPECT_EQ(std::strlen(j->title), 53u);
  // Now the two-byte character lies at bytes 52 and 53. Just its first byte would fit, so the
  // whole character goes and 52 letters remain.
  titleText[52] = '\xC3';
  titleText[53] = '\xA9';
  PrnRequestToJob(j, r);
  EXPECT_EQ(std::string(j->title), std::string(52, 'a')) << "no half character";

  // A job moved to another request leaves the first one to its owner.
  PrintRequest* other = PrnRequestAlloc();
  other->pageCount = 1;
  PrnRequestToJob(j, other);
  EXPECT_EQ(j->request, other);
  EXPECT_EQ(r->job, j);
  // The text is a local array, so the pointer is taken out before the request is freed.
  r->titleText = nullptr;
  MemFree(other);
  PrnRequestFree(r);
}

// A job holding one of every block it owns.
PrintJob* FullJob(PrintRequest* r) {
  // The job still belongs to the request, so the caller frees both through PrnRequestFree. The
  // order below matters: the page range and layout kind reach the job before the layout is rebuilt
  // from them, and the page records must exist before they are given plate lists.
  PrintJob* j = r->job;
  r->pageCount = 40;
  r->firstPage = 1;
  r->lastPage = 40;
  r->imageRect = {-254000, 127000, 254000, -127000};
  r->layoutKind = 2;
  PrnRequestToJob(j, r);
  j->pageRangeText = static_cast<char*>(MemCalloc(1, PRN_RANGE_TEXT_BYTES));
  std::strcpy(j->pageRangeText, "1-40");
  // The large blocks, here 96 KB and later 64 KB and 80 KB, spread the points at which a copy
  // under a slowly rising ceiling runs out of memory.
  j->deviceMode = MemBlockAlloc(96 * 1024);
  EXPECT_EQ(PrnOutputStateCreate(j), 1);
  j->outputState->plateList = PrnPlateListCreate();
  j->outputState->fontUsage = PrnFontListCreate();
  j->outputState->fileList = PrnFileListCreate();
  PrnFileListAdd(j->outputState->fileList, "image.tif");
  j->dialogState = static_cast<PrintUiState*>(MemCalloc(1, sizeof(PrintUiState)));
  j->dialogState->inner = MemCalloc(1, 64 * 1024);
  j->dialogState->innerCount = 1;
  j->pageList = static_cast<int32_t*>(MemCalloc(40, sizeof(int32_t)));
  for (int i = 0; i < 40; ++i) j->pageList[i] = i + 1;
  PrnLayoutRebuild(j);
  j->cellCursor = static_cast<CellCursor*>(MemCalloc(1, sizeof(CellCursor)));
  j->gridRecord.frontCells = static_cast<ImposeSlot*>(MemCalloc(4, sizeof(ImposeSlot)));
  j->gridRecord.backCells = static_cast<ImposeSlot*>(MemCalloc(4, sizeof(ImposeSlot)));
  j->optionBlock = JobOptionBlockCreate();
  j->optionBlock->texts[0] = static_cast<char*>(MemCalloc(1, 80 * 1024));
  EXPECT_EQ(ProgressTextsCreate(j), 1);
  EXPECT_EQ(PrnPageTableAlloc(j), 1);
  EXPECT_EQ(PrnPageTableResize(j), 1);
  for (int i = 0; i < j->pageRecCount; ++i) j->pageRecs[i].plateList = PrnPlateListCreate();
  std::strcpy(j->printerText, "Office,driver,lp0");
  j->deviceName = j->printerText;
  // The offsets skip "Office," (7) and "driver," (14). The commas stay in place, so the device
  // name reads as the whole text, but what the copies are tested for is where the pointers lie.
  j->driverName = j->printerText + 7;
  j->portName = j->printerText + 14;
  return j;
}

TEST(PrintRecords, CopiesOwnEveryBlock) {
  PrintRequest* r = PrnRequestCreate();
  ASSERT_NE(r, nullptr);
  PrintJob* source = FullJob(r);
  MemArena* arena = MemDefaultArena();
  // Counted with the source complete, so the difference after cloning is what the clone owns.
  const int64_t blocks = MemArenaBlockCount(arena);
  PrintJob* clone = PrnJobClone(source);
  ASSERT_NE(clone, nullptr);

  // Each pair is the same block in source and clone. The clone's pointer must be set and must
  // differ; one that is shared would be freed twice. Nested blocks are listed as well, since
  // copying an outer record by its bytes would still share the inner ones.
  const void* pairs[][2] = {
      {source->pageRangeText, clone->pageRangeText},
      {source->deviceMode, clone->deviceMode},
      {source->outputState, clone->outputState},
      {source->outputState->plateList, clone->outputState->plateList},
      {source->outputState->fontUsage, clone->outputState->fontUsage},
      {source->outputState->fileList, clone->outputState->fileList},
      {source->dialogState, clone->dialogState},
      {source->dialogState->inner, clone->dialogState->inner},
      {source->pageList, clone->pageList},
      {source->sheetLayout, clone->sheetLayout},
      {source->sheetLayout->frontRects, clone->sheetLayout->frontRects},
      {source->sheetLayout->frontSlots, clone->sheetLayout->frontSlots},
      {source->sheetCursor, clone->sheetCursor},
      {source->cellCursor, clone->cellCursor},
      {source->gridRecord.frontCells, clone->gridRecord.frontCells},
      {source->gridRecord.backCells, clone->gridRecord.backCells},
      {source->optionBlock, clone->optionBlock},
      {source->optionBlock->texts[0], clone->optionBlock->texts[0]},
      {source->optionBlock->deviceMode, clone->optionBlock->deviceMode},
      {source->progressTexts, clone->progressTexts},
      {source->pageRecs, clone->pageRecs},
      {source->pageRecs[3].plateList, clone->pageRecs[3].plateList},
      {source->pageRecs[3].placements, clone->pageRecs[3].placements},
  };
  for (size_t i = 0; i < std::size(pairs); ++i) {
    EXPECT_NE(pairs[i][1], nullptr) << i;
    EXPECT_NE(pairs[i][0], pairs[i][1]) << i;
  }
  // These pointers own nothing: they lead into blocks the job holds elsewhere, so the clone's must
  // lead into its own output state and its own printer text.
  EXPECT_EQ(clone->targetData, clone->outputState->targetData);
  EXPECT_EQ(clone->deviceName, clone->printerText);
  EXPECT_EQ(clone->driverName, clone->printerText + 7);
  EXPECT_EQ(clone->portName, clone->printerText + 14);

  // The clone stands alone once the source is gone.
  const int64_t cloneBlocks = MemArenaBlockCount(arena) - blocks;
  // Frees the source job along with its request. The reads below would then touch freed memory if
  // the clone still leaned on the source.
  PrnRequestFree(r);
  EXPECT_EQ(clone->pageList[39], 40);
  EXPECT_STREQ(clone->pageRangeText, "1-40");
  EXPECT_STREQ(clone->deviceName, "Office,driver,lp0");
  EXPECT_EQ(PrnFileListContains(static_cast<FileNameData*>(MemBlockLock(clone->outputState->fileList)),
                                "image.tif"),
            1);
  // The 40 pages come to 20 sheets in the source's layout, and the clone must keep that result.
  EXPECT_EQ(clone->sheetLayout->sheetCount, 20);
  const int64_t withClone = MemArenaBlockCount(arena);
  EXPECT_EQ(PrnJobFree(clone), 1);
  EXPECT_EQ(PrnJobFree(nullptr), 0);
  // Freeing the clone must give back exactly as many blocks as cloning added, so none is left over
  // and none of another owner is taken.
  EXPECT_EQ(withClone - MemArenaBlockCount(arena), cloneBlocks) << "the clone's blocks";
}

TEST(PrintRecords, ACopyThatRunsOutOfMemoryAnswersFailureAndFreesCleanly) {
  PrintRequest* r = PrnRequestCreate();
  ASSERT_NE(r, nullptr);
  PrintJob* source = FullJob(r);
  PrintJob* target = PrnJobCreate();
  ASSERT_NE(target, nullptr);
  MemArena* arena = MemDefaultArena();
  const MemErrorHook previous = MemSetErrorHook(QuietMemoryErrors);
  // Counted with the empty target already made, as it outlives each failed attempt.
  const int64_t blocks = MemArenaBlockCount(arena);
  int failures = 0, copied = 0;
  // Each round allows 4096 bytes more above the arena's current size, so successive attempts fail
  // at later blocks until one succeeds. The bound of 4 MB ends the loop if none does. The same
  // target is used again, so a failed copy must also leave it fit for the next.
  for (uint64_t extra = 0; extra < 4 * 1024 * 1024 && !copied; extra += 4096) {
    MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena)) + extra);
    copied = PrnJobCopy(target, source);
    // Lifted right after the copy, so the checks and their messages run without the ceiling.
    MemArenaSetLimit(arena, MEM_REFUSED);
    if (copied) break;
    ++failures;
    // A failed copy holds no block of the source and none of its own.
    EXPECT_EQ(target->outputState, nullptr) << extra;
    EXPECT_EQ(target->pageRecs, nullptr) << extra;
    // After a failure the name may be unset or lead into the target's own buffer, but not into the
    // source's.
    EXPECT_EQ(target->deviceName == nullptr || target->deviceName == target->printerText, true);
    EXPECT_EQ(MemArenaBlockCount(arena), blocks) << "ceiling + " << extra;
  }
  MemSetErrorHook(previous);
  // A copy that succeeded at once, or after one or two rounds, would leave most of the failure
  // paths untried.
  EXPECT_GT(failures, 2) << "the ceiling stops the copy at several blocks";
  EXPECT_EQ(copied, 1);
  // The target frees normally after many failed copies and one complete one.
  EXPECT_EQ(PrnJobFree(target), 1);
  PrnRequestFree(r);
}

}  // namespace
