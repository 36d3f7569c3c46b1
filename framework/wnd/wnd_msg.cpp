// The window procedure of framework windows and what it does with a message: the message
// map, commands and notifications with their reflection to the control that sent them, the
// default handlers, pre-translation, and exceptions that handlers raise.
#include "framework/core/exceptions.h"
#include "framework/thread/thread.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/menu.h"
#include "framework/wnd/wnd_state.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"

namespace {

// The parent's messages about a control that the framework reflects to the control.
bool IsReflected(UINT message) {
  return message == WM_DRAWITEM || message == WM_DELETEITEM || message == WM_COMPAREITEM ||
         message == WM_MEASUREITEM || message == WM_HSCROLL || message == WM_VSCROLL ||
         (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// The control such a message is about.
HWND ReflectedChild(HWND parent, UINT message, LPARAM lParam) {
  // A zero lParam leaves no structure to read and no control to name; for WM_HSCROLL and
  // WM_VSCROLL it means the window's own scroll bar, so the message stays with the window.
  if (!IsReflected(message) || lParam == 0) return 0;
  switch (message) {
    case WM_DRAWITEM: return reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    case WM_DELETEITEM: return reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
    case WM_COMPAREITEM: return reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
    // This structure carries a control id but no window handle, so the control is looked up among
    // the parent's children.
    case WM_MEASUREITEM:
      return GetDlgItem(parent, (int)reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID);
    default: return (HWND)lParam;  // scroll bars and the control colour messages
  }
}

LRESULT HandleException(CException& e, const MSG& msg) {
  if (CWinThread* thread = AfxGetThread()) return thread->ProcessWndProcException(&e, &msg);
  return FwProcessWndProcException(&e, &msg);
}

}  // namespace

LRESULT FwCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  FwWndState& state = FwThisWndState();
  // Handlers may send messages that come back through here on the same thread. The copy lets
  // Default, called after such a nested message, still give on the outer one.
  const MSG outer = state.current;
  state.current = {hwnd, message, wParam, lParam, 0, {0, 0}};
  LRESULT result = 0;
  try {
    result = wnd->WindowProc(message, wParam, lParam);
  } catch (CException& e) {
    // Nested calls that returned have put their outer message back, so state.current is again the
    // one whose handler threw; what the exception handling returns becomes the message's result.
    result = HandleException(e, state.current);
  }
  state.current = outer;
  // The map is asked before the object is touched: a handler may already have detached or deleted
  // it, and comparing the pointer does not read it. PostNcDestroy may delete the object too, so
  // only the local result is used afterwards.
  if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) wnd->OnFinalNcDestroy();
  return result;
}

LRESULT FwWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (wnd == nullptr) {
    // No object is mapped yet: either this is the first message of a window under creation, or no
    // object belongs to the window and the system default answers. Attaching comes before
    // PreSubclassWindow so that the override finds m_hWnd set, and both come before the message is
    // delivered.
    wnd = FwTakePending(hwnd);
    if (wnd == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    wnd->Attach(hwnd);
    wnd->PreSubclassWindow();
  }
  return FwCallWndProc(wnd, hwnd, message, wParam, lParam);
}

