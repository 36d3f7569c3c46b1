// What's This help of dialogs: F1 (WM_HELP) and a right click (WM_CONTEXTMENU) on a control
// show the help of that control through the help engine, by the dialog's table of (control id,
// help context id) pairs, a resource of type 4096 named by the template id in the dialog's
// module, used in place. Also the topics and the contents of the application's help file.
#pragma once
#include "platform/user/messages.h"

class CWnd;

inline constexpr UINT HELP_TABLE_TYPE = 4096;
inline constexpr char HELP_FILE_NAME[] = "limner.hlp";  // in the program folder
// Sent to a dialog's owner with the dialog (wParam) and the help context that applies while
// it is up (lParam), and with 0 when it no longer applies.
inline constexpr UINT UI_MSG_HELP_CONTEXT = 20624;

// The dialog's table, or null when it has none; `handleOut` (may be null) gets the loaded
// resource when there is one.
const void* HelpFindIdTable(HINSTANCE module, int templateId, HGLOBAL* handleOut);
// For WM_HELP: the help of the item the help information names, when the dialog has a table.
// 1 in every case.
int HelpWhatsThis(HINSTANCE module, LPCSTR helpFile, WPARAM wParam, const HELPINFO* info,
                  int templateId);
// For WM_CONTEXTMENU (`point` the packed screen position): 0 when the point lies outside the
// window's client area (the caller handles the click); otherwise the help of the window when
// the dialog has a table, and 1.
int HelpContextMenu(HINSTANCE module, LPCSTR helpFile, HWND window, LPARAM point, int templateId);
int HelpContextMenuWnd(HINSTANCE module, LPCSTR helpFile, CWnd* windowObject, int x, int y,
                       int templateId);
// The topic of `contextId` in the help file.
BOOL HelpShowTopic(LPCSTR helpFile, HWND window, DWORD contextId);
// The contents of the help file in the program folder.
BOOL HelpShowFinder(HWND window);
// The application's help file path, cut to `size` - 1 bytes; its length (an empty text and 0
// when there is none).
int AppGetHelpPath(LPSTR buffer, int size);
// The topic of `contextId` in the application's help file.
BOOL AppShowHelpTopic(HWND window, DWORD contextId);
