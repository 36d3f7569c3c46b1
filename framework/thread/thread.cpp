#include "framework/thread/thread.h"

#include <cstring>
#include <vector>

#include "foundation/report.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/doc/frame.h"
#include "framework/wnd/gdi.h"
#include "framework/wnd/menu.h"
#include "framework/wnd/wnd.h"
#include "platform/base/handles.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

thread_local CWinThread* t_current = nullptr;

// The dialog the window lies in when the window layer runs that dialog without an object of
// ours (a file dialog, a message box); 0 otherwise.
HWND PlainDialogOf(HWND window) {
  const HWND dialog = window ? GetAncestor(window, GA_ROOT) : 0;
  if (dialog == 0 || CWnd::FromHandlePermanent(dialog)) return 0;
  char name[sizeof DIALOG_CLASS_NAME + 1] = {};
  GetClassNameA(dialog, name, sizeof name);
  return std::strcmp(name, DIALOG_CLASS_NAME) == 0 ? dialog : 0;
}

bool IsArrow(WPARAM vk) { return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN; }

// Whether `msg` is a key pressed with Ctrl or Alt in a window of its own that `frame` owns (a
// floating palette, a roll-up), while `frame` takes input, that the control it went to does not
// ask for: such a key is the frame's accelerator. The window's dialog manager would take every
// key of its controls, so the frame never saw its own. Plain keys (typing, arrows, Tab, Enter)
// and the keys a control asks for stay with the window.
bool IsKeyOfOwner(HWND frame, MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
  const WPARAM vk = msg->wParam;
  if (vk == VK_CONTROL || vk == VK_MENU || vk == VK_SHIFT) return false;
  if (GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) return false;
  if (msg->hwnd == 0 || !IsWindowEnabled(frame)) return false;
  const HWND root = GetAncestor(msg->hwnd, GA_ROOT);
  if (root == frame || GetAncestor(root, GA_ROOTOWNER) != frame) return false;
  const auto code = (UINT)SendMessageA(msg->hwnd, WM_GETDLGCODE, vk, (LPARAM)msg);
  if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
  if (IsArrow(vk) && (code & DLGC_WANTARROWS)) return false;
  return !(vk == VK_TAB && (code & DLGC_WANTTAB));
}

}  // namespace

CWinThread::~CWinThread() {
  if (m_hThread) CloseHandle(m_hThread);
  if (t_current == this) t_current = nullptr;
}

void CWinThread::SetCurrent(CWinThread* thread) { t_current = thread; }

DWORD CWinThread::Entry(LPVOID self) {
  auto* thread = static_cast<CWinThread*>(self);
  t_current = thread;
  const UINT code = thread->m_pfnThreadProc(thread->m_pThreadParams);
  t_current = nullptr;
  if (thread->m_bAutoDelete) delete thread;
  return code;
}

BOOL CWinThread::CreateThread(DWORD flags, SIZE_T stackSize) {
  if (m_pfnThreadProc == nullptr || m_hThread) return FALSE;
  m_hThread = ::CreateThread(nullptr, stackSize, &CWinThread::Entry, this, flags & CREATE_SUSPENDED,
                             &m_nThreadID);
  return m_hThread != 0;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }

BOOL CWinThread::SetThreadPriority(int priority) {
  return ::SetThreadPriority(m_hThread, priority);
}

int CWinThread::GetThreadPriority() const { return ::GetThreadPriority(m_hThread); }

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* msg) {
  return FwProcessWndProcException(e, msg);
}

LRESULT FwProcessWndProcException(CException* e, const MSG* msg) {
  if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) {
    const bool memory = e->IsKindOf(RUNTIME_CLASS(CMemoryException));
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, memory ? g_errorText : nullptr, 1);
  }
  if (msg->message == WM_CREATE) return -1;
  // A paint that failed is not asked for again and again.
  if (msg->message == WM_PAINT) ValidateRect(msg->hwnd, nullptr);
  return 0;
}

int CWinThread::Run() {
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    while (idle && !PeekMessageA(&m_msgCur, 0, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (PeekMessageA(&m_msgCur, 0, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PumpMessage() {
  if (!GetMessageA(&m_msgCur, 0, 0, 0)) return FALSE;
  if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
    TranslateMessage(&m_msgCur);
    DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
  // A dialog of the window layer's own takes its messages through its dialog manager, as its
  // loop gives them, and they never reach its owner: work inside that loop that pumps one
  // message through this one (a long drawing between its bands) would otherwise hand Enter,
  // Esc and Tab to the focused control, which passes them over, and the main window's keys
  // would act behind the dialog.
  if (const HWND dialog = PlainDialogOf(msg->hwnd))
    return CWnd::WalkPreTranslateTree(dialog, msg) || IsDialogMessageA(dialog, msg);
  CWnd* main = AfxGetMainWnd();
  if (main && main->m_hWnd && IsKeyOfOwner(main->m_hWnd, msg) && main->PreTranslateMessage(msg))
    return TRUE;
  if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : 0, msg)) return TRUE;
  // A modeless window outside the main window still gets the main window's accelerators.
  if (main && msg->hwnd && GetAncestor(msg->hwnd, GA_ROOT) != main->m_hWnd)
    return main->PreTranslateMessage(msg);
  return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
    if (msg->message == m_nMsgLast && msg->pt.x == m_ptCursorLast.x &&
        msg->pt.y == m_ptCursorLast.y)
      return FALSE;
    m_ptCursorLast = msg->pt;
    m_nMsgLast = msg->message;
    return TRUE;
  }
  return msg->message != WM_PAINT;
}

BOOL CWinThread::OnIdle(LONG count) {
  if (count <= 0) {
    // The bars of the main window and of the thread's other frames (floating ones).
    if (m_pMainWnd && m_pMainWnd->m_hWnd && m_pMainWnd->IsWindowVisible()) {
      m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
      m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    std::vector<HWND> frames;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM list) {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
          return TRUE;
        },
        (LPARAM)&frames);
    for (HWND h : frames) {
      CWnd* wnd = CWnd::FromHandlePermanent(h);
      if (wnd == nullptr || wnd == m_pMainWnd || !wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ||
          !wnd->IsWindowVisible())
        continue;
      wnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
      wnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
  } else {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
  }
  return count < 0;
}

int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

BOOL FwPreTranslateMessage(MSG* msg) {
  if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(msg);
  return CWnd::WalkPreTranslateTree(0, msg);
}

BOOL FwIsIdleMessage(MSG* msg) {
  if (CWinThread* thread = AfxGetThread()) return thread->IsIdleMessage(msg);
  return msg->message != WM_PAINT;
}

CWinThread* AfxBeginThread(CWinThread::ThreadProc proc, LPVOID param, int priority,
                           SIZE_T stackSize, DWORD flags) {
  auto* thread = new CWinThread(proc, param);
  // Started suspended, so that the priority is in force before the function runs.
  if (!thread->CreateThread(CREATE_SUSPENDED, stackSize)) {
    delete thread;
    return nullptr;
  }
  thread->SetThreadPriority(priority);
  // A worker takes the application's main window for its own, so that what it sends the
  // frame (a window for a new document, a warning) reaches the frame on the frame's thread.
  if (CWinApp* app = AfxGetApp()) thread->m_pMainWnd = app->m_pMainWnd;
  if (!(flags & CREATE_SUSPENDED)) thread->ResumeThread();
  return thread;
}

CWinThread* AfxGetThread() { return t_current; }

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->m_pMainWnd : nullptr;
}
