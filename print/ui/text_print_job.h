// Printing plain lines of text: after the print dialog, page after page with a header at the
// top, the lines one below the other in their own fonts and formats, and a numbered footer,
// inside margins of an inch. What is printed comes from three hooks of a derived class.
#pragma once
#include "framework/core/fw_string.h"
#include "platform/base/types.h"

// The page number footer (takes the page number, %d).
inline constexpr UINT TEXT_PRINT_STR_FOOTER = 21999;
// A line's format: DT_ flags, with TEXT_PRINT_TAB_STOPS the tab stops every (format >> 8) & 0xFF
// average characters.
inline constexpr UINT TEXT_PRINT_TAB_STOPS = 0x0080;

class CTextPrintJob {
 public:
  CTextPrintJob(const char* title, HWND owner);
  virtual ~CTextPrintJob();
  CTextPrintJob(const CTextPrintJob&) = delete;
  CTextPrintJob& operator=(const CTextPrintJob&) = delete;

  // Runs the print dialog over the owner and prints on the chosen printer (or into the chosen
  // print file), telling the user when the document did not print; IDOK, or IDCANCEL when the
  // dialog was cancelled or could not run.
  INT_PTR Print();
  // Prints on a printer context the caller opened, into `outputFile` when given; the context is
  // deleted afterwards. False when the document could not start or a page failed.
  bool PrintTo(HDC dc, const char* outputFile);

 protected:
  virtual void BeginPrinting();
  // The header of page `page` (from 1): its text (none when empty), its format and font (0:
  // the context's own); `wantFooter` comes in true.
  virtual void GetPageHeader(CString& text, int page, bool& wantFooter, UINT& format, HFONT& font);
  // The next line with its format and font (0: the context's own); false when there is none.
  virtual bool GetNextLine(CString& text, UINT& format, HFONT& font);

  // Draws the header at `position` and moves it below; `footerHeight` receives the footer's
  // height (0 without a footer). False when drawing failed.
  bool PrintPageHeader(int page, POINT& position, int width, int& footerHeight);
  bool PrintPageFooter(int page, POINT position, int width);

  CString m_title;
  float m_scale = 1.0f;
  HWND m_owner;
  HDC m_dc = 0;

 private:
  // Runs the dialog; on Print the chosen printer's context is the job's, with the print file
  // (empty: none) and the printer's name.
  INT_PTR RunDialog(CString* outputFile, CString* printer);
  bool StartPageOut(int page);
  bool EndPageOut();
  // The height of a text (of a space when empty) in the selected font.
  int TextHeight(const CString& text);
  // Draws a single line in `rect` with its format, in the selected font.
  bool DrawLine(const RECT& rect, const CString& text, UINT format);

  bool m_postScript = false;
  RECT m_clip = {0, 0, 0, 0};
};
