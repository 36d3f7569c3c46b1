// The item-list window's class for dialog templates and the dialog API over it.
#include "foundation/app_handles.h"
#include "framework/core/module_state.h"
#include "foundation/ui/ui_classes.h"
#include "framework/wnd/wnd.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/item_wnd.h"

namespace {

// A window of the class is a plain default window until ItemWndAttach subclasses it.
LRESULT CALLBACK ItemClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

BOOL RegisterFor(HINSTANCE module) {
  WNDCLASSA wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC;
  wc.lpfnWndProc = ItemClassProc;
  wc.lpszClassName = ITEM_WND_CLASS;
  return UiRegisterClassFor(wc, module);
}

int Attach(const ItemGridDesc* desc, HWND dialog, int id, ItemWndDrawProc cellDraw,
           void* cellData) {
  if (desc == nullptr || ::GetDlgItem(dialog, id) == 0) return 0;
  auto* wnd = new CItemListWndCb;
  if (!wnd->SubclassDlgItem(UINT(id), CWnd::FromHandle(dialog))) {
    delete wnd;
    return 0;
  }
  wnd->m_autoDelete = 1;
  wnd->m_drawFn = desc->drawFn;
  wnd->m_cellDrawFn = cellDraw;
  wnd->m_cellDrawData = cellData;
  wnd->Setup(*desc);
  return 1;
}

}  // namespace

BOOL ItemWndRegisterClass() {
  const HINSTANCE resources = AppGetResourceModule(), instance = AfxGetInstanceHandle();
  BOOL ok = RegisterFor(resources);
  if (instance != resources) ok = RegisterFor(instance) && ok;
  return ok;
}

int ItemWndAttach(const ItemGridDesc* desc, HWND dialog, int id) {
  return Attach(desc, dialog, id, nullptr, nullptr);
}

int ItemWndAttachCellDraw(const ItemGridDesc* desc, HWND dialog, int id, ItemWndDrawProc cellDraw,
                          void* cellData) {
  return Attach(desc, dialog, id, cellDraw, cellData);
}

CItemListWnd* ItemWndFromHandle(HWND window) {
  CWnd* wnd = CWnd::FromHandlePermanent(window);
  return wnd && wnd->IsKindOf(RUNTIME_CLASS(CItemListWnd)) ? static_cast<CItemListWnd*>(wnd)
                                                           : nullptr;
}

int ItemWndGetValue(HWND window) {
  CItemListWnd* wnd = ItemWndFromHandle(window);
  return wnd ? wnd->m_value : ITEM_NONE;
}

int ItemWndSetCurrent(HWND window, int item) {
  CItemListWnd* wnd = ItemWndFromHandle(window);
  if (wnd == nullptr) return 0;
  wnd->SetCurrent(item, FALSE);
  return 1;
}

int ItemWndGetCurrent(HWND window) {
  CItemListWnd* wnd = ItemWndFromHandle(window);
  return wnd ? wnd->m_hover : ITEM_NONE;
}

void ItemWndSetCount(HWND window, int count) {
  CItemListWnd* wnd = ItemWndFromHandle(window);
  if (wnd == nullptr || wnd->m_desc == nullptr) return;
  wnd->m_desc->itemCount = count;
  CItemPopupWnd* popup = ItemPopupCurrent();
  if (popup && popup->m_owner == wnd && popup->m_panel) {
    popup->m_panel->SetItemCount(count);
    popup->m_panel->UpdateScrollBars(0);
  }
}
