/*
 * Turns the lines a derived class hands out into printed pages, through GDI or, on a printer that
 * takes it, as PostScript. Print gets a context from the dialog and passes it to PrintTo, which
 * runs the document: BeginPrinting, then a page opened with its header, lines until the next one
 * does not fit, the footer, and a new page. The steps share m_dc, m_postScript and m_clip, so
 * these must be set before a page opens. Measuring and drawing use whichever font is selected in
 * m_dc, hence the careful selecting and restoring around each hook's font.
 */
#include "print/ui/text_print_job.h"

#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "print/print_job.h"
#include "print/ui/print_run.h"
#include "print/ui/text_page_ps.h"
#include "print/ui/text_printer.h"

namespace {

// Measures the footer's height.
constexpr char kFooterSample[] = "0123456789";
// The size of the context's own font while the job prints (the footer's font).
constexpr int kDeviceFontPoints = 10;

// A piece points into the text it was cut from, so that string must stay unchanged until the
// pieces are drawn.
struct Segment {
  int x;
  const char* text;
  int count;
};

// The line's pieces between its tabs (the whole line without DT_EXPANDTABS) with their left
// edges from `left`, and its width.
std::vector<Segment> LayOut(HDC dc, const CString& text, UINT format, int left, int* width) {
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  const int given = (format & TEXT_PRINT_TAB_STOPS) ? int(format >> 8 & 0xFF) : 0;
  const int stops = given ? given : 8;
  const int tab = std::max<int>(1, stops * std::max<int>(1, metrics.tmAveCharWidth));
  std::vector<Segment> pieces;
  const char* s = text.GetString();
  const int n = text.GetLength();
  int x = 0, start = 0;
  // Running to i == n lets the end of the text close the last piece as a tab would. Adjacent tabs
  // add no piece but still advance x.
  for (int i = 0; i <= n; ++i) {
    if (i < n && !(s[i] == '\t' && (format & DT_EXPANDTABS))) continue;
    SIZE size = {0, 0};
    if (i > start) GetTextExtentPoint32A(dc, s + start, i - start, &size);
    if (i > start) pieces.push_back({left + x, s + start, i - start});
    x += size.cx;
    // Moves to the next stop strictly beyond x: with stops every 80 units, x = 20 goes to 80 and x
    // = 80 goes to 160.
    if (i < n) x = (x / tab + 1) * tab;
    start = i + 1;
  }
  *width = x;
  return pieces;
}

}  // namespace

CTextPrintJob::CTextPrintJob(const char* title, HWND owner) : m_title(title), m_owner(owner) {}

CTextPrintJob::~CTextPrintJob() {
  if (m_dc) DeleteDC(m_dc);
}

void CTextPrintJob::BeginPrinting() {}

void CTextPrintJob::GetPageHeader(CString&, int, bool&, UINT&, HFONT&) {}

// With this default no line is printed, yet PrintTo still puts out one page with its footer.
bool CTextPrintJob::GetNextLine(CString&, UINT&, HFONT&) { return false; }

INT_PTR CTextPrintJob::Print() {
  CString outputFile, printer;
  const INT_PTR result = RunDialog(&outputFile, &printer);
  if (result != IDOK) return result;
  const HDC dc = m_dc;
  // Hands the context over: PrintTo deletes a context still held in m_dc, which would be the very
  // one it is given.
  m_dc = 0;
  if (!PrintTo(dc, outputFile.IsEmpty() ? nullptr : outputFile.GetString())) {
    CString text;
    text.Format(ResLoadString(PRN_STR_NOT_PRINTED), printer.GetString());
    ReportMessageBox(m_owner, text.GetString(), m_title.GetString(), MB_OK | MB_ICONEXCLAMATION);
  }
  return result;
}

