#include "ui/controls/drag_drop.h"

#include <unistd.h>

#include <map>

#include "platform/backend/keys.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

std::map<HWND, CDragDropTarget*>& Targets() {
  static std::map<HWND, CDragDropTarget*> targets;
  return targets;
}

POINT ScreenPoint(const MSG& msg) {
  POINT p = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ClientToScreen(msg.hwnd, &p);
  return p;
}

}  // namespace

void DragRegisterTarget(HWND window, CDragDropTarget* target) { Targets()[window] = target; }

void DragRevokeTarget(HWND window) { Targets().erase(window); }

CDragDropTarget* DragTargetAt(POINT screen, HWND* window) {
  for (HWND h = WindowFromPoint(screen); h; h = GetParent(h)) {
    auto it = Targets().find(h);
    if (it != Targets().end()) {
      if (window) *window = h;
      return it->second;
    }
    if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

uint32_t DragProcessId() { return uint32_t(getpid()); }

DragOutcome DragRun(HWND source, const DragBlock& block, HCURSOR cursor) {
  DragOutcome outcome;
  SetCapture(source);
  const HCURSOR before = cursor ? SetCursor(cursor) : 0;
  MSG msg;
  bool done = false;
  while (!done && GetCapture() == source) {
    if (!GetMessageA(&msg, 0, 0, 0)) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    switch (msg.message) {
      case WM_MOUSEMOVE:
        if (cursor) SetCursor(cursor);
        break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        done = true;
        outcome.point = ScreenPoint(msg);
        ReleaseCapture();
        CDragDropTarget* target = DragTargetAt(outcome.point);
        if (target == nullptr) {
          outcome.outside = true;
        } else if (target->AcceptsData(block)) {
          outcome.effect = DRAG_EFFECT_MOVE;
          target->Drop(block, outcome.point);
        }
        break;
      }
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) done = true;
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_KEYUP:
      case WM_CHAR:
        break;
      default:
        DispatchMessageA(&msg);
        break;
    }
  }
  if (GetCapture() == source) ReleaseCapture();
  if (cursor) SetCursor(before);
  return outcome;
}
