/*
 * Keeps a tab control and a table of page dialogs in step: entry i of the table is the page of tab
 * i. The set is reached by locking the dialog's window data, so that block and its `tabCtrl` must
 * be filled in before TabPagesBuild runs. Pages are created hidden; TabPagesSelect alone shows one
 * and remembers it in `curPage`. Inserting and removing shift the table at the same index as the
 * tab, and `pages` is refreshed after a resize because the block may have moved.
 */
#include "ui/controls/tab_pages.h"

#include <cstring>

#include "foundation/ui/ui_kit.h"
#include "foundation/ui/window_data.h"
#include "platform/comctl/imagelist.h"
#include "platform/comctl/tab.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

// With base units of 8 by 16 pixels one unit is 2 pixels either way, so UnitX(2) is 4 and UnitY(6)
// is 12. The division comes first and drops any remainder.
int UnitX(int n) { return n * (LOWORD(GetDialogBaseUnits()) / 4); }
int UnitY(int n) { return n * (HIWORD(GetDialogBaseUnits()) / 8); }

// Where a page's top-left goes: below the tab row, in the dialog's client coordinates (or the
// tab control's when the pages are its children).
POINT PageOrigin(HWND dialog, HWND tab, int pagesInDialog) {
  RECT row = {};
  SendMessageA(tab, TCM_GETITEMRECT, 0, LPARAM(&row));
  const int rowHeight = row.bottom - row.top;
  if (!pagesInDialog) return {UnitX(2), rowHeight + UnitY(6)};
  RECT r = {};
  GetWindowRect(tab, &r);
  POINT topLeft = {r.left, r.top};
  // The page is a sibling of the tab control here, so the control's screen corner is turned into
  // dialog coordinates. With base units 8 by 16, a control at (4, 4) and a row of 20 give (4 + 4,
  // 4 + 20 + 12) = (8, 36).
  ScreenToClient(dialog, &topLeft);
  return {topLeft.x + UnitX(2), topLeft.y + rowHeight + UnitY(6)};
}

UINT ScreenDepthFlags() {
  const HDC screen = GetDC(0);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(0, screen);
  switch (bits) {
    case 8: return ILC_COLOR8;
    case 16: return ILC_COLOR16;
    case 24: return ILC_COLOR24;
    default: return ILC_COLOR;
  }
}

// The tabs' images: `count` at least, else none (0).
HIMAGELIST MakeImages(int count, UINT bitmapId, HINSTANCE module, int masked,
                      UINT maskBitmapId) {
  const HIMAGELIST list = ImageList_Create(TAB_PAGE_IMAGE_SIZE, TAB_PAGE_IMAGE_SIZE,
                                           ScreenDepthFlags() | (masked ? ILC_MASK : 0), count,
                                           count);
  if (list == 0) return 0;
  const HBITMAP image = UiLoadMappedBitmap(module, bitmapId, g_uiKitSysColorMap,
                                           UI_KIT_SYS_MAP_COUNT, 0, 0);
  const HBITMAP mask = masked ? LoadBitmapA(module, maskBitmapId) : 0;
  // The list copies the pixels and works out the number of images from the bitmap's width: a strip
  // 92 wide gives 92 / 23 = 4. Both bitmaps can therefore go at once, and a bitmap that failed to
  // load shows up in the count below.
  ImageList_Add(list, image, mask);
  if (image) DeleteObject(image);
  if (mask) DeleteObject(mask);
  if (ImageList_GetImageCount(list) < count) {
    ImageList_Destroy(list);
    return 0;
  }
  return list;
}

// The page of a description: hidden, at `origin`.
HWND MakePage(HWND parent, const TabPageDesc& desc, HINSTANCE module, POINT origin) {
  const HWND page = CreateDialogParamA(module, MAKEINTRESOURCEA(desc.templateId & 0xFFFF),
                                       parent, desc.proc, 0);
  if (page == 0) return 0;
  SetWindowPos(page, 0, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(page, SW_HIDE);
  return page;
}

void InsertTab(HWND tab, int at, const TabPageDesc& desc, bool withImage) {
  char caption[TAB_PAGE_CAPTION_MAX];
  std::memcpy(caption, desc.caption, sizeof caption);
  // A caption that fills all 32 bytes has no terminator, so the last byte is forced to 0 and 31
  // characters remain.
  caption[TAB_PAGE_CAPTION_MAX - 1] = 0;
  TCITEMA item = {};
  item.mask = TCIF_TEXT | (withImage ? TCIF_IMAGE : 0);
  item.pszText = caption;
  item.cchTextMax = int(std::strlen(caption));
  item.iImage = int(desc.image);
  SendMessageA(tab, TCM_INSERTITEMA, WPARAM(at), LPARAM(&item));
}

}  // namespace

