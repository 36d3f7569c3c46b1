/*
 * Passes each escape to the registered handler if there is one, otherwise to the printer driver,
 * and returns the answer unchanged.
 */
#include "platform/gdi/escape.h"

#include "platform/gdi/gdi_internal.h"

namespace {
GdiEscapeProc g_printerEscape = nullptr;
}

GdiEscapeProc GdiSetPrinterEscape(GdiEscapeProc proc) {
  const GdiEscapeProc old = g_printerEscape;
  g_printerEscape = proc;
  return old;
}

int Escape(HDC dc, int code, int inBytes, LPCSTR in, LPVOID out) {
  if (g_printerEscape) return g_printerEscape(dc, code, inBytes, in, out);
  return GdiPrinterEscape(dc, code, inBytes, in, out);
}
