// Tab-page sets: a plain dialog with a tab control shows one modeless child dialog (a page) per
// tab, each made from its own template and dialog procedure. The set lives in the dialog's
// window data block (the dialog allocates it with WndDataAlloc, stores its tab control in
// `tabCtrl` and calls TabPagesCreate); the pages, the page table and the tabs' image list
// belong to the set and go with TabPagesDestroy. Pages are placed in the dialog units of the
// system dialog base units; tab images are 23 x 23 cells of one bitmap. GUI thread only.
#pragma once
#include <cstdint>

#include "foundation/memory/mem_block.h"
#include "platform/base/types.h"
#include "platform/user/dialog.h"

inline constexpr int TAB_PAGE_IMAGE_SIZE = 23;
inline constexpr int TAB_PAGE_CAPTION_MAX = 32;

struct TabPageSet {
  HWND tabCtrl;
  HWND curPage;  // the page shown, or null
  HWND* pages;   // one page a tab, in tab order: the locked data of pagesBlock
  MemBlock* pagesBlock;
  int32_t pageCount;
};

struct TabPageDesc {
  uint32_t templateId;  // the low 16 bits are used
  DLGPROC proc;
  uint32_t image;       // the tab's image in the image list
  char caption[TAB_PAGE_CAPTION_MAX];
};

// A tab control (empty text) with `extraStyle` + WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS,
// WS_TABSTOP and TCS_TOOLTIPS; a 0 among x, y, width and height is 2 x units, 2 y units, the
// client's right less 4 x units, its bottom less 18 y units.
HWND TabPagesCreateControl(HWND parent, DWORD extraStyle, int id, HINSTANCE instance, int x,
                           int y, int width, int height);
// TabPagesBuild with the pages as the dialog's children and no mask.
int TabPagesCreate(HWND dialog, const TabPageDesc* pages, int count, UINT bitmapId,
                   HINSTANCE module);
// Makes a tab and a hidden page for each description and selects tab 0; with a bitmap id the
// tabs carry its 23 x 23 images (masked by `maskBitmapId` with `masked`). 1, or 0 with no
// pages made when the page table cannot be had or the bitmap holds fewer images than pages.
int TabPagesBuild(HWND dialog, const TabPageDesc* pages, int count, UINT bitmapId,
                  HINSTANCE module, int pagesInDialog, int masked, UINT maskBitmapId);
// Shows the page of the tab control's selection, the one shown before hidden and disabled (a
// focus in it goes to the page shown); a selection outside the pages changes nothing. 0 when
// the dialog has no set.
int TabPagesSelect(HWND dialog);
// Inserts a tab and its hidden page (a child of the dialog) at `position`, at most the page
// count; `withImage` gives the tab the description's image. 0 for a larger position, a dialog
// without a set or a failed allocation.
int TabPagesInsert(HWND dialog, int position, const TabPageDesc* page, HINSTANCE module,
                   int withImage);
// Deletes tab `index` and destroys its page; the page shown goes unshown until the next
// select. 0 for an index out of range, a dialog without a set or a failed allocation.
int TabPagesRemove(HWND dialog, int index);
// Sends the message to every page. For the messages of TabMsgHasResult: 1 AND-ed with every
// page's answer (1 with no pages); else 0.
LRESULT TabPagesBroadcast(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Destroys the pages, the page table, the tabs' image list and the data block; nothing
// without a block.
void TabPagesDestroy(HWND dialog);
// WM_DESTROY, WM_MOVE, WM_SIZE, WM_CLOSE, WM_COMMAND and the private messages 0x5000-0x5FFF.
bool TabMsgHasResult(UINT message);
// The window's parent; null for a null window.
HWND WndGetParentSafe(HWND window);
