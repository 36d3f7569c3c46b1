// The printers a job prints on, read from the test's own CUPS server.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/gdi/printer.h"
#include "platform/print/cups_printer.h"
#include "platform/print/dev_mode.h"
#include "platform/print/spooler.h"
#include "platform/profile/profile.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/printer_caps.h"
#include "print/printer_list.h"
#include "print/printer_text.h"
#include "tests/platform/print/cups_fixture.h"
#include "tests/print/print_fixture.h"

namespace {

// Gives each test a fresh job on the suite's CUPS server. The printer driver and the printer
// sections are process-wide hooks, so TearDown clears both; a test may replace the sections
// without putting them back.
class PrinterTest : public CupsSuiteTest {
 protected:
  void SetUp() override {
    CupsSuiteTest::SetUp();
    CupsRegisterPrinters();
    job_ = PrnJobCreate();
    ASSERT_NE(job_, nullptr);
  }
  void TearDown() override {
    PrnJobFree(job_);
    GdiSetPrinterDriver(nullptr);
    ProfileSetPrinterSections(nullptr);
  }
  // Points the job at a printer by name and port, as the printer list does.
  void Choose(const char* queue) {
    ASSERT_TRUE(PrnSetPrinterText(job_, queue, nullptr, server_->DeviceUri(queue).c_str()));
  }
  // Locks the job's device mode block; the caller must unlock job_->deviceMode after using the
  // pointer.
  DEVMODEA* Mode() { return static_cast<DEVMODEA*>(MemBlockLock(job_->deviceMode)); }

  PrintJob* job_ = nullptr;
};

// Lists the driver kind of a driver file in the print settings for the scope of the object.
class ScopedDriverKind {
 public:
  // Keeps the driver pointer without copying the text, so the name must outlive the object; string
  // literals do.
  ScopedDriverKind(const char* driver, const char* kind) : driver_(driver) {
    lstrcpynA(section_, ResLoadString(PRN_STR_DRIVER_SECTION), sizeof section_);
    WritePrintSetting(section_, driver, kind);
  }
  ~ScopedDriverKind() { WritePrintSetting(section_, driver_, nullptr); }