INT_PTR CTextPrintJob::RunDialog(CString* outputFile, CString* printer) {
  TextPrinterChoice choice;
  if (!PrnChooseTextPrinter(m_owner, m_title.GetString(), TextPrinterStart{}, &choice)) return IDCANCEL;
  *printer = choice.device;
  *outputFile = choice.printFile;
  // A print file whose name did not fit gives no context: the document then does not print.
  if (!choice.toFile || choice.printFile[0]) m_dc = PrnTextPrinterDC(choice.driver, choice.device, choice.deviceMode);
  MemBlockFree(choice.deviceMode);
  return IDOK;
}

int CTextPrintJob::TextHeight(const CString& text) {
  SIZE size = {0, 0};
  // A space stands in for an empty text, so that a blank line still takes up height on the page.
  if (text.IsEmpty()) GetTextExtentPoint32A(m_dc, " ", 1, &size);
  else GetTextExtentPoint32A(m_dc, text.GetString(), text.GetLength(), &size);
  return size.cy;
}

bool CTextPrintJob::DrawLine(const RECT& rect, const CString& text, UINT format) {
  int width = 0;
  std::vector<Segment> pieces = LayOut(m_dc, text, format, rect.left, &width);
  int shift = 0;
  // A text wider than the rectangle gives a negative shift and starts left of it; the page's clip
  // then cuts what passes the margins.
  if (format & DT_CENTER) shift = (rect.right - rect.left - width) / 2;
  else if (format & DT_RIGHT) shift = rect.right - rect.left - width;
  TEXTMETRICA metrics = {};
  // PsTextShow wants the baseline and TextOutA the top of the text, so only the PostScript path
  // needs the ascent.
  if (m_postScript && !GetTextMetricsA(m_dc, &metrics)) return false;
  for (const Segment& piece : pieces) {
    const int x = piece.x + shift;
    const bool drawn = m_postScript
                           ? PsTextShow(m_dc, x, rect.top + metrics.tmAscent, piece.text, piece.count)
                           : TextOutA(m_dc, x, rect.top, piece.text, piece.count);
    if (!drawn) return false;
  }
  return true;
}

bool CTextPrintJob::StartPageOut(int page) {
  if (StartPage(m_dc) <= 0) return false;
  if (m_postScript) return PsTextPageBegin(m_dc, page, m_clip);
  // IntersectClipRect can only narrow the present region, so the old one is dropped first.
  SelectClipRgn(m_dc, 0);
  IntersectClipRect(m_dc, m_clip.left, m_clip.top, m_clip.right, m_clip.bottom);
  return true;
}

bool CTextPrintJob::EndPageOut() {
  if (m_postScript && !PsTextPageEnd(m_dc)) return false;
  return EndPage(m_dc) > 0;
}

bool CTextPrintJob::PrintPageHeader(int page, POINT& position, int width, int& footerHeight) {
  CString text;
  bool wantFooter = true;
  UINT format = 0;
  HFONT font = 0;
  GetPageHeader(text, page, wantFooter, format, font);
  if (!text.IsEmpty()) {
    const HGDIOBJ old = font ? SelectObject(m_dc, font) : 0;
    const int h = TextHeight(text);
    const RECT rect = {position.x, position.y, position.x + width, position.y + h};
    const bool drawn = DrawLine(rect, text, format);
    if (font) SelectObject(m_dc, old);
    if (!drawn) return false;
    // The header line and an empty line of its height.
    position.y += 2 * h;
  }
  // Measured after the header's font is put back, because the footer prints in the context's own
  // font.
  footerHeight = wantFooter ? TextHeight(kFooterSample) : 0;
  return true;
}

bool CTextPrintJob::PrintPageFooter(int page, POINT position, int width) {
  CString text;
  text.Format(ResLoadString(TEXT_PRINT_STR_FOOTER), page);
  const RECT rect = {position.x, position.y, position.x + width, position.y + TextHeight(text)};
  return DrawLine(rect, text, DT_CENTER | DT_SINGLELINE);
}

