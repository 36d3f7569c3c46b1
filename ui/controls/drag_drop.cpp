/*
 * Runs a drag as a message loop of its own and hands the block to a target object registered for a
 * window. The registry maps windows to borrowed target pointers, and every lookup climbs from the
 * window under the pointer to its parents. During DragRun a TargetTracker reports the pointer to
 * the accepting target and a PictureTrail moves the inverted picture; both clean up in their
 * destructors, however the loop ends. Handlers may revoke targets while they run, so the registry
 * is consulted again before a target is used further.
 */
#include "ui/controls/drag_drop.h"

#include <unistd.h>

#include <map>

#include "platform/backend/keys.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/bitmap.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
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
  // The signed macros matter: under capture the pointer can be left of or above the window, giving
  // negative coordinates.
  POINT p = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  // Client mouse messages carry client coordinates and are converted; the position in other
  // messages is taken as screen coordinates.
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
    // The climb ends at the first window that is not a child, since GetParent would go on from a
    // popup to its owner.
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
    // A target that refuses the block counts as none, so the former target is left and no parent
    // of the refusing window is tried.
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
      // At most one vertical and one horizontal flag are set, both together in a corner. Scrolling
      // happens only on timer ticks, so its pace does not depend on mouse movement.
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

// The drag's picture on the desktop: drawn inverting, so drawing it again where it is takes
// it away.
class PictureTrail {
 public:
  explicit PictureTrail(const DragPicture* picture) {
    int cx = 0, cy = 0;
    // Without a picture or an icon size dc_ stays 0, which turns MoveTo and the clean-up into
    // no-ops.
    if (picture == nullptr || !ImageList_GetIconSize(picture->images, &cx, &cy)) return;
    const HDC screen = GetDC(0);
    dc_ = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would yield one without colours.
    bitmap_ = CreateCompatibleBitmap(screen, cx, cy);
    ReleaseDC(0, screen);
    old_ = SelectObject(dc_, bitmap_);
    ImageList_Draw(picture->images, 0, dc_, 0, 0, ILD_NORMAL);
    size_ = {cx, cy};
    hotSpot_ = picture->hotSpot;
  }
  ~PictureTrail() {
    Hide();
    if (dc_ == 0) return;
    // The bitmap must be deselected before it can be deleted.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  void MoveTo(POINT screen) {
    if (dc_ == 0) return;
    // The old picture has to be taken away before at_ changes, as Invert draws at at_.
    Hide();
    at_ = {screen.x - hotSpot_.x, screen.y - hotSpot_.y};
    Invert();
    shown_ = true;
  }
  void Hide() {
    if (shown_) Invert();
    shown_ = false;
  }

 private:
  void Invert() const {
    const HDC desktop = GetDC(0);
    BitBlt(desktop, at_.x, at_.y, size_.cx, size_.cy, dc_, 0, 0, SRCINVERT);
    ReleaseDC(0, desktop);
  }
  HDC dc_ = 0;
  HBITMAP bitmap_ = 0;
  HGDIOBJ old_ = 0;
  SIZE size_ = {0, 0};
  POINT hotSpot_ = {}, at_ = {};
  bool shown_ = false;
};

}  // namespace

uint32_t DragSerial() { return g_dragSerial; }

// Ends on a button release, Escape, WM_QUIT or loss of the capture. Only a release fills in the
// outcome; after the other endings the tracker's destructor still tells the current target that
// the drag has left.
DragOutcome DragRun(HWND source, const DragBlock& block, HCURSOR cursor,
                    const DragPicture* picture) {
  DragOutcome outcome;
  ++g_dragSerial;
  TargetTracker tracker(block);
  PictureTrail trail(picture);
  {
    POINT at = {};
    GetCursorPos(&at);
    trail.MoveTo(at);
  }
  SetCapture(source);
  SetTimer(source, REST_TIMER, DRAG_SCROLL_INTERVAL, nullptr);
  const HCURSOR before = cursor ? SetCursor(cursor) : 0;
  MSG msg;
  bool done = false;
  while (!done && GetCapture() == source) {
    if (!GetMessageA(&msg, 0, 0, 0)) {
      // The quit message is posted again so that the caller's own message loop sees it too.
      PostQuitMessage(int(msg.wParam));
      break;
    }
    switch (msg.message) {
      case WM_MOUSEMOVE:
        if (cursor) SetCursor(cursor);
        trail.MoveTo(ScreenPoint(msg));
        tracker.Over(ScreenPoint(msg), false);
        break;
      case WM_TIMER:
        // Timers of other windows, and other timers of the source, keep running during the drag.
        if (msg.hwnd != source || msg.wParam != REST_TIMER) {
          DispatchMessageA(&msg);
          break;
        }
        {
          // A timer message is no mouse event, so the pointer's position is asked for afresh.
          POINT at = {};
          GetCursorPos(&at);
          tracker.Over(at, true);
        }
        break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        done = true;
        outcome.point = ScreenPoint(msg);
        // Capture, picture and hover state are all cleared before Drop, so the target can redraw
        // or open windows without the inverted picture on the screen. A target taking the block
        // therefore gets DragLeave first.
        ReleaseCapture();
        trail.Hide();
        tracker.Leave();
        // Looked up only after Leave, whose handler may have revoked the target.
        CDragDropTarget* target = DragTargetAt(outcome.point);
        if (target == nullptr) {
          // Set only where no target is registered; a target that refuses the block leaves both
          // this and the effect untouched.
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
      // Further clicks and keys are swallowed so that no window acts on them in mid-drag.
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
  // Another window may have taken the capture, which is then not ours to release.
  if (GetCapture() == source) ReleaseCapture();
  if (cursor) SetCursor(before);
  return outcome;
}