HWND TabPagesCreateControl(HWND parent, DWORD extraStyle, int id, HINSTANCE instance, int x,
                           int y, int width, int height) {
  if (!TabRegisterClass()) return 0;
  RECT client = {};
  GetClientRect(parent, &client);
  if (x == 0) x = UnitX(2);
  if (y == 0) y = UnitY(2);
  // For a client area of 400 by 300 and base units 8 by 16, four zeros give 4, 4, 392 and 264.
  if (width == 0) width = client.right - UnitX(4);
  if (height == 0) height = client.bottom - UnitY(18);
  // WS_CLIPSIBLINGS keeps the control from painting over pages that are the dialog's children, as
  // those are its siblings.
  return CreateWindowExA(0, WC_TABCONTROLA, "",
                         extraStyle | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP |
                             TCS_TOOLTIPS,
                         x, y, width, height, parent, HMENU(UINT_PTR(id)), instance, nullptr);
}

int TabPagesCreate(HWND dialog, const TabPageDesc* pages, int count, UINT bitmapId,
                   HINSTANCE module) {
  return TabPagesBuild(dialog, pages, count, bitmapId, module, 1, 0, 0);
}

int TabPagesBuild(HWND dialog, const TabPageDesc* pages, int count, UINT bitmapId,
                  HINSTANCE module, int pagesInDialog, int masked, UINT maskBitmapId) {
  auto* set = static_cast<TabPageSet*>(WndDataLock(dialog));
  if (set == nullptr || (pages == nullptr && count > 0) || count < 0) {
    WndDataUnlock(dialog);
    return 0;
  }
  void* table = nullptr;
  // An empty set still gets one slot, so TabPagesInsert has a block to grow.
  if (!MemBlockAllocLock(&set->pagesBlock, &table, size_t(count ? count : 1) * sizeof(HWND))) {
    WndDataUnlock(dialog);
    return 0;
  }
  set->pages = static_cast<HWND*>(table);

  // The images, when asked for: as many as pages, or no pages at all.
  HIMAGELIST images = 0;
  if (bitmapId) {
    images = MakeImages(count, bitmapId, module, masked, maskBitmapId);
    if (images == 0) {
      MemBlockRelease(&set->pagesBlock);
      set->pages = nullptr;
      WndDataUnlock(dialog);
      return 0;
    }
    SendMessageA(set->tabCtrl, TCM_SETIMAGELIST, 0, LPARAM(images));
  }
  set->pageCount = count;
  // The row's height is the one with the images, so that no page covers the tabs.
  const POINT origin = PageOrigin(dialog, set->tabCtrl, pagesInDialog);
  const HWND parent = pagesInDialog ? dialog : set->tabCtrl;
  for (int i = 0; i < count; ++i) {
    InsertTab(set->tabCtrl, i, pages[i], images != 0);
    set->pages[i] = MakePage(parent, pages[i], module, origin);
  }
  // Selecting by message sends no TCN_SELCHANGE, so the page has to be shown by the explicit
  // TabPagesSelect call below, which takes its own lock.
  SendMessageA(set->tabCtrl, TCM_SETCURSEL, 0, 0);
  WndDataUnlock(dialog);
  TabPagesSelect(dialog);
  return 1;
}

