// Arithmetic the cell panels share: whole rows of a count, the border a framed window adds, and
// where a horizontal scroll code moves a panel's first column.
#pragma once
#include <algorithm>

#include "platform/user/metrics.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"

// a / b rounded up; 0 for no b.
inline int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

// The border a window with a border or a dialog frame adds each way.
inline int BorderOf(HWND hwnd, int metric) {
  const DWORD style = (DWORD)GetWindowLongA(hwnd, GWL_STYLE);
  return (style & (WS_BORDER | WS_DLGFRAME)) ? GetSystemMetrics(metric) : 0;
}

enum HScrollMove { HSCROLL_NONE, HSCROLL_MOVED, HSCROLL_OTHER };

// The column position a scroll code gives from `at` in 0..high, a page being `page` columns:
// NONE when a line step would leave the range, OTHER for a code that moves nothing.
inline HScrollMove HScrollStep(unsigned code, unsigned pos, int at, int high, int page,
                               int* next) {
  *next = at;
  switch (code) {
    case SB_LINELEFT:
      if (at == 0) return HSCROLL_NONE;
      *next = at - 1;
      return HSCROLL_MOVED;
    case SB_LINERIGHT:
      if (at >= high) return HSCROLL_NONE;
      *next = at + 1;
      return HSCROLL_MOVED;
    case SB_PAGELEFT: *next = std::max(0, at - page); return HSCROLL_MOVED;
    case SB_PAGERIGHT: *next = std::min(high, at + page); return HSCROLL_MOVED;
    case SB_THUMBTRACK: *next = (int)(short)pos; return HSCROLL_MOVED;
    default: return HSCROLL_OTHER;
  }
}
