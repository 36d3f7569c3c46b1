/*
 * Turns help requests into WinHelpA calls. The dialog handlers first fetch the template's id table
 * through HelpFindIdTable and show nothing when there is none, while the topic functions pass a
 * context id directly. The help file is named by the caller, by the application object, or, for
 * the contents, by the program folder.
 */
#include "foundation/ui/context_help.h"

#include <cstring>

#include "foundation/install.h"
#include "framework/doc/app.h"
#include "framework/wnd/wnd.h"
#include "platform/base/codepage.h"
#include "platform/help/help.h"
#include "platform/resource/resource.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"

const void* HelpFindIdTable(HINSTANCE module, int templateId, HGLOBAL* handleOut) {
  if (handleOut) *handleOut = 0;
  const HRSRC res = FindResourceA(module, UINT(templateId), HELP_TABLE_TYPE);
  if (res == 0) return nullptr;
  const HGLOBAL data = LoadResource(module, res);
  if (handleOut) *handleOut = data;
  // This is the module's resource memory: callers must not free it or write to it.
  return LockResource(data);
}

int HelpWhatsThis(HINSTANCE module, LPCSTR helpFile, WPARAM, const HELPINFO* info,
                  int templateId) {
  if (const void* table = HelpFindIdTable(module, templateId, nullptr); table && info)
    WinHelpA(HWND(info->hItemHandle), helpFile, HELP_WM_HELP, (ULONG_PTR)table);
  return 1;
}

int HelpContextMenu(HINSTANCE module, LPCSTR helpFile, HWND window, LPARAM point, int templateId) {
  // These macros keep the sign, which matters on a monitor left of or above the primary one, where
  // screen coordinates are negative.
  POINT p = {GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  ScreenToClient(window, &p);
  RECT client;
  GetClientRect(window, &client);
  if (!PtInRect(&client, p)) return 0;
  if (const void* table = HelpFindIdTable(module, templateId, nullptr))
    WinHelpA(window, helpFile, HELP_CONTEXTMENU, (ULONG_PTR)table);
  return 1;
}

int HelpContextMenuWnd(HINSTANCE module, LPCSTR helpFile, CWnd* windowObject, int x, int y,
                       int templateId) {
  return HelpContextMenu(module, helpFile, windowObject ? windowObject->m_hWnd : 0,
                         MAKELPARAM(x, y), templateId);
}

BOOL HelpShowTopic(LPCSTR helpFile, HWND window, DWORD contextId) {
  return WinHelpA(window, helpFile, HELP_CONTEXT, contextId);
}

BOOL HelpShowFinder(HWND window) {
  char path[MAX_PATH];
  // The test leaves room for the terminator: the name has 10 characters, so with MAX_PATH at 260
  // the folder may take up to 249.
  if (!InstGetProgramDir(path, MAX_PATH) ||
      std::strlen(path) + std::strlen(HELP_FILE_NAME) >= sizeof path)
    return FALSE;
  std::strcat(path, HELP_FILE_NAME);
  return WinHelpA(window, path, HELP_FINDER, 0);
}

int AppGetHelpPath(LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const CWinApp* app = AfxGetApp();
  lstrcpynA(buffer, app && app->m_pszHelpFilePath ? app->m_pszHelpFilePath : "", size);
  return int(std::strlen(buffer));
}

BOOL AppShowHelpTopic(HWND window, DWORD contextId) {
  char helpFile[MAX_PATH];
  AppGetHelpPath(helpFile, sizeof helpFile);
  return HelpShowTopic(helpFile, window, contextId);
}
