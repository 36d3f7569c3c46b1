// The button panel's drop-down grid: opening it beside the panel by the dock side, the loop that
// tracks it until an item is picked, a click lands elsewhere or a key is pressed, and closing.
#include <algorithm>

#include "framework/wnd/wnd.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "ui/controls/button_panel.h"
#include "ui/controls/plain_scroll_panel.h"

int CButtonPanel::OpenDropDown() {
  const int s = m_cellW, n = m_count, R = m_rows, C = m_cols, o = m_firstOffset;
  const int f = GetSystemMetrics(SM_CXDLGFRAME);
  if (m_dockSide != DOCK_SIDE_TOP && m_dockSide != DOCK_SIDE_BOTTOM &&
      m_dockSide != DOCK_SIDE_LEFT && m_dockSide != DOCK_SIDE_RIGHT)
    SetDockSide(m_orient == 1 ? DOCK_SIDE_TOP : DOCK_SIDE_LEFT);
  ScrollPanelSetup setup = {};
  setup.owner = m_hWnd;
  setup.cellW = s;
  setup.cellH = m_cellH;
  setup.count = n - o;
  setup.marginLead = setup.marginTrail = s;
  setup.style = m_frameKind == 8 ? SPS_FRAME_BEVEL : m_frameKind == 4 ? SPS_FRAME_PLAIN : 0;
  RECT w;
  GetWindowRect(&w);
  POINT at;
  const bool columnMajor = m_dockSide == DOCK_SIDE_LEFT || m_dockSide == DOCK_SIDE_RIGHT;
  if (!columnMajor) {
    setup.rows = std::max(1, std::min((n + std::max(C, 1) - 1) / std::max(C, 1), 3));
    setup.cols = std::max(1, C - o);
    at.x = w.left + (o + 1) * s - f;
    at.y = m_dockSide == DOCK_SIDE_TOP ? w.bottom - 2 : w.top - 2 * f - s * setup.rows - 2;
  } else {
    setup.rows = std::max(1, R - o);
    setup.cols = 3;
    at.x = m_dockSide == DOCK_SIDE_LEFT ? w.right + 2 : w.left - 2 * f - 3 * s - 2;
    at.y = w.top + (o + 1) * s - f;
  }
  m_dropDown = new CPlainScrollPanel;
  m_dropDown->m_columnMajor = columnMajor ? 1 : 0;
  m_dropDown->m_host = GetParent();
  // A pop-up's id is its menu in the window layer: the grid has none.
  if (!m_dropDown->Create(setup, WS_POPUP | WS_DLGFRAME, RECT{at.x, at.y, at.x + 1, at.y + 1},
                          this, 0)) {
    delete m_dropDown;
    m_dropDown = nullptr;
    return -1;
  }
  m_dropDown->ShowAround(m_first, m_selected - o);
  m_dropDown->ShowWindow(SW_SHOWNOACTIVATE);
  m_dropDown->UpdateWindow();
  return 1;
}

int CButtonPanel::CloseDropDown() {
  if (m_dropDown) {
    m_dropDown->DestroyWindow();
    delete m_dropDown;
    m_dropDown = nullptr;
  }
  return 1;
}

void CButtonPanel::SelectAndShow(int i) {
  const int o = m_firstOffset;
  if (i < 0 || i > m_count - o - 1) return;
  if (m_orient == 1) {
    SelectItem(i);
    if (m_rows != 1) return;
    if (m_count > m_cols && m_cols + m_first - m_count > 0) {
      m_first -= m_cols + m_first - m_count;
      Invalidate(TRUE);
    }
    return;
  }
  if (HDC dc = ::GetDC(m_hWnd)) {
    DrawSelection(dc, m_selected, FALSE);
    ::ReleaseDC(m_hWnd, dc);
  }
  m_selected = i + o;
  if (m_rows == 1) return;
  const int e = ((m_rows * m_cols - o) / std::max(1, m_rows - o)) * (m_rows - o);
  if (e != 0) {
    const int g = std::max(0, e * ((m_selected - o) / e));
    m_first = g;
    if (g < 1) {
      m_first = m_scrollPos = 0;
    } else {
      int l = m_rows * m_cols + g - m_count;
      if (m_cols > 1) {
        l /= (m_rows - o);
        if (l < 1) {
          m_scrollPos = m_cols * (m_selected / e);
        } else {
          m_first = g - l * (m_rows - o);
          m_scrollPos = m_cols * (m_selected / e) - l;
        }
      } else if (l > 0) {
        m_first = g - l;
      }
    }
  }
  Invalidate(TRUE);
  m_hBar->SetScrollPos(m_scrollPos);
}