 private:
  const char* driver_;
  char section_[RES_STRING_MAX];
};

TEST_F(PrinterTest, TheDefaultPrinterAndWhatItCanDoAreReadIntoTheJob) {
  EXPECT_TRUE(PrnPrinterExists());
  // Set before the read so that the test can tell whether reading the printer clears them. The
  // raster test below sets them too and expects them gone.
  job_->outputFlags |= OUT_KEEP_SCREENS | OUT_PS_OPTION_27;
  ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
  EXPECT_STREQ(job_->deviceName, CUPS_OFFICE_QUEUE);
  EXPECT_STREQ(job_->driverName, "cups");
  EXPECT_EQ(job_->portName, server_->DeviceUri(CUPS_OFFICE_QUEUE));
  // Compares pointers, not texts: the device name is the start of the job's own printerText
  // buffer.
  EXPECT_EQ(job_->deviceName, job_->printerText);
  EXPECT_EQ(job_->dpiX, 600);
  EXPECT_EQ(job_->dpiY, 600);
  // A4 at 600 dpi: 4958 x 7017 dots, 150 and 300 dots of margin.
  EXPECT_EQ(job_->paperWidth, 2098887);
  // Lengths are in ten-thousandths of a millimetre, 254000 to the inch. The height is 7017 *
  // 254000 / 600 = 2970530, and the width 4958 * 254000 / 600 = 2098886.67, rounded to 2098887. A
  // margin of 150 dots is 63500; taken off both sides it leaves a printable width of 1971887.
  EXPECT_EQ(job_->paperHeight, 2970530);
  EXPECT_EQ(job_->printableWidth, 1971887);
  EXPECT_EQ(job_->printableHeight, 2716530);
  EXPECT_EQ(job_->printableOffsetX, 63500);
  EXPECT_EQ(job_->printableOffsetY, 127000);
  // The rectangle has its origin at the paper's centre and y grows upwards, so bottom is less than
  // top. Here left is 63500 - 1049443 = -985943, top is 1485265 - 127000 = 1358265 and bottom is
  // -1358265.
  EXPECT_EQ(job_->printableRect.left, 63500 - 2098887 / 2);
  EXPECT_EQ(job_->printableRect.top, 2970530 / 2 - 127000);
  EXPECT_EQ(job_->printableRect.right, job_->printableRect.left + 1971887);
  EXPECT_EQ(job_->printableRect.bottom, job_->printableRect.top - 2716530);
  EXPECT_EQ(job_->paperSizeCode, DMPAPER_A4);
  EXPECT_FALSE(job_->outputFlags & OUT_LANDSCAPE);
  EXPECT_TRUE(job_->deviceFlags & DEV_POSTSCRIPT);
  EXPECT_EQ(PrnOutputMode(job_), PRN_MODE_PASS_THROUGH);
  EXPECT_TRUE(job_->outputFlags & (OUT_KEEP_SCREENS | OUT_PS_OPTION_27)) << "kept on PostScript";
  EXPECT_TRUE(job_->deviceFlags & DEV_COLOR_PRINTER);
  EXPECT_TRUE(job_->markFlags & MARK_IN_COLOR);
  EXPECT_FALSE(job_->deviceFlags & DEV_DUPLEX) << "one-sided unless the device mode says";
  EXPECT_FALSE(job_->deviceFlags & DEV_COPIES) << "no copy-count escape";
  ASSERT_NE(job_->deviceMode, nullptr);
  EXPECT_GE(MemBlockSize(job_->deviceMode), sizeof(DEVMODEA));
}

TEST_F(PrinterTest, ARasterPrinterPrintsThroughItsDriverInMonochrome) {
  Choose(CUPS_DRAFT_QUEUE);
  job_->outputFlags |= OUT_KEEP_SCREENS | OUT_PS_OPTION_27 | OUT_PS_OPTION_28;
  ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
  // Choose passes no driver name, so the read itself has to fill it in.
  EXPECT_STREQ(job_->driverName, "cups") << "found in the printer ports";
  EXPECT_EQ(job_->portName, server_->DeviceUri(CUPS_DRAFT_QUEUE));
  EXPECT_EQ(job_->dpiX, 300);
  EXPECT_EQ(job_->paperSizeCode, DMPAPER_LETTER);
  EXPECT_FALSE(job_->deviceFlags & DEV_POSTSCRIPT);
  EXPECT_EQ(PrnOutputMode(job_), PRN_MODE_DRIVER);
  EXPECT_FALSE(job_->outputFlags & (OUT_KEEP_SCREENS | OUT_PS_OPTION_27 | OUT_PS_OPTION_28));
  EXPECT_FALSE(job_->deviceFlags & DEV_COLOR_PRINTER);
  EXPECT_FALSE(job_->markFlags & MARK_IN_COLOR);
}

TEST_F(PrinterTest, TheDriverKindInTheSettingsDecidesPostScript) {
  {
    // The inner scope removes this entry again before the second half lists the other driver. The
    // default printer is PostScript without the entry, so kind 0 has to win over what the printer
    // itself answers.
    ScopedDriverKind never("Limner Office Colour", "0");
    ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
    EXPECT_FALSE(job_->deviceFlags & DEV_POSTSCRIPT) << "kind 0, though the escapes answer";
    EXPECT_EQ(PrnOutputMode(job_), PRN_MODE_DRIVER);
  }
  // The opposite case: the draft queue is a raster printer, and kind 1 alone makes it count as
  // PostScript.
  ScopedDriverKind always("Limner Draft", "1");
  Choose(CUPS_DRAFT_QUEUE);
  ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
  EXPECT_TRUE(job_->deviceFlags & DEV_POSTSCRIPT);
}

TEST_F(PrinterTest, TheJobsDeviceModeIsKeptWhenItKnowsItsDriver) {
  ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
  // These edits stand for a user's choices in a driver dialog. They go straight into the job's
  // block, so the next read must start from that block and not from the printer's defaults.
  DEVMODEA* dm = Mode();
  dm->dmOrientation = DMORIENT_LANDSCAPE;
  dm->dmDuplex = DMDUPLEX_VERTICAL;
  dm->dmCopies = 3;
  dm->dmPrintQuality = dm->dmYResolution = 300;
  MemBlockUnlock(job_->deviceMode);
  // Raised so that the test sees it cleared once the copy count of 3 is taken from the device
  // mode.
  job_->outputFlags |= OUT_OWN_COPIES;

  ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
  EXPECT_EQ(job_->dpiX, 600) << "the resolution is read again only when asked";
  EXPECT_GT(job_->paperWidth, job_->paperHeight);
  EXPECT_TRUE(job_->outputFlags & OUT_LANDSCAPE);
  EXPECT_TRUE(job_->deviceFlags & DEV_DUPLEX);
  EXPECT_EQ(job_->copies, 3);
  EXPECT_FALSE(job_->outputFlags & OUT_OWN_COPIES);
  EXPECT_FALSE(job_->deviceFlags & DEV_COPIES) << "the escape test decides";

  // A second argument of 1 asks for the resolution too, and now the 300 written into the device
  // mode reaches dpiX.
  ASSERT_EQ(PrnReadPrinterCaps(job_, 1), 1);
  EXPECT_EQ(job_->dpiX, 300);
}

TEST_F(PrinterTest, ThePrintableCutAndARawQueueWithoutPaper) {
  {
    // The cut of 12700 is 1.27 mm and comes off each dimension once, not once per side: the width
    // drops from 1971887 to 1959187. The setting ends with this scope, before the raw queue is
    // read.
    ScopedSetting cut(PRN_SET_PRINTABLE_CUT, 12700);
    ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
    EXPECT_EQ(job_->printableWidth, 1971887 - 12700);
    EXPECT_EQ(job_->printableHeight, 2716530 - 12700);
  }
  // The raw queue tells no paper: the image's size is the paper.
  Choose(CUPS_CAPTURE_QUEUE);
  // Width is 700000 - (-500000) = 1200000 and height is 400000 - (-600000) = 1000000. The image is
  // wider than high, which is why the job turns to landscape.
  job_->imageRect = {-500000, 400000, 700000, -600000};
  ASSERT_EQ(PrnReadPrinterCaps(job_, 1), 1);
  EXPECT_EQ(job_->paperWidth, 1200000);
  EXPECT_EQ(job_->paperHeight, 1000000);
  EXPECT_TRUE(job_->outputFlags & OUT_LANDSCAPE);
  EXPECT_TRUE(job_->deviceFlags & DEV_POSTSCRIPT) << "a raw queue passes PostScript on";
}

TEST_F(PrinterTest, APrinterThatHasGoneOrAServerThatDoesNotAnswerLeavesTheJobAsItWas) {
  ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
  // A member-wise copy that shares the job's pointers. It serves for comparison only and must not
  // be freed; an equal deviceMode pointer later shows that the failed reads did not replace the
  // block.
  const PrintJob before = *job_;
  ASSERT_TRUE(PrnSetPrinterText(job_, "gone", "cups", "gone:"));
  CaughtBoxes boxes;
  EXPECT_EQ(PrnReadPrinterCaps(job_, 1), 0);
  EXPECT_EQ(job_->paperWidth, before.paperWidth);
  EXPECT_EQ(job_->dpiX, before.dpiX);
  EXPECT_EQ(job_->deviceMode, before.deviceMode);
  EXPECT_EQ(PrnEditDeviceMode(0, job_), 0);

  // No socket exists at this path, so the connection fails although the chosen queue is a good
  // one. This separates a silent server from a missing printer.
  cupsSetServer("/nonexistent/limner-cups.sock");
  Choose(CUPS_OFFICE_QUEUE);
  EXPECT_EQ(PrnReadPrinterCaps(job_, 1), 0);
  // With the text and all three pointers cleared the job names no printer, so the read has no
  // choice of the job's own to go by and must still fail without touching the paper.
  job_->printerText[0] = 0;
  job_->deviceName = job_->driverName = job_->portName = nullptr;
  EXPECT_FALSE(PrnPrinterExists());
  EXPECT_EQ(PrnReadPrinterCaps(job_, 1), 0);
  EXPECT_EQ(job_->paperWidth, before.paperWidth);
  // The CUPS library keeps the server name between calls; later tests need the suite's server
  // back.
  cupsSetServer(getenv("CUPS_SERVER"));
  // The failures are reported through the return value alone, without a message box.
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(PrinterTest, EditingTheDeviceModeWithoutADriverDialogChangesNothing) {
  ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
  // The bytes are copied out because the block is unlocked before the edit and may be replaced by
  // it. The comparison covers the public DEVMODEA part.
  std::vector<uint8_t> before(sizeof(DEVMODEA));
  std::memcpy(before.data(), Mode(), before.size());
  MemBlockUnlock(job_->deviceMode);
  // Without a dialog the edit still answers 1; 0 is the answer for a printer that cannot be
  // reached, as the test above shows.
  EXPECT_EQ(PrnEditDeviceMode(0, job_), 1);
  EXPECT_EQ(std::memcmp(before.data(), Mode(), before.size()), 0);
  MemBlockUnlock(job_->deviceMode);
}

TEST_F(PrinterTest, AnotherJobTakesOverThePrinterChoiceAndItsPaper) {
  Choose(CUPS_DRAFT_QUEUE);
  ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
  job_->outputFlags |= OUT_TO_FILE;
  PrintJob* preview = PrnJobCreate();
  PrnJobCopyPrinter(preview, job_);
  EXPECT_STREQ(preview->deviceName, CUPS_DRAFT_QUEUE);
  EXPECT_EQ(preview->deviceName, preview->printerText);
  // The pointers must lie at the same offsets in the preview's own buffer. Copied as they are,
  // they would point into job_ and dangle once that job is freed.
  EXPECT_EQ(preview->portName - preview->printerText, job_->portName - job_->printerText);
  EXPECT_EQ(preview->driverName - preview->printerText, job_->driverName - job_->printerText);
  EXPECT_EQ(preview->paperWidth, job_->paperWidth);
  EXPECT_EQ(preview->printableRect.bottom, job_->printableRect.bottom);
  EXPECT_TRUE(preview->outputFlags & OUT_TO_FILE);
  ASSERT_NE(preview->deviceMode, nullptr);
  // Each job frees its device mode, so the two must not share one block.
  EXPECT_NE(preview->deviceMode, job_->deviceMode);
  EXPECT_EQ(MemBlockSize(preview->deviceMode), MemBlockSize(job_->deviceMode));
  PrnJobFree(preview);
}

struct Collected {
  std::vector<std::string> entries;
};
// Matches the enumeration's callback: object is the Collected passed as its first argument. The
// entry is copied into a string, so it need not outlive the call.
void Collect(void* object, const char* entry) {
  static_cast<Collected*>(object)->entries.push_back(entry);
}

TEST_F(PrinterTest, EveryPrinterIsAnEntryOnEachOfItsPorts) {
  Collected got;
  ASSERT_EQ(PrnEnumPrinterEntries(&got, Collect), 1);
  const std::vector<std::string> want = {
      std::string(CUPS_CAPTURE_QUEUE) + ", " + server_->DeviceUri(CUPS_CAPTURE_QUEUE),
      std::string(CUPS_DRAFT_QUEUE) + ", " + server_->DeviceUri(CUPS_DRAFT_QUEUE),
      std::string(CUPS_JAMMED_QUEUE) + ", " + server_->DeviceUri(CUPS_JAMMED_QUEUE),
      std::string(CUPS_OFFICE_QUEUE) + ", " + server_->DeviceUri(CUPS_OFFICE_QUEUE)};
  EXPECT_EQ(got.entries, want);

  // An entry splits back into the job's printer and port.
  std::string entry = want[1];
  // Splitting needs a writable buffer, hence the copy of the wanted entry. It has to stay alive
  // until PrnSetPrinterText has taken the fields.
  char* fields[2];
  PrnSplitFields(entry.data(), fields, 2);
  ASSERT_TRUE(PrnSetPrinterText(job_, fields[0], nullptr, fields[1]));
  EXPECT_EQ(job_->driverName, nullptr);
  ASSERT_EQ(PrnReadPrinterCaps(job_, 0), 1);
  EXPECT_STREQ(job_->deviceName, CUPS_DRAFT_QUEUE);
}

// A profile of the test's own for the printer sections.
std::string g_sections;
// Handed over as a plain function, so the text lives in a global. A test can assign g_sections
// again without a new registration, since later calls see the new text.
std::string Sections() { return g_sections; }

TEST_F(PrinterTest, APrinterOnThreePortsGivesThreeEntriesAndNoPrinterNone) {
  ProfileSetPrinterSections(Sections);
  // The first value after the name is the driver and the rest are ports. The space before lpt3 is
  // dropped, and narrow has a driver but no port, so it gives no entry.
  g_sections = "[devices]\r\nwide=cups,lpt1,lpt2, lpt3\r\nnarrow=cups\r\n";
  Collected got;
  ASSERT_EQ(PrnEnumPrinterEntries(&got, Collect), 1);
  EXPECT_EQ(got.entries, (std::vector<std::string>{"wide, lpt1", "wide, lpt2", "wide, lpt3"}));
  g_sections = "[devices]\r\n";
  // No printer at all answers 0, which tells an empty list from a listed one.
  EXPECT_EQ(PrnEnumPrinterEntries(&got, Collect), 0);
  // Without a default printer the first installed one is taken.
  g_sections = "[windows]\r\n[devices]\r\nwide=cups,lpt1,lpt2\r\n";
  ASSERT_EQ(PrnFindDefaultPrinter(job_), 1);
  EXPECT_STREQ(job_->deviceName, "wide");
  EXPECT_STREQ(job_->driverName, "cups");
  EXPECT_STREQ(job_->portName, "lpt1");
}

// One call of PrnStatusText: printer name, status bits and number of waiting jobs, with the text
// they must give.
struct StatusCase {
  const char* printer;
  DWORD status;
  DWORD jobs;
  const char* text;
};
TEST_F(PrinterTest, TheStatusTextTellsDefaultStatesAndDocuments) {
  ProfileSetPrinterSections(Sections);
  // Makes office the default printer, so the prefix appears in its rows and not in those of draft.
  g_sections = "[windows]\r\ndevice=office,cups,lpt1\r\n";
  const StatusCase cases[] = {
      {"draft", 0, 3, "Ready"},  // idle: no document count
      {"office", PRINTER_STATUS_PRINTING, 2, "Default printer; Printing; 2 documents waiting"},
      {"draft", PRINTER_STATUS_PAUSED | PRINTER_STATUS_PAPER_JAM, 1,
       "Paused; Paper jam; 1 document waiting"},
      {"office", 0, 0, "Default printer; Ready"},
      // Parts that would pass 79 characters are left out.
      {"draft", PRINTER_STATUS_PAPER_PROBLEM | PRINTER_STATUS_OFFLINE | PRINTER_STATUS_IO_ACTIVE |
                    PRINTER_STATUS_OUTPUT_BIN_FULL | PRINTER_STATUS_NOT_AVAILABLE |
                    PRINTER_STATUS_WARMING_UP | PRINTER_STATUS_DOOR_OPEN,
       0, "Paper problem; Offline; Receiving data; Output tray full; Not available"},
  };
  // The last row's text is 71 characters long, so one more part, with its separator of two, would
  // have to fit in the remaining 8. The row for one job also checks the singular, against the
  // plural for two.
  for (const StatusCase& c : cases) {
    char text[PRN_STATUS_BYTES];
    PrnStatusText(c.printer, c.status, c.jobs, text);
    EXPECT_STREQ(text, c.text) << c.printer << " " << c.status;
  }
}

// Works on two plain structures, so it needs neither the server nor the printer fixture.
TEST(DevModeLayout, OnlyPageSettingsBothCarryCount) {
  DEVMODEA a{}, b{};
  a.dmFields = b.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
  a.dmOrientation = b.dmOrientation = DMORIENT_PORTRAIT;
  a.dmPaperSize = b.dmPaperSize = DMPAPER_A4;
  b.dmCopies = 4;
  EXPECT_EQ(DevModeLayoutChanged(&a, &b), 0) << "copies are no page setting";
  // The scale is set in b before its field bit, so the values already differ (0 against 50) while
  // just one side claims the field. The difference counts once both bits are set.
  b.dmScale = 50;
  a.dmFields |= DM_SCALE;
  EXPECT_EQ(DevModeLayoutChanged(&a, &b), 0) << "only one carries the scale";
  b.dmFields |= DM_SCALE;
  EXPECT_EQ(DevModeLayoutChanged(&a, &b), 1);
  // A missing device mode counts as a changed layout.
  EXPECT_EQ(DevModeLayoutChanged(nullptr, &b), 1);
}

}  // namespace
