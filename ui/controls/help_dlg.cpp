/*
 * Turns right clicks and help requests into help for one control or for the whole dialog.
 * OnContextMenu settles which window was meant, keeps it in m_hitWnd with its id in m_hitId, and
 * shows a menu; a later What's This command reaches HelpForTarget, which uses the kept window. The
 * help handlers first ask HelpPairs for the table and do nothing more without one.
 */
#include "ui/controls/help_dlg.h"

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_resources.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/wnd/menu.h"
#include "framework/wnd/wm_entries.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/help/help.h"
#include "platform/user/input.h"
#include "platform/user/rect.h"

IMPLEMENT_DYNAMIC(CHelpDlg, CPlacedDlg)

BEGIN_MESSAGE_MAP(CHelpDlg, CPlacedDlg)
  ON_WM_CREATE()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_HELP, &CHelpDlg::OnHelpInfo)
  ON_COMMAND(ID_WHATS_THIS, &CHelpDlg::HelpForTarget)
  ON_COMMAND(ID_HELP, &CHelpDlg::HelpTopic)
  ON_COMMAND(ID_HELP_BUTTON, &CHelpDlg::HelpButton)
END_MESSAGE_MAP()

namespace {

constexpr LONG WS_EX_CONTEXTHELP_STYLE = 0x400;  // the caption's help button
// The id -1, common for labels in dialog templates, as a 16-bit value.
constexpr int STATIC_ID = 0xFFFF;

const char* HelpFile() {
  const CWinApp* app = AfxGetApp();
  return app ? app->m_pszHelpFilePath : nullptr;
}

// Group boxes are of the Button class too, which is why ControlAt asks this.
bool IsButtonClass(HWND window) {
  char name[16];
  return GetClassNameA(window, name, sizeof name) && CharEqualNoCase(name, WC_BUTTONA);
}

// The control under a point of the dialog's client area: the visible child there, or, when
// that is a group box or another button, the first of the siblings after it (up to an
// invisible one or the end) whose rectangle holds the point.
HWND ControlAt(HWND dialog, POINT screen) {
  // The child lookup takes client coordinates, while the sibling test below compares screen
  // rectangles with the unconverted point.
  POINT client = screen;
  ScreenToClient(dialog, &client);
  const HWND child = ChildWindowFromPointEx(dialog, client, CWP_SKIPINVISIBLE);
  if (child == 0 || child == dialog || !IsButtonClass(child)) return child;
  // A group box can hide the controls inside it from the lookup, so they are sought among the
  // windows after it; the box itself is the answer when none holds the point.
  for (HWND next = GetWindow(child, GW_HWNDNEXT); next && next != child;
       next = GetWindow(next, GW_HWNDNEXT)) {
    if (!IsWindowVisible(next)) break;
    RECT r;
    GetWindowRect(next, &r);
    if (PtInRect(&r, screen)) return next;
  }
  return child;
}

}  // namespace

const uint32_t* HelpLoadTable(UINT id) {
  return static_cast<const uint32_t*>(HelpFindIdTable(AppGetResourceModule(), (int)id, nullptr));
}

void HelpShowWhatsThisMenu(int x, int y, CWnd* owner) {
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, ID_WHATS_THIS, ResLoadString(STR_WHATS_THIS));
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, x, y, 0, owner ? owner->m_hWnd : 0, nullptr);
  DestroyMenu(menu);
}

CHelpDlg::CHelpDlg(UINT templateId, UINT menuId, const uint32_t* menuTable, int option,
                   CWnd* parent)
    : CPlacedDlg(templateId, parent),
      m_menuId((int32_t)menuId),
      m_menuTable(menuTable),
      m_option(option) {}

int CHelpDlg::OnPrepareControlMenu(int, int, int, CMenu*) { return 0; }

int CHelpDlg::InitHelpStyle(LPCREATESTRUCTA) {
  const int result = (int)Default();
  ModifyStyleEx(0, WS_EX_CONTEXTHELP_STYLE);
  SendMessage(WM_SETFONT, (WPARAM)UiGetFont(), FALSE);
  return result;
}

