// The dialog manager's record of each dialog, and the helpers its modules share.
#pragma once
#include "platform/resource/dialog_template.h"
#include "platform/user/dialog.h"

struct DialogState {
  HFONT font = 0;
  HFONT ownFont = 0;     // made from the template and deleted with the dialog, whatever font
                         // WM_SETFONT gives it later
  SIZE units = {0, 0};   // pixels of 4 horizontal and 8 vertical dialog units
  WORD defId = 0;
  INT_PTR result = 0;
  bool ended = false;
  HWND disabledOwner = 0;  // the owner a modal loop disabled
  HWND focus = 0;          // the control to give the focus back to on activation
};

// Builds a dialog from a parsed template (see CreateDialogIndirectParamA).
HWND DlgCreate(HINSTANCE module, const DlgTemplate& t, HWND owner, DLGPROC proc, LPARAM param);
// Runs the modal loop of a dialog made hidden: disables the owner's top-level window, shows
// the dialog, answers the EndDialog result and destroys the dialog; the focus goes back to
// `focusBefore` when it is a window of the owner's top-level window.
INT_PTR DlgRunModal(HWND dialog, HWND owner, HWND focusBefore);

// The state of a dialog (null for another window); a copy, or applied under the manager's
// lock by `DlgUpdate`.
bool DlgGet(HWND dialog, DialogState* out);
template <class F>
void DlgUpdate(HWND dialog, F change);
void DlgUpdateState(HWND dialog, void (*change)(DialogState&, void*), void* data);

// The font a template asks for (made for the caller, `own` set) or the system font.
HFONT DlgTemplateFont(const DlgTemplate& t, bool* own);

// Moves the focus to a control the way the keyboard does: the default push button follows
// a push button that takes the focus, and an edit's text is selected.
void DlgSetFocus(HWND dialog, HWND control);

// The checked button of the radio group that `control` belongs to; `control` when it is no
// radio button or none of its group is checked.
HWND DlgGroupStop(HWND dialog, HWND control);

// Values of the button, edit and tab controls that the manager uses.
inline constexpr UINT DLG_BM_GETCHECK = 0x00F0;
inline constexpr UINT DLG_BM_SETCHECK = 0x00F1;
inline constexpr UINT DLG_BM_SETSTYLE = 0x00F4;
inline constexpr UINT DLG_BM_CLICK = 0x00F5;
inline constexpr LRESULT DLG_BST_CHECKED = 1;
inline constexpr UINT DLG_BN_CLICKED = 0;
inline constexpr DWORD DLG_BS_PUSHBUTTON = 0x0;
inline constexpr DWORD DLG_BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD DLG_BS_TYPEMASK = 0xF;
inline constexpr DWORD DLG_BS_GROUPBOX = 0x7;
inline constexpr UINT DLG_EM_SETSEL = 0x00B1;
inline constexpr DWORD DLG_SS_NOPREFIX = 0x0080;
inline constexpr char DLG_STATIC_CLASS[] = "Static";
// The class of the tab control, whose tabs turn a tabbed dialog's pages.
inline constexpr char DLG_TAB_CLASS[] = "SysTabControl32";

template <class F>
void DlgUpdate(HWND dialog, F change) {
  DlgUpdateState(
      dialog, [](DialogState& s, void* data) { (*static_cast<F*>(data))(s); }, &change);
}
