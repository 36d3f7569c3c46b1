// A document printed through the print dialog: with Print to file ticked, OK asks for the print
// file and prints its page through the page callback for the default PostScript printer into
// it, which Ghostscript reads; what the options dialog changed is in the print file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "document/doc_record.h"
#include "io/export/print_document.h"
#include "print/print_job.h"
#include "print/print_style.h"
#include "print/ui/options_page.h"
#include "print/ui/print_dialog.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/separations_page.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "render/rp_engine.h"
#include "tests/print/postscript/ps_fixture.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

constexpr int32_t RES_72DPI = 2834646;

class PrintDocumentTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    InstallPrologFiles();
    ASSERT_EQ(RpEngineStart(), 1);
    char folder[] = "/tmp/limner-document-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override {
    PrintDocumentExit();
    RpEngineStop();
    std::filesystem::remove_all(folder_);
    PrintDialogTest::TearDown();
  }
  // The program's print request, printing without a progress window.
  static bool QuietRequest() {
    PrintRequest* request = PrintDocumentRequest();
    if (request) request->showProgress = 0;
    return request != nullptr;
  }
  // Prints the grey document to a print file through the print dialog, after `change` had the
  // page of kind `kind` of the options dialog; the print file's text.
  std::string PrintWithOptions(int kind, std::function<void(HWND options, HWND page)> change);
  std::string folder_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A grey image of 72 x 36 pixels at 72 dpi.
DocRecord* GreyDocument() {
  ImageHeader* image = ImgCreate(IMG_RGB24, 72, 36, RES_72DPI, RES_72DPI, IMG_STORE_STRIP, nullptr, nullptr);
  if (image == nullptr) return nullptr;
  const int32_t stride = (72 * 3 + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * 36, 0x80);
  ImgWriteRect(image, 0, 0, 72, 36, stride, rows.data(), 0);
  DocRecord* record = DocFromBitmap(image);
  record->xResolution = record->yResolution = RES_72DPI;
  return record;
}

std::string PrintDocumentTest::PrintWithOptions(int kind, std::function<void(HWND, HWND)> change) {
  DocRecord* record = GreyDocument();
  EXPECT_NE(record, nullptr);
  if (!record || !QuietRequest()) return {};
  const std::string file = folder_ + "/page.ps";
  steps_ = [&](HWND dialog) {
    steps_ = [&](HWND) {
      const HWND options = GetActiveWindow();
      ChooseTab(options, TabIndexOfKind(options, kind));
      change(options, PageWindowOfKind(options, kind));
      Press(options, IDOK);
    };
    Press(dialog, PRN_ID_OPTIONS);
    PrintToFile(dialog, [&](HWND files) { Answer(files, file); });
  };
  EXPECT_EQ(PrintDocument(host_, record, 1), 1);
  DocFree(&record);
  return ReadFile(file);
}

TEST_F(PrintDocumentTest, OkInThePrintDialogPrintsThePageToThePrintFile) {
  DocRecord* record = GreyDocument();
  ASSERT_NE(record, nullptr);
  // The print file is chosen in the folder.
  const std::string file = folder_ + "/page.ps";
  ASSERT_TRUE(QuietRequest());
  steps_ = [&](HWND dialog) { PrintToFile(dialog, [&](HWND files) { Answer(files, file); }); };
  EXPECT_EQ(PrintDocument(host_, record, 1), 1);
  DocFree(&record);

  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("%%Page:"), std::string::npos);
  EXPECT_TRUE(GsAccepts(text));
  EXPECT_EQ(text.find(" 45 Lsf"), std::string::npos);
}

// A screen frequency chosen on the options page is the job's screen in the print file.
// The print dialog shows the document's own style; a style picked there is printed.
TEST_F(PrintDocumentTest, AStylePickedInThePrintDialogIsPrinted) {
  PrintJob* style = PrnJobCreate();
  ASSERT_NE(style, nullptr);
  style->screenFrequency = 65;
  PrintStyleInclude(style, 39, 1);
  ASSERT_EQ(PrintStyleWrite(style, "Coarse"), 1);
  PrnJobFree(style);
  DocRecord* record = GreyDocument();
  ASSERT_NE(record, nullptr);
  const std::string file = folder_ + "/page.ps";
  ASSERT_TRUE(QuietRequest());
  std::string own;
  steps_ = [&](HWND dialog) {
    const HWND combo = GetDlgItem(dialog, PRN_ID_STYLE);
    own = Shown(combo);
    EXPECT_EQ(own.rfind("Default for ", 0), 0u) << own;
    const LRESULT coarse = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Coarse"));
    ASSERT_NE(coarse, CB_ERR);
    SendMessageA(combo, CB_SETCURSEL, WPARAM(coarse), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PRN_ID_STYLE, CBN_SELCHANGE), LPARAM(combo));
    PrintToFile(dialog, [&](HWND files) { Answer(files, file); });
  };
  EXPECT_EQ(PrintDocument(host_, record, 1), 1);
  DocFree(&record);
  PrintStyleRemove(nullptr, "Coarse");
  PrintStyleRemove(nullptr, own.c_str());
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("65 45 Lsf"), std::string::npos);
  EXPECT_TRUE(GsAccepts(text));
}

TEST_F(PrintDocumentTest, TheOptionsDialogsScreenFrequencyIsPrinted) {
  const std::string text = PrintWithOptions(PRN_PAGE_OPTIONS, [](HWND, HWND page) {
    const HWND combo = GetDlgItem(page, OPT_ID_FREQUENCY);
    SendMessageA(combo, CB_SETCURSEL, WPARAM(SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("85"))), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(OPT_ID_FREQUENCY, CBN_SELCHANGE), LPARAM(combo));
  });
  EXPECT_NE(text.find("\n85 45 Lsf\n"), std::string::npos);
  EXPECT_TRUE(GsAccepts(text));
}

// A plate unticked on the separations page is not printed; every other plate gets its page.
TEST_F(PrintDocumentTest, APlateUntickedOnTheSeparationsPageIsNotPrinted) {
  const std::string text = PrintWithOptions(PRN_PAGE_SEPARATIONS, [](HWND, HWND page) {
    Click(page, SEP_ID_SEPARATIONS);
    Click(page, SEP_ID_EVERY_PLATE);
    // Every process plate but magenta.
    const HWND plates = GetDlgItem(page, SEP_ID_PLATES);
    SendMessageA(plates, LB_SETSEL, TRUE, -1);
    SendMessageA(plates, LB_SETSEL, FALSE, 1);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(SEP_ID_PLATES, LBN_SELCHANGE), LPARAM(plates));
  });
  for (const char* plate : {"Cyan", "Yellow", "Black"})
    EXPECT_NE(text.find(std::string("%%PlateColor: ") + plate), std::string::npos) << plate;
  EXPECT_EQ(text.find("%%PlateColor: Magenta"), std::string::npos);
  int pages = 0;
  for (size_t at = text.find("%%PlateColor:"); at != std::string::npos; at = text.find("%%PlateColor:", at + 1)) ++pages;
  EXPECT_EQ(pages, 3);
  EXPECT_TRUE(GsAccepts(text));
}

}  // namespace
