/*
 * Reports memory failures under the caller's file and line, which DocNewContext passes on instead
 * of its own.
 */
#include "document/doc_report.h"

#include "foundation/report.h"
#include "raster/draw_context.h"

void DocNoMemory(const char* file, int line) {
  ReportError(REPORT_CODE_GENERAL, file, line, g_errorText, 1);
}

DrawContext* DocNewContext(const char* file, int line) {
  DrawContext* ctx = CtxCreate();
  if (!ctx) DocNoMemory(file, line);
  return ctx;
}
