/*
 * Drives the printer contexts of the GDI layer against a private cupsd and checks what arrives at
 * the other end. A test opens a context on a queue, sends raw blocks or draws between StartPage
 * and EndPage, then ends or aborts the document. StartDocA gives the job id, by which a test can
 * wait for completion or ask the server for the state. Results are read from the backend's files,
 * as bytes or as raster pages, from the job's attributes, or from an output file the document
 * names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/region.h"
#include "platform/print/cups_printer.h"
#include "platform/print/dev_mode.h"
#include "tests/platform/print/cups_fixture.h"

namespace {

// GoogleTest makes a new fixture object for each test, so each gets a fresh server with no jobs;
// the exact job counts below rely on that. TearDown takes the driver away before server_ is
// destroyed.
class CupsPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Ready()) << server_.Log();
    CupsRegisterPrinters();
  }
  void TearDown() override { GdiSetPrinterDriver(nullptr); }

  CupsServer server_;
};

// One pass-through block: the count word, then the bytes.
int PassThrough(HDC dc, const std::string& bytes) {
  std::string block(2, '\0');
  // The count is a little-endian 16-bit word, so one block holds at most 65535 bytes; "late" goes
  // as 4, 0 and then its four letters.
  LePutU16(reinterpret_cast<uint8_t*>(block.data()), uint32_t(bytes.size()));
  block += bytes;
  return Escape(dc, PASSTHROUGH, int(bytes.size()), block.data(), nullptr);
}

int Supports(HDC dc, int32_t code) {
  return Escape(dc, QUERYESCSUPPORT, sizeof code, reinterpret_cast<LPCSTR>(&code), nullptr);
}

TEST_F(CupsPrinterTest, ARawJobArrivesByteForByteAsOneCompletedJob) {
  const HDC dc = CreateDCA("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(Supports(dc, QUERYESCSUPPORT), 1);
  EXPECT_EQ(Supports(dc, PASSTHROUGH), 1);
  EXPECT_EQ(Supports(dc, 17), 0);

  const DOCINFOA info = {sizeof(DOCINFOA), "Raw (job)", nullptr, "RAW", 0};
  const int job = StartDocA(dc, &info);
  ASSERT_GT(job, 0);
  // A refused second start must leave the first document open: the blocks below still go into it,
  // and the server ends up with one job.
  EXPECT_EQ(StartDocA(dc, &info), SP_ERROR) << "one document at a time";
  EXPECT_GT(StartPage(dc), 0);
  std::string every;
  for (int i = 0; i < 256; ++i) every += char(i);
  // A header line, each byte value once, an empty block that adds nothing, and the longest block
  // the count word allows: 15 + 256 + 0 + 65535 = 65806 bytes in all.
  const std::string parts[] = {"%!PS-Adobe-3.0\n", every, "", std::string(65535, 'x')};
  for (const std::string& part : parts) EXPECT_EQ(PassThrough(dc, part), int(part.size()));
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_EQ(EndDoc(dc), 1);
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  EXPECT_EQ(PassThrough(dc, "late"), SP_ERROR) << "outside a document";
  EXPECT_TRUE(DeleteDC(dc));

  // The backend runs in cupsd's own time, so the file is complete only once the job is reported
  // done.
  ASSERT_TRUE(server_.WaitCompleted(job)) << server_.Log();
  EXPECT_TRUE(server_.Captured() == parts[0] + parts[1] + parts[3]);
  const std::vector<CupsJobState> jobs = server_.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].id, job);
  EXPECT_EQ(jobs[0].state, 9);
}

// Aborted, or left open when the context goes: the job is cancelled and prints nothing.
TEST_F(CupsPrinterTest, AnAbortedDocumentLeavesNoCompletedJob) {
  const DOCINFOA info = {sizeof(DOCINFOA), "Aborted", nullptr, nullptr, 0};
  int jobs[2];
  for (int& job : jobs) {
    const HDC dc = CreateDCA("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr);
    ASSERT_NE(dc, 0);
    job = StartDocA(dc, &info);
    ASSERT_GT(job, 0);
    EXPECT_EQ(PassThrough(dc, "%!PS\nshowpage\n"), 14);
    if (&job == &jobs[0]) {
      EXPECT_EQ(AbortDoc(dc), 1);
    }
    EXPECT_TRUE(DeleteDC(dc));
  }
  // Read without a wait, so the cancellation must have reached the server before AbortDoc or
  // DeleteDC returned.
  const std::vector<CupsJobState> states = server_.Jobs();
  ASSERT_EQ(states.size(), 2u);
  for (const CupsJobState& s : states) EXPECT_EQ(s.state, 7) << "job " << s.id;
  EXPECT_EQ(server_.Captured(), "");
}

// The draft printer takes no PostScript: what is drawn between StartPage and EndPage reaches it
// as raster pages of the paper's size, grey, held to the printable area.
TEST_F(CupsPrinterTest, ARasterPrinterGetsEveryDrawnPageAsARasterPage) {
  const HDC dc = CreateDCA("WINSPOOL", CUPS_DRAFT_QUEUE, nullptr, nullptr);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(Supports(dc, NEWFRAME), 1);
  EXPECT_EQ(Supports(dc, PASSTHROUGH), 0) << "raw bytes would break the raster";
  // Sheet size, printable size and the margin between their corners, all in device dots. By the
  // draft queue's PPD, Letter at 300 dpi is 612 * 300 / 72 = 2550 dots wide, with side margins of
  // 18 * 300 / 72 = 75.
  const int width = GetDeviceCaps(dc, PHYSICALWIDTH), height = GetDeviceCaps(dc, PHYSICALHEIGHT);
  const int offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX), offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
  const int printWidth = GetDeviceCaps(dc, HORZRES), printHeight = GetDeviceCaps(dc, VERTRES);
  const unsigned dpi = unsigned(GetDeviceCaps(dc, LOGPIXELSX));
  ASSERT_GT(offsetX, 0);

  const DOCINFOA info = {sizeof(DOCINFOA), "Raster", nullptr, nullptr, 0};
  const int job = StartDocA(dc, &info);
  ASSERT_GT(job, 0);
  // Page 1: the whole device blackened but for a white square; ended by the new-frame escape,
  // and the EndPage after it adds no blank sheet.
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(StartPage(dc), SP_ERROR) << "a page is open";
  RECT box;
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right - box.left, printWidth);
  EXPECT_EQ(box.bottom - box.top, printHeight);
  // Drawing coordinates start at the printable corner, so the negative offsets aim at the sheet's
  // own corner; clipping must keep the margins white.
  EXPECT_TRUE(PatBlt(dc, -offsetX, -offsetY, width, height, BLACKNESS));
  EXPECT_TRUE(PatBlt(dc, 100, 200, 50, 40, WHITENESS));
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GT(EndPage(dc), 0);
  // Page 2: one black bar; page 3, which the new-frame escape opens, another, ended by EndPage.
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_TRUE(PatBlt(dc, 10, 20, 30, 5, BLACKNESS));
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(PatBlt(dc, 60, 20, 30, 5, BLACKNESS));
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_EQ(EndPage(dc), SP_ERROR) << "no page is open";
  EXPECT_EQ(EndDoc(dc), 1);
  DeleteDC(dc);

  ASSERT_TRUE(server_.WaitCompleted(job)) << server_.Log();
  const std::vector<CupsRasterPage> pages = server_.CapturedPages(CUPS_DRAFT_QUEUE);
  ASSERT_EQ(pages.size(), 3u);
  for (const CupsRasterPage& page : pages) {
    EXPECT_EQ(int(page.header.cupsWidth), width);
    EXPECT_EQ(int(page.header.cupsHeight), height);
    EXPECT_EQ(page.header.cupsBitsPerPixel, 8u);
    EXPECT_EQ(page.header.HWResolution[0], dpi);
  }
  const CupsRasterPage& first = pages[0];
  // Raster rows start at the sheet's corner, so each drawn point is looked up with the offsets
  // added.
  EXPECT_EQ(first.At(0, 0), 255) << "the margin stays white";
  EXPECT_EQ(first.At(offsetX, offsetY), 0);
  EXPECT_EQ(first.At(offsetX + printWidth - 1, offsetY + printHeight - 1), 0);
  EXPECT_EQ(first.At(offsetX + printWidth, offsetY + printHeight), 255);
  // The square covers x 100 to 149 and y 200 to 239: its two opposite corners are white, and the
  // dot just right of it is black again.
  EXPECT_EQ(first.At(offsetX + 100, offsetY + 200), 255);
  EXPECT_EQ(first.At(offsetX + 149, offsetY + 239), 255);
  EXPECT_EQ(first.At(offsetX + 150, offsetY + 239), 0);
  const CupsRasterPage& second = pages[1];
  // The bar of 30 by 5 at (10, 20) ends at x 39 and y 24; the dots one further on either axis are
  // white.
  EXPECT_EQ(second.At(offsetX + 10, offsetY + 20), 0);
  EXPECT_EQ(second.At(offsetX + 39, offsetY + 24), 0);
  EXPECT_EQ(second.At(offsetX + 40, offsetY + 24), 255);
  EXPECT_EQ(second.At(offsetX + 10, offsetY + 25), 255);
  EXPECT_EQ(second.At(offsetX, offsetY), 255) << "each page starts white";
  EXPECT_EQ(second.At(offsetX + 60, offsetY + 20), 255);
  EXPECT_EQ(pages[2].At(offsetX + 60, offsetY + 20), 0);
  EXPECT_EQ(pages[2].At(offsetX + 10, offsetY + 20), 255);
}

// One page is finished and a second is open at the abort, so even a completed page must not reach
// the printer.
TEST_F(CupsPrinterTest, AnAbortedRasterDocumentSendsNothing) {
  const HDC dc = CreateDCA("WINSPOOL", CUPS_DRAFT_QUEUE, nullptr, nullptr);
  ASSERT_NE(dc, 0);
  const DOCINFOA info = {sizeof(DOCINFOA), "Aborted raster", nullptr, nullptr, 0};
  const int job = StartDocA(dc, &info);
  ASSERT_GT(job, 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_TRUE(PatBlt(dc, 0, 0, 100, 100, BLACKNESS));
  EXPECT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_TRUE(PatBlt(dc, 0, 0, 100, 100, BLACKNESS));
  EXPECT_EQ(AbortDoc(dc), 1);
  EXPECT_EQ(EndPage(dc), SP_ERROR) << "the document is over";
  DeleteDC(dc);
  EXPECT_EQ(server_.JobState(CUPS_DRAFT_QUEUE, job), 7);
  EXPECT_TRUE(server_.CapturedPages(CUPS_DRAFT_QUEUE).empty());
}

// PostScript that does not begin as a PostScript file of its own gets the printer's header:
// the document's name, the device mode's paper as it goes through the printer and its
// orientation; bytes that begin with their own header go as they are.
TEST_F(CupsPrinterTest, APostScriptDocumentBeginsWithThePrintersHeader) {
  char folder[] = "/tmp/limner-header-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/out.ps";
  struct Case {
    SHORT orientation;
    std::string body, header;
  };
  // The paper stays 595 by 842 points, upright, in the landscape case too; only the Orientation
  // line changes.
  const std::string paper = "%%DocumentMedia: iso_a4_210x297mm 595 842 0 () ()\n";
  const std::string size = "%%EndComments\n/setpagedevice where {pop << /PageSize [595 842] >> setpagedevice} if\n";
  // The last body begins with %! itself, so no header is expected before it.
  const Case cases[] = {
      {DMORIENT_LANDSCAPE, "%%Job\nshowpage\n",
       "%!PS-Adobe-3.0\n%%Title: Plan 1\n%%Creator: Limner\n" + paper + "%%Orientation: Landscape\n" + size},
      {DMORIENT_PORTRAIT, "%%Job\nshowpage\n",
       "%!PS-Adobe-3.0\n%%Title: Plan 1\n%%Creator: Limner\n" + paper + "%%Orientation: Portrait\n" + size},
      {DMORIENT_LANDSCAPE, "%!PS\nshowpage\n", ""},
  };
  for (const Case& c : cases) {
    DEVMODEA dm = {};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    dm.dmOrientation = c.orientation;
    dm.dmPaperSize = DMPAPER_A4;
    const HDC dc = CreateDCA("WINSPOOL", CUPS_OFFICE_QUEUE, nullptr, &dm);
    ASSERT_NE(dc, 0);
    // The line break in the name must come out as a space, or the title would spill out of its
    // comment line.
    const DOCINFOA info = {sizeof(DOCINFOA), "Plan\n1", path.c_str(), "raw", 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    // An empty block comes first and must not settle the question of the header, which depends on
    // the first real bytes.
    EXPECT_EQ(PassThrough(dc, ""), 0);
    EXPECT_EQ(PassThrough(dc, c.body), int(c.body.size()));
    EXPECT_EQ(EndDoc(dc), 1);
    DeleteDC(dc);
    // Each case writes to the same path, so an exact match also shows that the file was replaced,
    // not appended to.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), c.header + c.body) << c.orientation;
  }
  std::filesystem::remove_all(folder);
}

// The device mode's two-sided choice goes with the job as its sides.
TEST_F(CupsPrinterTest, AJobIsSentWithTheSidesOfItsDeviceMode) {
  const std::pair<SHORT, const char*> cases[] = {{DMDUPLEX_SIMPLEX, "one-sided"},
                                                 {DMDUPLEX_VERTICAL, "two-sided-long-edge"},
                                                 {DMDUPLEX_HORIZONTAL, "two-sided-short-edge"}};
  for (const auto& [duplex, sides] : cases) {
    DEVMODEA dm = {};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_DUPLEX;
    dm.dmDuplex = duplex;
    const HDC dc = CreateDCA("WINSPOOL", CUPS_OFFICE_QUEUE, nullptr, &dm);
    ASSERT_NE(dc, 0);
    const DOCINFOA info = {sizeof(DOCINFOA), "Sides", nullptr, "raw", 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    EXPECT_EQ(PassThrough(dc, "%!PS\nshowpage\n"), 14);
    // The queue's driver has no filters here, so the job ends refused: only its sides count.
    EndDoc(dc);
    DeleteDC(dc);
    // Jobs of earlier cases may still be listed on the queue, so the newest one is the one just
    // sent.
    EXPECT_EQ(server_.NewestJobAttribute(CUPS_OFFICE_QUEUE, "sides"), sides) << duplex;
  }
}

TEST_F(CupsPrinterTest, OnlyNamedQueuesOpenAndInformationContextsPrintNothing) {
  EXPECT_EQ(CreateDCA("WINSPOOL", "no-such-queue", nullptr, nullptr), 0);
  EXPECT_EQ(CreateDCA(nullptr, CUPS_CAPTURE_QUEUE, nullptr, nullptr), 0);
  const HDC byDriver = CreateDCA(CUPS_CAPTURE_QUEUE, nullptr, nullptr, nullptr);
  EXPECT_NE(byDriver, 0) << "no device name: the driver names the queue";
  DeleteDC(byDriver);

  const HDC ic = CreateICA("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr);
  ASSERT_NE(ic, 0);
  const DOCINFOA info = {sizeof(DOCINFOA), "No", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocA(ic, &info), SP_ERROR);
  EXPECT_EQ(StartPage(ic), SP_ERROR);
  // An information context still answers queries, though it opens neither document nor page.
  EXPECT_EQ(Supports(ic, PASSTHROUGH), 1);
  DeleteDC(ic);

  const HDC dc = CreateDCA("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr);
  ASSERT_GT(StartDocA(dc, &info), 0);
  // The count word reads 10, but the call says only 2 bytes follow. The block is refused without
  // ending the document, so AbortDoc still succeeds.
  const char shortBlock[] = {10, 0, 'a', 'b'};
  EXPECT_EQ(Escape(dc, PASSTHROUGH, 2, shortBlock, nullptr), SP_ERROR)
      << "a count word past the bytes given";
  EXPECT_EQ(AbortDoc(dc), 1);
  DeleteDC(dc);
  // The one job is the aborted one: the failed opens and the information context queued nothing.
  EXPECT_TRUE(server_.Jobs().size() == 1u);

  GdiSetPrinterDriver(nullptr);
  EXPECT_EQ(CreateDCA("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr), 0) << "no driver";
}

}  // namespace
