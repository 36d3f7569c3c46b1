// The printer driver's properties dialog shown by DocumentPropertiesA with DM_IN_PROMPT over an
// owner from the resource module: what it offers of each printer, the settings OK answers,
// Cancel and a missing template leaving the caller's device mode as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/print/cups_printer.h"
#include "platform/print/driver_dialog.h"
#include "platform/print/spooler.h"
#include "platform/profile/profile.h"
#include "platform/rc/module_writer.h"
#include "platform/rc/script.h"
#include "platform/resource/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "tests/platform/print/cups_fixture.h"
#include "tests/platform/user/key_steps.h"

namespace {

constexpr DWORD kPrompt = DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER;

class DriverDialogTest : public CupsSuiteTest {
 protected:
  void SetUp() override {
    CupsSuiteTest::SetUp();
    CupsRegisterPrinters();
    ASSERT_TRUE(ControlsRegisterClasses());
    RcScript parsed;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(RcParseText("include \"styles.lrc\"\ninclude \"printer_properties.lrc\"\n", "test.lrc",
                            LIMNER_RES_SOURCE, &parsed, &error))
        << error;
    ASSERT_TRUE(RcBuildModule(parsed, &bytes, &error)) << error;
    module_ = ResModuleOpenMemory(bytes.data(), bytes.size());
    ASSERT_NE(module_, 0u);
    owner_ = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, module_,
                             nullptr);
    ASSERT_NE(owner_, 0u);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    ResModuleClose(module_);
    ProfileSetPrinterSections(nullptr);
  }
  // The printer's defaults.
  static DEVMODEA Defaults(const char* queue) {
    DEVMODEA dm;
    EXPECT_EQ(DocumentPropertiesA(0, 0, queue, &dm, nullptr, DM_OUT_BUFFER), IDOK);
    return dm;
  }
  static std::vector<std::string> Items(HWND dialog, int id) {
    std::vector<std::string> items;
    const int count = int(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[128] = "";
      SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
      items.push_back(text);
    }
    return items;
  }
  static int Selected(HWND dialog, int id) {
    return int(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
  }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
  static void Choose(HWND dialog, int id, int index) {
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
  }
  static void Check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
  }

  HMODULE module_ = 0;
  HWND owner_ = 0;
};

TEST_F(DriverDialogTest, OkAnswersThePaperOrientationAndTheOtherSettingsChosen) {
  const DEVMODEA in = Defaults(CUPS_OFFICE_QUEUE);
  DEVMODEA out{};
  Steps({[](HWND dialog) {
    char name[64] = "";
    GetDlgItemTextA(dialog, IDC_PRINTER_NAME, name, sizeof name);
    EXPECT_STREQ(name, CUPS_OFFICE_QUEUE);
    EXPECT_EQ(Items(dialog, IDC_PRINTER_PAPER),
              (std::vector<std::string>{"A4 (210 x 297 mm)", "Letter (216 x 279 mm)"}));
    EXPECT_EQ(Selected(dialog, IDC_PRINTER_PAPER), 0) << "the printer's default paper";
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_PRINTER_PORTRAIT), UINT(BST_CHECKED));
    EXPECT_EQ(Items(dialog, IDC_PRINTER_RESOLUTION),
              (std::vector<std::string>{"600 x 600 dpi", "300 x 300 dpi"}));
    EXPECT_EQ(Selected(dialog, IDC_PRINTER_RESOLUTION), 0);
    EXPECT_EQ(Items(dialog, IDC_PRINTER_DUPLEX),
              (std::vector<std::string>{"One-sided", "Two-sided, long edge", "Two-sided, short edge"}));
    EXPECT_TRUE(Enabled(dialog, IDC_PRINTER_DUPLEX));
    EXPECT_TRUE(Enabled(dialog, IDC_PRINTER_COLOR));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_PRINTER_COLOR), UINT(BST_CHECKED));

    Choose(dialog, IDC_PRINTER_PAPER, 1);
    CheckRadioButton(dialog, IDC_PRINTER_PORTRAIT, IDC_PRINTER_LANDSCAPE, IDC_PRINTER_LANDSCAPE);
    SetDlgItemTextA(dialog, IDC_PRINTER_COPIES, "3");
    Check(dialog, IDC_PRINTER_COLLATE, false);
    Choose(dialog, IDC_PRINTER_RESOLUTION, 1);
    Choose(dialog, IDC_PRINTER_DUPLEX, 2);
    Check(dialog, IDC_PRINTER_COLOR, false);
    DlgPressButton(dialog, IDOK);
  }});
  ASSERT_EQ(DocumentPropertiesA(owner_, 0, CUPS_OFFICE_QUEUE, &out, &in, kPrompt), IDOK);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(out.dmPaperWidth, 2159);
  EXPECT_EQ(out.dmPaperLength, 2794);
  EXPECT_STREQ(out.dmFormName, "na_letter_8.5x11in");
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(out.dmCopies, 3);
  EXPECT_EQ(out.dmCollate, DMCOLLATE_FALSE);
  EXPECT_EQ(out.dmPrintQuality, 300);
  EXPECT_EQ(out.dmYResolution, 300);
  EXPECT_EQ(out.dmDuplex, DMDUPLEX_HORIZONTAL);
  EXPECT_EQ(out.dmColor, DMCOLOR_MONOCHROME);
  const DWORD fields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                       DM_COLLATE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR | DM_DUPLEX;
  EXPECT_EQ(out.dmFields & fields, fields);

  // Shown again on what it answered, it starts from there; an input buffer may be the output.
  Steps({[](HWND dialog) {
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_PRINTER_LANDSCAPE), UINT(BST_CHECKED));
    EXPECT_EQ(Selected(dialog, IDC_PRINTER_RESOLUTION), 1);
    EXPECT_EQ(Selected(dialog, IDC_PRINTER_DUPLEX), 2);
    char copies[8] = "";
    GetDlgItemTextA(dialog, IDC_PRINTER_COPIES, copies, sizeof copies);
    EXPECT_STREQ(copies, "3");
    CheckRadioButton(dialog, IDC_PRINTER_PORTRAIT, IDC_PRINTER_LANDSCAPE, IDC_PRINTER_PORTRAIT);
    SetDlgItemTextA(dialog, IDC_PRINTER_COPIES, "0");
    HeadlessPress(VK_RETURN);
  }});
  ASSERT_EQ(DocumentPropertiesA(owner_, 0, CUPS_OFFICE_QUEUE, &out, &out, kPrompt), IDOK);
  EXPECT_EQ(out.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(out.dmCopies, 1) << "no copies are one copy";
  EXPECT_EQ(out.dmPaperSize, DMPAPER_LETTER);
}

