#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/base/lasterror.h"
#include "platform/base/msgbox_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/printer.h"
#include "platform/print/cups_dests.h"
#include "platform/print/cups_printer.h"
#include "platform/print/spooler.h"
#include "platform/profile/profile.h"
#include "tests/platform/print/cups_fixture.h"

namespace {

class SpoolerTest : public CupsSuiteTest {
 protected:
  void SetUp() override {
    CupsSuiteTest::SetUp();
    CupsRegisterPrinters();
  }
  void TearDown() override {
    GdiSetPrinterDriver(nullptr);
    ProfileSetPrinterSections(nullptr);
  }
};

// The printer information of every printer, by name.
std::map<std::string, PRINTER_INFO_2A> Enumerate(std::vector<uint8_t>* buffer) {
  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  buffer->assign(needed, 0);
  EXPECT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer->data(), needed, &needed, &count));
  std::map<std::string, PRINTER_INFO_2A> printers;
  const auto* records = reinterpret_cast<const PRINTER_INFO_2A*>(buffer->data());
  for (DWORD i = 0; i < count; ++i) printers[records[i].pPrinterName] = records[i];
  return printers;
}

TEST_F(SpoolerTest, EveryPrinterIsListedWithItsPortDriverCommentAndStatus) {
  std::vector<uint8_t> buffer;
  const auto printers = Enumerate(&buffer);
  ASSERT_EQ(printers.size(), 4u);
  const PRINTER_INFO_2A& office = printers.at(CUPS_OFFICE_QUEUE);
  EXPECT_EQ(office.pPortName, server_->DeviceUri(CUPS_OFFICE_QUEUE));
  EXPECT_STREQ(office.pDriverName, "Limner Office Colour");
  EXPECT_STREQ(office.pComment, "Second floor");
  EXPECT_EQ(office.Status, 0u);
  ASSERT_NE(office.pDevMode, nullptr);
  EXPECT_STREQ(office.pDevMode->dmDeviceName, CUPS_OFFICE_QUEUE);
  EXPECT_EQ(printers.at(CUPS_JAMMED_QUEUE).Status,
            PRINTER_STATUS_PAUSED | PRINTER_STATUS_PAPER_JAM | PRINTER_STATUS_ERROR);
  EXPECT_STREQ(printers.at(CUPS_CAPTURE_QUEUE).pDriverName, "Local Raw Printer");
}

struct ReasonCase {
  int state;
  const char* reasons;
  DWORD status;
};
TEST(CupsStatus, StateAndReasonsMakeTheStatusWord) {
  const ReasonCase cases[] = {
      {3, "none", 0},
      {4, "none", PRINTER_STATUS_PRINTING},
      {5, "paused", PRINTER_STATUS_PAUSED},
      {3, "media-empty-error,toner-low-warning",
       PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_ERROR | PRINTER_STATUS_TONER_LOW},
      {3, "cover-open-report,offline", PRINTER_STATUS_DOOR_OPEN | PRINTER_STATUS_OFFLINE},
      {3, "cups-missing-filter-warning,,", 0},  // not a state the status word tells
      {3, nullptr, 0},
  };
  for (const ReasonCase& c : cases)
    EXPECT_EQ(CupsStatusWord(c.state, c.reasons), c.status) << (c.reasons ? c.reasons : "null");
}

TEST(CupsPort, ADeviceUriBecomesAShortPortWithoutCredentials) {
  const std::pair<const char*, const char*> cases[] = {
      {"ipp://ann:secret@print.example:631/ipp/print", "ipp://print.example:631/ipp/print"},
      {"socket://10.0.0.7:9100/a,b c", "socket://10.0.0.7:9100/a%2Cbc"},
      {"dnssd://Office%20Printer%20With%20A%20Long%20Name._ipp._tcp.local/?uuid=1234",
       "cups:"},  // a host too long as well
      {"ipps://printer.example/printers/a-queue-whose-path-is-long", "ipps://printer.example"},
      {"", "cups:"},
  };
  for (const auto& [uri, port] : cases) EXPECT_EQ(CupsPortText(uri), port) << uri;
}

