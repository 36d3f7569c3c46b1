/*
 * Exercises the lowest layer of the PostScript writer: texts, blocks, points and files on their
 * way to a job's output, then the names of plate colours and the search for printable plates. Most
 * stream tests write through a PsTestJob and compare its Text(), which closes the file and so
 * comes after the writing. They rest on one rule: a failed write sets the job's cancelled flag,
 * and later writes add nothing to the output.
 */
#include <gtest/gtest.h>

#include <string>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "platform/base/bytes.h"
#include "print/plate_list.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_plate_names.h"
#include "print/print_job.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

// A pass-through block of `text`.
std::string Block(const std::string& text) {
  // Two bytes are kept free in front for the length, low byte first: "y" becomes 1, 0, 'y'. The
  // text must stay below 65536 bytes to fit.
  std::string block(2, '\0');
  LePutU16(reinterpret_cast<uint8_t*>(block.data()), uint32_t(text.size()));
  return block + text;
}

// The pointer lives only as long as the string, so callers keep the block in a variable.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(PsStream, WritesGoToTheFileUntilAWriteComesUpShort) {
  PsTestJob job;
  EXPECT_EQ(PsPrintf(job.get(), "%d %s\n", 12, "moveto"), 1);
  const std::string block = Block("(block) pop\n");
  EXPECT_EQ(PsWriteBlock(job.get(), Bytes(block)), 1);
  EXPECT_EQ(job.Text(), "12 moveto\n(block) pop\n");
}

TEST(PsStream, AShortWriteCancelsAndSilencesTheJob) {
  // Pass-through without a printer context: nothing is taken, so the write is short.
  PrintJob* job = PrnJobCreate();
  PrnSetOutputMode(job, PRN_MODE_PASS_THROUGH);
  job->printerDevice = 0;
  EXPECT_EQ(PsPrintf(job, "%s", ""), 1) << "an empty text counts as written";
  EXPECT_EQ(job->cancelled, 0);
  EXPECT_EQ(PsPrintf(job, "x"), 0);
  EXPECT_EQ(job->cancelled, 1);
  const std::string block = Block("y");
  EXPECT_EQ(PsPrintf(job, "z"), 0);
  EXPECT_EQ(PsWriteBlock(job, Bytes(block)), 1) << "a block after the cancel answers 1";
  EXPECT_EQ(PsCopyFile(job, "/etc/hostname"), 0);
  PrnJobFree(job);

  PsTestJob file;
  // Here the file could take the bytes; the flag alone keeps them out.
  file->cancelled = 1;
  EXPECT_EQ(PsPrintf(file.get(), "lost"), 0);
  EXPECT_EQ(PsWriteBlock(file.get(), Bytes(block)), 1);
  EXPECT_EQ(file.Text(), "");
}

TEST(PsStream, ALongTextGoesOutWhole) {
  PsTestJob job;
  const std::string text(3000, 'a');
  EXPECT_EQ(PsPrintf(job.get(), "%s|", text.c_str()), 1);
  EXPECT_EQ(job.Text(), text + "|");
}

TEST(PsStream, PointsAreMovedByTheImageRectangleAndConvertedToPoints) {
  PsTestJob job;
  // Left and bottom are the origin, and 254000 units make 72 points. For x = 0, 0 + 254000 gives
  // 72; for y = 0, 0 + 127000 gives 36. In the last point y is 2540000 + 127000 = 2667000, which
  // gives 756.
  job->imageRect = PrnRect{-254000, 127000, 254000, -127000};
  PsWritePoint(job.get(), POINT{0, 0}, 1.0);
  PsWritePoint(job.get(), POINT{-254000, -127000}, 1.0);
  PsWritePoint(job.get(), POINT{1, 2540000}, 1.0);
  EXPECT_EQ(job.Text(), "72.0000 36.0000 0.0000 0.0000 72.0003 756.0000 ");
}

TEST(PsStream, PrologFilesComeFromTheSharedFolder) {
  InstallPrologFiles();
  PsTestJob job;
  EXPECT_EQ(PsCopySharedFile(job.get(), PS_STR_PROLOG), 1);
  EXPECT_NE(job.Text().find("/LimnerDict"), std::string::npos);

  PsTestJob missing;
  EXPECT_EQ(PsCopyFile(missing.get(), "/nonexistent/prolog.ps"), 0);
  // A file that cannot be opened cancels the job just as a short write does.
  EXPECT_EQ(missing->cancelled, 1);
  EXPECT_EQ(PsPrintf(missing.get(), "after"), 0);
  EXPECT_EQ(missing.Text(), "");
}

struct NameCase {
  ColorRec color;
  const char* name;
};

TEST(PsPlateNames, NamesByModel) {
  const NameCase cases[] = {
      {ClrPlain(CLR_CMYK_PERCENT, 0, 100, 0, 0), "Magenta"},
      {ClrPlain(CLR_CMYK_PERCENT, 100, 100, 0, 100), "Cyan"},
      {ClrPlain(CLR_CMYK_PERCENT, 0, 0, 40, 60), "Black"},   // no full component: the largest
      {ClrPlain(CLR_CMYK_PERCENT, 20, 50, 50, 10), "Magenta"},  // ties: the first
      // Catalogue entry n of the test installation is ink n - 1 in full.
      {ClrPlain(CLR_SPOT_LAB, 4, 0, 100, 0), "Cyan"},
      {ClrPlain(CLR_SPOT_LAB, 2, 0, 100, 0), "Orange"},
      {ClrPlain(CLR_SPOT_LAB, 100, 0, 100, 0), "Black"},  // no ink at all
  };
  for (const auto& c : cases) {
    // The old text makes a call that writes no name fail the comparison.
    char name[PS_PLATE_NAME_BYTES] = "stale";
    PsPlateColorName(&c.color, name);
    EXPECT_STREQ(name, c.name);
  }
}

TEST(PsPlateNames, TheNthPrintablePlateSkipsClearPlates) {
  MemBlock* block = PrnPlateListCreate();
  auto* list = static_cast<PlateListData*>(MemBlockLock(block));
  // Every plate is cleared first, so that 1 and 3 are the only printable ones: n = 0 finds index
  // 1, n = 1 finds index 3, and n = 2 finds none.
  for (uint32_t i = 0; i < list->count; ++i) list->entries[i].flags &= ~PLATE_PRINT;
  list->entries[1].flags |= PLATE_PRINT;
  list->entries[3].flags |= PLATE_PRINT;
  list->entries[1].color = ClrPlain(CLR_CMYK_PERCENT, 0, 100, 0, 0);
  int index = -1;
  ColorRec color{};
  EXPECT_EQ(PrnPlateNthPrintableIndex(0, list, &index), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(PrnPlateNthPrintableColor(0, list, &color), 1);
  EXPECT_EQ(color.comp[1], 100);
  EXPECT_EQ(PrnPlateNthPrintableIndex(1, list, &index), 1);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(PrnPlateNthPrintableIndex(2, list, &index), 0);
  EXPECT_EQ(PrnPlateNthPrintableIndex(int(list->count), list, &index), 0);
  EXPECT_EQ(PrnPlateNthPrintableColor(5, list, &color), 0);
  // A failed search still writes the colour: the 100 in comp[1] from the earlier call is back to
  // 0.
  EXPECT_EQ(color.model, CLR_CMYK_PERCENT);
  EXPECT_EQ(color.comp[1], 0);
  MemBlockUnlock(block);
  MemBlockFree(block);
}

}  // namespace
