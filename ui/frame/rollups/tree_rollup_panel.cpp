#include "ui/frame/rollups/tree_rollup_panel.h"

#include <strings.h>

#include "foundation/ui/context_help.h"
#include "foundation/ui/menu_check.h"
#include "foundation/ui/ui_resources.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "ui/controls/value_field_api.h"
#include "ui/frame/rollups/rollup_group_panel.h"

IMPLEMENT_SERIAL(CTreeRollupPanel, CRollupPanel, 1)

CTreeRollupPanel::CTreeRollupPanel(CRollupGroupPanel* window, int panelId, UINT templateId,
                                   UINT openCommand, UINT helpId, int resizable, int pageFlag)
    : m_window(window),
      m_panelId(panelId),
      m_openCommand(openCommand),
      m_resizable(resizable),
      m_pageFlag(pageFlag) {
  m_nIDTemplate = templateId;
  m_nIDHelp = helpId;
}

BOOL CTreeRollupPanel::OnInitDialog() {
  const BOOL focus = CRollupPanel::OnInitDialog();
  m_open = 1;
  ::GetWindowRect(m_hWnd, &m_rect);
  if (HWND parent = ::GetParent(m_hWnd)) MapWindowPoints(0, parent, (LPPOINT)&m_rect, 2);
  return focus;
}

LRESULT CTreeRollupPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_proc == nullptr) {
    const LRESULT result = OwnMessage(message, wParam, lParam);
    if (message == WM_INITDIALOG && !m_pageFlag) ::PostMessageA(m_hWnd, WM_LBUTTONUP, 0, 0);
    return result;
  }
  // The framework's initialisation (the tool tip) comes first, its destruction last.
  if (message == WM_INITDIALOG) {
    const LRESULT focus = OwnMessage(message, wParam, lParam);
    UiSetFontAllTo(m_hWnd, reinterpret_cast<const void*>(uintptr_t(AfxGetInstanceHandle())), 1);
    const INT_PTR answer = m_proc(m_hWnd, message, wParam, m_initParam);
    if (!m_pageFlag) ::PostMessageA(m_hWnd, WM_LBUTTONUP, 0, 0);
    return answer == ROLLUP_NOT_CONSUMED ? focus : answer;
  }
  const HWND self = m_hWnd;
  const INT_PTR answer = m_proc(self, message, wParam, lParam);
  if (message == WM_DESTROY || answer == ROLLUP_NOT_CONSUMED)
    return OwnMessage(message, wParam, lParam);
  return answer;
}

