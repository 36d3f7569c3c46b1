#include "platform/gdi/escape.h"

namespace {
GdiEscapeProc g_printerEscape = nullptr;
}

GdiEscapeProc GdiSetPrinterEscape(GdiEscapeProc proc) {
  const GdiEscapeProc old = g_printerEscape;
  g_printerEscape = proc;
  return old;
}

int Escape(HDC dc, int code, int inBytes, LPCSTR in, LPVOID out) {
  return g_printerEscape ? g_printerEscape(dc, code, inBytes, in, out) : 0;
}
