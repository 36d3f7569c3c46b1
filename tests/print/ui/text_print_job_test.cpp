// Printing a list box's lines: through the print dialog into a print file that Ghostscript
// reads, the page layout inside the inch margins as the PostScript places it, a printer whose
// pages the program renders, and a cancelled dialog.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "framework/wnd/controls.h"
#include "platform/base/codepage.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "print/ui/list_box_print_job.h"
#include "print/ui/text_page_ps.h"
#include "tests/caught_boxes.h"
#include "tests/print/ui/print_run_fixture.h"

namespace {

constexpr char kTitle[] = "Keyboard Shortcuts";

// A shown string of the PostScript with where it starts.
struct ShownText {
  int page, em, x, y;
  std::string text;
};

std::vector<ShownText> ShownStrings(const std::string& ps) {
  std::vector<ShownText> shown;
  static const std::regex kPage(R"(^%%Page: (\d+))");
  static const std::regex kShow(R"(\[(\d+) 0 0 -\d+ 0 0\] makefont setfont (-?\d+) (-?\d+) moveto \((.*)\) show$)");
  int page = 0;
  std::istringstream in(ps);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kPage)) page = std::stoi(m[1]);
    else if (std::regex_search(line, m, kShow))
      shown.push_back({page, std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), m[4]});
  }
  return shown;
}

class TextPrintJobTest : public PrintRunFixture {
 protected:
  void SetUp() override {
    PrintRunFixture::SetUp();
    const HWND box = CreateWindowExA(0, WC_LISTBOXA, "", WS_CHILD, 0, 0, 200, 100, host_, 0, 0, nullptr);
    ASSERT_NE(box, 0u);
    list_.Attach(box);
  }
  void TearDown() override {
    DestroyWindow(list_.Detach());
    PrintRunFixture::TearDown();
  }
  void Fill(int count) {
    for (int i = 1; i <= count; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "Command%03d\tCtrl+%d\tDoes thing %d", i, i, i);
      list_.SendMessage(LB_ADDSTRING, 0, LPARAM(line));
    }
  }
  // The metrics of a text in a font of the list job's face on the context (weight 0: the
  // footer's, the context's own face at 10 points).
  static SIZE Measure(HDC dc, int points, int weight, const char* text, TEXTMETRICA* metrics) {
    LOGFONTA lf = {};
    if (weight == 0) GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
    else lstrcpynA(lf.lfFaceName, LIST_PRINT_FACE, LF_FACESIZE);
    lf.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWidth = 0;
    if (weight) lf.lfWeight = weight;
    const HFONT font = CreateFontIndirectA(&lf);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, int(strlen(text)), &size);
    GetTextMetricsA(dc, metrics);
    SelectObject(dc, old);
    DeleteObject(font);
    return size;
  }
  // Prints the list on the office printer into the print file; its PostScript.
  std::string PrintOnOffice() {
    CListBoxPrintJob job(kTitle, &list_);
    EXPECT_TRUE(job.PrintTo(CreateDCA("WINSPOOL", CUPS_OFFICE_QUEUE, nullptr, nullptr), File().c_str()));
    return Printed();
  }

  CListBox list_;
};

// Through the dialog into a print file: every page has the title, the lines in order and its
// numbered footer, as many pages as the lines need, each one that Ghostscript prints.
TEST_F(TextPrintJobTest, ALongListPrintsToAFileFromTheDialogInOrder) {
  constexpr int kLines = 150;
  Fill(kLines);
  CListBoxPrintJob job(kTitle, &list_);
  const INT_PTR result = RunSteps([&] { return job.Print(); }, [&](HWND dialog) {
    PrintToFile(dialog, [&](HWND files) { Answer(files, File()); });
  });
  ASSERT_EQ(result, IDOK);
  const std::string ps = Printed();

  // The pages the lines need: the printable height less the margins, the header with its empty
  // line and the footer, in lines.
  const HDC dc = CreateDCA("WINSPOOL", CUPS_OFFICE_QUEUE, nullptr, nullptr);
  TEXTMETRICA metrics;
  const int titleHeight = Measure(dc, 14, FW_BOLD, kTitle, &metrics).cy;
  const int lineHeight = Measure(dc, 10, FW_NORMAL, "Command001", &metrics).cy;
  const int footerHeight = Measure(dc, 10, 0, "0123456789", &metrics).cy;
  const int room = GetDeviceCaps(dc, VERTRES) - 2 * GetDeviceCaps(dc, LOGPIXELSY) - 2 * titleHeight - footerHeight;
  DeleteDC(dc);
  const int perPage = room / lineHeight;
  const int pages = (kLines + perPage - 1) / perPage;
  ASSERT_GE(pages, 2);
  EXPECT_EQ(Count(ps, "%%Page:"), pages);
  std::string out, err;
  ASSERT_EQ(RunGhostscript({"-sDEVICE=bbox"}, ps, &out, &err), 0) << err;
  EXPECT_EQ(Count(err, "%%BoundingBox:"), pages) << err;

  // Ghostscript's text: per page the title, its lines, then "Page n".
  ASSERT_EQ(RunGhostscript({"-sDEVICE=txtwrite", "-sOutputFile=-"}, ps, &out, &err), 0) << err;
  size_t at = 0;
  for (int page = 1, line = 1; page <= pages; ++page) {
    at = out.find(kTitle, at);
    ASSERT_NE(at, std::string::npos) << "title of page " << page;
    for (int n = 0; n < perPage && line <= kLines; ++n, ++line) {
      char name[16];
      std::snprintf(name, sizeof name, "Command%03d", line);
      at = out.find(name, at);
      ASSERT_NE(at, std::string::npos) << name;
      EXPECT_NE(out.find("Does thing " + std::to_string(line), at), std::string::npos);
    }
    at = out.find("Page " + std::to_string(page), at);
    ASSERT_NE(at, std::string::npos) << "footer of page " << page;
  }
}

