#include "ui/frame/cell_list_float.h"

#include "foundation/res_string.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"
#include "ui/frame/cell_list_bar.h"

IMPLEMENT_DYNAMIC(CCellListFloatFrame, CMiniFrameWnd)

namespace {

constexpr UINT STR_HIDE = 0xF011;
// Popup, visible, caption, system menu, synchronised activation, blocked system menu, snap to
// bars and the thick frame; without the flag also the move frame.
constexpr DWORD STYLE_FIXED = 0x90C83300, STYLE_MOVING = 0x90C83B00;

}  // namespace

DWORD CCellListFloatFrame::FrameStyle(DWORD flags) {
  // The platform draws and hit-tests a resizing border only with its own thick-frame bit.
  return ((flags & CELL_FLOAT_NO_MOVE_FRAME) ? STYLE_FIXED : STYLE_MOVING) | WS_THICKFRAME;
}

BOOL CCellListFloatFrame::Create(CWnd* parent, DWORD flags, const RECT& rect) {
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(0, IDC_ARROW));
  if (cls == nullptr) return FALSE;
  m_bInRecalcLayout = true;  // not laid out while it is made
  // Shown without taking the activation from the frame it floats over.
  const BOOL made = CreateEx(0, cls, "", FrameStyle(flags) & ~WS_VISIBLE, rect, parent);
  m_bInRecalcLayout = false;
  if (!made) return FALSE;
  ShowWindow(SW_SHOWNA);
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
    ::DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    const char* hide = ResLoadString(STR_HIDE);
    if (hide && *hide) {
      ::DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
      ::AppendMenuA(menu, MF_STRING, SC_CLOSE, hide);
    }
  }
  return TRUE;
}

void CCellListFloatFrame::RecalcLayout(BOOL) {
  if (m_bInRecalcLayout || m_bar == nullptr || m_bar->m_hWnd == 0) return;
  m_bInRecalcLayout = true;
  CRect client;
  GetClientRect(client);
  m_bar->MoveWindow(client);
  CString text;
  m_bar->GetWindowText(text);
  SetWindowText(text.Left(259));
  m_bInRecalcLayout = false;
}

void CCellListFloatFrame::ActivateOwner() {
  if (const HWND owner = ::GetWindow(m_hWnd, GW_OWNER)) ::SetActiveWindow(owner);
}

LRESULT CCellListFloatFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT screen = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  switch (message) {
    case WM_NCLBUTTONDOWN:
      if (m_bar && wParam == HTCAPTION) {
        ActivateOwner();
        m_bar->StartDrag(screen);
        return 0;
      }
      if (m_bar && wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT) {
        ActivateOwner();
        m_bar->StartResize(int(wParam), screen);
        return 0;
      }
      break;
    case WM_NCLBUTTONDBLCLK:
      if (m_bar && wParam == HTCAPTION) {
        ActivateOwner();
        m_bar->ToggleDocking();
        return 0;
      }
      break;
    case WM_CLOSE:
      ShowWindow(SW_HIDE);
      return 0;
    case WM_GETMINMAXINFO: {
      // The bar sizes the frame in whole cells, down to one.
      const LRESULT result = CMiniFrameWnd::WindowProc(message, wParam, lParam);
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {1, 1};
      return result;
    }
    case WM_NCDESTROY:
      // Gone with its owner: the bar no longer floats in it.
      if (m_bar && m_bar->m_floatFrame == this) m_bar->m_floatFrame = nullptr;
      m_bar = nullptr;
      break;
    case WM_SIZE:
      RecalcLayout();
      break;
    default: break;
  }
  return CMiniFrameWnd::WindowProc(message, wParam, lParam);
}
