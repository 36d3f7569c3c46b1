// The printer information report of the test's CUPS printers: the device mode lines that the
// mode's fields carry, the capability lines of the printer's context, the dialog over a clone of
// the job, and the buttons of the print dialogs that open it.
#include "print/ui/printer_info_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/comctl/treeview.h"
#include "platform/gdi/dc.h"
#include "platform/print/dev_mode.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "print/ui/print_dialog.h"
#include "print/ui/print_setup_dialog.h"
#include "tests/platform/controls/tree_items.h"
#include "tests/platform/user/golden.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

// Checks the report at two levels. Build calls PrinterInfoBuild directly and turns one section
// into strings, while WhenUp hands steps to the host window before a modal dialog is run, so that
// they execute inside that dialog's message loop and read its tree. Expected capability numbers
// are queried through Caps from the job's own printer instead of being written down. Both levels
// work on the fixture's job, which the dialog tests compare before and after.
class PrinterInfoTest : public PrintDialogTest {
 protected:
  // Line i of a section counts as present when table entry i + 1 is set; entry 0 belongs to the
  // section itself and is expected to be 1 even when no line follows.
  std::vector<std::string> Build(const DEVMODEA* mode, int section) {
    auto report = std::make_unique<PrinterInfoReport>();
    // Zeroed first, so a set entry read below was set by PrinterInfoBuild.
    std::memset(report.get(), 0, sizeof *report);
    PrinterInfoBuild(mode, job_, report.get());
    std::vector<std::string> lines;
    EXPECT_EQ(report->table[section][0], 1);
    for (int i = 0; i < PRN_INFO_LINES; ++i)
      if (report->table[section][i + 1]) lines.push_back(report->lines[section][i]);
    for (size_t i = lines.size(); i < size_t(PRN_INFO_LINES); ++i)
      EXPECT_EQ(report->table[section][i + 1], 0) << "a table entry past the lines";
    return lines;
  }
  // Orientation, paper size and copies are filled in whatever the fields say, so a report that
  // ignored dmFields would show extra lines.
  static DEVMODEA Mode(DWORD fields) {
    DEVMODEA mode = {};
    std::memcpy(mode.dmDeviceName, "office", 7);
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmSize = sizeof mode;
    mode.dmFields = fields;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    mode.dmPaperSize = DMPAPER_A4;
    mode.dmCopies = 3;
    return mode;
  }
  int Caps(int index) {
    const HDC ic = CreateICA(job_->driverName, job_->deviceName, job_->portName, nullptr);
    const int value = GetDeviceCaps(ic, index);
    DeleteDC(ic);
    return value;
  }
  // Runs the steps on the dialog that is up once the host hears from its posted message.
  void WhenUp(std::function<void(HWND)> steps) {
    // The dialog does not exist yet when this is stored, so its window is looked up only when the
    // steps run.
    steps_ = [steps = std::move(steps)](HWND) { steps(GetActiveWindow()); };
    // Posted, not sent: a sent message would run the steps at once, before the dialog is up.
    // WhenUp returns before they run, so whatever they capture by reference must outlive the
    // dialog call.
    PostMessageA(host_, WM_STEPS, 0, 0);
  }
  // The tree's sections and the lines under each, a line led by two blanks.
  static std::vector<std::string> Tree(HWND tree) {
    std::vector<std::string> lines;
    for (const TreeSection& section : TreeSections(tree)) {
      lines.push_back(section.first);
      for (const std::string& line : section.second) lines.push_back("  " + line);
    }
    return lines;
  }
  static bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(PrinterInfoTest, TheDeviceModeLinesAreThoseOfItsFields) {
  const DEVMODEA few = Mode(DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES);
  // The first six lines come whatever the fields are. Fields 259 is orientation 1 + paper size 2 +
  // copies 256, and each of those bits adds one line.
  EXPECT_EQ(Build(&few, 0), (std::vector<std::string>{
                                "Device name: office", "Specification version: 1025",
                                "Driver version: 0", "Size: 156", "Driver bytes: 0", "Fields: 259",
                                "Orientation: Landscape", "Paper size: 9", "Copies: 3"}));

  struct NamedCase {
    DWORD field;
    // A pointer to member lets one loop set a different field of the mode in each case.
    SHORT DEVMODEA::*member;
    SHORT value;
    const char* line;  // null: no line
  };
  // Values without a name are treated in two ways: colour 3, two-sided 0 and TrueType option 4
  // drop the line, while print quality 600 and orientation 7 show the number.
  const NamedCase cases[] = {
      {DM_COLOR, &DEVMODEA::dmColor, DMCOLOR_COLOR, "Colour: Colour"},
      {DM_COLOR, &DEVMODEA::dmColor, 3, nullptr},
      {DM_DUPLEX, &DEVMODEA::dmDuplex, DMDUPLEX_HORIZONTAL, "Two-sided: Flip on the short edge"},
      {DM_DUPLEX, &DEVMODEA::dmDuplex, 0, nullptr},
      {DM_PRINTQUALITY, &DEVMODEA::dmPrintQuality, DMRES_HIGH, "Print quality: High"},
      {DM_PRINTQUALITY, &DEVMODEA::dmPrintQuality, 600, "Print quality: 600"},
      {DM_COLLATE, &DEVMODEA::dmCollate, DMCOLLATE_FALSE, "Collate: No"},
      {DM_TTOPTION, &DEVMODEA::dmTTOption, 4, nullptr},
      {DM_ORIENTATION, &DEVMODEA::dmOrientation, 7, "Orientation: 7"},
  };
  for (const NamedCase& c : cases) {
    DEVMODEA mode = Mode(c.field);
    mode.*c.member = c.value;
    const std::vector<std::string> lines = Build(&mode, 0);
    // Six fixed lines plus the field's own, which is therefore at index 6.
    ASSERT_EQ(lines.size(), c.line ? 7u : 6u) << c.value;
    if (c.line) { EXPECT_EQ(lines[6], c.line); }
  }
  EXPECT_TRUE(Build(nullptr, 0).empty());
}

TEST_F(PrinterInfoTest, TheCapabilityLinesAreThoseOfThePrintersContext) {
  // The capability sections need no device mode; they are filled from the job's printer.
  const std::vector<std::string> lines = Build(nullptr, 1);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Kind: PostScript printer");
  EXPECT_EQ(lines[2], "Technology: Raster printer");
  EXPECT_TRUE(Holds(lines, "Pixels per inch across: " + std::to_string(Caps(LOGPIXELSX))));
  ASSERT_FALSE(Caps(RASTERCAPS) & RC_PALETTE);
  // Without a palette the paper lines follow the device record's size.
  const auto size = std::find(lines.begin(), lines.end(), "Device record bytes: 0");
  ASSERT_NE(size, lines.end());
  EXPECT_EQ(size[1], "Paper width in pixels: " + std::to_string(Caps(PHYSICALWIDTH)));
  EXPECT_TRUE(Holds(Build(nullptr, 2), "Clips to rectangles"));
  EXPECT_TRUE(Holds(Build(nullptr, 3), "Stretched bitmaps"));
  EXPECT_FALSE(Holds(Build(nullptr, 3), "Palettes"));
}

TEST_F(PrinterInfoTest, ClosingLeavesTheJobAsItWasAndAnotherPrinterIsShownInTheDialog) {
  // The byte comparison covers the job's pointers but not what they point at, so the device mode's
  // bytes are kept and compared separately.
  const PrintJob before = *job_;
  const std::vector<uint8_t> mode = DeviceMode();
  // OK is no more a commit than Cancel here: both return 2 and leave the job alone.
  for (int button : {IDOK, IDCANCEL}) {
    std::vector<std::string> office, draft;
    WhenUp([&](HWND dialog) {
      const HWND tree = GetDlgItem(dialog, PRN_ID_INFO_TREE);
      office = Tree(tree);
      Choose(dialog, CUPS_DRAFT_QUEUE);
      draft = Tree(tree);
      Press(dialog, button);
    });
    EXPECT_EQ(PrintDlgShowPrinterInfo(host_, job_), 2);
    ASSERT_FALSE(office.empty());
    EXPECT_EQ(office[0], "Device mode");
    EXPECT_TRUE(Holds(office, "  Device name: office"));
    EXPECT_TRUE(Holds(office, "  Kind: PostScript printer"));
    // Tree indents the lines but not the section names, so this counts eight sections.
    EXPECT_EQ(std::count_if(office.begin(), office.end(), [](const std::string& l) { return l[0] != ' '; }), 8);
    EXPECT_TRUE(Holds(draft, "  Device name: draft"));
    EXPECT_TRUE(Holds(draft, "  Kind: Printer"));
    EXPECT_EQ(std::memcmp(&before, job_, sizeof before), 0) << button;
    EXPECT_EQ(DeviceMode(), mode);
  }
  EXPECT_EQ(contexts_.back(), 0) << "the owner hears that the dialog's help no longer applies";
}

TEST_F(PrinterInfoTest, ThePrintDialogsOpenIt) {
  request_->pageCount = job_->pageListCount = 1;
  job_->firstPage = job_->lastPage = 1;
  std::string setupShown, printShown;
  // The caption pointer is captured by value because closeInfo has returned by the time the steps
  // run; the string itself lives in the test.
  auto closeInfo = [this](std::string* caption) {
    WhenUp([caption](HWND info) {
      char text[64] = "";
      GetWindowTextA(info, text, sizeof text);
      *caption = text;
      Press(info, IDOK);
    });
  };
  RunSteps([this] { return INT_PTR(PrnSetupDialogRun(request_, host_)); }, [&](HWND setup) {
    // Queued before the button is pressed, so the message is already waiting when the information
    // dialog starts its loop.
    closeInfo(&setupShown);
    Press(setup, PRN_ID_PRINTER_INFO);
    Press(setup, IDCANCEL);
  });
  EXPECT_EQ(setupShown, "Printer Information");
  RunSteps([this] { return PrnPrintDialogRun(job_, host_); }, [&](HWND print) {
    closeInfo(&printShown);
    // In the print dialog the report is opened by a system command with id 1, not by a button.
    SendMessageA(print, WM_SYSCOMMAND, 1, 0);
    Press(print, IDCANCEL);
  });
  EXPECT_EQ(printShown, "Printer Information");
}

TEST_F(PrinterInfoTest, TheDialogLooksAsItShould) {
  // A printer list of the test's own, so that the picture does not show the server's folder.
  ProfileSetPrinterSections([] {
    return std::string("[windows]\r\ndevice=office,cups,lpt1\r\n[devices]\r\noffice=cups,lpt1\r\n");
  });
  // Stays "not run" if the steps never run or the snapshot fails, so neither passes for a match,
  // which is the empty string.
  std::string compared = "not run";
  WhenUp([&](HWND dialog) {
    const HWND tree = GetDlgItem(dialog, PRN_ID_INFO_TREE);
    // Expands the first section, so the picture shows lines as well as section names.
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    UpdateWindow(dialog);
    Surface picture;
    if (WindowSnapshot(dialog, false, &picture)) compared = CompareGolden(picture, "print/ui", "printer_info");
    Press(dialog, IDOK);
  });
  PrintDlgShowPrinterInfo(host_, job_);
  EXPECT_EQ(compared, "");
}

}  // namespace