bool CTextPrintJob::PrintTo(HDC dc, const char* outputFile) {
  if (m_dc) DeleteDC(m_dc);
  m_dc = dc;
  if (m_dc == 0) return false;
  // Settled before the document starts, since the "raw" data type below depends on it.
  m_postScript = PsTextPrinter(m_dc);
  const DOCINFOA info = {sizeof(DOCINFOA), m_title.GetString(), outputFile,
                         m_postScript ? "raw" : nullptr, 0};
  bool ok = false;
  if (StartDocA(m_dc, &info) > 0) {
    const int width = GetDeviceCaps(m_dc, HORZRES), height = GetDeviceCaps(m_dc, VERTRES);
    const int oldMode = SetMapMode(m_dc, MM_TEXT);
    // The context's own font, made for the screen, would print a few device pixels high: it
    // keeps its face and weight at a size for the paper.
    LOGFONTA own = {};
    GetObjectA(GetCurrentObject(m_dc, OBJ_FONT), sizeof own, &own);
    // A negative height asks for the character height without internal leading: 10 points at 600
    // dpi give -83.
    own.lfHeight = -MulDiv(kDeviceFontPoints, GetDeviceCaps(m_dc, LOGPIXELSY), 72);
    own.lfWidth = 0;
    const HFONT deviceFont = CreateFontIndirectA(&own);
    const HGDIOBJ oldFont = deviceFont ? SelectObject(m_dc, deviceFont) : 0;
    int page = 1;
    // Called once the document, mapping mode and font are set but before the margins are worked
    // out, so a change to m_scale here still counts.
    BeginPrinting();
    // At 600 dpi and a scale of 1 the margin is 600 pixels, counted from the printable area's
    // edge, not the paper's.
    const int mx = int(GetDeviceCaps(m_dc, LOGPIXELSX) * m_scale);
    const int my = int(GetDeviceCaps(m_dc, LOGPIXELSY) * m_scale);
    m_clip = {mx, my, width - mx, height - my};
    const int lineWidth = width - 2 * mx;
    POINT position = {mx, my};
    int footer = 0;
    ok = StartPageOut(page) && PrintPageHeader(page, position, lineWidth, footer);
    if (ok) {
      CString text;
      UINT format = 0;
      HFONT font = 0;
      while (ok && GetNextLine(text, format, font)) {
        HGDIOBJ old = font ? SelectObject(m_dc, font) : 0;
        const int h = TextHeight(text);
        // With a height of 6600, a margin of 600 and a footer of 100, a 90 high line at 5900 would
        // reach 6090, past 6000, and moves on. It is not tested again on the new page, so an
        // oversized line is clipped there instead of breaking pages forever.
        if (position.y + h + footer > height - my) {
          // The page is full: its footer goes right below its last line.
          if (font) SelectObject(m_dc, old);
          ok = (footer == 0 || PrintPageFooter(page, position, lineWidth)) && EndPageOut();
          if (ok) {
            ++page;
            position = {mx, my};
            ok = StartPageOut(page) && PrintPageHeader(page, position, lineWidth, footer);
          }
          if (ok && font) old = SelectObject(m_dc, font);
        }
        if (ok && !text.IsEmpty()) {
          const RECT rect = {position.x, position.y, position.x + lineWidth, position.y + h};
          ok = DrawLine(rect, text, format);
        }
        if (font) SelectObject(m_dc, old);
        position.y += h;
        // Clears what the hook filled in, so an override that leaves the format or font alone gets
        // the defaults, not the previous line's.
        text = "";
        format = 0;
        font = 0;
      }
      if (ok) {
        // The last page's footer sits on the bottom margin.
        position.y = height - my - footer;
        ok = (footer == 0 || PrintPageFooter(page, position, lineWidth)) && EndPageOut();
      }
    }
    // A failed page also ends up here, so a document that was started is still ended and the
    // context restored.
    if (!m_postScript) SelectClipRgn(m_dc, 0);
    if (EndDoc(m_dc) <= 0) ok = false;
    SetMapMode(m_dc, oldMode);
    // The old font goes back in first, because a font must not be deleted while it is selected.
    if (deviceFont) DeleteObject(SelectObject(m_dc, oldFont));
  }
  DeleteDC(m_dc);
  m_dc = 0;
  return ok;
}