// Inch margins at the printer's resolution: the title at the top margin, the first line two
// title heights below, an empty line a space high with nothing shown, a full page's footer
// right below its last line and the last page's on the bottom margin, readable on paper.
TEST_F(TextPrintJobTest, LinesKeepTheMarginsAndTheFootersFollowThePage) {
  Fill(3);
  list_.SendMessage(LB_ADDSTRING, 0, LPARAM(""));
  Fill(100);
  const std::vector<ShownText> shown = ShownStrings(PrintOnOffice());

  const HDC dc = CreateDCA("WINSPOOL", CUPS_OFFICE_QUEUE, nullptr, nullptr);
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  TEXTMETRICA title, line, footer;
  const SIZE titleSize = Measure(dc, 14, FW_BOLD, kTitle, &title);
  const int lineHeight = Measure(dc, 10, FW_NORMAL, " ", &line).cy;
  const int footerHeight = Measure(dc, 10, 0, "0123456789", &footer).cy;
  DeleteDC(dc);
  ASSERT_GE(dpiY, 300);

  ASSERT_GT(shown.size(), 8u);
  EXPECT_EQ(shown[0].text, kTitle);
  EXPECT_EQ(shown[0].y - title.tmAscent, dpiY) << "the title on the top margin";
  EXPECT_EQ(shown[0].x, dpiX + (width - 2 * dpiX - titleSize.cx) / 2) << "centred";
  EXPECT_EQ(shown[1].text, "Command001");
  EXPECT_EQ(shown[1].x, dpiX);
  EXPECT_EQ(shown[1].y - line.tmAscent, dpiY + 2 * titleSize.cy);
  // Its keys at the first tab stop, 30 average characters in.
  EXPECT_EQ(shown[2].text, "Ctrl+1");
  EXPECT_EQ(shown[2].x, dpiX + 30 * line.tmAveCharWidth);
  // The fourth line is empty: the next shown line is two line heights below the third.
  EXPECT_EQ(shown[10].text, "Command001");
  EXPECT_EQ(shown[10].y - shown[7].y, 2 * lineHeight);

  int pages = 0;
  for (size_t i = 1; i < shown.size(); ++i) {
    if (shown[i].text.rfind("Page ", 0) != 0) continue;
    ++pages;
    EXPECT_EQ(shown[i].text, "Page " + std::to_string(pages));
    EXPECT_EQ(shown[i].page, pages);
    EXPECT_EQ(shown[i].em, MulDiv(10, dpiY, 72)) << "a footer of 10 points";
    const bool last = i + 1 == shown.size();
    if (last) EXPECT_EQ(shown[i].y - footer.tmAscent, height - dpiY - footerHeight);
    else EXPECT_EQ(shown[i].y - footer.tmAscent, shown[i - 3].y - line.tmAscent + lineHeight) << pages;
    if (!last) EXPECT_EQ(shown[i + 1].text, kTitle) << "the next page begins with the title";
  }
  EXPECT_GE(pages, 2);
}

TEST_F(TextPrintJobTest, AnEmptyListPrintsOnePageWithTitleAndFooter) {
  const std::string ps = PrintOnOffice();
  EXPECT_EQ(Count(ps, "%%Page:"), 1);
  const std::vector<ShownText> shown = ShownStrings(ps);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, kTitle);
  EXPECT_EQ(shown[1].text, "Page 1");
  EXPECT_TRUE(GsAccepts(ps));
}

