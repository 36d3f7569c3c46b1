// The print setup dialog run modally over a host window on the test's own CUPS server: the
// printers it lists and the one it starts on, the state texts of the chosen printer, OK moving
// the request's job to the chosen printer, Cancel and a missing printer list leaving the job as
// it was, the help contexts the owner is told, and how the dialog looks.
#include "print/ui/print_setup_dialog.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/res_module.h"
#include "foundation/ui/context_help.h"
#include "framework/core/module_state.h"
#include "platform/controls/controls.h"
#include "platform/print/cups_printer.h"
#include "platform/print/dev_mode.h"
#include "platform/print/driver_dialog.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "print/print_job.h"
#include "print/printer_caps.h"
#include "print/printer_list.h"
#include "print/printer_text.h"
#include "tests/caught_boxes.h"
#include "tests/platform/print/cups_fixture.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/user_fixture.h"
#include "tests/print/ui/dialog_fixture.h"
#include "tests/print/print_fixture.h"

namespace {

class PrintSetupTest : public PrintDialogTest {
 protected:
  int Run(std::function<void(HWND)> steps) {
    return int(RunSteps([this] { return INT_PTR(PrnSetupDialogRun(request_, host_)); }, std::move(steps)));
  }
};

TEST_F(PrintSetupTest, TheListHoldsEveryPrinterAndTheTextsFollowTheChosenOne) {
  const PrintJob before = *job_;
  const std::vector<uint8_t> mode = DeviceMode();
  bool ran = false;
  EXPECT_EQ(Run([&](HWND dialog) {
              const HWND combo = GetDlgItem(dialog, PRN_ID_PRINTER_COMBO);
              EXPECT_EQ(Entries(combo),
                        (std::vector<std::string>{Entry(CUPS_CAPTURE_QUEUE), Entry(CUPS_DRAFT_QUEUE),
                                                  Entry(CUPS_JAMMED_QUEUE), Entry(CUPS_OFFICE_QUEUE)}));
              EXPECT_EQ(Shown(combo), Entry(CUPS_OFFICE_QUEUE)) << "the default printer";
              EXPECT_EQ(Text(dialog, PRN_ID_STATUS), "Default printer; Ready");
              EXPECT_EQ(Text(dialog, PRN_ID_DRIVER), "Limner Office Colour");
              EXPECT_EQ(Text(dialog, PRN_ID_PORT), server_->DeviceUri(CUPS_OFFICE_QUEUE));
              EXPECT_EQ(Text(dialog, PRN_ID_COMMENT), "Second floor");
              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, PRN_ID_PRINTER_INFO)));

              Choose(dialog, CUPS_DRAFT_QUEUE);
              EXPECT_EQ(Text(dialog, PRN_ID_STATUS), "Ready");
              EXPECT_EQ(Text(dialog, PRN_ID_DRIVER), "Limner Draft");
              EXPECT_EQ(Text(dialog, PRN_ID_PORT), server_->DeviceUri(CUPS_DRAFT_QUEUE));
              EXPECT_EQ(Text(dialog, PRN_ID_COMMENT), CUPS_DRAFT_QUEUE) << "the server's comment: its name";

              Choose(dialog, CUPS_JAMMED_QUEUE);
              EXPECT_EQ(Text(dialog, PRN_ID_STATUS), "Paused; Error; Paper jam; 0 documents waiting");
              // While the dialog is up the state is read again on every tick.
              const int held = server_->HoldJob(CUPS_JAMMED_QUEUE);
              ASSERT_NE(held, 0);
              SendMessageA(dialog, WM_TIMER, 1, 0);
              EXPECT_EQ(Text(dialog, PRN_ID_STATUS), "Paused; Error; Paper jam; 1 document waiting");
              ran = true;
              Press(dialog, IDCANCEL);
            }),
            0);
  EXPECT_TRUE(ran);
  // Cancel leaves the job exactly as it was.
  EXPECT_EQ(std::memcmp(&before, job_, sizeof before), 0);
  EXPECT_EQ(DeviceMode(), mode);
  EXPECT_EQ(contexts_, (std::vector<LPARAM>{PRN_HELP_SETUP, 0}));
}

TEST_F(PrintSetupTest, OkMovesTheJobToTheChosenPrinterAndKeepsItsOwnStates) {
  ASSERT_EQ(PrnOutputStateCreate(job_), 1);
  job_->outputState->pageNumber = 42;
  job_->dialogState = static_cast<PrintUiState*>(MemCalloc(1, sizeof(PrintUiState)));
  job_->dialogState->innerCount = 7;
  PrintOutputState* outputState = job_->outputState;
  PrintUiState* dialogState = job_->dialogState;
  ASSERT_TRUE(job_->deviceFlags & DEV_POSTSCRIPT);
  EXPECT_EQ(Run([&](HWND dialog) {
              Choose(dialog, CUPS_DRAFT_QUEUE);
              // The printer's own settings, cancelled: they stay.
              Properties(dialog, [](HWND driver) { Press(driver, IDCANCEL); });
              Press(dialog, IDOK);
            }),
            1);
  EXPECT_STREQ(job_->deviceName, CUPS_DRAFT_QUEUE);
  EXPECT_EQ(job_->deviceName, job_->printerText);
  EXPECT_EQ(job_->portName, server_->DeviceUri(CUPS_DRAFT_QUEUE));
  EXPECT_EQ(job_->dpiX, 300);
  EXPECT_FALSE(job_->deviceFlags & DEV_POSTSCRIPT);
  ASSERT_NE(job_->deviceMode, nullptr);
  const std::vector<uint8_t> mode = DeviceMode();
  ASSERT_GE(mode.size(), sizeof(DEVMODEA));
  EXPECT_STREQ(reinterpret_cast<const DEVMODEA*>(mode.data())->dmDeviceName, CUPS_DRAFT_QUEUE);
  // The same blocks as before, as they were.
  EXPECT_EQ(job_->outputState, outputState);
  EXPECT_EQ(job_->targetData, outputState->targetData);
  EXPECT_EQ(job_->outputState->pageNumber, 42);
  EXPECT_EQ(job_->dialogState, dialogState);
  EXPECT_EQ(job_->dialogState->innerCount, 7);
  EXPECT_EQ(contexts_, (std::vector<LPARAM>{PRN_HELP_SETUP, PRN_HELP_SETUP, 0, 0}));
}

