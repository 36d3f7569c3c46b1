/*
 * Feeds the lines of a list box to the text printing of the base class, one per call, through a
 * running index that starts again with each printing. The page header makes the fonts, and the
 * lines after it use them.
 */
#include "print/ui/list_box_print_job.h"

#include "framework/wnd/controls.h"
#include "platform/base/codepage.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/window.h"

namespace {

// A font of `points` for the context, of the list's face.
HFONT PointFont(HDC dc, int points, LONG weight) {
  LOGFONTA font = {};
  // A negative height asks for character height without internal leading: 14 points at 600 dpi
  // give -117.
  font.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
  font.lfWeight = weight;
  lstrcpynA(font.lfFaceName, LIST_PRINT_FACE, LF_FACESIZE);
  return CreateFontIndirectA(&font);
}

}  // namespace

CListBoxPrintJob::CListBoxPrintJob(const char* title, CListBox* listBox)
    : CTextPrintJob(title, listBox && listBox->m_hWnd ? GetParent(listBox->m_hWnd) : 0),
      m_listBox(listBox) {}

CListBoxPrintJob::~CListBoxPrintJob() {
  for (HFONT font : {m_titleFont, m_titleLineFont, m_lineFont})
    if (font) DeleteObject(font);
}

void CListBoxPrintJob::CreateFonts() {
  // Set before the fonts are made, so a font that fails stays 0 and is not tried again.
  m_fontsMade = true;
  m_titleFont = PointFont(m_dc, 14, FW_BOLD);
  m_titleLineFont = PointFont(m_dc, 12, FW_BOLD);
  m_lineFont = PointFont(m_dc, 10, FW_NORMAL);
}

void CListBoxPrintJob::BeginPrinting() { m_next = 0; }

void CListBoxPrintJob::GetPageHeader(CString& text, int, bool&, UINT& format, HFONT& font) {
  if (!m_fontsMade) CreateFonts();
  text = m_title;
  format = DT_CENTER | DT_SINGLELINE;
  font = m_titleFont;
}

bool CListBoxPrintJob::GetNextLine(CString& text, UINT& format, HFONT& font) {
  if (!m_listBox || m_next >= m_listBox->GetCount()) return false;
  m_listBox->GetText(m_next++, text);
  // The tab width travels in the second byte of the format, hence the shift by 8.
  format = DT_SINGLELINE | DT_EXPANDTABS | TEXT_PRINT_TAB_STOPS | (LIST_PRINT_TAB_CHARS << 8);
  font = text == m_title ? m_titleLineFont : m_lineFont;
  return true;
}
