// The tab control: a row of tabs above a raised panel, one of them selected. A tab carries a
// text, an image of the control's image list, or both. Clicking another tab selects it and
// tells the parent through WM_NOTIFY (TCN_SELCHANGING first, which a nonzero answer refuses,
// then TCN_SELCHANGE); TCM_SETCURSEL selects without telling. The keys choose the same way:
// Left and Right the neighbouring tab, with the focus; Ctrl+Tab and Ctrl+Page Down the next,
// Ctrl+Shift+Tab and Ctrl+Page Up the previous, wrapping round, as the dialog manager hands
// them on from anywhere in the dialog; keys left on a control the turn hid come to the tabs.
// With TCS_TOOLTIPS the control keeps a tooltip whose text for tab n is asked of the parent
// (TTN_NEEDTEXT, idFrom n). The image list stays its setter's.
#pragma once
#include "platform/base/types.h"
#include "platform/comctl/imagelist.h"
#include "platform/user/messages.h"

#define WC_TABCONTROLA "SysTabControl32"

#define TCS_TOOLTIPS 0x4000

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)  // lParam: the list; answers the previous one
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_INSERTITEMA (TCM_FIRST + 7)  // wParam: position (past the end appends); answers
                                         // the new tab's index or -1
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_GETITEMRECT (TCM_FIRST + 10)  // wParam: index; lParam: RECT* (client coordinates)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)  // answers the previous selection, -1 for a bad index
#define TCM_GETTOOLTIPS (TCM_FIRST + 45)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)  // wParam FALSE: window rect to display area; TRUE:
                                         // display area to window rect
#define TCM_SETPADDING (TCM_FIRST + 43)  // lParam: horizontal padding low word, vertical high

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_PARAM 0x0008

#define TCN_FIRST (0U - 550U)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

struct TCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

// Room around a tab's contents (with the padding) and the margins of the row and the panel.
inline constexpr int TAB_ITEM_EXTRA_X = 6;  // a tab is its contents + 2 x padding + this wide
inline constexpr int TAB_ITEM_EXTRA_Y = 2;  // and its contents + 2 x padding + this high
inline constexpr int TAB_ROW_MARGIN = 2;    // the row starts this far from the left and top
inline constexpr int TAB_PANEL_INSET = 4;   // the display area lies this far inside the panel

// Registers the class once.
BOOL TabRegisterClass();
// Gives the focus to the first tab stop of `page`, or to the tabs when the page has none, as
// the keyboard moves it in the tabs' dialog: for a page shown in place of the one that held
// the focus.
void TabFocusPage(HWND tabs, HWND page);