LRESULT CTreeRollupPanel::OwnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool helps = m_open && AfxGetApp();
  switch (message) {
    case ROLLUP_MSG_BUSY:
    case ROLLUP_MSG_IDLE:
      m_busy = message == ROLLUP_MSG_BUSY;
      return 0;
    case WM_LBUTTONUP:
      if (m_window && m_window->m_rolledUp) ReturnFocus();
      break;
    case WM_MEASUREITEM:
      if (reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlType != ODT_MENU) break;
      MenuItemMeasure(m_hWnd, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      if (reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlType != ODT_MENU) break;
      MenuItemDraw(m_hWnd, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_HELP:
      return helps ? HelpWhatsThis(AfxGetResourceHandle(), AfxGetApp()->m_pszHelpFilePath, wParam,
                                   reinterpret_cast<const HELPINFO*>(lParam), int(m_nIDTemplate))
                   : 0;
    case WM_CONTEXTMENU:
      if (!helps) return 0;
      if (HelpContextMenu(AfxGetResourceHandle(), AfxGetApp()->m_pszHelpFilePath, m_hWnd, lParam,
                          int(m_nIDTemplate)))
        return 0;
      break;
    default: break;
  }
  return CRollupPanel::WindowProc(message, wParam, lParam);
}

int CTreeRollupPanel::Query() {
  if (m_proc == nullptr) return 0;
  int value = 0;
  m_proc(0, ROLLUP_MSG_QUERY, 0, LPARAM(&value));
  return value;
}

int CTreeRollupPanel::IsBusy() const {
  return m_window && !m_window->m_rolledUp ? m_busy : 0;
}

void CTreeRollupPanel::ReturnFocus() {
  CWnd* owner = m_window ? m_window->OwnerWindow() : nullptr;
  if (!m_pageFlag && owner && owner->m_hWnd) ::SetFocus(owner->m_hWnd);
}

void CTreeRollupPanel::PostNcDestroy() { m_open = 0; }

CString CTreeRollupPanel::GetCaption() {
  if (m_caption.IsEmpty()) LoadTitleFromTemplate();
  const int feed = m_caption.Find('\n');
  if (feed >= 0) {
    CString marker;
    marker.LoadString(ROLLUP_STR_MARKER);
    CString second = m_caption.Mid(feed + 1);
    const int next = second.Find('\n');
    if (next >= 0) second = second.Left(next);
    if (!marker.IsEmpty() && second == marker) {
      m_caption = m_caption.Left(feed);
      m_marked = 1;
    }
  }
  return m_caption;
}

LRESULT CTreeRollupPanel::Query5095(WPARAM wParam, LPARAM value) {
  if (m_hWnd == 0) return 0;
  LPARAM pair[2] = {value, 0};
  ::SendMessageA(m_hWnd, ROLLUP_MSG_SYSCOMMAND, wParam, (LPARAM)pair);
  return pair[1];
}

namespace {

void PutWord(CArchive& ar, int value) { ar << uint16_t(value); }
int GetWord(CArchive& ar) {
  uint16_t value = 0;
  ar >> value;
  return value;
}
int GetSigned(CArchive& ar) {
  int16_t value = 0;
  ar >> value;
  return value;
}

}  // namespace

void CTreeRollupPanel::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    if (m_hWnd) ::GetWindowRect(m_hWnd, &m_windowRect);
    for (int word : {m_panelId, int(m_nIDTemplate), int(m_openCommand), m_open, m_reserved,
                     m_resizable, m_pageFlag, int(m_nIDHelp), m_pageFlag, m_marked, m_canClose,
                     m_rect.left, m_rect.top,
                      m_rect.right, m_rect.bottom, m_windowRect.left, m_windowRect.top})
      PutWord(ar, word);
    PutWord(ar, m_resizable ? m_windowRect.right : m_windowRect.left);
    PutWord(ar, m_resizable ? m_windowRect.bottom : m_windowRect.top);
    return;
  }
  m_panelId = GetWord(ar);
  m_nIDTemplate = UINT(GetWord(ar));
  m_openCommand = UINT(GetWord(ar));
  GetWord(ar);
  m_open = 0;
  m_reserved = GetWord(ar);
  m_resizable = GetWord(ar);
  GetWord(ar);
  m_nIDHelp = UINT(GetWord(ar));
  m_pageFlag = GetWord(ar);
  m_marked = GetWord(ar);
  m_canClose = GetWord(ar);
  for (LONG* field : {&m_rect.left, &m_rect.top, &m_rect.right, &m_rect.bottom, &m_windowRect.left,
                      &m_windowRect.top, &m_windowRect.right, &m_windowRect.bottom})
    *field = GetSigned(ar);
}

namespace {

// A click on one of the page's buttons (a command with code 0 from a child control), which
// hands the keyboard back; text entry keeps it while the user types.
bool ClickedControl(HWND page, WPARAM wParam) {
  if (HIWORD(wParam) != 0) return false;
  const HWND control = ::GetDlgItem(page, LOWORD(wParam));
  if (control == 0) return false;
  char name[32] = "";
  ::GetClassNameA(control, name, sizeof name);
  for (const char* entry : {WC_EDITA, WC_COMBOBOXA, VALUE_FIELD_CLASS})
    if (strcasecmp(name, entry) == 0) return false;
  return true;
}

}  // namespace

BOOL CTreeRollupPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == ROLLUP_CMD_CLOSE && lParam == 0) {
    DestroyWindow();
    return TRUE;
  }
  if (ClickedControl(m_hWnd, wParam)) ReturnFocus();
  return CRollupPanel::OnCommand(wParam, lParam);
}

void RollupTakeLastSize(HWND page, WPARAM* wParam, LPARAM* lParam) {
  MSG later;
  while (PeekMessageA(&later, page, WM_SIZE, WM_SIZE, PM_REMOVE)) {
    *wParam = later.wParam;
    *lParam = later.lParam;
  }
}