BOOL FwPassMenuKeyToOwner(HWND window, WPARAM command, LPARAM key) {
  // The system uses the low four bits of the command itself, so they are masked off: 0xF103 &
  // 0xFFF0 gives 0xF100, SC_KEYMENU.
  if ((command & 0xFFF0) != SC_KEYMENU || key == ' ' || ::GetMenu(window)) return FALSE;
  // GA_ROOTOWNER follows parents and owners to the end and gives the window itself when it has no
  // owner, which the next test turns away.
  const HWND owner = ::GetAncestor(window, GA_ROOTOWNER);
  if (owner == 0 || owner == window || !::IsWindowEnabled(owner) || !::GetMenu(owner)) return FALSE;
  ::SendMessageA(owner, WM_SYSCOMMAND, command, key);
  return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (message == WM_COMMAND) {
    // Commands and notifications go through OnCmdMsg and are not looked up by message number;
    // FALSE from any branch here sends the message on to DefWindowProc.
    if (!OnCommand(wParam, lParam)) return FALSE;
    result = 1;
  } else if (message == WM_NOTIFY) {
    if (lParam == 0 || !OnNotify(wParam, lParam, &result)) return FALSE;
  } else if (const FwMsgMapEntry* e = FindMessageEntry(message)) {
    FwMsgArgs args = {message, wParam, lParam, 0, nullptr, 0};
    // A map entry can decline the message by returning false; its result is then dropped and the
    // default procedure runs.
    if (!e->pfn(this, args)) return FALSE;
    result = args.result;
  } else if (FwRouteMenuItemMessage(m_hWnd, message, lParam)) {
    result = TRUE;
  } else if (const HWND child = ReflectedChild(m_hWnd, message, lParam)) {
    if (!ReflectLastMsg(child, &result)) return FALSE;
  } else {
    return FALSE;
  }
  if (pResult) *pResult = result;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CallWindowProcA is needed because a previous procedure may be a handle that stands for a
  // procedure of the other character set, which cannot be called directly.
  if (m_pfnSuper) return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // The arguments come from the thread's record, not from the handler's parameters, so changing
  // those parameters does not alter what the default procedure receives.
  const MSG& m = FwThisWndState().current;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &FwThisWndState().current; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const HWND control = (HWND)lParam;
  int code = HIWORD(wParam);
  if (control == 0) {
    if (id == 0) return FALSE;
    // A menu item, an accelerator or a bar's button: a command that has become disabled since
    // it was shown does not run.
    CEnabledCmdUI state(id, TRUE);
    // The return value is not used: only the enabled flag left in the state decides.
    OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    // A disabled command counts as handled, so it reaches neither its handler nor the default
    // procedure.
    if (!state.m_bEnabled) return TRUE;
    code = CN_COMMAND;
  } else {
    // The control comes before the parent's handlers, and before the id test, so that a control
    // with id 0 can still handle its own notification.
    if (ReflectLastMsg(control)) return TRUE;
    if (id == 0) return FALSE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->hwndFrom && ReflectLastMsg(header->hwndFrom, pResult)) return TRUE;
  const UINT id = header->hwndFrom ? (UINT)::GetDlgCtrlID(header->hwndFrom) : (UINT)header->idFrom;
  FwNotify notify = {pResult, header};
  // The low word is the notification code and the high word the message: NM_CLICK (-2) becomes
  // 0xFFFE, and with WM_NOTIFY (0x004E) the packed code is 0x004EFFFE.
  return OnCmdMsg(id, (int)MAKELONG((WORD)header->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* pResult) {
  CWnd* wnd = FromHandlePermanent(child);
  if (wnd == nullptr) return FALSE;
  // The message is read from the thread's record, so this works only while the parent's message is
  // being handled.
  const MSG& m = FwThisWndState().current;
  return wnd->OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_COMMAND:
      // The qualified call bypasses OnCmdMsg overrides, so a reflected notification does not
      // follow a derived class's command routing. Id 0 and the shifted high word keep it apart
      // from ordinary commands.
      if (!CWnd::OnCmdMsg(0, (int)MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr,
                          nullptr))
        return FALSE;
      if (pResult) *pResult = 1;
      return TRUE;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      FwNotify notify = {pResult, header};
      return CWnd::OnCmdMsg(0, (int)MAKELONG((WORD)header->code, WM_REFLECT_BASE + WM_NOTIFY),
                            &notify, nullptr);
    }
    default:
      if (IsReflected(message))
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
      return FALSE;
  }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    if (CWnd* wnd = FromHandlePermanent(h); wnd && wnd->PreTranslateMessage(msg)) return TRUE;
    // Tested after the offer, so `stop` itself is still asked; a message without a window never
    // enters the loop.
    if (h == stop) break;
  }
  return FALSE;
}

// The default handlers: the message as it came, to the window's previous procedure.
int CWnd::OnCreate(LPCREATESTRUCTA) { return (int)Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
// An override must validate the update region, by painting or through Default, or WM_PAINT keeps
// coming.
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
// DefWindowProcA makes WM_CONTEXTMENU out of this message, so an override that skips Default also
// loses OnContextMenu.
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnInitMenu(HMENU) { Default(); }
void CWnd::OnInitMenuPopup(HMENU, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
// DefWindowProcA sends WM_SIZE and WM_MOVE from here; without Default, OnSize and OnMove are not
// reached this way.
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
