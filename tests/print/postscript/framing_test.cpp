/*
 * Drives print jobs and single pages through the PostScript framing calls, then searches the
 * emitted text for comments and definitions and, in several tests, has Ghostscript read it.
 * Prepare fills in a job and WholeJob takes it through job, page and tile. The text comes back
 * from the fixture's job.Text() or, for pass-through jobs, from g_passed, which CaptureEscape
 * fills. That hook and g_passed are shared by the whole process, so a test using them installs the
 * hook, clears the string before each job and puts the old hook back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "foundation/install.h"
#include "platform/base/bytes.h"
#include "platform/base/codepage.h"
#include "platform/gdi/escape.h"
#include "print/font_list.h"
#include "print/plate_list.h"
#include "print/postscript/ps_job.h"
#include "print/postscript/ps_output.h"
#include "print/print_job.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

constexpr HDC kCaptureDc = 77;
// The data of the blocks taken so far, without their length prefixes. It only grows until a test
// clears it.
std::string g_passed;

// A printer that takes every pass-through block of its context.
int CaptureEscape(HDC dc, int code, int inBytes, LPCSTR in, LPVOID) {
  if (dc != kCaptureDc || code != PASSTHROUGH) return 0;
  // A block starts with its length as a 16-bit little-endian number and the data follows two bytes
  // in. The caller's inBytes counts the data alone: a text of 5 bytes arrives as length 5 and
  // inBytes 5, in 7 bytes of memory.
  const int count = int(LeGetU16(reinterpret_cast<const uint8_t*>(in)));
  if (count != inBytes) return 0;
  g_passed.append(in + 2, size_t(count));
  return inBytes;
}

// A job of a 2 x 1 inch image on letter paper with the process plates and `spots` spot plates.
void Prepare(PrintJob* job, int spots) {
  // AMissingPrologCancelsTheJob counts on this having put the marks file in the shared folder,
  // since it renames it afterwards.
  InstallPrologFiles();
  // The sides are left, top, right, bottom about the origin: 508000 units across and 254000 down,
  // at 254000 to the inch. In points that is 144 x 72, which the file header shows as -1 -1 145
  // 73, one point larger on each side.
  job->imageRect = PrnRect{-254000, 127000, 254000, -127000};
  job->paperWidth = PRN_LETTER_WIDTH;
  job->paperHeight = PRN_LETTER_HEIGHT;
  // Angles are in millionths of a degree, so this is 45 degrees.
  job->screenAngle = 45000000;
  job->copies = 1;
  job->outputState->plateList = PrnPlateListCreate();
  // Spot entries start at PLATE_FIRST_SPOT, behind the process plates, so the list needs room for
  // both. The pointer is for use until the unlock below.
  PlateListData* list = PrnPlateListGrow(job->outputState->plateList, uint32_t(PLATE_FIRST_SPOT + spots));
  for (int i = 0; i < spots; ++i) {
    PlateRec& plate = list->entries[PLATE_FIRST_SPOT + i];
    plate = PlateRec{};
    plate.color = ColorRec{CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
    // Spot i gets 3 + i here, so two spots hold 3 and 4 and count as different colours.
    ClrSetWord(&plate.color, 0, 3 + i);
    ClrSetWord(&plate.color, 2, 100);
  }
  list->count = uint32_t(PLATE_FIRST_SPOT + spots);
  MemBlockUnlock(job->outputState->plateList);
}

// Runs one page with the single tile 0, closing tile, page and job in the reverse of the order
// they were opened. Callers read the text from job.Text() or g_passed, not from the result.
std::string WholeJob(PrintJob* job) {
  EXPECT_EQ(PsBeginJob(job), 1);
  PsBeginPage(job);
  PsBeginTile(job, 0, nullptr);
  PsEndTile(job, 0);
  PsEndPage(job);
  EXPECT_EQ(PsEndJob(job), 1);
  return "";
}

// Counts overlapping matches too, as the search resumes one character after the last hit.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PsFraming, AFileJobOpensWithItsHeaderAndGhostscriptReadsIt) {
  PsTestJob job;
  Prepare(job.get(), 2);
  // The carriage return and line feed must each become a space. Left as they are, they would put
  // %%EOF on a line of its own, where a reader takes it for the end of the document.
  lstrcpynA(job->title, "Title\r\n%%EOF (x", PRN_TITLE_BYTES);
  job->screenAngle = 200000000;
  WholeJob(job.get());
  const std::string text = job.Text();
  // Searching backwards from position 0 can match at the very start only, so this tests a prefix.
  EXPECT_EQ(text.rfind("%!PS-Adobe-3.0\n%%BoundingBox: -1 -1 145 73\n", 0), 0u) << text.substr(0, 200);
  EXPECT_NE(text.find("%%Title: Title  %%EOF (x\n"), std::string::npos) << "one line";
  EXPECT_EQ(job->screenAngle, 45000000) << "an angle outside 10-170 degrees";
  EXPECT_NE(text.find("1.414214 Lsa"), std::string::npos);
  // Two spot plates, each on its own line, and their two CMYK lines.
  EXPECT_EQ(Count(text, "%%DocumentCustomColors:"), 1);
  // The first plate shares the keyword's line, so two plates make one continuation line.
  EXPECT_EQ(Count(text, "\n%%+ ("), 1);
  EXPECT_EQ(Count(text, "%%CMYKCustomColor:"), 1);
  EXPECT_EQ(Count(text, "\n%%+ 0."), 1);
  EXPECT_TRUE(GsAccepts(text));
}

TEST(PsFraming, APrinterJobPutsTheColourCommentsInTheTrailerAndCopiesOnce) {
  const GdiEscapeProc old = GdiSetPrinterEscape(CaptureEscape);
  g_passed.clear();
  PrintJob* job = PrnJobCreate();
  // Prepare writes through job->outputState, so the output state has to exist before it is called.
  PrnOutputStateCreate(job);
  PrnSetOutputMode(job, PRN_MODE_PASS_THROUGH);
  job->printerDevice = kCaptureDc;
  Prepare(job, 2);
  job->outputFlags |= OUT_SEPARATIONS | OUT_TILING;
  job->outputState->plateColor = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);
  job->copies = 3;
  WholeJob(job);
  PrnJobFree(job);
  // The hook goes back before the first ASSERT, which would leave the test at once and keep the
  // capture hook installed for later tests.
  GdiSetPrinterEscape(old);
  const std::string& text = g_passed;
  const size_t trailer = text.find("%%Trailer");
  ASSERT_NE(trailer, std::string::npos);
  // find gives the first occurrence, so a place behind the trailer rules out an earlier one in the
  // header.
  EXPECT_GT(text.find("%%DocumentCustomColors:"), trailer);
  EXPECT_EQ(text.find("%%BoundingBox"), std::string::npos);
  const size_t three = text.find("/#copies 3 def"), one = text.find("/#copies 1 def");
  ASSERT_NE(three, std::string::npos);
  ASSERT_NE(one, std::string::npos);
  EXPECT_LT(three, one);
  EXPECT_NE(text.find("%%PlateColor: Black"), std::string::npos);
  EXPECT_NE(text.find("(Black) 3 Lpn"), std::string::npos);
  EXPECT_TRUE(GsAccepts(text));
}

// The job's PostScript options choose the prolog's variants, and its flatness goes to the job
// set-up ahead of the fountain steps; Ghostscript takes each.
TEST(PsFraming, OptionsChooseThePrologVariants) {
  // The first case is the plain one. The second raises the level and turns packing on, and bits 18
  // and 19 of the colour flags switch Lgreys and Lerrors one at a time.
  const struct {
    uint32_t outputFlags, colorFlags;
    int32_t flatness;
    const char* texts[3];
  } cases[] = {
      {0, 0, 100, {"/Llevel 1 def", "/Lgreys false def /Lerrors false def", "/Lpacked false def"}},
      {OUT_PS_OPTION_28, COLOR_EXT_49, 29,
       {"/Llevel 2 def", "/Lgreys false def /Lerrors false def", "/Lpacked true def"}},
      {0, 1u << 18, 10000, {"/Llevel 1 def", "/Lgreys true def /Lerrors false def", "/Lpacked false def"}},
      {0, 1u << 19, 20, {"/Llevel 1 def", "/Lgreys false def /Lerrors true def", "/Lpacked false def"}},
  };
  for (const auto& c : cases) {
    PsTestJob job;
    Prepare(job.get(), 0);
    job->outputFlags |= c.outputFlags;
    job->colorFlags |= c.colorFlags;
    job->jobParameter = c.flatness;
    job->targetValue = 128;
    WholeJob(job.get());
    const std::string text = job.Text();
    // These two positions bound the stretch in which the variant definitions must stand, since the
    // procedures are read after them.
    const size_t prolog = text.find("%%BeginProlog"), procedures = text.find("LimnerDict");
    for (const char* t : c.texts) {
      const size_t at = text.find(std::string(t) + "\n");
      EXPECT_NE(at, std::string::npos) << t;
      EXPECT_GT(at, prolog) << t;
      EXPECT_LT(at, procedures) << t << ": before the procedure sets";
    }
    char params[64];
    // Flatness is held in hundredths: 29 must come out as 0.2900 and 10000 as 100.0000. The two
    // lines are sought as one string, so they must be adjacent.
    std::snprintf(params, sizeof params, "%.4f Lj1\n128 Lj2\n", c.flatness / 100.0);
    EXPECT_NE(text.find(params), std::string::npos) << params;
    EXPECT_TRUE(GsAccepts(text)) << c.flatness;
  }
}

// Fonts in the trailer: each name once, supplied ones continuing the supplied resources, needed
// ones under their own keyword; a name is cut to its field and kept to one line.
TEST(PsFraming, FontCommentsListEachFontOnce) {
  PsTestJob job;
  Prepare(job.get(), 0);
  const struct {
    int32_t kind;
    const char* name;
  } fonts[] = {{FONT_NAME_SUPPLIED, "Alpha"}, {FONT_NAME_NEEDED, "Gamma"}, {FONT_NAME_SUPPLIED, "Alpha"},
               {FONT_NAME_SUPPLIED, "Beta\nX"}, {FONT_NAME_NEEDED, "Delta"}, {FONT_NAME_NEEDED, "Gamma"},
               {0, "Unused"}};
  MemBlock* list = MemBlockAlloc(FontListBytes(8));
  auto* d = static_cast<FontUsageData*>(MemBlockLock(list));
  d->capacity = 8;
  d->count = 7;
  for (size_t i = 0; i < 7; ++i) {
    d->entries[i].nameKind = fonts[i].kind;
    // lstrcpynA ends its copy with a zero within the given size, so these seven names are
    // terminated, unlike the eighth below.
    lstrcpynA(d->entries[i].resourceName, fonts[i].name, FONT_RESOURCE_NAME_BYTES);
  }
  d->entries[6].mode = 1;  // drawn as glyph outlines, which names no font
  // The writer has to stop at the field's size here, and the expected text holds exactly that many
  // Z's.
  std::memset(d->entries[7].resourceName, 'Z', FONT_RESOURCE_NAME_BYTES);  // no terminator
  d->entries[7].nameKind = FONT_NAME_NEEDED;
  d->count = 8;
  job->outputState->fontUsage = list;
  WholeJob(job.get());
  // The list belongs to the test, so the job lets go of it before it is freed and keeps no
  // dangling pointer.
  job->outputState->fontUsage = nullptr;
  MemBlockFree(list);
  const std::string text = job.Text();
  // One string spans both lists up to %%EOF, so an extra, missing or reordered font fails the
  // search.
  const std::string want = "%%DocumentSuppliedResources: procset Limner 1 0\n%%+ font Alpha\n"
                           "%%+ font Beta X\n%%DocumentNeededResources: font Gamma\n"
                           "%%+ font Delta\n%%+ font " + std::string(FONT_RESOURCE_NAME_BYTES, 'Z') +
                           "\n%%EOF";
  EXPECT_NE(text.find(want), std::string::npos) << text.substr(text.rfind("%%Trailer"));
  EXPECT_TRUE(GsAccepts(text));
}

TEST(PsFraming, ARotatedPageTurnsAndComesBack) {
  PsTestJob job;
  Prepare(job.get(), 0);
  job->outputFlags |= OUT_ROTATE_PAGE_PS | OUT_LANDSCAPE;
  std::swap(job->paperWidth, job->paperHeight);
  // PsBeginPage changes the job's own rectangle, so the original is copied first.
  const PrnRect image = job->imageRect;
  PsBeginPage(job.get());
  // The image 2 inches wide and 1 high now stands upright: left becomes -127000 and top 254000.
  EXPECT_EQ(job->imageRect.left, image.bottom);
  EXPECT_EQ(job->imageRect.top, image.right);
  EXPECT_EQ(job->paperWidth, PRN_LETTER_WIDTH) << "portrait during the page";
  PsEndPage(job.get());
  EXPECT_EQ(job->imageRect.left, image.left);
  EXPECT_EQ(job->imageRect.top, image.top);
  EXPECT_EQ(job->paperWidth, PRN_LETTER_HEIGHT);
  EXPECT_TRUE(job->outputFlags & OUT_LANDSCAPE);
  const std::string text = job.Text();
  EXPECT_NE(text.find("translate 90 rotate"), std::string::npos) << text;
}

TEST(PsFraming, AMissingPrologCancelsTheJob) {
  PsTestJob job;
  Prepare(job.get(), 0);
  job->markFlags |= 1u << 7;  // asks for the marks procedure set
  char folder[MAX_PATH];
  InstGetSharedDir(folder, sizeof folder);
  const std::string marks = std::string(folder) + "/limner_marks.ps";
  const std::string aside = marks + ".aside";
  ASSERT_EQ(rename(marks.c_str(), aside.c_str()), 0);
  EXPECT_EQ(PsBeginJob(job.get()), 0);
  // Put back before the remaining checks, so that later tests find the file whatever they show.
  rename(aside.c_str(), marks.c_str());
  EXPECT_EQ(job->cancelled, 1);
  EXPECT_EQ(job.Text().find("%%EndSetup"), std::string::npos);
}

}  // namespace

namespace {

// Printer jobs with extreme copies, mirrored and negative, through Ghostscript.
TEST(PsFraming, ExtremePrinterJobsAreReadable) {
  struct Case {
    int copies;
    uint32_t outputFlags;
  };
  const Case cases[] = {{0, 0}, {999, 0}, {1, OUT_MIRROR}, {1, OUT_NEGATIVE},
                        {2, OUT_MIRROR | OUT_NEGATIVE | OUT_SEPARATIONS}};
  const GdiEscapeProc old = GdiSetPrinterEscape(CaptureEscape);
  for (const auto& c : cases) {
    // Without this Ghostscript would read the earlier cases' jobs along with the present one.
    g_passed.clear();
    PrintJob* job = PrnJobCreate();
    PrnOutputStateCreate(job);
    PrnSetOutputMode(job, PRN_MODE_PASS_THROUGH);
    job->printerDevice = kCaptureDc;
    Prepare(job, 1);
    job->copies = c.copies;
    job->outputFlags |= c.outputFlags;
    job->outputState->plateColor = ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0);
    WholeJob(job);
    PrnJobFree(job);
    EXPECT_TRUE(GsAccepts(g_passed)) << c.copies << " " << c.outputFlags;
  }
  GdiSetPrinterEscape(old);
}

}  // namespace
