/*
 * Fills and reads combo and list boxes through one table of messages picked by isCombo, so the
 * same code serves both kinds. Face lookups go through EachFace, which walks the screen's fonts
 * and hands the wanted ones to a visitor; filling, completing, ranking and choosing the default
 * are such visitors. A size is tied to its row by its place in FONT_SIZES, so a size control must
 * keep its rows in the order they were added.
 */
#include "ui/options/font_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/intl.h"
#include "foundation/ui/ui_startup.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

const int FONT_SIZES[] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72, -1};

namespace {

constexpr DWORD RASTER_FACE = 0x0001;
constexpr int MIN_SIZE = 4, MAX_SIZE = 1024;

struct Messages {
  UINT reset, add, getSel, setSel, selectString, getText;
};
const Messages& MessagesOf(int isCombo) {
  static const Messages combo = {CB_RESETCONTENT, CB_ADDSTRING,    CB_GETCURSEL,
                                 CB_SETCURSEL,    CB_SELECTSTRING, CB_GETLBTEXT};
  static const Messages list = {LB_RESETCONTENT, LB_ADDSTRING,    LB_GETCURSEL,
                                LB_SETCURSEL,    LB_SELECTSTRING, LB_GETTEXT};
  return isCombo ? combo : list;
}

bool Listed(const LOGFONTA* font, DWORD type) {
  return !(type & RASTER_FACE) && font->lfFaceName[0] != '@';
}

// Every listed face of the screen to `visit` until it answers false.
template <class Visit>
void EachFace(HWND control, Visit visit) {
  const HDC dc = ::GetDC(control);
  // The release below repeats this choice, because a DC must be released for the window it was
  // taken from.
  const HDC screen = dc ? dc : ::GetDC(0);
  EnumFontFamiliesA(
      screen, nullptr,
      [](const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data) -> int {
        // Answering 1 continues the enumeration; a face that is filtered out must not end it.
        if (!Listed(font, type)) return 1;
        // The visitor is a local of EachFace. The enumeration calls back before it returns, so the
        // pointer stays valid throughout.
        return (*reinterpret_cast<Visit*>(data))(*font) ? 1 : 0;
      },
      LPARAM(&visit));
  ::ReleaseDC(dc ? control : 0, screen);
}

int SizeRow(int size) {
  for (int i = 0; FONT_SIZES[i] != -1; ++i)
    if (FONT_SIZES[i] == size) return i;
  return -1;
}

}  // namespace

int FontFillFaceList(HWND control, int isCombo) {
  const Messages& m = MessagesOf(isCombo);
  ::SendMessageA(control, m.reset, 0, 0);
  int count = 0;
  EachFace(control, [&](const LOGFONTA& font) {
    const LRESULT row = ::SendMessageA(control, m.add, 0, LPARAM(font.lfFaceName));
    // A negative row is the control's error answer, such as being out of space. The walk stops
    // there and the count covers the rows that went in.
    if (row < 0) return false;
    ++count;
    return true;
  });
  char farEast[LF_FACESIZE] = {};
  if (DbcsIsEnabled() && DbcsCopyFontName(farEast) && farEast[0])
    ::SendMessageA(control, m.selectString, WPARAM(-1), LPARAM(farEast));
  else
    ::SendMessageA(control, m.setSel, 0, 0);
  return count;
}

int FontFillSizeList(HWND control, int isCombo) {
  const Messages& m = MessagesOf(isCombo);
  ::SendMessageA(control, m.reset, 0, 0);
  int count = 0;
  for (; FONT_SIZES[count] != -1; ++count) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", FONT_SIZES[count]);
    ::SendMessageA(control, m.add, 0, LPARAM(text));
  }
  ::SendMessageA(control, m.setSel, 0, 0);
  return count;
}

