#include "document/doc_report.h"

#include "foundation/report.h"

void DocNoMemory(const char* file, int line) {
  ReportError(REPORT_CODE_GENERAL, file, line, g_errorText, 1);
}
