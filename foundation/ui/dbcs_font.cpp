/*
 * Picks a font face by the character set of the code page and answers the charset and caret
 * questions that depend on it. DbcsStartup notes the code page and, when DbcsIsEnabled holds, runs
 * DbcsFindFont, whose enumeration callback fills a face buffer passed through its data parameter.
 */
#include <cstring>

#include "foundation/intl.h"
#include "foundation/ui/ui_startup.h"
#include "platform/base/codepage.h"
#include "platform/gdi/font.h"
#include "platform/kernel/locale.h"
#include "platform/user/caret.h"
#include "platform/user/paint.h"

namespace {

constexpr char JAPANESE_FACE[] = "Noto Sans CJK JP";
constexpr char DEFAULT_FACE[] = "DejaVu Sans";
constexpr DWORD RASTER_FONTTYPE = 0x001;

UINT g_codePage = 0;  // noted at start-up; 0 before

UINT CodePage() { return g_codePage ? g_codePage : GetACP(); }

// Whether the font is the far-east font of the code page; its face goes to `face` when it has
// the wanted character set, a default face on code pages without one.
bool DbcsMatchFont(const LOGFONTA* font, char* face) {
  int charset;
  const char* wanted = "";
  switch (CodePage()) {
    case 932: charset = 128; wanted = JAPANESE_FACE; break;
    case 936: charset = 134; break;
    case 949: charset = 129; break;
    case 950: charset = 136; break;
    default: lstrcpynA(face, DEFAULT_FACE, LF_FACESIZE); return false;
  }
  if (font->lfCharSet != charset) return false;
  // The face is taken before its name is compared. On code page 932 the last face with charset 128
  // therefore remains when the enumeration ends without the wanted one.
  lstrcpynA(face, font->lfFaceName, LF_FACESIZE);
  return std::strcmp(font->lfFaceName, wanted) == 0;
}

int CALLBACK DbcsFontEnumProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType,
                              LPARAM data) {
  // Returning 1 goes on to the next font and 0 ends the enumeration. Raster fonts and the '@'
  // faces for vertical writing are passed over.
  if ((fontType & RASTER_FONTTYPE) || font->lfFaceName[0] == '@') return 1;
  return DbcsMatchFont(font, reinterpret_cast<char*>(data)) ? 0 : 1;
}

}  // namespace

int DbcsStartup() {
  g_codePage = GetACP();
  if (DbcsIsEnabled()) DbcsFindFont();
  return 1;
}

int DbcsGetCharset() {
  struct Entry {
    UINT codePage;
    int charset;
  };
  static constexpr Entry TABLE[] = {{874, 222},  {932, 128},  {936, 134},  {949, 129},
                                    {950, 136},  {1250, 238}, {1251, 204}, {1253, 161},
                                    {1254, 162}, {1255, 177}, {1256, 178}, {1257, 186}};
  for (const Entry& e : TABLE)
    if (e.codePage == CodePage()) return e.charset;
  // A code page outside the table, such as 1252, gets 0, the ANSI character set.
  return 0;
}

int DbcsFindFont() {
  char face[LF_FACESIZE] = "";
  const HDC dc = GetDC(0);
  EnumFontFamiliesA(dc, nullptr, DbcsFontEnumProc, (LPARAM)face);
  ReleaseDC(0, dc);
  DbcsNoteFontName(face);
  return 1;
}

BOOL DbcsSetCaret(int x, int y) {
  SetCaretPos(x, y);
  // The caret is moved in either case; only the answer differs for 932.
  return CodePage() != 932;
}
