// The tree-view control: items in a hierarchy, each with a text, two images of the control's
// image list (normal and selected), a children flag and a data value; with TVS_CHECKBOXES each
// item has a check box left of its image (state image 1 clear, 2 checked, 0 none), which a click
// on it or the space bar on the selected item turns over, telling the parent (TVN_ITEMCHANGED;
// boxes set by TVM_SETITEM are not told). Folders expand and
// collapse by their button, a double click or the arrow keys; one item is selected (the caret)
// and another may carry the drop highlight. The parent hears of a changed selection, of an
// item expanded or collapsed, of a double click, of a right click (the item under the pointer
// carries the drop highlight while it is told), of a drag begun with either button and of a
// label edit begun and ended (WM_NOTIFY). WM_VSCROLL's
// line steps scroll the rows (no further than the last row fits). The image list stays its
// setter's.
#pragma once
#include "platform/base/types.h"
#include "platform/comctl/imagelist.h"
#include "platform/user/messages.h"

#define WC_TREEVIEWA "SysTreeView32"

struct TREEITEM_;
typedef TREEITEM_* HTREEITEM;

#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)  // by text, without regard to case

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_CHECKBOXES 0x0100

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

#define TVIS_SELECTED 0x0002
#define TVIS_DROPHILITED 0x0008
#define TVIS_EXPANDED 0x0020
#define TVIS_STATEIMAGEMASK 0xF000
#define INDEXTOSTATEIMAGEMASK(i) (UINT(i) << 12)  // as the list view has it

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL)
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200

#define TVSIL_NORMAL 0

#define TV_FIRST 0x1100
#define TVM_INSERTITEMA (TV_FIRST + 0)   // lParam: TVINSERTSTRUCTA*; answers the item or 0
#define TVM_DELETEITEM (TV_FIRST + 1)    // lParam: the item with its subtree, TVI_ROOT: all
#define TVM_EXPAND (TV_FIRST + 2)        // wParam: TVE_*; lParam: the item
#define TVM_GETITEMRECT (TV_FIRST + 4)   // wParam: TRUE for the text only; lParam: RECT* whose
                                         // first field holds the item; FALSE when not shown
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)  // lParam: the list; answers the previous one
#define TVM_GETNEXTITEM (TV_FIRST + 10)  // wParam: TVGN_*; lParam: the item it starts from
#define TVM_SELECTITEM (TV_FIRST + 11)   // wParam: TVGN_CARET or TVGN_DROPHILITE; lParam: item
#define TVM_GETITEMA (TV_FIRST + 12)     // lParam: TVITEMA* naming its item
#define TVM_SETITEMA (TV_FIRST + 13)
#define TVM_EDITLABELA (TV_FIRST + 14)   // lParam: the item; answers the edit control or 0
#define TVM_GETEDITCONTROL (TV_FIRST + 15)
#define TVM_HITTEST (TV_FIRST + 17)      // lParam: TVHITTESTINFO*; answers the item or 0
#define TVM_CREATEDRAGIMAGE (TV_FIRST + 18)  // lParam: the item; answers a list of one image of
                                             // it (from an indent left of its text), the caller's
#define TVM_SORTCHILDREN (TV_FIRST + 19)  // lParam: the parent (TVI_ROOT: the top); its children
                                          // in text order without regard to case (wParam: also theirs)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_ENDEDITLABELNOW (TV_FIRST + 22)  // wParam: TRUE drops the text

#define TVN_FIRST (0U - 400U)
#define TVN_SELCHANGINGA (TVN_FIRST - 1)  // a nonzero answer keeps the old selection
#define TVN_SELCHANGEDA (TVN_FIRST - 2)
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6)  // itemNew: the item, its new state; action: TVE_*
#define TVN_ITEMCHANGEDA (TVN_FIRST - 18)  // NMTVITEMCHANGE: a check box the user turned over
#define TVN_BEGINDRAGA (TVN_FIRST - 7)
#define TVN_BEGINRDRAGA (TVN_FIRST - 8)
#define TVN_BEGINLABELEDITA (TVN_FIRST - 10)  // a nonzero answer refuses the edit
#define TVN_ENDLABELEDITA (TVN_FIRST - 11)    // pszText null: cancelled; a nonzero answer
                                              // gives the item the text
#define NM_DBLCLK (0U - 3U)  // a nonzero answer keeps the item from expanding or collapsing
#define NM_RCLICK (0U - 5U)  // a zero answer has the control send itself WM_CONTEXTMENU

struct TVITEMA {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};

struct TVINSERTSTRUCTA {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMA item;
};

struct NMTREEVIEWA {
  NMHDR hdr;
  UINT action;
  TVITEMA itemOld;
  TVITEMA itemNew;
  POINT ptDrag;
};

struct NMTVITEMCHANGE {
  NMHDR hdr;
  UINT uChanged;  // TVIF_STATE
  HTREEITEM hItem;
  UINT uStateNew;
  UINT uStateOld;
  LPARAM lParam;
};

struct NMTVDISPINFOA {
  NMHDR hdr;
  TVITEMA item;
};

struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};

// Every item's row is this much higher than the taller of the font and the images; a level
// stands this far right of its parent's.
inline constexpr int TREE_ROW_EXTRA = 2;
inline constexpr int TREE_DEFAULT_INDENT = 19;

// Registers the class once.
BOOL TreeViewRegisterClass();
