/*
 * Checks when an object on a PostScript page overprints, and which outline a trap gives it. The
 * overprint tests fill in the job's flags and black threshold, have PsPrepareOverprint run on it,
 * and then ask about single colours, fills or pens. The trap test needs no such preparation: it
 * sets the trap fields on the job and looks at the pen that comes back.
 */
#include <gtest/gtest.h>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "print/plate_list.h"
#include "print/postscript/ps_overprint.h"
#include "print/print_job.h"
#include "render/fill_desc.h"
#include "render/style_rec.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

// A separations job whose black plate carries `blackFlags`.
void Separate(PrintJob* job, uint32_t blackFlags) {
  job->outputFlags |= OUT_SEPARATIONS;
  job->outputState->plateList = PrnPlateListCreate();
  auto* list = static_cast<PlateListData*>(MemBlockLock(job->outputState->plateList));
  // The bits are added to those the new list already gives the black plate.
  list->entries[PLATE_BLACK].flags |= blackFlags;
  MemBlockUnlock(job->outputState->plateList);
  job->outputState->blackOverprintThreshold = 95;
  PsPrepareOverprint(job);
}

FillDesc Solid(const ColorRec& color) {
  FillDesc fill{};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = color;
  return fill;
}

// Bit B speaks for objects and bit A for text: grey under B gives 1 as an object but 0 as text,
// and under A it gives 1 as text. Cyan, with no black in it, stays at 0.
TEST(PsOverprint, PlateFlagsDecideByKindOfObject) {
  struct Case {
    uint32_t flags;
    ColorRec color;
    int isText;
    int overprints;
  };
  const ColorRec grey = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 50);
  const ColorRec cyan = ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0);
  const Case cases[] = {
      {PLATE_OVERPRINT_B, grey, 0, 1},
      {PLATE_OVERPRINT_B, cyan, 0, 0},
      {PLATE_OVERPRINT_B, grey, 1, 0},  // text follows its own bit
      {PLATE_OVERPRINT_A, grey, 1, 1},
      {PLATE_OVERPRINT_B, ClrPlain(CLR_REGISTRATION, 0, 0, 0, 0), 0, 0},
  };
  for (const auto& c : cases) {
    PsTestJob job;
    Separate(job.get(), c.flags);
    EXPECT_EQ(PsPlateOverprints(job.get(), &c.color, c.isText), c.overprints);
    const FillDesc fill = Solid(c.color);
    EXPECT_EQ(PsApplyOverprint(job.get(), &fill, nullptr, c.isText), c.overprints);
  }
}

TEST(PsOverprint, BlackOverThreshold) {
  PsTestJob job;
  Separate(job.get(), 0);
  job->markFlags |= MARK_OVERPRINT_BLACK;
  const ColorRec k95 = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 95);
  const ColorRec k94 = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 94);
  // The threshold itself counts: 95 against 95 overprints, 94 does not.
  EXPECT_EQ(PsBlackOverprints(job.get(), &k95), 1);
  EXPECT_EQ(PsBlackOverprints(job.get(), &k94), 0);
  PenDesc pen{};
  pen.flags = PEN_PLAIN;
  pen.color = k95;
  EXPECT_EQ(PsApplyOverprint(job.get(), nullptr, &pen, 0), PS_OVERPRINT_OUTLINE);
}

TEST(PsOverprint, ADriverJobNeverOverprints) {
  PsTestJob job;
  PrnSetOutputMode(job.get(), PRN_MODE_DRIVER);
  job->markFlags |= MARK_OVERPRINT_BLACK;
  job->outputState->blackOverprintThreshold = 95;
  PsPrepareOverprint(job.get());
  // Full black lies above the threshold of 95 and the mark flag is set, so only the driver mode
  // can bring the answer to 0.
  const FillDesc fill = Solid(ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100));
  EXPECT_EQ(PsApplyOverprint(job.get(), &fill, nullptr, 0), 0);
  // The PsTestJob destructor closes its file only in file mode, so the mode has to be put back
  // before the job goes out of scope.
  PrnSetOutputMode(job.get(), PRN_MODE_FILE);
}

TEST(PsOverprint, TrapPens) {
  struct Case {
    uint32_t markFlags;
    ColorRec color;
    int isText;
    int32_t size;
    int made;
    int32_t width;
  };
  const ColorRec white = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  const ColorRec black = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);
  const Case cases[] = {
      {MARK_TRAPPING, white, 0, 0, 1, 1763},  // a light colour gets the full width
      {MARK_TRAPPING, black, 0, 0, 1, 0},
      {MARK_TRAPPING | MARK_FIXED_TRAP, black, 0, 0, 1, 1763},
      {MARK_TRAPPING, white, 1, 63499, 0, 0},  // small text
      {MARK_TRAPPING, white, 1, 63500, 1, 1763},
      {0, white, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    PsTestJob job;
    job->markFlags = c.markFlags;
    job->trapWidth = 1763;
    // The minimum holds for text only: text of 63499 gets no pen and text of 63500 does, while an
    // object passes with size 0.
    job->trapMinSize = 63500;
    const FillDesc fill = Solid(c.color);
    PenDesc pen{};
    // The pen starts without an outline, so the check below shows that the call switched it on,
    // even for black, whose width is 0.
    pen.flags = PEN_NO_OUTLINE;
    EXPECT_EQ(PsMakeTrapPen(job.get(), &fill, &pen, 0, c.isText, c.size), c.made);
    if (c.made) {
      EXPECT_EQ(pen.width, c.width);
      EXPECT_TRUE(PenHasOutline(&pen));
    }
  }
}

}  // namespace
