// What the modules of the UI library share among themselves.
#pragma once
#include "platform/user/messages.h"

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

// A key pressed on a slider or a dial. Tab, Enter and Esc give the focus to the parent and go
// on to it (false); the step keys write the value they make, held to [min, max], into *value
// (true); other keys change nothing (false).
bool UiStepKey(HWND control, WPARAM key, LPARAM lParam, int step, int min, int max, int* value);
// The keys a buddy edit hands to its control: Tab, Enter, Esc, Page Up and Down, Home, End, Up
// and Down.
bool UiIsControlKey(WPARAM key);

// The messages the slider and the dial treat alike: WM_ENABLE (the buddy edit follows),
// WM_GETDLGCODE (arrow keys wanted) and WM_KEYUP (the parent is told) are answered in *result
// (true); hiding invalidates the control's place in the parent, grown by `grow`, and goes on to
// the default procedure (false), like every other message.
bool UiValueControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HWND edit,
                           int grow, LRESULT* result);

// A control's buddy edit: the dialog's font (else the UI font, in which its width is measured),
// subclassed with `proc` (the edit class's own procedure goes to *classProc the first time), and
// `value` shown.
void UiSetupBuddyEdit(HWND control, HWND edit, WNDPROC proc, WNDPROC* classProc, int value);
// `value` as decimal text into `text` (16 bytes); its length.
int UiFormatNumber(int value, char* text);
// `value` as decimal text in the window.
void UiSetNumberText(HWND window, int value);
// The number being typed into `edit` rewritten as `text`, the caret after it, so that the next
// key typed goes on where the user was typing.
void UiRewriteTypedNumber(HWND edit, const char* text);
