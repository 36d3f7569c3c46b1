// The header control: a row of items above (or below) a table's columns, each a raised box
// with a text and a width. Its owner moves the boxes' dividers with the mouse; the parent hears
// through WM_NOTIFY (an NMHEADERA) when an item was clicked (with HDS_BUTTONS), right-clicked
// (NM_RCLICK), when dragging a divider ended (HDN_ENDTRACKA, the item's new width) and after
// an item changed, by HDM_SETITEMA or by each step of a drag (HDN_ITEMCHANGEDA). The texts are
// the control's copies.
#pragma once
#include "platform/base/types.h"
#include "platform/user/messages.h"

#define WC_HEADERA "SysHeader32"

#define HDS_BUTTONS 0x0002

#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEMA (HDM_FIRST + 1)  // wParam: position (past the end appends); answers
                                         // the new item's index or -1
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMA (HDM_FIRST + 3)     // wParam: index; lParam: HDITEMA* (its mask asks)
#define HDM_SETITEMA (HDM_FIRST + 4)     // wParam: index; lParam: HDITEMA* (its mask sets)
#define HDM_GETITEMRECT (HDM_FIRST + 7)  // wParam: index; lParam: RECT* (client coordinates)

#define HDI_WIDTH 0x0001
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002

#define HDN_FIRST (0U - 300U)
#define HDN_ITEMCLICKA (HDN_FIRST - 2)
#define HDN_ENDTRACKA (HDN_FIRST - 1)
#define HDN_ITEMCHANGEDA (HDN_FIRST - 3)
#define NM_RCLICK (0U - 5U)

struct HDITEMA {
  UINT mask;
  int cxy;  // the width
  LPSTR pszText;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
};

struct NMHEADERA {
  NMHDR hdr;
  int iItem;
  int iButton;     // 0 left, 1 right
  HDITEMA* pitem;  // HDN_ENDTRACKA: the width the drag ended at
};

// How near a divider (either side, pixels) a press takes hold of it.
inline constexpr int HEADER_DIVIDER_GRIP = 3;

// Registers the class once.
BOOL HeaderRegisterClass();
