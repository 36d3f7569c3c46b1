// The command line as the application reads it: the switches that begin with '-' or '/', and
// the file to open. The embedding and automation switches are kept for the program to read;
// the framework does not act on them.
#pragma once
#include "framework/core/fw_string.h"
#include "framework/core/object.h"
#include "platform/base/types.h"

class CCommandLineInfo : public CFwObject {
 public:
  enum ShellCommand {
    FileNew,
    FileOpen,
    FilePrint,
    FilePrintTo,
    FileNothing = -1,
  };

  // One word of the line: `flag` when it began with '-' or '/' (given without it), `last`
  // for the line's last word. Words of a file name are kept as the file; -p and -pt ask for
  // printing, -nologo drops the splash.
  virtual void ParseParam(const char* param, BOOL flag, BOOL last);

  ShellCommand m_nShellCommand = FileNew;
  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  CString m_strFileName;
  CString m_strPrinterName;
};

// Splits a command line into words at blanks and tabs; double quotes keep blanks in a word.
void FwSplitCommandLine(const char* line, void (*word)(const char* text, void* data), void* data);
