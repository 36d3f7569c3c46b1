/*
 * Builds a tab set holding a single empty page, whose procedure answers a few messages itself and
 * leaves the rest to the dialog manager.
 */
#include "tools/settings/tool_pages_general.h"

#include "document/tool_ids.h"
#include "foundation/app_handles.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "ui/controls/tab_pages.h"

INT_PTR ToolPage12063Proc(HWND page, UINT message, WPARAM, LPARAM) {
  LONG_PTR answer;
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_MOUSEACTIVATE: answer = MA_NOACTIVATE; break;
    case WM_HELP:
    case WM_CONTEXTMENU: answer = 1; break;
    default: return FALSE;
  }
  // A dialog procedure's return value says only whether the message was handled; the answer itself
  // travels in DWLP_MSGRESULT.
  SetWindowLongPtrA(page, DWLP_MSGRESULT, answer);
  return TRUE;
}

int AddToolPage12063(HWND window, int toolId) {
  const TabPageDesc page = {TOOL_PAGE_EMPTY, ToolPage12063Proc,
                            uint32_t(toolId == TOOL_HAND ? 9 : 0), ""};
  return TabPagesCreate(window, &page, 1, TOOL_PAGE_IMAGES, AppGetResourceModule());
}
