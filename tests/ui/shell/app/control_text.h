// A control's text as it shows, without its mnemonic marks, and its width in the control's font.
#pragma once
#include <string>

#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

inline std::string ShownText(HWND item) {
  char text[256] = {};
  GetWindowTextA(item, text, sizeof text);
  std::string shown;
  for (const char* c = text; *c; ++c)
    if (*c != '&') shown += *c;
  return shown;
}

inline int ShownTextWidth(HWND item, const std::string& shown) {
  HDC dc = GetDC(item);
  SelectObject(dc, HGDIOBJ(SendMessageA(item, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32A(dc, shown.c_str(), int(shown.size()), &size);
  ReleaseDC(item, dc);
  return size.cx;
}
