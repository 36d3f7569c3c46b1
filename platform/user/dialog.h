// Dialogs: windows built from the templates of a resource module, laid out in dialog units of
// the template's font (x: the average character width / 4, y: the character height / 8), the
// dialog procedure behind the dialog class's own, modal loops, keyboard navigation and the
// dialog-item helpers. A template's control classes are looked up for the template's module.
#pragma once
#include "platform/gdi/gdi_types.h"
#include "platform/user/messages.h"

typedef INT_PTR (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog styles
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L

// The words of the dialog class (GetWindowLongPtr).
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 4
#define DWLP_USER 8
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER
#define DLGWINDOWEXTRA 30

// Dialog messages
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

// The dialog class.
#define WC_DIALOG MAKEINTATOM(0x8002)
#define DIALOG_CLASS_NAME "#32770"

// Control ordinals of templates: 0x80 button, 0x81 edit, 0x82 static, 0x83 list box, 0x84 scroll
// bar, 0x85 combo box.

// A top-level dialog is placed inside the work area (moved back from its right and bottom
// edges, then from its left and top ones); DM_REPOSITION does the same later.
// Modeless: WM_SETFONT (the template's font) and WM_INITDIALOG (lParam `param`; TRUE gives the
// focus to the first tab stop) before the dialog shows. 0 when the template is missing or
// damaged (a font above 144 points counts as damage), or a control cannot be made.
HWND CreateDialogParamA(HINSTANCE module, LPCSTR templateId, HWND owner, DLGPROC proc,
                        LPARAM param);
HWND CreateDialogIndirectParamA(HINSTANCE module, const void* templateData, DWORD bytes,
                                HWND owner, DLGPROC proc, LPARAM param);
// Modal: disables the owner, runs the dialog's own loop until EndDialog and answers its
// result; -1 when the dialog cannot be made. The window of the owner that had the focus
// before has it again afterwards (DlgGiveFocusBack).
INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR templateId, HWND owner, DLGPROC proc,
                        LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE module, const void* templateData, DWORD bytes,
                                HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
// At the end of a modal loop over `owner`: `focusBefore`, when it is a window of the owner's
// top-level window, has the focus again, unless another window has taken the activation.
void DlgGiveFocusBack(HWND owner, HWND focusBefore);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Tab, Shift+Tab, the arrows within a group, Enter (the default button), Esc (IDCANCEL) and
// mnemonics, asking the focus control first with WM_GETDLGCODE, and the page keys
// (DlgTurnPage). TRUE when the message was for the dialog (it was handled).
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
// The page keys, with Ctrl held: Tab (with Shift too), Page Down and Page Up.
bool DlgIsPageKey(WPARAM key);
// Hands a page key pressed in `from` to the tab control of the nearest dialog round `from`
// that has one, whose tabs turn the pages with it; FALSE for another key or no such dialog.
BOOL DlgTurnPage(HWND from, WPARAM key, LPARAM keyData);
// The visible, enabled tab stop after (before) `control`, wrapping round; a null control gives
// the first (last) one, or 0 when the dialog has none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Presses button `id` as the keys do: WM_COMMAND (BN_CLICKED) to the dialog, or a beep when the
// button is there and disabled.
void DlgPressButton(HWND dialog, int id);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The units of the system font: average width in the low word, height in the high word.
LONG GetDialogBaseUnits();
// The pixel widths of 4 and 8 dialog units of a font (the system font for null): the average
// width of the letters A to Z and a to z, rounded, and the font's character height.
SIZE DlgFontUnits(HFONT font);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Decimal text with an optional sign; *ok FALSE for other text or a value out of range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and unchecks the other buttons with ids from `first` to `last`.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
