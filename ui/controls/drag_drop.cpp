#include "ui/controls/drag_drop.h"

#include <unistd.h>

#include <map>

#include "platform/backend/keys.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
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

DWORD CDragDropTarget::DragOver(POINT) { return DRAG_EFFECT_MOVE; }

int CDragDropTarget::DragScroll(UINT) { return 0; }

namespace {

constexpr UINT_PTR REST_TIMER = 0x4452;
uint32_t g_dragSerial = 0;

// The target that takes the block under the pointer, told when the pointer moves on to
// another window.
class TargetTracker {
 public:
  explicit TargetTracker(const DragBlock& block) : block_(block) {}
  ~TargetTracker() { Leave(); }
  void Over(POINT screen, bool resting) {
    HWND window = 0;
    CDragDropTarget* target = DragTargetAt(screen, &window);
    if (target && !target->AcceptsData(block_)) target = nullptr;
    if (target != current_) {
      Leave();
      current_ = target;
      window_ = window;
    }
    if (current_ == nullptr) return;
    current_->DragOver(screen);
    if (DragTargetAt(screen) != current_) return;  // the target went meanwhile
    if (resting) {
      POINT client = screen;
      ScreenToClient(window_, &client);
      RECT r = {};
      GetClientRect(window_, &r);
      UINT directions = 0;
      if (client.y < r.top + DRAG_SCROLL_INSET) directions |= DRAG_SCROLL_UP;
      else if (client.y >= r.bottom - DRAG_SCROLL_INSET) directions |= DRAG_SCROLL_DOWN;
      if (client.x < r.left + DRAG_SCROLL_INSET) directions |= DRAG_SCROLL_LEFT;
      else if (client.x >= r.right - DRAG_SCROLL_INSET) directions |= DRAG_SCROLL_RIGHT;
      if (directions) current_->DragScroll(directions);
    }
  }
  // Only a target still registered for its window hears of it (one whose window went is gone).
  void Leave() {
    auto it = Targets().find(window_);
    if (current_ && it != Targets().end() && it->second == current_) current_->DragLeave();
    current_ = nullptr;
  }

 private:
  const DragBlock& block_;
  CDragDropTarget* current_ = nullptr;
  HWND window_ = 0;
};

}  // namespace

uint32_t DragSerial() { return g_dragSerial; }

DragOutcome DragRun(HWND source, const DragBlock& block, HCURSOR cursor) {
  DragOutcome outcome;
  ++g_dragSerial;
  TargetTracker tracker(block);
  SetCapture(source);
  SetTimer(source, REST_TIMER, DRAG_SCROLL_INTERVAL, nullptr);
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
        tracker.Over(ScreenPoint(msg), false);
        break;
      case WM_TIMER:
        if (msg.hwnd != source || msg.wParam != REST_TIMER) {
          DispatchMessageA(&msg);
          break;
        }
        {
          POINT at = {};
          GetCursorPos(&at);
          tracker.Over(at, true);
        }
        break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        done = true;
        outcome.point = ScreenPoint(msg);
        ReleaseCapture();
        tracker.Leave();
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
  KillTimer(source, REST_TIMER);
  if (GetCapture() == source) ReleaseCapture();
  if (cursor) SetCursor(before);
  return outcome;
}
