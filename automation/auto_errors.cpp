/*
 * Turns an error code of an automation method into an exception, and that exception into the
 * EXCEPINFO a COM caller reads. AutoThrow is the common raise; AutoFillException is the receiving
 * end, run where the exception is caught.
 */
#include "automation/auto_errors.h"

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/doc/app.h"

UINT AutoErrorStringId(int code) {
  switch (code) {
    case 1001: return 16400;
    case 1002: return 16401;
    case 1003: return 16402;
    case 1004: return 16405;
    case 1005: return 16403;
    case 1006: return 16404;
    default: return 0;
  }
}

void AutoThrow(int code) {
  const UINT id = AutoErrorStringId(code);
  throw COleDispatchException(uint16_t(code), id ? ResLoadString(id) : "", 0);
}

void AutoThrowMemory(const char* sourceFile, int line) {
  ReportError(REPORT_CODE_GENERAL, sourceFile, line, nullptr, 0);
  AutoThrow(AUTO_ERROR_MEMORY);
}

void AutoFillException(EXCEPINFO* info, const COleDispatchException& raised) {
  if (info == nullptr) return;
  *info = EXCEPINFO{};
  info->wCode = raised.m_wCode;
  // An EXCEPINFO carries either wCode or scode, so the status is filled in only when the code is
  // 0.
  info->scode = raised.m_wCode ? 0 : raised.m_scError;
  const CWinApp* app = AfxGetApp();
  // A source named by the exception wins over the application name.
  info->bstrSource = SysAllocStringUtf8(raised.m_strSource.IsEmpty() && app && app->m_pszAppName
                                            ? app->m_pszAppName
                                            : raised.m_strSource.GetString());
  info->bstrDescription = SysAllocStringUtf8(raised.m_strDescription);
  info->bstrHelpFile = SysAllocStringUtf8(raised.m_strHelpFile);
  info->dwHelpContext = raised.m_dwHelpContext;
}
