/*
 * Makes and owns the shared fonts. UiCreateFonts reads the font of a hidden dialog, derives the UI
 * font from it and the small font from that, then measures the dialog units; the vertical font
 * waits for its first use. All results live in g_fonts, which the getters read and UiFreeResources
 * clears, so UiInitResources must run before the getters return fonts.
 */
#include <cstring>

#include "foundation/res_module.h"
#include "foundation/ui/ui_internal.h"
#include "foundation/ui/ui_resources.h"
#include "platform/base/codepage.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

// The made flags mark fonts created here. A handle without its flag is borrowed, either the stock
// font or the small font standing in as the UI font, and must not be deleted.
struct FontTable {
  HFONT ui = 0;
  HFONT small = 0;
  HFONT vertical = 0;
  bool uiMade = false;
  bool smallMade = false;
  bool verticalMade = false;
  bool verticalTried = false;
  int unitWidth4 = 0;   // pixels of 4 horizontal dialog units
  int unitHeight8 = 0;  // pixels of 8 vertical dialog units
};

FontTable g_fonts;
UiFontCreator g_create = nullptr;

// UiFreeResources deletes what this returns, so an installed creator must hand over a font of its
// own.
HFONT Create(const LOGFONTA& lf) { return g_create ? g_create(&lf) : CreateFontIndirectA(&lf); }

bool ReadLogFont(HFONT font, LOGFONTA* lf) {
  return font && GetObjectA(font, sizeof(LOGFONTA), lf) == sizeof(LOGFONTA);
}

// The UI font from the dialog's LOGFONT: at weight 400, else as it is, else the stock font.
void MakeUiFont(const LOGFONTA* dialogFont) {
  if (dialogFont) {
    LOGFONTA lf = *dialogFont;
    lf.lfWeight = FW_NORMAL;
    g_fonts.ui = Create(lf);
    if (g_fonts.ui == 0) g_fonts.ui = Create(*dialogFont);
  }
  g_fonts.uiMade = g_fonts.ui != 0;
  if (g_fonts.ui == 0) g_fonts.ui = (HFONT)GetStockObject(ANSI_VAR_FONT);
}

void MakeSmallFont() {
  LOGFONTA ui;
  if (ReadLogFont(g_fonts.ui, &ui)) {
    LOGFONTA lf = {};
    // A negative height stays negative and is cut towards zero: -11 gives -55 / 6 = -9.
    lf.lfHeight = ui.lfHeight * 5 / 6;
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    for (const char* face : {UI_SMALL_FACE_1, UI_SMALL_FACE_2}) {
      lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
      // The second face is tried only when creating the first returns 0.
      if ((g_fonts.small = Create(lf)) != 0) break;
    }
  }
  g_fonts.smallMade = g_fonts.small != 0;
  if (g_fonts.small == 0) g_fonts.small = g_fonts.ui;
}

void MakeVerticalFont() {
  // Set before anything can fail, so a failure isn't retried on each call. The first request must
  // therefore come after UiCreateFonts.
  g_fonts.verticalTried = true;
  LOGFONTA lf;
  if (!ReadLogFont(g_fonts.small, &lf)) return;
  const HDC dc = GetDC(0);
  const HGDIOBJ old = SelectObject(dc, g_fonts.small);
  // Takes the face really selected, which can differ from the one asked for.
  GetTextFaceA(dc, LF_FACESIZE, lf.lfFaceName);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  // Only the family bits carry over; the low bits of a text metric have other meanings than the
  // pitch in a LOGFONT.
  lf.lfPitchAndFamily = BYTE(tm.tmPitchAndFamily & 0xF0);
  // A bitmap font can't be rotated this way, so an empty name leaves the choice of a TrueType face
  // to the font mapper.
  if (!(tm.tmPitchAndFamily & TMPF_TRUETYPE)) lf.lfFaceName[0] = 0;
  // In tenths of a degree: 90 degrees, text running upwards.
  lf.lfEscapement = lf.lfOrientation = 900;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfClipPrecision = CLIP_LH_ANGLES;
  g_fonts.vertical = Create(lf);
  if (g_fonts.vertical == 0) {
    lf.lfPitchAndFamily = 0;
    g_fonts.vertical = Create(lf);
  }
  g_fonts.verticalMade = g_fonts.vertical != 0;
}

BOOL SetFontProc(HWND window, LPARAM font) {
  SendMessageA(window, WM_SETFONT, (WPARAM)font, FALSE);
  return TRUE;
}

}  // namespace

void UiCreateFonts() {
  // The hidden dialog carries the resource module's dialog font.
  const HWND dialog =
      CreateDialogParamA(g_resModule, MAKEINTRESOURCEA(UI_DLG_MEASURE), 0, UiNoDlgProc, 0);
  LOGFONTA lf;
  const bool haveFont = dialog && ReadLogFont((HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0), &lf);
  MakeUiFont(haveFont ? &lf : nullptr);
  MakeSmallFont();
  if (dialog) {
    SendMessageA(dialog, WM_SETFONT, (WPARAM)g_fonts.ui, FALSE);
    // 4 by 8 dialog units map to exactly the base units. Without a dialog both stay 0, which
    // UiGetDialogUnits reports as 0.
    RECT r = {0, 0, 4, 8};
    if (MapDialogRect(dialog, &r)) {
      g_fonts.unitWidth4 = r.right - r.left;
      g_fonts.unitHeight8 = r.bottom - r.top;
    }
    DestroyWindow(dialog);
  }
}

int UiInitResources() {
  UiCreateBrushes();
  UiCreateFonts();
  UiColorWatchStart();
  return 1;
}

void UiFreeResources() {
  // The watch stops first, so that a colour change can't remake brushes after they are deleted.
  UiColorWatchStop();
  UiDeleteBrushes();
  if (g_fonts.verticalMade) DeleteObject(g_fonts.vertical);
  if (g_fonts.smallMade) DeleteObject(g_fonts.small);
  if (g_fonts.uiMade) DeleteObject(g_fonts.ui);
  g_fonts = FontTable{};
}

HFONT UiGetFont() { return g_fonts.ui; }
HFONT UiGetSmallFont() { return g_fonts.small; }

HFONT UiGetVerticalFont() {
  if (!g_fonts.verticalTried) MakeVerticalFont();
  return g_fonts.vertical;
}

int UiGetCharHeight() { return g_fonts.unitHeight8; }

// The size is written even when the result is 0, so callers must check the result.
int UiGetDialogUnits(SIZE* sizeOut) {
  if (sizeOut) *sizeOut = {g_fonts.unitWidth4, g_fonts.unitHeight8};
  return g_fonts.unitWidth4 > 0 && g_fonts.unitHeight8 > 0;
}

void UiSetFontAll(HWND window, const void*, int) {
  // Before the fonts are made there is no UI font: a null one would put the system font in
  // controls laid out in the units of the dialog's own font, too tall for their lines.
  if (g_fonts.ui == 0) return;
  SetFontProc(window, (LPARAM)g_fonts.ui);
  EnumChildWindows(window, SetFontProc, (LPARAM)g_fonts.ui);
}

void UiSetFontAllTo(HWND window, const void* owner, int flag) { UiSetFontAll(window, owner, flag); }

// Affects only fonts made afterwards, the vertical one included if it isn't made yet. Null brings
// back CreateFontIndirectA, and the old creator is returned for restoring.
UiFontCreator UiSetFontCreator(UiFontCreator create) {
  const UiFontCreator old = g_create;
  g_create = create;
  return old;
}