int TabPagesSelect(HWND dialog) {
  auto* set = static_cast<TabPageSet*>(WndDataLock(dialog));
  if (set == nullptr) return 0;
  const int sel = int(SendMessageA(set->tabCtrl, TCM_GETCURSEL, 0, 0));
  if (sel >= 0 && sel < set->pageCount) {
    // The keys that went to the page left go to the one shown.
    const HWND focus = GetFocus();
    const HWND left = set->curPage;
    // Worked out before the old page is hidden and disabled, since that can take the focus away
    // from its controls.
    const bool keysInPage = left && focus && (focus == left || IsChild(left, focus));
    if (set->curPage) {
      ShowWindow(set->curPage, SW_HIDE);
      EnableWindow(set->curPage, FALSE);
    }
    // A tab whose page could not be created has a null entry; `curPage` then stays and the same
    // page is shown again.
    if (set->pages[sel]) set->curPage = set->pages[sel];
    if (set->curPage) {
      // Raised above its siblings, so that a tab control in the same dialog does not cover it.
      SetWindowPos(set->curPage, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      ShowWindow(set->curPage, SW_SHOW);
      EnableWindow(set->curPage, TRUE);
    }
    if (keysInPage && set->curPage != left) TabFocusPage(set->tabCtrl, set->curPage);
  }
  WndDataUnlock(dialog);
  return 1;
}

int TabPagesInsert(HWND dialog, int position, const TabPageDesc* page, HINSTANCE module,
                   int withImage) {
  auto* set = static_cast<TabPageSet*>(WndDataLock(dialog));
  // A position equal to the page count is allowed and appends.
  if (set == nullptr || page == nullptr || position < 0 || position > set->pageCount) {
    WndDataUnlock(dialog);
    return 0;
  }
  void* table = set->pages;
  if (!MemBlockReallocLock(&set->pagesBlock, &table, size_t(set->pageCount + 1) * sizeof(HWND))) {
    WndDataUnlock(dialog);
    return 0;
  }
  set->pages = static_cast<HWND*>(table);
  // With 4 pages and position 1, the 3 handles in slots 1 to 3 move to 2 to 4. The ranges overlap,
  // which memmove allows. `curPage` holds a handle, not an index, so it needs no change.
  std::memmove(set->pages + position + 1, set->pages + position,
               size_t(set->pageCount - position) * sizeof(HWND));
  ++set->pageCount;
  InsertTab(set->tabCtrl, position, *page, withImage != 0);
  set->pages[position] = MakePage(dialog, *page, module, PageOrigin(dialog, set->tabCtrl, 1));
  WndDataUnlock(dialog);
  return 1;
}

int TabPagesRemove(HWND dialog, int index) {
  auto* set = static_cast<TabPageSet*>(WndDataLock(dialog));
  if (set == nullptr || index < 0 || index >= set->pageCount) {
    WndDataUnlock(dialog);
    return 0;
  }
  SendMessageA(set->tabCtrl, TCM_DELETEITEM, WPARAM(index), 0);
  const HWND page = set->pages[index];
  // The shown page goes: nothing is shown until the next select, which must not touch it.
  if (page && page == set->curPage) set->curPage = 0;
  if (page) DestroyWindow(page);
  // Removing index 1 of 4 moves 4 - 1 - 1 = 2 handles down; removing the last moves none.
  std::memmove(set->pages + index, set->pages + index + 1,
               size_t(set->pageCount - index - 1) * sizeof(HWND));
  --set->pageCount;
  void* table = set->pages;
  const int ok = MemBlockReallocLock(&set->pagesBlock, &table,
                                     size_t(set->pageCount ? set->pageCount : 1) * sizeof(HWND));
  if (ok) set->pages = static_cast<HWND*>(table);
  WndDataUnlock(dialog);
  return ok ? 1 : 0;
}

LRESULT TabPagesBroadcast(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool hasResult = TabMsgHasResult(message);
  LRESULT result = hasResult ? 1 : 0;
  auto* set = static_cast<TabPageSet*>(WndDataLock(dialog));
  if (set == nullptr) return result;
  for (int i = 0; i < set->pageCount; ++i) {
    const LRESULT answer = SendMessageA(set->pages[i], message, wParam, lParam);
    // The AND is bitwise on a start of 1, so the answers 1, 0, 1 give 0, and so does an answer of
    // 2, whose lowest bit is clear.
    if (hasResult) result &= answer;
  }
  WndDataUnlock(dialog);
  return result;
}

void TabPagesDestroy(HWND dialog) {
  auto* set = static_cast<TabPageSet*>(WndDataLock(dialog));
  if (set == nullptr) return;
  for (int i = 0; i < set->pageCount; ++i)
    if (set->pages[i]) DestroyWindow(set->pages[i]);
  MemBlockRelease(&set->pagesBlock);
  set->pages = nullptr;
  set->pageCount = 0;
  set->curPage = 0;
  if (set->tabCtrl) {
    const auto images = HIMAGELIST(SendMessageA(set->tabCtrl, TCM_GETIMAGELIST, 0, 0));
    // The control lets go of the list before it is destroyed, so it is not left drawing from a
    // dead handle.
    SendMessageA(set->tabCtrl, TCM_SETIMAGELIST, 0, 0);
    if (images) ImageList_Destroy(images);
  }
  WndDataUnlock(dialog);
  // The set lives in this block, so the block goes last and `set` is invalid from here on.
  WndDataFree(dialog);
}

bool TabMsgHasResult(UINT message) {
  switch (message) {
    case WM_DESTROY:
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_COMMAND: return true;
    default: return message >= 0x5000 && message <= 0x5FFF;
  }
}

HWND WndGetParentSafe(HWND window) { return window ? GetParent(window) : 0; }
