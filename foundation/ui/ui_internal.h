// What the modules of the UI library share among themselves.
#pragma once
#include "platform/base/types.h"

// A hidden window of the calling thread that remakes the shared brushes on
// WM_SYSCOLORCHANGE, from UiInitResources to UiFreeResources.
void UiColorWatchStart();
void UiColorWatchStop();

// The two memory contexts every drawing kit draws its glyphs through (ui_kit.cpp).
extern HDC g_uiKitSrcDC;
extern HDC g_uiKitMaskDC;

// Pixels of `units` horizontal (x) or vertical (y) dialog units of the shared UI font; the
// system font's units until the UI font is measured.
int UiDialogUnitsX(int units);
int UiDialogUnitsY(int units);

// Sends the control's parent WM_COMMAND with the control's id and code 0.
void UiNotifyParent(HWND control);
// Invalidates (with erasing) the control's rectangle, grown by `grow`, in its parent.
void UiInvalidateInParent(HWND control, int grow);

// The width the texts of `min` and `max` need in the edit's font (the UI font on the screen
// without an edit), with half a character more (a whole one for a single digit).
int UiNumberWidth(HWND edit, int min, int max);
