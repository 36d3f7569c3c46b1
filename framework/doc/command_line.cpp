#include "framework/doc/command_line.h"

#include <string>

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  if (flag) {
    const CString name(param);
    if (name.CompareNoCase("Embedding") == 0) {
      m_bRunEmbedded = TRUE;
      m_bShowSplash = FALSE;
    } else if (name.CompareNoCase("Automation") == 0) {
      m_bRunAutomated = TRUE;
      m_bShowSplash = FALSE;
    } else if (name.CompareNoCase("nologo") == 0) {
      m_bShowSplash = FALSE;
    } else if (name.CompareNoCase("p") == 0) {
      m_nShellCommand = FilePrint;
    } else if (name.CompareNoCase("pt") == 0) {
      m_nShellCommand = FilePrintTo;
    }
    return;
  }
  if (m_nShellCommand == FilePrintTo && !m_strFileName.IsEmpty() && m_strPrinterName.IsEmpty()) {
    m_strPrinterName = param;
  } else if (m_strFileName.IsEmpty()) {
    m_strFileName = param;
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  }
}

void FwSplitCommandLine(const char* line, void (*word)(const char* text, void* data), void* data) {
  if (line == nullptr) return;
  std::string current;
  bool inWord = false, quoted = false;
  for (const char* p = line;; ++p) {
    const char c = *p;
    if (c == 0 || (!quoted && (c == ' ' || c == '\t'))) {
      if (inWord) word(current.c_str(), data);
      current.clear();
      inWord = false;
      if (c == 0) return;
      continue;
    }
    inWord = true;
    if (c == '"')
      quoted = !quoted;
    else
      current += c;
  }
}
