// The item list's window class and the functions for code that has only window handles.
#include "foundation/app_handles.h"
#include "foundation/ui/ui_classes.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/item_list.h"

namespace {

// Registers a window class copied from the platform's list box and puts a CItemList behind a
// window made of it, then creates and fills lists by handle. The class procedure makes the object
// on the window's first message, so a window created by class name alone works too. The handle
// functions look the object up first and answer 0 or null when there is none. g_users counts
// successful registrations, and the last ItemListUnregister removes the class.
int g_users = 0;

// A window of the class gets its list on its first message; the list belongs to the window.
LRESULT CALLBACK ItemListClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd::FromHandlePermanent(window) == nullptr) {
    auto* list = new CItemList;
    list->autoDelete = 1;
    list->Attach(window);
    list->UseListBoxProc();
  }
  return FwWndProc(window, message, wParam, lParam);
}

BOOL OwnClass(HINSTANCE module) {
  WNDCLASSA wc = {};
  return GetClassInfoA(module, ITEM_LIST_CLASS, &wc) && wc.lpfnWndProc == ItemListClassProc;
}

}  // namespace

BOOL ItemListRegister() {
  const HINSTANCE resources = AppGetResourceModule(), instance = AppGetInstance();
  if (g_users > 0) {
    ++g_users;
    return TRUE;
  }
  WNDCLASSA wc = {};
  if (GetClassInfoA(resources, ITEM_LIST_CLASS, &wc)) return OwnClass(resources);
  // The system class is the template, so that window extra bytes, cursor and style suit the list
  // box procedure that still does the basic work.
  if (!GetClassInfoA(0, WC_LISTBOXA, &wc)) return FALSE;
  wc.lpfnWndProc = ItemListClassProc;
  wc.lpszClassName = ITEM_LIST_CLASS;
  const BOOL forResources = UiRegisterClassFor(wc, resources);
  const BOOL forInstance = instance != resources && UiRegisterClassFor(wc, instance);
  if (!forResources && !forInstance) return FALSE;
  g_users = 1;
  return TRUE;
}

int ItemListUnregister() {
  if (g_users > 0 && --g_users == 0) UiUnregisterClassTwice(ITEM_LIST_CLASS, AppGetInstance());
  return 1;
}

CItemList* ItemListFromHandle(HWND list) {
  CWnd* wnd = CWnd::FromHandlePermanent(list);
  return wnd && wnd->IsKindOf(RUNTIME_CLASS(CItemList)) ? static_cast<CItemList*>(wnd) : nullptr;
}

HWND ItemListCreate(HWND parent, int left, int top, int right, int bottom, UINT id,
                    uint32_t options, int rowHeight) {
  if (CWnd::FromHandlePermanent(parent) == nullptr) return 0;
  // The low word of the style carries the ILS_ options only as far as WM_CREATE, where OnCreate
  // reads them and puts real list box styles in their place.
  const HWND window = CreateWindowExA(0, ITEM_LIST_CLASS, "", WS_CHILD | WS_VISIBLE | (options & 0xFFFF),
                                      left, top, right - left, bottom - top, parent,
                                      (HMENU)(UINT_PTR)id, AppGetInstance(), nullptr);
  CItemList* list = ItemListFromHandle(window);
  if (!list) return 0;
  // WM_CREATE has already run with the constructor's row height, so the wanted one is stored and
  // sent again here.
  list->rowHeight = rowHeight;
  // Row height 20 gives a swatch 12 high, row height 10 gives 8.
  list->swatchHeight = rowHeight > 12 ? 12 : rowHeight - 2;
  list->SendMessage(LB_SETITEMHEIGHT, 0, rowHeight);
  const HFONT font = (HFONT)SendMessageA(parent, WM_GETFONT, 0, 0);
  LOGFONTA described;
  if (font && GetObjectA(font, sizeof described, &described) > 0)
    list->SendMessage(WM_SETFONT, (WPARAM)font, FALSE);
  return window;
}

int ItemListSetColumns(HWND list, const UINT* keys, int count, const UINT* bitmapIds,
                       const int* widths) {
  CItemList* l = ItemListFromHandle(list);
  return l && l->SetColumns(keys, count, bitmapIds, widths, false) ? 1 : 0;
}

int ItemListSetColumnStrip(HWND list, const UINT* keys, int count, UINT bitmapId) {
  CItemList* l = ItemListFromHandle(list);
  return l && l->SetColumns(keys, count, &bitmapId, nullptr, true) ? 1 : 0;
}