TEST_F(DriverDialogTest, CancelAndAMissingTemplateLeaveTheDeviceMode) {
  const DEVMODEA in = Defaults(CUPS_OFFICE_QUEUE);
  DEVMODEA out;
  std::memset(&out, 0x5A, sizeof out);
  const DEVMODEA untouched = out;
  Steps({[](HWND dialog) {
    CheckRadioButton(dialog, IDC_PRINTER_PORTRAIT, IDC_PRINTER_LANDSCAPE, IDC_PRINTER_LANDSCAPE);
    HeadlessPress(VK_ESCAPE);
  }});
  EXPECT_EQ(DocumentPropertiesA(owner_, 0, CUPS_OFFICE_QUEUE, &out, &in, kPrompt), IDCANCEL);
  EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);

  // Without an owner, or an owner whose module has no such template, there is no dialog.
  EXPECT_EQ(DocumentPropertiesA(0, 0, CUPS_OFFICE_QUEUE, &out, &in, kPrompt), -1);
  const HWND stranger = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(DocumentPropertiesA(stranger, 0, CUPS_OFFICE_QUEUE, &out, &in, kPrompt), -1);
  DestroyWindow(stranger);
  EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);
}

TEST_F(DriverDialogTest, APrinterOffersOnlyWhatItCanDo) {
  const DEVMODEA in = Defaults(CUPS_DRAFT_QUEUE);
  DEVMODEA out{};
  Steps({[](HWND dialog) {
    EXPECT_FALSE(Enabled(dialog, IDC_PRINTER_COLOR)) << "a monochrome printer";
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_PRINTER_COLOR), UINT(BST_UNCHECKED));
    EXPECT_FALSE(Enabled(dialog, IDC_PRINTER_DUPLEX)) << "one-sided only";
    EXPECT_EQ(Selected(dialog, IDC_PRINTER_DUPLEX), 0);
    EXPECT_EQ(Items(dialog, IDC_PRINTER_RESOLUTION), std::vector<std::string>{"300 x 300 dpi"});
    EXPECT_FALSE(Enabled(dialog, IDC_PRINTER_RESOLUTION));
    DlgPressButton(dialog, IDOK);
  }});
  ASSERT_EQ(DocumentPropertiesA(owner_, 0, CUPS_DRAFT_QUEUE, &out, &in, kPrompt), IDOK);
  EXPECT_EQ(out.dmColor, DMCOLOR_MONOCHROME);
  EXPECT_FALSE(out.dmFields & DM_DUPLEX);

  // A raw queue names no papers: it offers the papers that have codes.
  Steps({[](HWND dialog) {
    const std::vector<std::string> papers = Items(dialog, IDC_PRINTER_PAPER);
    ASSERT_GE(papers.size(), 2u);
    EXPECT_EQ(papers[0], "Letter (216 x 279 mm)");
    EXPECT_EQ(Selected(dialog, IDC_PRINTER_PAPER), -1) << "no paper yet";
    Choose(dialog, IDC_PRINTER_PAPER, 0);
    DlgPressButton(dialog, IDOK);
  }});
  ASSERT_EQ(DocumentPropertiesA(owner_, 0, CUPS_CAPTURE_QUEUE, &out, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER),
            IDOK);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_LETTER);
}

}  // namespace