void CHelpDlg::OnContextMenu(CWnd* window, CPoint point) {
  // The window clicked; the keyboard's request (-1, -1) points at its centre.
  m_hitWnd = window ? window->m_hWnd : m_hWnd;
  if (point.x == -1 && point.y == -1) {
    RECT r;
    ::GetWindowRect(m_hitWnd, &r);
    point = CPoint(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
  }
  // A click on a disabled control or a transparent label arrives at the dialog itself, so the
  // control is looked up by the point.
  if (m_hitWnd == m_hWnd)
    if (const HWND control = ControlAt(m_hWnd, point)) m_hitWnd = control;
  // A static label stands for the control after it.
  m_hitId = ::GetDlgCtrlID(m_hitWnd);
  if (m_hitId == STATIC_ID) {
    if (const HWND next = ::GetWindow(m_hitWnd, GW_HWNDNEXT)) m_hitWnd = next;
    m_hitId = ::GetDlgCtrlID(m_hitWnd);
  }
  if (m_hitWnd == m_hWnd) {
    Default();
    return;
  }
  // The control's own menu when the table names it (or a sub-menu is forced).
  if (m_menuId && m_menuTable) {
    // -1 means not listed, since 0 is a valid sub-menu index. With the pair (1001, 2) in the
    // table, a click on control 1001 gives found 2.
    int found = -1;
    for (const uint32_t* pair = m_menuTable; pair[0] != 0; pair += 2)
      if ((int32_t)pair[0] == m_hitId) {
        found = (int)pair[1];
        break;
      }
    if (found >= 0 || m_forcedSubMenu != 0) {
      CMenu menu;
      // Loaded anew for each click, so the items appended below do not pile up.
      if (menu.Attach(LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(m_menuId)))) {
        CMenu* sub = menu.GetSubMenu(m_forcedSubMenu ? m_forcedSubMenu : found);
        if (sub && sub->m_hMenu) {
          sub->AppendMenu(MF_SEPARATOR);
          sub->AppendMenu(MF_STRING, ID_WHATS_THIS, ResLoadString(STR_WHATS_THIS));
          OnPrepareControlMenu(point.x, point.y, m_hitId, sub);
          sub->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
        }
      }
      // A forced sub-menu serves one click, even when the menu could not be loaded.
      m_forcedSubMenu = 0;
      return;
    }
  }
  HelpShowWhatsThisMenu(point.x, point.y, this);
}

const uint32_t* CHelpDlg::HelpPairs(DWORD* topic) const {
  const uint32_t* table = HelpLoadTable(m_nIDTemplate);
  *topic = m_nIDTemplate;
  // A first id of 0 is read as the header, not as the end. From 0, 500, 1001, 7, 0 come topic 500
  // and a pointer to 1001.
  if (table && table[0] == 0) {
    *topic = table[1];
    table += 2;
  }
  return table;
}

LRESULT CHelpDlg::OnHelpInfo(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  const HWND item = info ? (HWND)info->hItemHandle : 0;
  // Only a descendant of the dialog counts as an item; for the dialog itself or a foreign handle
  // the pointer decides.
  if (item && item != m_hWnd && ::IsChild(m_hWnd, item)) return HelpForItem(info);
  return HelpAtCursor();
}

int CHelpDlg::HelpForItem(const HELPINFO* info) {
  DWORD topic = 0;
  const uint32_t* pairs = HelpPairs(&topic);
  if (pairs == nullptr) return 0;
  // HELP_WM_HELP has the help engine look up the window's control id in the pairs, so they must
  // start after the header.
  WinHelpA((HWND)info->hItemHandle, HelpFile(), HELP_WM_HELP, (ULONG_PTR)pairs);
  return 1;
}

int CHelpDlg::HelpAtCursor() {
  DWORD topic = 0;
  const uint32_t* pairs = HelpPairs(&topic);
  if (pairs == nullptr) return 0;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(&p);
  const HWND child = ChildWindowFromPointEx(m_hWnd, p, CWP_SKIPINVISIBLE);
  // The lookup gives null for a pointer outside the client area; the dialog's own window is then
  // used.
  WinHelpA(child ? child : m_hWnd, HelpFile(), HELP_WM_HELP, (ULONG_PTR)pairs);
  return 1;
}

void CHelpDlg::HelpForTarget() {
  DWORD topic = 0;
  // Before the first right click m_hitWnd is 0 and the command does nothing.
  if (const uint32_t* pairs = HelpPairs(&topic); pairs && m_hitWnd)
    WinHelpA(m_hitWnd, HelpFile(), HELP_WM_HELP, (ULONG_PTR)pairs);
}

void CHelpDlg::HelpTopic() {
  DWORD topic = 0;
  // The table only has to exist here: what is opened is the header's topic, or the template id
  // when there is no header.
  if (HelpPairs(&topic))
    WinHelpA(m_hitWnd ? m_hitWnd : m_hWnd, HelpFile(), HELP_CONTEXT, topic);
}

void CHelpDlg::HelpButton() {
  DWORD topic = 0;
  if (HelpPairs(&topic)) {
    const HWND button = ::GetDlgItem(m_hWnd, (int)ID_HELP_BUTTON);
    WinHelpA(button ? button : m_hWnd, HelpFile(), HELP_CONTEXT, topic);
  }
}
