// The property sheet: a dialog of pages behind a tab control, with OK, Cancel, Apply (unless
// PSH_NOAPPLYNOW) and Help (with PSH_HASHELP) below them. Pages are modeless dialogs of
// child style made from their templates when first shown; the sheet is sized for the largest
// template. Pages hear of activation, leaving, OK and Cancel through WM_NOTIFY (PSN_ codes,
// answered in DWLP_MSGRESULT). The sheet keeps copies of the page descriptions it is given.
#pragma once
#include "platform/base/types.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"

#define PSH_PROPSHEETPAGE 0x0008  // ppsp is an array of nPages page descriptions
#define PSH_USECALLBACK 0x0010
#define PSH_NOAPPLYNOW 0x0080
#define PSH_HASHELP 0x0200
#define PSH_MODELESS 0x0400  // PropertySheetA answers the sheet's window

#define PSP_DEFAULT 0x0000
#define PSP_USETITLE 0x0008  // the tab shows pszTitle, not the template's caption

// The callback's message at the sheet's first message (WM_NCCREATE), before its tab control,
// buttons and pages are made.
#define PSCB_INITIALIZED 1

#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)  // a nonzero answer keeps the page
#define PSN_APPLY (PSN_FIRST - 2)       // PSNRET_INVALID keeps the sheet up on that page
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)

#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1

#define PSM_SETCURSEL (WM_USER + 101)  // wParam: page index; TRUE when it became active
#define PSM_REMOVEPAGE (WM_USER + 102)  // wParam: page index
#define PSM_ADDPAGE (WM_USER + 103)     // lParam: const PROPSHEETPAGEA*; TRUE when added
#define PSM_CHANGED (WM_USER + 104)     // the Apply button is enabled
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)

#define ID_APPLY_NOW 0x3021

struct PROPSHEETPAGEA;
typedef UINT (*LPFNPSPCALLBACKA)(HWND, UINT, PROPSHEETPAGEA*);
typedef int (*PFNPROPSHEETCALLBACK)(HWND sheet, UINT message, LPARAM lParam);

struct PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;  // the module of the template
  LPCSTR pszTemplate;   // MAKEINTRESOURCEA(template id)
  DLGPROC pfnDlgProc;   // the sheet's copy of this description is the page's creation
                        // parameter (WM_NCCREATE) and WM_INITDIALOG's lParam
  LPCSTR pszTitle;      // with PSP_USETITLE; the caller keeps the text while the sheet is up
  LPARAM lParam;
};

struct PROPSHEETHEADERA {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  LPCSTR pszCaption;
  UINT nPages;
  UINT nStartPage;  // past the last page: the first
  const PROPSHEETPAGEA* ppsp;
  PFNPROPSHEETCALLBACK pfnCallback;  // with PSH_USECALLBACK
};

struct PSHNOTIFY {
  NMHDR hdr;  // hwndFrom: the sheet
  LPARAM lParam;
};

// Modeless: the sheet's window, 0 when it cannot be made. Modal: 1 after OK, 0 after Cancel,
// -1 when it cannot be made.
INT_PTR PropertySheetA(const PROPSHEETHEADERA* header);
// The sheet that shows `page` as one of its pages, or 0 when `page` is no property page.
HWND PropSheetOfPage(HWND page);