int FontGetSize(HWND control, int isCombo) {
  const Messages& m = MessagesOf(isCombo);
  const LRESULT row = ::SendMessageA(control, m.getSel, 0, 0);
  // The closing -1 is no size, so 15 rows can be selected.
  const int rows = int(sizeof FONT_SIZES / sizeof FONT_SIZES[0]) - 1;
  if (row >= 0 && row < rows) return FONT_SIZES[row];
  if (!isCombo) return FONT_SIZES[0];
  char text[9] = {};
  ::GetWindowTextA(control, text, sizeof text);
  char* end = nullptr;
  // Reading stops at the first character that is no digit: "13pt" gives 13, "2" is raised to 4,
  // "5000" is cut to 1024 and "abc" gives the first size, 6.
  const long typed = std::strtol(text, &end, 10);
  if (end == text) return FONT_SIZES[0];
  return int(std::clamp<long>(typed, MIN_SIZE, MAX_SIZE));
}

int FontSelectSize(HWND control, int isCombo, int size) {
  const Messages& m = MessagesOf(isCombo);
  const int row = SizeRow(size);
  if (row >= 0) return ::SendMessageA(control, m.setSel, WPARAM(row), 0) != -1;
  ::SendMessageA(control, m.setSel, WPARAM(-1), 0);
  // Clearing the selection also empties a combo box's edit field, so the text has to be written
  // after it. Size 13, for one, has no row and ends up as typed text, which FontGetSize reads
  // back.
  if (!isCombo) return 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d", size);
  ::SetWindowTextA(control, text);
  return 1;
}

int FontGetSelectedText(HWND control, int isCombo, char* out) {
  const Messages& m = MessagesOf(isCombo);
  out[0] = '\0';
  const LRESULT row = ::SendMessageA(control, m.getSel, 0, 0);
  if (row < 0) return -1;
  if (::SendMessageA(control, m.getText, WPARAM(row), LPARAM(out)) < 0) out[0] = '\0';
  return int(row);
}

int ListSetSelection(HWND control, int isCombo, int row) {
  const Messages& m = MessagesOf(isCombo);
  // Row -1 clears the selection, but the control answers that with its error value as well, so the
  // result is then 0.
  return ::SendMessageA(control, m.setSel, WPARAM(row), 0) >= 0 ? 1 : 0;
}

void FontFromSelection(HWND control, int isCombo, LOGFONTA* logFont) {
  char face[256];
  FontGetSelectedText(control, isCombo, face);
  lstrcpynA(logFont->lfFaceName, face, LF_FACESIZE);
  FontCompleteLogFont(logFont);
}

void FontCompleteLogFont(LOGFONTA* logFont) {
  // Names are compared exactly, case included. Without a match the LOGFONT stays as it was; with
  // one every field is replaced, height and weight too.
  const std::string wanted = logFont->lfFaceName;
  EachFace(0, [&](const LOGFONTA& font) {
    if (wanted != font.lfFaceName) return true;
    *logFont = font;
    return false;
  });
}

int FontFaceIndex(const LOGFONTA* logFont) {
  int before = 0;
  EachFace(0, [&](const LOGFONTA& font) {
    // Counting the smaller names gives the rank whatever order the faces arrive in: among Arial,
    // Courier New and Tahoma, Courier New gets 1. A face that is not on the screen gets the row it
    // would take.
    before += std::strcmp(font.lfFaceName, logFont->lfFaceName) < 0;
    return true;
  });
  return before;
}

void FontDefaultLogFont(LOGFONTA* logFont) {
  std::string first;
  EachFace(0, [&](const LOGFONTA& font) {
    if (first.empty() || std::strcmp(font.lfFaceName, first.c_str()) < 0)
      first = font.lfFaceName;
    return true;
  });
  lstrcpynA(logFont->lfFaceName, first.c_str(), LF_FACESIZE);
  // Has to come before the assignments below, since completing replaces the whole LOGFONT.
  FontCompleteLogFont(logFont);
  logFont->lfHeight = FONT_SIZES[0];
  logFont->lfWidth = 0;
  logFont->lfWeight = 400;
  logFont->lfItalic = 0;
  logFont->lfUnderline = 0;
  if (DbcsIsEnabled()) {
    char farEast[LF_FACESIZE] = {};
    // Just the name and the character set change here; the other fields remain those of the face
    // completed above.
    if (DbcsCopyFontName(farEast)) lstrcpynA(logFont->lfFaceName, farEast, LF_FACESIZE);
    logFont->lfCharSet = BYTE(DbcsGetCharset());
  }
}
