// Two-sided layouts in two passes on the raster printer "draft", which prints one side: the
// question before the run, each pass's sheets in the order the printer's answers give, the
// instruction and closing pages, and the prompt to turn the stack, answered by the test.
#include <deque>
#include <map>
#include <string>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/gdi/printer.h"
#include "platform/profile/profile.h"
#include "print/duplex_order.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "print/ui/duplex_print.h"
#include "tests/print/ui/print_run_fixture.h"

namespace {

constexpr char kInstructionDoc[] = "Two-sided printing";

// What reached the printer, in order: "f0" / "b2" for the job's sheets, "instructions" and
// "closing" for the extra pages, "/" where a document that printed something ended, "ask" for
// the question before the run and "turn" for the prompt between the passes.
std::string g_log;
// The answers the boxes get, in turn.
std::deque<int> g_answers;
const SheetLayout* g_layout = nullptr;
const GdiPrinterDriver* g_driver = nullptr;
std::map<void*, std::string> g_docNames;
std::map<void*, int> g_docPages;
bool g_blankExtraPage = false;

void Log(const std::string& entry) { g_log += (g_log.empty() ? "" : " ") + entry; }

bool Blank(const Surface& page) {
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if ((page.pixels[y * page.stride + x] & 0xFFFFFF) != 0xFFFFFF) return false;
  return true;
}

// The CUPS driver, with each document and page noted on the way through.
const GdiPrinterDriver kRecorder = {
    [](LPCSTR device, const void* init) { return g_driver->open(device, init); },
    [](void* p) { g_driver->close(p); },
    [](void* p, const DOCINFOA* info) {
      g_docNames[p] = info && info->lpszDocName ? info->lpszDocName : "";
      g_docPages[p] = 0;
      return g_driver->startDoc(p, info);
    },
    [](void* p) {
      if (g_docPages[p]) Log("/");
      return g_driver->endDoc(p);
    },
    [](void* p) { return g_driver->abortDoc(p); },
    [](void* p, int code, int inBytes, LPCSTR in, LPVOID out) {
      return g_driver->escape(p, code, inBytes, in, out);
    },
    [](void* p, int index, int* value) { return g_driver->caps(p, index, value); },
    [](void* p, GdiPageSetup* setup) { return g_driver->pageSetup(p, setup); },
    [](void* p, const Surface& page) {
      g_docPages[p] += 1;
      const std::string& name = g_docNames[p];
      if (name == kInstructionDoc || name.empty()) {
        Log(name.empty() ? "closing" : "instructions");
        g_blankExtraPage = g_blankExtraPage || Blank(page);
      } else {
        Log((g_layout->side ? "b" : "f") + std::to_string(g_layout->currentSheet));
      }
      return g_driver->sendPage(p, page);
    },
};

int AnswerBox(HWND, LPCSTR text, LPCSTR, UINT) {
  const std::string t = text ? text : "";
  Log(t == ResLoadString(PRN_STR_DUPLEX_QUESTION) ? "ask"
      : t == ResLoadString(PRN_STR_DUPLEX_TURN)   ? "turn"
                                                  : "box: " + t);
  if (g_answers.empty()) return IDCANCEL;
  const int answer = g_answers.front();
  g_answers.pop_front();
  return answer;
}

class DuplexPrintTest : public PrintRunFixture {
 protected:
  void SetUp() override {
    PrintRunFixture::SetUp();
    UseDraftPrinter();
    g_log.clear();
    g_answers.clear();
    g_blankExtraPage = false;
    g_driver = GdiSetPrinterDriver(&kRecorder);
    previousBox_ = ReportSetMessageBox(AnswerBox);
  }
  void TearDown() override {
    ReportSetMessageBox(previousBox_);
    GdiSetPrinterDriver(g_driver);
    Store(nullptr);
    PrintRunFixture::TearDown();
  }
  // The draft printer's seven answers (null: none).
  static void Store(const char* digits) {
    WritePrivateProfileStringA(ResLoadString(PRN_STR_DUPLEX_SECTION), CUPS_DRAFT_QUEUE, digits,
                               PrnSettingsPath());
  }
  // A booklet of `pages` pages, four a sheet, printed on the draft printer with the boxes
  // answered in turn; the run's result.
  int32_t Print(int32_t pages, std::deque<int> answers, int32_t copies = 1) {
    Pages(pages);
    request_->layoutKind = 3;
    Prepare([&](PrintJob* job) {
      job->outputFlags &= ~OUT_TO_FILE;
      job->copies = copies;
    });
    g_layout = request_->job->sheetLayout;
    g_answers = std::move(answers);
    const int32_t printed = PrnRunDirect(request_);
    EXPECT_TRUE(g_answers.empty()) << "boxes that did not come";
    return printed;
  }
  ReportMessageBoxProc previousBox_ = nullptr;
};

TEST_F(DuplexPrintTest, PassesAndExtraPagesInTheOrderOfTheAnswers) {
  struct Case {
    const char* what;
    int32_t pages;
    const char* answers;
    const char* log;
  };
  const Case cases[] = {
      {"all answers 0, three sheets", 9, "0000000",
       "ask f0 f1 f2 / instructions / turn b0 b1 b2 / closing /"},
      {"fronts reversed, two sheets", 8, "1000000",
       "ask f1 f0 / instructions / turn b0 b1 / closing /"},
      {"backs first and reversed", 12, "0110000",
       "ask b2 b1 b0 / instructions / turn f0 f1 f2 / closing /"},
      {"instructions first, closing page at the turn", 5, "0001001",
       "ask instructions / f0 f1 / turn closing / b0 b1 /"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_log.clear();
    Store(c.answers);
    EXPECT_EQ(Print(c.pages, {IDYES, IDOK}), 1);
    EXPECT_EQ(g_log, c.log);
  }
  EXPECT_FALSE(g_blankExtraPage);
}

// Cancel at the turn: the second pass does not print, the closing page still does.
TEST_F(DuplexPrintTest, CancelBetweenThePasses) {
  Store("0000000");
  EXPECT_EQ(Print(9, {IDYES, IDCANCEL}), 1);
  EXPECT_EQ(g_log, "ask f0 f1 f2 / instructions / turn closing /");
}

// The question's No prints both sides in one document without a prompt, its Cancel prints
// nothing; a printer without answers is not asked.
TEST_F(DuplexPrintTest, OnePassWhenTheUserOrThePrinterSaysSo) {
  Store("0000000");
  EXPECT_EQ(Print(9, {IDNO}), 1);
  EXPECT_EQ(g_log, "ask f0 f1 f2 b0 b1 b2 /");

  g_log.clear();
  EXPECT_EQ(Print(9, {IDCANCEL}), 1);
  EXPECT_EQ(g_log, "ask");

  g_log.clear();
  Store(nullptr);
  EXPECT_EQ(Print(9, {}), 1);
  EXPECT_EQ(g_log, "f0 f1 f2 b0 b1 b2 /");
}

}  // namespace
