// Tracking a menu: the modal loop over mouse and keys (also keys posted to the thread), the
// pop-up windows it opens (top-level windows of the menu class, on pop-up surfaces), and the
// owner's notifications. One menu is tracked at a time on a thread.
#include <algorithm>
#include <mutex>

#include "platform/gdi/dc.h"
#include "platform/kernel/threads.h"
#include "platform/user/input.h"
#include "platform/user/menu_internal.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/user_internal.h"

namespace {

constexpr char POPUP_CLASS[] = "#32768";
constexpr int POPUP_OVERLAP = 3;  // a sub-menu covers its parent's frame

// One open level: the bar (no pop-up window) or a pop-up.
struct Level {
  HMENU menu = 0;
  HWND popup = 0;
  MenuLayout layout;
  POINT origin = {0, 0};  // where the layout's coordinates start on the screen
  RECT screen = {0, 0, 0, 0};
  int selected = -1;
};

class Tracker;
thread_local Tracker* t_tracker = nullptr;

LRESULT PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterPopupClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA wc = {};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = POPUP_CLASS;
    UserRegisterSystemClass(&wc);
  });
}

bool Disabled(const MenuItem& item) { return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0; }

RECT Offset(const RECT& r, POINT by) {
  RECT out = r;
  OffsetRect(&out, by.x, by.y);
  return out;
}

// The system menu's items as the window's styles and state allow them now.
void UpdateSystemMenu(HWND window, HMENU menu) {
  const DWORD style = (DWORD)GetWindowLongA(window, GWL_STYLE);
  const bool min = (style & WS_MINIMIZE) != 0, max = (style & WS_MAXIMIZE) != 0;
  const bool noClose = (GetClassLongA(window, GCL_STYLE) & CS_NOCLOSE) != 0;
  const struct {
    UINT command;
    bool on;
  } states[] = {
      {SC_RESTORE, min || max},
      {SC_MOVE, !max},
      {SC_SIZE, (style & WS_THICKFRAME) && !min && !max},
      {SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !min},
      {SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !max},
      {SC_CLOSE, !noClose},
  };
  for (const auto& s : states) EnableMenuItem(menu, s.command, s.on ? MF_ENABLED : MF_GRAYED);
}

class Tracker {
 public:
  Tracker(HWND owner, HWND barWindow, UINT flags)
      : owner_(owner), barWindow_(barWindow), flags_(flags) {}

  // Tracks the window's menu bar: with `item` selected (and its pop-up open when `mouse`), or
  // the item of mnemonic `c`, or the first item.
  void RunBar(HMENU bar, int item, bool mouse, char c) {
    Begin(bar, FALSE);
    Level level;
    level.menu = bar;
    RECT strip, wr;
    if (!NcMenuBar(barWindow_, &strip) || !GetWindowRect(barWindow_, &wr) ||
        !MenuLayoutBar(barWindow_, bar, strip, &level.layout)) {
      Finish();
      return;
    }
    level.origin = {wr.left, wr.top};
    level.screen = Offset(strip, level.origin);
    levels_.push_back(std::move(level));
    capture_ = barWindow_;
    SetCapture(capture_);
    if (c) {
      Char(c);
      if (levels_[0].selected < 0) Cancel();
    } else if (mouse) {
      pressed_ = true;
      Select(0, item, true);
      OpenSelected(0, false);
    } else {
      Step(0, 1);
    }
    Loop();
    Finish();
    if (passOn_) RequeuePress(pressOutside_);
  }

  // Tracks a pop-up shown at (x, y); the result is the chosen command, or 0.
  UINT RunPopup(HMENU menu, int x, int y, bool selectFirst) {
    Begin(menu, TRUE);
    if (Open(menu, 0, x, y, nullptr)) {
      capture_ = levels_[0].popup;
      SetCapture(capture_);
      if (selectFirst) Step(0, 1);
      Loop();
    }
    Finish();
    return command_;
  }

  int BarSelection(HWND window) const {
    return barWindow_ == window && !levels_.empty() ? levels_[0].selected : -1;
  }

  // The level a pop-up window shows, or null.
  const Level* LevelOf(HWND popup) const {
    for (const Level& l : levels_)
      if (l.popup == popup) return &l;
    return nullptr;
  }
  HWND Owner() const { return owner_; }

  void Cancel() { done_ = true; }

