// The default procedures of an MDI frame and of its children, and the keys of the children.
#include <algorithm>

#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

bool Pressed(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// A child's maximised rectangle: the client area with the child's frame and caption outside.
void MaximizedLimits(HWND child, MINMAXINFO* info) {
  RECT area;
  GetClientRect(GetParent(child), &area);
  RECT frame = area;
  AdjustWindowRectEx(&frame, (DWORD)GetWindowLongA(child, GWL_STYLE) & ~WS_MAXIMIZE, FALSE,
                     (DWORD)GetWindowLongA(child, GWL_EXSTYLE));
  info->ptMaxSize = {frame.right - frame.left, frame.bottom - frame.top};
  info->ptMaxPosition = {frame.left, frame.top};
  info->ptMaxTrackSize.x = std::max<LONG>(info->ptMaxTrackSize.x, info->ptMaxSize.x);
  info->ptMaxTrackSize.y = std::max<LONG>(info->ptMaxTrackSize.y, info->ptMaxSize.y);
}

void ActivateChild(HWND child) {
  const HWND client = GetParent(child);
  if (MdiClientState* s = MdiStateOf(client); s && s->active != child)
    SendMessageA(client, WM_MDIACTIVATE, (WPARAM)child, 0);
}

}  // namespace

LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  MdiClientState* s = client ? MdiStateOf(client) : nullptr;
  if (s) {
    switch (message) {
      case WM_COMMAND: {
        // An item of the window list activates its child, restored first when it is
        // minimised; a system command from the items of a maximised child in the menu bar goes
        // to the child.
        const UINT id = LOWORD(wParam);
        if (lParam != 0) break;
        if (id >= s->idFirst && id < s->idFirst + s->children.size()) {
          const HWND child = s->children[id - s->idFirst];
          if (IsIconic(child)) SendMessageA(child, WM_SYSCOMMAND, SC_RESTORE, 0);
          SendMessageA(client, WM_MDIACTIVATE, (WPARAM)child, 0);
          return 0;
        }
        if (id >= SC_SIZE && id < s->idFirst && s->active && IsZoomed(s->active)) {
          SendMessageA(s->active, WM_SYSCOMMAND, id, 0);
          return 0;
        }
        break;
      }
      case WM_SYSCOMMAND:
        // Alt+minus opens the active child's system menu; a maximised child's stands in the
        // bar, where the minus is its mnemonic.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == '-' && s->active &&
            !IsZoomed(s->active) && IsWindowEnabled(s->active)) {
          SendMessageA(s->active, WM_SYSCOMMAND, SC_KEYMENU, ' ');
          return 0;
        }
        break;
      case WM_SETFOCUS: SetFocus(client); return 0;
      case WM_SIZE: {
        RECT r;
        GetClientRect(frame, &r);
        MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
        break;
      }
      default: break;
    }
  }
  return DefWindowProcA(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND client = GetParent(child);
  switch (message) {
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE: SendMessageA(client, WM_MDIMAXIMIZE, (WPARAM)child, 0); return 0;
        case SC_MINIMIZE: {
          const LRESULT done = DefWindowProcA(child, message, wParam, lParam);
          if (MdiClientState* s = MdiStateOf(client); s && IsIconic(child))
            MdiChildMinimized(client, s, child);
          return done;
        }
        case SC_RESTORE:
          if (IsZoomed(child) || IsIconic(child)) {
            SendMessageA(client, WM_MDIRESTORE, (WPARAM)child, 0);
            return 0;
          }
          break;
        case SC_NEXTWINDOW: SendMessageA(client, WM_MDINEXT, (WPARAM)child, 0); return 0;
        case SC_PREVWINDOW: SendMessageA(client, WM_MDINEXT, (WPARAM)child, 1); return 0;
        default: break;
      }
      break;
    case WM_CLOSE: SendMessageA(client, WM_MDIDESTROY, (WPARAM)child, 0); return 0;
    case WM_SETTEXT: {
      // The window list shows the new title.
      const LRESULT set = DefWindowProcA(child, message, wParam, lParam);
      if (MdiClientState* s = MdiStateOf(client)) MdiMenuChanged(s);
      return set;
    }
    case WM_WINDOWPOSCHANGED: {
      // A child moved, sized, shown or hidden may change how far the children reach.
      const LRESULT done = DefWindowProcA(child, message, wParam, lParam);
      if (MdiClientState* s = MdiStateOf(client)) MdiScrollChanged(client, s);
      return done;
    }
    case WM_GETMINMAXINFO:
      DefWindowProcA(child, message, wParam, lParam);
      MaximizedLimits(child, reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    // A press in the child or on its frame, or the focus coming into it, activates it.
    case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE: ActivateChild(child); break;
    case WM_PARENTNOTIFY:
      if (LOWORD(wParam) == WM_LBUTTONDOWN || LOWORD(wParam) == WM_RBUTTONDOWN ||
          LOWORD(wParam) == WM_MBUTTONDOWN)
        ActivateChild(child);
      break;
    default: break;
  }
  return DefWindowProcA(child, message, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, LPMSG msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (!Pressed(VK_CONTROL) || Pressed(VK_MENU)) return FALSE;
  if (msg->wParam != VK_F6 && msg->wParam != VK_TAB && msg->wParam != VK_F4) return FALSE;
  MdiClientState* s = MdiStateOf(client);
  if (s == nullptr || s->active == 0 || !IsWindowEnabled(s->active)) return FALSE;
  const WPARAM command = msg->wParam == VK_F4 ? SC_CLOSE
                         : Pressed(VK_SHIFT)  ? SC_PREVWINDOW
                                              : SC_NEXTWINDOW;
  SendMessageA(s->active, WM_SYSCOMMAND, command, 0);
  return TRUE;
}
