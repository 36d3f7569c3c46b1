// The user interface's shared drawing objects: the dialog font made from the resource module's
// hidden dialog 20528 (with its dialog units), a smaller font, a vertical font for labels that
// read upwards, and brushes of the button colours with a pattern brush, remade when the system
// colours change. The objects belong to this module until UiFreeResources; callers never delete
// them. Also the shared do-nothing handlers of plain dialog procedures. GUI thread only.
#pragma once
#include "platform/gdi/gdi_types.h"
#include "platform/user/dialog.h"

inline constexpr UINT UI_DLG_MEASURE = 20528;   // the hidden dialog whose font is measured
inline constexpr UINT UI_BMP_PATTERN = 20560;   // the pattern brush's bitmap
inline constexpr char UI_SMALL_FACE_1[] = "DejaVu Sans";
inline constexpr char UI_SMALL_FACE_2[] = "Liberation Sans";

// UiCreateBrushes, then UiCreateFonts; 1. UiFreeResources deletes what they made.
int UiInitResources();
void UiFreeResources();

// Makes the UI font from dialog 20528's font at weight 400 (that font as it is when it cannot be
// made so, the stock variable font when neither can), the small font at five sixths of its
// height (the first face, else the second, else the UI font itself) and measures 4 x 8 dialog
// units in the UI font.
void UiCreateFonts();
HFONT UiGetFont();
HFONT UiGetSmallFont();
// Made on the first call, from the small font turned 90 degrees; null when it cannot be made.
HFONT UiGetVerticalFont();
// The pixel height of 8 dialog units; UiGetDialogUnits writes the width of 4 and the height of
// 8 and answers 1 when both are positive, 0 before the fonts are measured.
int UiGetCharHeight();
int UiGetDialogUnits(SIZE* sizeOut);
// WM_SETFONT with the UI font (no redraw) to the window and every window below it; nothing
// before the fonts are made, so that a dialog keeps its own font. The other arguments are the
// callers' own and not read.
void UiSetFontAll(HWND window, const void* owner = nullptr, int flag = 0);
void UiSetFontAllTo(HWND window, const void* owner = nullptr, int flag = 0);

// A test hook: the call that makes every font of this module (null: CreateFontIndirectA).
using UiFontCreator = HFONT (*)(const LOGFONTA* font);
UiFontCreator UiSetFontCreator(UiFontCreator create);

// Brushes of COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNTEXT and
// COLOR_WINDOWFRAME, and a pattern brush of bitmap 20560 of the resource module (null without
// it). UiRefreshBrushes deletes and makes them again; the module does so itself on
// WM_SYSCOLORCHANGE while the resources exist.
void UiCreateBrushes();
void UiDeleteBrushes();
void UiRefreshBrushes();
HBRUSH UiGetFaceBrush();
HBRUSH UiGetShadowBrush();
HBRUSH UiGetHighlightBrush();
HBRUSH UiGetTextBrush();
HBRUSH UiGetFrameBrush();
HBRUSH UiGetPatternBrush();

// A grey for disabled text that differs from `colour`: COLOR_GRAYTEXT when it is not black and
// not `colour`, else grey (128, 128, 128), or black when `colour` is that grey.
COLORREF UiGrayTextColor(COLORREF colour);

// Shared handlers: WM_CTLCOLOR* answered 0 (the default colours apply), a dialog procedure
// that handles nothing, a hook that does nothing. All answer 0.
LRESULT UiNoHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR UiNoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int UiNoHook(HANDLE handle);