 private:
  void Notify(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!(flags_ & TPM_NONOTIFY) && IsWindow(owner_)) SendMessageA(owner_, message, wParam, lParam);
  }

  void Begin(HMENU root, BOOL popup) {
    t_tracker = this;
    RegisterPopupClass();
    Notify(WM_ENTERMENULOOP, popup, 0);
    Notify(WM_INITMENU, (WPARAM)root, 0);
  }

  void Finish() {
    const bool popupMode = barWindow_ == 0;
    if (capture_ && GetCapture() == capture_) ReleaseCapture();
    CloseFrom(popupMode ? 0 : 1);
    t_tracker = nullptr;
    if (barWindow_) NcRedrawMenuBar(barWindow_);
    Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(WM_EXITMENULOOP, popupMode, 0);
    if (command_ && !(flags_ & TPM_RETURNCMD) && IsWindow(owner_))
      PostMessageA(owner_, commandSystem_ ? WM_SYSCOMMAND : WM_COMMAND, command_, 0);
  }

  bool Dropped() const { return levels_.size() > 1 && levels_[0].popup == 0; }
  int Deepest() const { return (int)levels_.size() - 1; }

  // Paints an item of a level again, selected or not.
  void Redraw(int level, int index) {
    if (index < 0) return;
    const Level& l = levels_[(size_t)level];
    if (l.popup == 0) {
      NcRedrawMenuBar(barWindow_);
      return;
    }
    const HDC dc = GetDC(l.popup);
    MenuDrawItem(dc, owner_, l.menu, l.layout, index, index == l.selected, false, false);
    ReleaseDC(l.popup, dc);
  }

  void Select(int level, int index, bool mouse) {
    Level& l = levels_[(size_t)level];
    if (index == l.selected) return;
    const int old = l.selected;
    l.selected = index;
    Redraw(level, old);
    Redraw(level, index);
    if (index < 0) return;
    const MenuItem& item = levels_[(size_t)level].layout.items[(size_t)index];
    const UINT kinds = MF_GRAYED | MF_DISABLED | MF_BITMAP | MF_CHECKED | MF_POPUP |
                       MF_OWNERDRAW | MF_SEPARATOR | MF_HELP;
    const UINT flags = (item.flags & kinds) | MF_HILITE | (mouse ? MF_MOUSESELECT : 0) |
                       (levels_[(size_t)level].layout.system ? MF_SYSMENU : 0);
    const UINT id = (item.flags & MF_POPUP) ? (UINT)index : (UINT)item.id;
    Notify(WM_MENUSELECT, MAKEWPARAM(id, flags), (LPARAM)levels_[(size_t)level].menu);
  }

  // Moves the keyboard selection of a level by `dir` over the items that can take it; from an
  // end of the level, to the first (or last) of them, with `fromEnd`.
  void Step(int level, int dir, bool fromEnd = false) {
    const Level& l = levels_[(size_t)level];
    const int n = (int)l.layout.items.size();
    int i = fromEnd ? -1 : l.selected;
    for (int k = 0; k < n; ++k) {
      i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
      if (MenuItemSelectable(l.layout.items[(size_t)i])) {
        Select(level, i, false);
        return;
      }
    }
  }

  void CloseFrom(int level) {
    while ((int)levels_.size() > std::max(level, 0)) {
      const HWND popup = levels_.back().popup;
      levels_.pop_back();
      if (popup) DestroyWindow(popup);
    }
  }

  // Shows `menu` as pop-up level `levels_.size()` at (x, y), kept on the screen; `item` is the
  // parent's item it opens from (null for the root), which it flips away from when it would
  // leave the screen.
  bool Open(HMENU menu, int index, int x, int y, const RECT* item) {
    std::vector<MenuItem> items;
    bool system = false;
    if (!MenuCopyItems(menu, &items, &system)) return false;
    if (MenuIsSystemMenuOf(owner_, menu)) UpdateSystemMenu(owner_, menu);
    Notify(WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(index, system ? TRUE : FALSE));
    Level level;
    level.menu = menu;
    if (done_ || !MenuLayoutPopup(owner_, menu, &level.layout) || level.layout.items.empty())
      return false;
    const SIZE size = level.layout.size;
    const SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (item == nullptr) {
      if (flags_ & TPM_RIGHTALIGN) x -= size.cx;
      else if (flags_ & TPM_CENTERALIGN) x -= size.cx / 2;
      if (flags_ & TPM_BOTTOMALIGN) y -= size.cy;
      else if (flags_ & TPM_VCENTERALIGN) y -= size.cy / 2;
      if (x + size.cx > screen.cx) x -= size.cx;
      if (y + size.cy > screen.cy) y -= size.cy;
    } else if (levels_.back().popup == 0) {
      if (y + size.cy > screen.cy && item->top >= size.cy) y = item->top - size.cy;
    } else if (x + size.cx > screen.cx) {
      x = levels_.back().screen.left - size.cx + POPUP_OVERLAP;
    }
    x = std::clamp<int>(x, 0, std::max<int>(0, screen.cx - size.cx));
    y = std::clamp<int>(y, 0, std::max<int>(0, screen.cy - size.cy));
    level.popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, POPUP_CLASS, "", WS_POPUP, x, y,
                                  size.cx, size.cy, owner_, 0, 0, nullptr);
    if (level.popup == 0) return false;
    level.origin = {x, y};
    level.screen = {x, y, x + size.cx, y + size.cy};
    const HWND popup = level.popup;
    levels_.push_back(std::move(level));
    SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(popup);
    return true;
  }

  // Opens the sub-menu of the item a level selects, if it has one, closing what lies deeper.
  void OpenSelected(int level, bool selectFirst) {
    const Level& l = levels_[(size_t)level];
    if (l.selected < 0) return;
    const MenuItem& item = l.layout.items[(size_t)l.selected];
    if (!(item.flags & MF_POPUP)) return;
    CloseFrom(level + 1);
    const HMENU sub = item.sub;
    const int index = l.selected;
    const RECT r = Offset(l.layout.rects[(size_t)index], l.origin);
    const bool bar = l.popup == 0;
    const int x = bar ? r.left : l.screen.right - POPUP_OVERLAP;
    const int y = bar ? r.bottom : r.top - POPUP_OVERLAP;
    if (Open(sub, index, x, y, &r) && selectFirst) Step(Deepest(), 1);
  }

  // The level and item under a screen point (the deepest level first); false outside them all.
  bool HitTest(POINT pt, int* level, int* index) const {
    for (int k = Deepest(); k >= 0; --k) {
      const Level& l = levels_[(size_t)k];
      if (!PtInRect(&l.screen, pt)) continue;
      *level = k;
      *index = -1;
      for (size_t i = 0; i < l.layout.rects.size(); ++i) {
        const RECT r = Offset(l.layout.rects[i], l.origin);
        if (PtInRect(&r, pt)) *index = (int)i;
      }
      return true;
    }
    return false;
  }

  // What an item does when it is chosen: opens its sub-menu, or ends the tracking with its
  // command (with none for a disabled item).
  void Choose(int level, int index, bool mouse) {
    const MenuItem& item = levels_[(size_t)level].layout.items[(size_t)index];
    if (item.flags & MF_SEPARATOR) return;
    if (item.flags & MF_POPUP) {
      Select(level, index, mouse);
      if (level == Deepest()) OpenSelected(level, !mouse);
      return;
    }
    if (mouse && Disabled(item)) return;
    command_ = Disabled(item) ? 0 : (UINT)item.id;
    commandSystem_ = levels_[(size_t)level].layout.system;
    done_ = true;
  }

  enum MouseKind { MOUSE_MOVE, MOUSE_DOWN, MOUSE_UP };

  // The button went down on the bar's selected item, a command of its own (no pop-up), as a
  // maximised document window's buttons in its frame's bar are.
  bool BarCommandPressed() const {
    const Level& bar = levels_[0];
    return pressed_ && bar.popup == 0 && levels_.size() == 1 && bar.selected >= 0 &&
           !(bar.layout.items[(size_t)bar.selected].flags & MF_POPUP);
  }

  void Mouse(MouseKind kind, POINT pt) {
    int level = -1, index = -1;
    const bool hit = HitTest(pt, &level, &index);
    // A command of the bar goes when the button comes up over it; up elsewhere, the menu ends.
    if (kind == MOUSE_UP) {
      const bool command = BarCommandPressed();
      pressed_ = false;
      if (command) {
        if (hit && level == 0 && index == levels_[0].selected)
          Choose(0, index, true);
        else
          Cancel();
        return;
      }
    }
    if (!hit) {
      if (kind == MOUSE_MOVE && levels_.back().popup) Select(Deepest(), -1, true);
      return;
    }
    const Level& l = levels_[(size_t)level];
    if (l.popup == 0) {  // the bar
      if (kind == MOUSE_DOWN) pressed_ = index >= 0;
      if (index < 0 || kind == MOUSE_UP || (kind == MOUSE_MOVE && !Dropped())) return;
      if (kind == MOUSE_DOWN && index == l.selected && Dropped()) {
        Cancel();
        return;
      }
      if (index == l.selected && Dropped()) return;
      CloseFrom(1);
      Select(0, index, true);
      OpenSelected(0, false);
      return;
    }
    if (kind == MOUSE_UP) {
      if (index >= 0) Choose(level, index, true);
      return;
    }
    if (index != l.selected) CloseFrom(level + 1);
    Select(level, index, true);
    if (index >= 0 && level == Deepest()) OpenSelected(level, false);
  }

  void Key(UINT vk) {
    const int deepest = Deepest();
    Level& l = levels_[(size_t)deepest];
    const bool bar = l.popup == 0;
    const bool onBar = levels_[0].popup == 0;
    switch (vk) {
      case VK_ESCAPE:
        if (deepest == 0) Cancel();
        else CloseFrom(deepest);
        break;
      case VK_MENU:
      case VK_F10: {
        // The key that ends the menu does not open it again when it goes up.
        UserGuard lk = UserLock();
        CurrentQueue(lk)->menuKeyAlone = false;
        Cancel();
        break;
      }
      case VK_UP:
      case VK_DOWN:
        if (bar) OpenSelected(0, true);
        else Step(deepest, vk == VK_DOWN ? 1 : -1);
        break;
      case VK_LEFT:
        if (!bar && deepest >= (onBar ? 2 : 1)) CloseFrom(deepest);
        else if (onBar) MoveOnBar(-1);
        break;
      case VK_RIGHT:
        if (!bar && l.selected >= 0 && (l.layout.items[(size_t)l.selected].flags & MF_POPUP))
          OpenSelected(deepest, true);
        else if (onBar) MoveOnBar(1);
        break;
      case VK_HOME:
      case VK_END: Step(deepest, vk == VK_HOME ? 1 : -1, true); break;
      case VK_RETURN:
        if (l.selected >= 0) Choose(deepest, l.selected, false);
        break;
      default: break;
    }
  }

  // Left and Right along the bar: the next item, its pop-up open when one was.
  void MoveOnBar(int dir) {
    const bool dropped = Dropped();
    CloseFrom(1);
    Step(0, dir);
    if (dropped) OpenSelected(0, true);
  }

  // A mnemonic: the item it names in the deepest level (the next one when several share it),
  // chosen when it is the only one; else the owner's WM_MENUCHAR decides.
  void Char(char c) {
    if ((unsigned char)c < ' ') return;
    const int deepest = Deepest();
    const Level& l = levels_[(size_t)deepest];
    const int found = MenuMnemonicItem(l.layout.items, c, l.selected);
    if (found >= 0) {
      const bool only = MenuMnemonicItem(l.layout.items, c, found) == found;
      Select(deepest, found, false);
      if (only) Choose(deepest, found, false);
      return;
    }
    const UINT kind = l.layout.system ? MF_SYSMENU : (l.popup ? MF_POPUP : 0);
    const bool ask = !(flags_ & TPM_NONOTIFY) && IsWindow(owner_);
    const LRESULT r =
        ask ? SendMessageA(owner_, WM_MENUCHAR, MAKEWPARAM((BYTE)c, kind), (LPARAM)l.menu) : 0;
    const int item = (int)LOWORD(r);
    const bool valid = item < (int)levels_[(size_t)deepest].layout.items.size();
    switch (HIWORD(r)) {
      case MNC_CLOSE: Cancel(); break;
      case MNC_EXECUTE:
        if (valid) {
          Select(deepest, item, false);
          Choose(deepest, item, false);
        }
        break;
      case MNC_SELECT:
        if (valid) Select(deepest, item, false);
        break;
      default: MessageBeep(0); break;
    }
  }

  // A press outside every open level ends the menu. Outside the bar's menus it then goes on
  // to the window under the pointer, as it would have gone with no menu open.
  bool PressedOutside(const MSG& msg) {
    int level, index;
    if (HitTest(msg.pt, &level, &index)) return false;
    Cancel();
    if (barWindow_) {
      passOn_ = true;
      pressOutside_ = msg;
    }
    return true;
  }

  void Handle(MSG& msg) {
    const bool right = (flags_ & TPM_RIGHTBUTTON) && barWindow_ == 0;
    switch (msg.message) {
      case WM_MOUSEMOVE: Mouse(MOUSE_MOVE, msg.pt); return;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (!PressedOutside(msg)) Mouse(MOUSE_DOWN, msg.pt);
        return;
      case WM_LBUTTONUP: Mouse(MOUSE_UP, msg.pt); return;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONDBLCLK:
        // Other buttons track with TPM_RIGHTBUTTON.
        if (!PressedOutside(msg) && right && msg.message != WM_MBUTTONDOWN &&
            msg.message != WM_MBUTTONDBLCLK)
          Mouse(MOUSE_DOWN, msg.pt);
        return;
      case WM_RBUTTONUP:
        if (right) Mouse(MOUSE_UP, msg.pt);
        return;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        TranslateMessage(&msg);
        Key((UINT)msg.wParam);
        return;
      case WM_CHAR:
      case WM_SYSCHAR: Char((char)msg.wParam); return;
      case WM_KEYUP:
      case WM_SYSKEYUP: return;
      default:
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) return;
        DispatchMessageA(&msg);
    }
  }

  void Loop() {
    bool idle = false;
    while (!done_) {
      MSG msg;
      if (!idle && !PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE)) {
        idle = true;
        Notify(WM_ENTERIDLE, MSGF_MENU, (LPARAM)levels_.back().popup);
        continue;
      }
      if (!ModalGetMessage(&msg)) break;
      idle = false;
      // The menu ends with its owner and when something else takes the mouse.
      if (!IsWindow(owner_) || GetCapture() != capture_) break;
      Handle(msg);
    }
  }

  HWND owner_;
  HWND barWindow_;  // the window whose bar is tracked; 0 for a pop-up alone
  UINT flags_;
  bool commandSystem_ = false;  // the command is a system menu's: it goes as WM_SYSCOMMAND
  HWND capture_ = 0;
  std::vector<Level> levels_;
  bool done_ = false;
  UINT command_ = 0;
  bool pressed_ = false;  // the left button went down on the bar and has not come up since
  bool passOn_ = false;  // the press that ended the bar's menu goes on: `pressOutside_`
  MSG pressOutside_ = {};
};