// The header in 14 points, a line that is the title in 12 and the others in 10.
TEST_F(TextPrintJobTest, TheHeaderAndTitleLinesTakeTheirFonts) {
  list_.SendMessage(LB_ADDSTRING, 0, LPARAM(kTitle));
  Fill(1);
  const HDC dc = CreateDCA("WINSPOOL", CUPS_OFFICE_QUEUE, nullptr, nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  DeleteDC(dc);
  const std::vector<ShownText> shown = ShownStrings(PrintOnOffice());
  ASSERT_EQ(shown.size(), 6u);
  const struct {
    const char* text;
    int points;
  } expected[] = {{kTitle, 14}, {kTitle, 12}, {"Command001", 10}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i].text, expected[i].text);
    EXPECT_EQ(shown[i].em, MulDiv(expected[i].points, dpi, 72)) << i;
  }
}

// Letters of Latin-1 beyond ASCII print as themselves, in a font re-encoded for them, and the
// apostrophe and grave accent stay ASCII; a character outside Latin-1 prints as a question mark.
TEST_F(TextPrintJobTest, LettersOfLatin1PrintAsThemselves) {
  for (const char* line : {"Caf\xC3\xA9 au lait", "M\xC3\xBCller & S\xC3\xB6hne", "Stra\xC3\x9F" "e \xC2\xA9 2024",
                           "it's `quoted`", "5 \xE2\x82\xAC only"})
    list_.SendMessage(LB_ADDSTRING, 0, LPARAM(line));
  const std::string ps = PrintOnOffice();
  std::string out, err;
  ASSERT_EQ(RunGhostscript({"-sDEVICE=txtwrite", "-sOutputFile=-"}, ps, &out, &err), 0) << err;
  for (const char* text : {"Caf\xC3\xA9 au lait", "M\xC3\xBCller & S\xC3\xB6hne", "Stra\xC3\x9F" "e \xC2\xA9 2024",
                           "it's `quoted`", "5 ? only"})
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

TEST(PsTextString, EscapesDelimitersAndWritesLatin1InOctal) {
  const struct {
    const char* text;
    const char* ps;
  } cases[] = {
      {"a(b)c\\", "(a\\(b\\)c\\\\)"},
      {"tab\there", "(tab here)"},
      {"\xC3\xA9t\xC3\xA9", "(\\351t\\351)"},  // e acute
      {"\xC2\xA0\xC3\xBF", "(\\240\\377)"},    // the ends of Latin-1's letters and signs
      {"\xC2\x85", "(?)"},                     // a control of the upper half
      {"\xE2\x82\xAC", "(?)"},                 // the euro sign lies outside Latin-1
      {"x\xC3", "(x?)"},                       // a cut sequence
      {"\xA9z", "(?z)"},                       // a stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(PsTextString(c.text, int(strlen(c.text))), c.ps) << c.text;
}

// A printer without PostScript gets the pages drawn: ink inside the margins, none above them.
TEST_F(TextPrintJobTest, ARasterPrinterGetsTheDrawnPages) {
  Fill(150);
  CListBoxPrintJob job(kTitle, &list_);
  const HDC dc = CreateDCA("WINSPOOL", CUPS_DRAFT_QUEUE, nullptr, nullptr);
  ASSERT_NE(dc, 0u);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY), offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
  ASSERT_TRUE(job.PrintTo(dc, File().c_str()));
  const std::vector<CupsRasterPage> pages = CupsRasterPages(File());
  ASSERT_GE(pages.size(), 2u);
  for (const CupsRasterPage& page : pages) {
    const auto inked = [&](int from, int to) {
      for (int y = from; y < to; ++y)
        for (int x = 0; x < int(page.header.cupsWidth); ++x)
          if (page.At(x, y) < 128) return true;
      return false;
    };
    EXPECT_FALSE(inked(0, offsetY + dpi));
    EXPECT_TRUE(inked(offsetY + dpi, offsetY + dpi + dpi / 4)) << "the title";
  }
}

TEST_F(TextPrintJobTest, ACancelledDialogPrintsNothing) {
  Fill(5);
  const std::string newest = server_->NewestJobAttribute(CUPS_OFFICE_QUEUE, "job-id");
  CListBoxPrintJob job(kTitle, &list_);
  const INT_PTR result = RunSteps([&] { return job.Print(); }, [](HWND dialog) { Press(dialog, IDCANCEL); });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(server_->NewestJobAttribute(CUPS_OFFICE_QUEUE, "job-id"), newest);
}

// A print file that cannot be made (no file can be made in /proc): nothing prints, and the
// user is told so.
TEST_F(TextPrintJobTest, ADocumentThatDoesNotPrintIsTold) {
  Fill(5);
  const std::string missing = "/proc/limner-list.ps";
  CaughtBoxes boxes;
  CListBoxPrintJob job(kTitle, &list_);
  const INT_PTR result = RunSteps([&] { return job.Print(); }, [&](HWND dialog) {
    PrintToFile(dialog, [&](HWND files) { Answer(files, missing); });
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_FALSE(std::filesystem::exists(missing));
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_NE(boxes.texts()[0].find(CUPS_OFFICE_QUEUE), std::string::npos) << boxes.texts()[0];
  EXPECT_EQ(boxes.captions()[0], kTitle);
}

}  // namespace
