#include "ui/menus/menu_text.h"

#include <cctype>
#include <cstring>
#include <string>

void MenuTextClean(CString* text, int flags) {
  std::string s = text->GetString();
  const size_t tab = s.find('\t');
  size_t end = (flags & MENU_CLEAN_TAB) && tab != std::string::npos ? tab : s.size();
  if (flags & MENU_CLEAN_MNEMONIC) {
    const size_t amp = s.find('&');
    if (amp != std::string::npos && amp < end) {
      s.erase(amp, 1);
      --end;
    }
  }
  *text = CString(s.c_str(), static_cast<int>(end));
}

DWORD MenuTextModeFlags(const char* text) {
  const char* tab = std::strchr(text, '\t');
  DWORD flags = 0;
  for (const char* c = tab ? tab + 1 : ""; *c; ++c) {
    switch (std::toupper(static_cast<unsigned char>(*c))) {
      case 'T': flags |= MENU_MODE_T; break;
      case 'M': flags |= MENU_MODE_M; break;
      case 'A': flags |= MENU_MODE_A; break;
      case 'C': flags |= MENU_MODE_C; break;
      case 'R': flags |= MENU_MODE_R; break;
      default: return 0;
    }
  }
  if (!(flags & 0x0F)) flags |= MENU_MODE_T | MENU_MODE_M | MENU_MODE_A;
  return flags;
}