// The printer's own settings from its driver's dialog: OK there gives the job the paper, the
// orientation and the resolution chosen, read again at once; Cancel keeps them.
TEST_F(PrintSetupTest, ThePropertiesGiveTheJobThePaperOrientationAndResolutionChosen) {
  ASSERT_EQ(job_->dpiX, 600);
  ASSERT_LT(job_->paperWidth, job_->paperHeight);
  EXPECT_EQ(Run([&](HWND dialog) {
              PrintJob* copy = reinterpret_cast<PrintJob*>(GetWindowLongPtrA(dialog, DWLP_USER));
              Properties(dialog, [](HWND driver) {
                SendDlgItemMessageA(driver, IDC_PRINTER_PAPER, CB_SETCURSEL, 1, 0);  // Letter
                CheckRadioButton(driver, IDC_PRINTER_PORTRAIT, IDC_PRINTER_LANDSCAPE, IDC_PRINTER_LANDSCAPE);
                SendDlgItemMessageA(driver, IDC_PRINTER_RESOLUTION, CB_SETCURSEL, 1, 0);  // 300 dpi
                Press(driver, IDOK);
              });
              EXPECT_EQ(copy->dpiX, 300) << "read again";
              EXPECT_EQ(job_->dpiX, 600) << "the request's job waits for OK";
              Properties(dialog, [](HWND driver) {
                CheckRadioButton(driver, IDC_PRINTER_PORTRAIT, IDC_PRINTER_LANDSCAPE, IDC_PRINTER_PORTRAIT);
                Press(driver, IDCANCEL);
              });
              Press(dialog, IDOK);
            }),
            1);
  EXPECT_EQ(job_->dpiX, 300);
  EXPECT_EQ(job_->paperSizeCode, DMPAPER_LETTER);
  EXPECT_NEAR(job_->paperWidth, 2794000, 2000);
  EXPECT_NEAR(job_->paperHeight, 2159000, 2000);
  EXPECT_TRUE(job_->outputFlags & OUT_LANDSCAPE);
  const std::vector<uint8_t> mode = DeviceMode();
  const auto* dm = reinterpret_cast<const DEVMODEA*>(mode.data());
  EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER);
}

TEST_F(PrintSetupTest, AJobWhosePrinterHasGoneTakesTheEntryShown) {
  ASSERT_TRUE(PrnSetPrinterText(job_, "gone", "cups", "gone:"));
  EXPECT_EQ(Run([&](HWND dialog) {
              EXPECT_EQ(Shown(GetDlgItem(dialog, PRN_ID_PRINTER_COMBO)), Entry(CUPS_CAPTURE_QUEUE));
              EXPECT_EQ(Text(dialog, PRN_ID_DRIVER), "Local Raw Printer");
              Press(dialog, IDOK);
            }),
            1);
  EXPECT_STREQ(job_->deviceName, CUPS_CAPTURE_QUEUE);
}

TEST_F(PrintSetupTest, WithoutPrintersTheDialogSaysSoAndEndsCancelled) {
  const PrintJob before = *job_;
  cupsSetServer("/nonexistent/limner-cups.sock");
  CaughtBoxes boxes;
  EXPECT_EQ(Run([&](HWND dialog) { Press(dialog, IDOK); }), 0);
  cupsSetServer(getenv("CUPS_SERVER"));
  EXPECT_EQ(boxes.texts(),
            std::vector<std::string>{"No printer is installed. Add a printer to the print system first."});
  EXPECT_EQ(boxes.captions(), std::vector<std::string>{"Limner"})
      << "a job that never printed speaks with the program's title";
  EXPECT_EQ(std::memcmp(&before, job_, sizeof before), 0);
  EXPECT_TRUE(IsWindowEnabled(host_));
}

// A printer list of the test's own, so that the picture does not show the server's folder.
std::string FixedSections() {
  return "[windows]\r\ndevice=office,cups,lpt1\r\n[devices]\r\noffice=cups,lpt1\r\n"
         "draft=cups,lpt2\r\n";
}

TEST_F(PrintSetupTest, TheDialogLooksAsItShould) {
  ProfileSetPrinterSections(FixedSections);
  std::string compared = "not run";
  Run([&](HWND dialog) {
    // The spooler names the port by the server's folder, which changes from run to run.
    SetDlgItemTextA(dialog, PRN_ID_PORT, "capture:/office");
    UpdateWindow(dialog);
    Surface picture;
    if (WindowSnapshot(dialog, false, &picture)) compared = CompareGolden(picture, "print/ui", "print_setup");
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(compared, "");
}

}  // namespace