TEST_F(SpoolerTest, APrinterTellsItsWaitingDocumentsAndItsDriverFile) {
  HANDLE printer = 0;
  ASSERT_TRUE(OpenPrinterA(CUPS_DRAFT_QUEUE, &printer, nullptr));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterA(printer, 2, nullptr, 0, &needed));
  std::vector<uint8_t> buffer(needed);
  EXPECT_FALSE(GetPrinterA(printer, 2, buffer.data(), needed - 1, &needed)) << "one byte short";
  ASSERT_TRUE(GetPrinterA(printer, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->cJobs, 0u);

  ASSERT_GT(server_->HoldJob(CUPS_DRAFT_QUEUE), 0) << server_->Log();
  ASSERT_GT(server_->HoldJob(CUPS_DRAFT_QUEUE), 0);
  EXPECT_FALSE(GetPrinterA(printer, 2, buffer.data(), DWORD(buffer.size()), &needed) &&
               needed > buffer.size());
  buffer.resize(needed);
  ASSERT_TRUE(GetPrinterA(printer, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->cJobs, 2u);

  ASSERT_FALSE(GetPrinterDriverA(printer, nullptr, 2, nullptr, 0, &needed));
  buffer.assign(needed, 0);
  ASSERT_TRUE(GetPrinterDriverA(printer, nullptr, 2, buffer.data(), needed, &needed));
  const auto* driver = reinterpret_cast<DRIVER_INFO_2A*>(buffer.data());
  EXPECT_STREQ(driver->pName, "Limner Draft");
  EXPECT_STREQ(driver->pDriverPath, "cups/Limner Draft.ppd");
  EXPECT_FALSE(GetPrinterA(printer, 1, buffer.data(), needed, &needed)) << "level 2 only";
  EXPECT_TRUE(ClosePrinter(printer));
  EXPECT_FALSE(ClosePrinter(printer));
  EXPECT_FALSE(OpenPrinterA("no-such-queue", &printer, nullptr));
  EXPECT_EQ(printer, HANDLE(0));
}

TEST_F(SpoolerTest, TheDriverMakesDefaultsAndKeepsOnlyWhatThePrinterCanDo) {
  HANDLE printer = 0;
  ASSERT_TRUE(OpenPrinterA(CUPS_OFFICE_QUEUE, &printer, nullptr));
  EXPECT_EQ(DocumentPropertiesA(0, printer, CUPS_OFFICE_QUEUE, nullptr, nullptr, 0), 156);
  DEVMODEA dm;
  ASSERT_EQ(DocumentPropertiesA(0, printer, CUPS_OFFICE_QUEUE, &dm, nullptr, DM_OUT_BUFFER), IDOK);
  EXPECT_EQ(dm.dmSize, 156);
  EXPECT_EQ(dm.dmDriverExtra, 0);
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
  EXPECT_STREQ(dm.dmFormName, "iso_a4_210x297mm");
  EXPECT_EQ(dm.dmPrintQuality, 600);
  EXPECT_EQ(dm.dmColor, DMCOLOR_COLOR);
  EXPECT_EQ(dm.dmDuplex, DMDUPLEX_SIMPLEX);
  EXPECT_TRUE(dm.dmFields & DM_DUPLEX);

  // Validated in place: what the printer has stays, the rest is its default again.
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  dm.dmPaperSize = DMPAPER_LETTER;
  dm.dmPrintQuality = dm.dmYResolution = 300;
  dm.dmDuplex = DMDUPLEX_VERTICAL;
  dm.dmCopies = 3;
  ASSERT_EQ(DocumentPropertiesA(0, printer, nullptr, &dm, &dm, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
  EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(dm.dmPaperWidth, 2159);
  EXPECT_EQ(dm.dmPrintQuality, 300);
  EXPECT_EQ(dm.dmDuplex, DMDUPLEX_VERTICAL);
  EXPECT_EQ(dm.dmCopies, 3);
  dm.dmPaperSize = DMPAPER_A3;
  dm.dmPrintQuality = dm.dmYResolution = 1200;
  ASSERT_EQ(DocumentPropertiesA(0, printer, nullptr, &dm, &dm, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4) << "no A3 paper";
  EXPECT_EQ(dm.dmPrintQuality, 600) << "no 1200 dpi";

  DEVMODEA untouched = dm;
  untouched.dmSize = 64;
  EXPECT_EQ(DocumentPropertiesA(0, printer, nullptr, &dm, &untouched, DM_IN_BUFFER | DM_OUT_BUFFER), -1);
  ClosePrinter(printer);

  // A monochrome printer without two-sided printing keeps neither.
  dm.dmColor = DMCOLOR_COLOR;
  dm.dmDuplex = DMDUPLEX_VERTICAL;
  ASSERT_EQ(DocumentPropertiesA(0, 0, CUPS_DRAFT_QUEUE, &dm, &dm, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
  EXPECT_EQ(dm.dmColor, DMCOLOR_MONOCHROME);
  EXPECT_FALSE(dm.dmFields & DM_DUPLEX);
}

int Supports(HDC dc, int32_t code) {
  return Escape(dc, QUERYESCSUPPORT, sizeof code, reinterpret_cast<LPCSTR>(&code), nullptr);
}

TEST_F(SpoolerTest, AnInformationContextMeasuresThePageItsDeviceModeAsksFor) {
  DEVMODEA dm;
  ASSERT_EQ(DocumentPropertiesA(0, 0, CUPS_OFFICE_QUEUE, &dm, nullptr, DM_OUT_BUFFER), IDOK);
  HDC ic = CreateICA("cups", CUPS_OFFICE_QUEUE, nullptr, &dm);
  ASSERT_NE(ic, 0);
  // A4 of 20990 x 29704 hundredths of a millimetre, margins 635 at the sides, 1270 at the ends.
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(ic, PHYSICALWIDTH), 4958);
  EXPECT_EQ(GetDeviceCaps(ic, PHYSICALHEIGHT), 7017);
  EXPECT_EQ(GetDeviceCaps(ic, PHYSICALOFFSETX), 150);
  EXPECT_EQ(GetDeviceCaps(ic, PHYSICALOFFSETY), 300);
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 4958 - 300);
  EXPECT_EQ(GetDeviceCaps(ic, VERTRES), 7017 - 600);
  EXPECT_EQ(GetDeviceCaps(ic, NUMCOLORS), -1);
  EXPECT_EQ(Supports(ic, POSTSCRIPT_PASSTHROUGH), 1);
  EXPECT_EQ(Supports(ic, POSTSCRIPT_DATA), 1);
  EXPECT_EQ(Supports(ic, POSTSCRIPT_IGNORE), 1);
  DeleteDC(ic);

  dm.dmOrientation = DMORIENT_LANDSCAPE;
  dm.dmPrintQuality = dm.dmYResolution = 300;
  ic = CreateICA("cups", CUPS_OFFICE_QUEUE, nullptr, &dm);
  EXPECT_EQ(GetDeviceCaps(ic, PHYSICALWIDTH), 3508);
  EXPECT_EQ(GetDeviceCaps(ic, PHYSICALHEIGHT), 2479);
  EXPECT_EQ(GetDeviceCaps(ic, PHYSICALOFFSETX), 150) << "the bottom margin, now at the left";
  EXPECT_EQ(GetDeviceCaps(ic, PHYSICALOFFSETY), 75);
  DeleteDC(ic);

  ic = CreateICA("cups", CUPS_DRAFT_QUEUE, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(ic, NUMCOLORS), 2);
  EXPECT_EQ(Supports(ic, POSTSCRIPT_PASSTHROUGH), 0) << "a raster printer";
  EXPECT_EQ(Escape(ic, POSTSCRIPT_IGNORE, 0, nullptr, nullptr), 0);
  DeleteDC(ic);

  // A raw queue tells no paper and no resolution.
  ic = CreateICA("cups", CUPS_CAPTURE_QUEUE, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(ic, PHYSICALWIDTH), 0);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 300);
  DeleteDC(ic);
}

TEST_F(SpoolerTest, TheProfileNamesTheDefaultPrinterAndEveryPrinterWithItsPort) {
  char text[4096];
  ASSERT_GT(GetProfileStringA("windows", "device", "", text, 80), 0u);
  EXPECT_EQ(std::string(text), std::string(CUPS_OFFICE_QUEUE) + ",cups," +
                                   server_->DeviceUri(CUPS_OFFICE_QUEUE));
  GetProfileStringA("devices", nullptr, "", text, sizeof text);
  std::vector<std::string> names;
  for (const char* name = text; *name; name += std::strlen(name) + 1) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{CUPS_CAPTURE_QUEUE, CUPS_DRAFT_QUEUE,
                                             CUPS_JAMMED_QUEUE, CUPS_OFFICE_QUEUE}));
  GetProfileStringA("PrinterPorts", CUPS_DRAFT_QUEUE, "", text, 128);
  EXPECT_EQ(std::string(text), "cups," + server_->DeviceUri(CUPS_DRAFT_QUEUE) + ",15,45");
}

TEST_F(SpoolerTest, AServerThatDoesNotAnswerHasNoPrinters) {
  cupsSetServer("/nonexistent/limner-cups.sock");
  HANDLE printer = 0;
  EXPECT_FALSE(OpenPrinterA(CUPS_OFFICE_QUEUE, &printer, nullptr));
  std::vector<CupsPrinterInfo> printers;
  EXPECT_FALSE(CupsListPrinters(&printers));
  DWORD needed = 0, count = 7;
  EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count));
  EXPECT_EQ(count, 0u);
  char text[80];
  EXPECT_EQ(GetProfileStringA("windows", "device", "", text, sizeof text), 0u);
  EXPECT_EQ(DocumentPropertiesA(0, 0, CUPS_OFFICE_QUEUE, nullptr, nullptr, DM_OUT_BUFFER), -1);
  EXPECT_EQ(CreateICA("cups", CUPS_OFFICE_QUEUE, nullptr, nullptr), 0);
  cupsSetServer(getenv("CUPS_SERVER"));
}

}  // namespace