namespace {

// Whether a key message waits behind `taken`. Paint and timer messages are made only when no
// posted or input message waits, so no key waits behind them.
bool KeyWaitsBehind(const MSG& taken) {
  if (taken.message == WM_PAINT || taken.message == WM_TIMER) return false;
  MSG key;
  return PeekMessageA(&key, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) != 0;
}

}  // namespace

// The loop takes each message with the thread's own blocking get, so an open drop-down costs
// what an idle thread costs. A key, what waits ahead of one, and the end of the program close
// the drop-down and go back to the queue for the thread's loop.
int CButtonPanel::TrackDropDown() {
  while (m_dropDown) {
    MSG msg;
    const bool quit = !GetMessageA(&msg, 0, 0, 0);
    if (quit || (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
        KeyWaitsBehind(msg)) {
      UngetMessage(&msg);  // queued again before the close, as if never taken
      CloseDropDown();
      break;
    }
    // Whether the message's point lies on the grid's window; only mouse messages ask.
    auto inside = [&] {
      RECT drop;
      m_dropDown->GetWindowRect(&drop);
      return PtInRect(&drop, msg.pt) != 0;
    };
    const bool onExpand = msg.hwnd == m_expand->m_hWnd;
    // A press beside the grid closes it; the press still reaches its window.
    auto pressOutside = [&] {
      if (!inside()) CloseDropDown();
      DispatchMessageA(&msg);
    };
    switch (msg.message) {
      case WM_MOUSEMOVE:
        if (inside()) DispatchMessageA(&msg);
        break;
      case WM_LBUTTONDOWN:
        if (onExpand) CloseDropDown();
        else pressOutside();
        break;
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
      case WM_RBUTTONDOWN: pressOutside(); break;
      case WM_LBUTTONUP: {
        if (onExpand) {
          CloseDropDown();
          break;
        }
        if (!inside()) {
          pressOutside();
          break;
        }
        RECT grid;
        GetGridRect(m_dropDown, &grid);
        m_dropDown->ClientToScreen(&grid);
        if (!PtInRect(&grid, msg.pt)) {
          DispatchMessageA(&msg);
          break;
        }
        POINT p = msg.pt;
        m_dropDown->ScreenToClient(&p);
        const int b = m_dropDown->HitTest(p.x, p.y);
        if (b != -1) {
          SelectAndShow(b);
          m_first = std::max(0, std::min(m_count - m_rows * m_cols, b));
          Notify(SPN_CLICKED, MAKELPARAM((WORD)b, 1));
        }
        CloseDropDown();
        break;
      }
      case WM_RBUTTONUP: {
        if (!inside()) {
          pressOutside();
          break;
        }
        POINT p = msg.pt;
        m_dropDown->ScreenToClient(&p);
        m_clickKind = 0;
        m_pressedItem = m_dropDown->HitTest(p.x, p.y);
        if (m_pressedItem != -1) {
          SelectAndShow(m_pressedItem);
          m_pinnedClicked = 0;
          Notify(SPN_CLICKED, MAKELPARAM((WORD)m_pressedItem, 0));
        }
        CloseDropDown();
        break;
      }
      default: DispatchMessageA(&msg); break;
    }
  }
  return 0;
}