LRESULT PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(window, &ps);
      if (const Level* l = t_tracker ? t_tracker->LevelOf(window) : nullptr)
        MenuDrawPopup(dc, t_tracker->Owner(), l->menu, l->layout, l->selected);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

// The calling thread owns the window and tracks no menu yet.
bool CanTrack(HWND window) {
  return t_tracker == nullptr && IsWindow(window) &&
         GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

}  // namespace

int MenuTrackedBarItem(HWND window) { return t_tracker ? t_tracker->BarSelection(window) : -1; }

void MenuTrackSystem(HWND window, POINT screen, bool selectFirst) {
  if (!CanTrack(window)) return;
  Tracker tracker(window, 0, 0);
  tracker.RunPopup(GetSystemMenu(window, FALSE), screen.x, screen.y, selectFirst);
}

void MenuTrackKeys(HWND window, char c) {
  if (!CanTrack(window)) return;
  if (c == ' ') {
    // The system menu opens below the caption's left end.
    RECT wr;
    GetWindowRect(window, &wr);
    MenuTrackSystem(window,
                    {wr.left + GetSystemMetrics(SM_CXFRAME),
                     wr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION)},
                    true);
    return;
  }
  const HMENU bar = GetMenu(window);
  std::vector<MenuItem> items;
  if (!MenuCopyItems(bar, &items)) return;
  if (c && MenuMnemonicItem(items, c, -1) < 0) {
    MessageBeep(0);
    return;
  }
  Tracker tracker(window, window, 0);
  tracker.RunBar(bar, -1, false, c);
}

void MenuTrackPress(HWND window, POINT screen) {
  if (!CanTrack(window)) return;
  const HMENU bar = GetMenu(window);
  RECT strip, wr;
  MenuLayout layout;
  if (!NcMenuBar(window, &strip) || !GetWindowRect(window, &wr) ||
      !MenuLayoutBar(window, bar, strip, &layout))
    return;
  const POINT p = {screen.x - wr.left, screen.y - wr.top};
  for (size_t i = 0; i < layout.rects.size(); ++i) {
    if (!PtInRect(&layout.rects[i], p)) continue;
    Tracker tracker(window, window, 0);
    tracker.RunBar(bar, (int)i, true, 0);
    return;
  }
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
  if (!CanTrack(owner) || !IsMenu(menu)) return FALSE;
  Tracker tracker(owner, 0, flags);
  const UINT command = tracker.RunPopup(menu, x, y, false);
  return (flags & TPM_RETURNCMD) ? (BOOL)command : TRUE;
}

BOOL EndMenu() {
  if (t_tracker) t_tracker->Cancel();
  return TRUE;
}
