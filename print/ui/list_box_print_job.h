// Printing the lines of a list box: the title as each page's header (14 points, bold), a line
// equal to the title in 12 points bold, the others in 10 points, tabs every 30 characters.
#pragma once
#include "print/ui/text_print_job.h"

class CListBox;

inline constexpr int LIST_PRINT_TAB_CHARS = 30;
inline constexpr char LIST_PRINT_FACE[] = "DejaVu Sans";

class CListBoxPrintJob : public CTextPrintJob {
 public:
  CListBoxPrintJob(const char* title, CListBox* listBox);
  ~CListBoxPrintJob() override;

 protected:
  void BeginPrinting() override;
  void GetPageHeader(CString& text, int page, bool& wantFooter, UINT& format, HFONT& font) override;
  bool GetNextLine(CString& text, UINT& format, HFONT& font) override;

 private:
  // The three fonts for the printer's context, made on first use.
  void CreateFonts();

  CListBox* m_listBox;
  int m_next = 0;
  bool m_fontsMade = false;
  HFONT m_titleFont = 0, m_titleLineFont = 0, m_lineFont = 0;
};
