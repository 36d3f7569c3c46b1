// The list-view control in its report view: rows of items under a header of columns, each item
// with a text (or one the parent gives when asked, LPSTR_TEXTCALLBACKA), a small icon of the
// control's image list, a data value and the states focused, selected and cut. With
// LVS_SINGLESEL at most one item is selected. A click or the
// arrow keys select; F2 or LVM_EDITLABELA edits the label. An item may also show a state image
// (bits 12-15 of its state, 0 for none) of a second image list left of its icon; with
// LVS_SORTASCENDING items are inserted in the order of their labels, without regard to case.
// Rows that do not fit scroll (WM_VSCROLL, the scroll bar of WS_VSCROLL, the keys and
// LVM_ENSUREVISIBLE). The parent hears of changed states, of clicks, of a label edit begun and
// ended, of keys pressed and is asked for callback texts (WM_NOTIFY). State image n is image
// n - 1 of the state image list. The image lists stay their setter's.
#pragma once
#include "platform/base/types.h"
#include "platform/comctl/imagelist.h"
#include "platform/user/messages.h"

#define WC_LISTVIEWA "SysListView32"

#define LVS_REPORT 0x0001
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_EDITLABELS 0x0200
#define LVS_NOCOLUMNHEADER 0x4000

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_STATEIMAGEMASK 0xF000
#define INDEXTOSTATEIMAGEMASK(i) (UINT(i) << 12)

#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)

#define LPSTR_TEXTCALLBACKA ((LPSTR)(LONG_PTR)-1)
#define I_IMAGECALLBACK (-1)

#define LVM_FIRST 0x1000
#define LVM_SETIMAGELIST (LVM_FIRST + 3)    // wParam: LVSIL_*; answers the previous list
#define LVM_GETIMAGELIST (LVM_FIRST + 2)    // wParam: LVSIL_*
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)        // lParam: LVITEMA* naming its item and column
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_INSERTITEMA (LVM_FIRST + 7)     // answers the new item's index or -1
#define LVM_DELETEITEM (LVM_FIRST + 8)      // wParam: the index
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)    // wParam: the index after which (-1: from the
                                            // start); lParam: LVNI_*; answers an index or -1
#define LVM_GETITEMRECT (LVM_FIRST + 14)    // wParam: the index; lParam: RECT* whose left holds
                                            // LVIR_*; FALSE when there is no such item
#define LVM_GETSTRINGWIDTHA (LVM_FIRST + 17)  // lParam: the text; its width in the list's font
#define LVM_HITTEST (LVM_FIRST + 18)        // lParam: LVHITTESTINFO*; answers the index or -1
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)  // wParam: the index; scrolls the least that shows it
#define LVM_EDITLABELA (LVM_FIRST + 23)     // wParam: the index; answers the editor or 0
#define LVM_GETEDITCONTROL (LVM_FIRST + 24)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)  // wParam: the place; answers its index or -1
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)  // wParam: the column
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)  // wParam: the column; lParam: the width
#define LVM_GETTOPINDEX (LVM_FIRST + 39)     // the first row shown
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)  // the rows that fit whole
#define LVM_SETITEMSTATE (LVM_FIRST + 43)   // wParam: the index, -1 for all; lParam: LVITEMA*
                                            // with state and stateMask
#define LVM_GETITEMSTATE (LVM_FIRST + 44)   // wParam: the index; lParam: the mask
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)   // wParam: the index; lParam: LVITEMA* with the
                                            // column and the buffer; answers the length
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)

#define NM_CLICK (0U - 2U)  // NMITEMACTIVATE: the item (-1 for none) and the client point

#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_BEGINLABELEDITA (LVN_FIRST - 5)  // a nonzero answer refuses the edit
#define LVN_ENDLABELEDITA (LVN_FIRST - 6)    // pszText null: cancelled; a nonzero answer
                                             // gives the item the text
#define LVN_GETDISPINFOA (LVN_FIRST - 50)    // the parent fills the asked-for text or image
#define LVN_KEYDOWN (LVN_FIRST - 55)

struct LVCOLUMNA {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
};

struct LVITEMA {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};

struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
};

struct NMLVDISPINFOA {
  NMHDR hdr;
  LVITEMA item;
};

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};

struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
};

// Every row is this much higher than the taller of the font and the small icons.
inline constexpr int LIST_ROW_EXTRA = 2;

// Registers the class once.
BOOL ListViewRegisterClass();
