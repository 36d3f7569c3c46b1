// The default window procedure.
#include <algorithm>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/menu_internal.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/user_internal.h"

namespace {

// A value of 6 gives the brush of system colour 5. 0 passes through, and WM_ERASEBKGND takes it as
// no background.
HBRUSH ClassBrush(HBRUSH brush) {
  // A class background of a system colour is the colour's index + 1.
  if (brush > 0 && brush <= USER_COLOR_COUNT) return GetSysColorBrush((int)brush - 1);
  return brush;
}

// Gives 0 for a window without WS_CHILD, even if it has an owner. Messages handed upwards
// therefore stop at the top-level window, and coordinates mapped to the result are screen
// coordinates there.
HWND ParentOf(HWND window, bool childOnly) {
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  if (childOnly && !(style & WS_CHILD)) return 0;
  return (style & WS_CHILD) ? GetParent(window) : 0;
}

// With default handling at each level the question climbs to the outermost parent first, and a
// nonzero answer on the way ends it. Otherwise the hit code in the low word of lParam picks the
// shape.
LRESULT SetCursorDefault(HWND window, WPARAM wParam, LPARAM lParam) {
  // A child asks its parent first.
  if (const HWND parent = ParentOf(window, true))
    if (SendMessageA(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // The cast through SHORT keeps negative hit codes negative.
  const int hit = (SHORT)LOWORD(lParam);
  LPCSTR shape = IDC_ARROW;
  switch (hit) {
    case HTCLIENT: {
      const HCURSOR c = (HCURSOR)GetClassLongPtrA(window, GCL_HCURSOR);
      // Without a class cursor the current one stays, so a program can set its own.
      if (c == 0) return FALSE;
      SetCursor(c);
      return TRUE;
    }
    case HTLEFT: case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP: case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT: case HTBOTTOMRIGHT: case HTGROWBOX: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT: case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
    default: break;
  }
  // System cursors are shared, so loading one on each message creates no new handles and needs no
  // destroy.
  SetCursor(LoadCursorA(0, shape));
  return TRUE;
}

// Edits and list boxes get the window colours, the other controls those of a button. The text
// background and the returned brush use the same colour, so text blends into the control.
LRESULT CtlColorDefault(UINT message, WPARAM wParam) {
  const HDC dc = (HDC)wParam;
  const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
  return (LRESULT)GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE);
}

// A window's own context menu asked for over its caption or its icon: its system menu opens
// at the pointer. False when the point is elsewhere (or the keyboard asked).
bool CaptionMenuAt(HWND window, WPARAM from, LPARAM lParam) {
  // A message passed up from a child still carries the child's handle in wParam, so a right click
  // in a child does not open the parent's system menu. lParam -1 marks a request from the
  // keyboard.
  if ((HWND)from != window || lParam == -1 || !(GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU))
    return false;
  // Asked by message, so a window that answers its own hit test decides where its caption is.
  const LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, lParam);
  if (hit != HTCAPTION && hit != HTSYSMENU) return false;
  MenuTrackSystem(window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
  return true;
}

LRESULT SysCommandDefault(HWND window, WPARAM wParam, LPARAM lParam) {
  const POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The low four bits are not part of the command: 0xF002 masks to 0xF000, SC_SIZE. NcMoveSize
  // still receives the whole wParam with those bits.
  switch (wParam & 0xFFF0) {
    // Goes through WM_CLOSE, so the window can refuse or ask before it is destroyed.
    case SC_CLOSE: SendMessageA(window, WM_CLOSE, 0, 0); break;
    case SC_MOVE:
    case SC_SIZE: NcMoveSize(window, wParam, pt); break;
    case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(window, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(window, SW_RESTORE); break;
    case SC_CONTEXTHELP: NcContextHelp(window); break;
    // The character comes from WM_SYSCHAR; it is 0 when Alt or F10 alone asked for the menu.
    case SC_KEYMENU: MenuTrackKeys(window, (char)lParam); break;
    case SC_MOUSEMENU: MenuTrackPress(window, pt); break;
    default: break;
  }
  return 0;
}

// Whether Alt or F10 went up with no other key since it went down; asks once.
bool TakeMenuKey() {
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  const bool alone = q->menuKeyAlone;
  // Clearing the flag makes a second call give false, so one key press opens at most one menu.
  q->menuKeyAlone = false;
  return alone;
}

// Reports the focused window and its id as the item, or `window` itself without a focus, but sends
// the message to `window`.
void SendHelp(HWND window) {
  const HWND focus = GetFocus();
  const HWND item = focus ? focus : window;
  HELPINFO info = {sizeof info, HELPINFO_WINDOW, (int)GetWindowLongPtrA(item, GWL_ID), item, 0,
                   {0, 0}};
  GetCursorPos(&info.MousePos);
  SendMessageA(window, WM_HELP, 0, (LPARAM)&info);
}

LRESULT WindowPosChanged(HWND window, const WINDOWPOS* wp) {
  if (wp == nullptr) return 0;
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  if (!(wp->flags & SWP_NOMOVE)) {
    RECT r;
    GetClientRect(window, &r);
    // Converts one point, the top left of the client area, to the parent's coordinates, or to the
    // screen's for a top-level window. Only left and top of `r` are valid after this.
    MapWindowPoints(window, ParentOf(window, false), (LPPOINT)&r, 1);
    SendMessageA(window, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
  }
  if (!(wp->flags & SWP_NOSIZE)) {
    RECT r;
    GetClientRect(window, &r);
    const WPARAM kind = (style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                        : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                : SIZE_RESTORED;
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    SendMessageA(window, WM_SIZE, kind, MAKELPARAM(r.right, r.bottom));
  }
  return 0;
}

// Framed top-level windows keep their size within their tracking limits.
LRESULT WindowPosChanging(HWND window, WINDOWPOS* wp) {
  if (wp == nullptr || (wp->flags & SWP_NOSIZE)) return 0;
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  if ((style & WS_CHILD) || (style & (WS_MINIMIZE | WS_MAXIMIZE))) return 0;
  if (!(style & WS_THICKFRAME) && (style & WS_POPUP)) return 0;
  // The defaults are filled in before the message, so a window that ignores it is held to them.
  MINMAXINFO mmi = DefaultMinMax();
  SendMessageA(window, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
  // Only a sizing frame enforces the minimum. The maximum is applied afterwards and wins if the
  // two conflict.
  if (style & WS_THICKFRAME) {
    wp->cx = std::max<int>(wp->cx, mmi.ptMinTrackSize.x);
    wp->cy = std::max<int>(wp->cy, mmi.ptMinTrackSize.y);
  }
  wp->cx = std::min<int>(wp->cx, mmi.ptMaxTrackSize.x);
  wp->cy = std::min<int>(wp->cy, mmi.ptMaxTrackSize.y);
  return 0;
}

}  // namespace

// Cases that touch Window fields take the user lock in their own block and look the window up
// under it, since the handle may no longer name one. Cases that send messages do so without
// holding that lock here; keep it that way, as the receiver can run any code.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      UserGuard lk = UserLock();
      if (Window* w = WindowGet(window)) {
        // Both scroll bars start from a fresh state. Returning TRUE lets the creation go on.
        for (int b = 0; b < 2; ++b) w->scroll[b] = ScrollState();
      }
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      UserGuard lk = UserLock();
      Window* w = WindowGet(window);
      auto* r = reinterpret_cast<RECT*>(lParam);
      // The rectangle is replaced in place. In both forms of this message lParam points at a RECT,
      // as the longer structure begins with one.
      if (w && r) *r = DefaultClientRect(w, *r);
      return 0;
    }
    case WM_NCHITTEST: {
      UserGuard lk = UserLock();
      Window* w = WindowGet(window);
      return w ? DefNcHitTest(w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) : HTNOWHERE;
    }
    case WM_NCPAINT: NcPaintWindow(window); return 0;
    case WM_NCACTIVATE: {
      UserGuard lk = UserLock();
      if (Window* w = WindowGet(window)) {
        // The state is stored for the next frame painting, which the invalidation asks for.
        w->ncActive = wParam != FALSE;
        InvalidateFrameLocked(w);
      }
      return TRUE;
    }
    case WM_NCLBUTTONDOWN:
      NcButtonDown(window, (int)wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // On a scroll bar the second click of a quick pair is a press like the first.
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
        NcButtonDown(window, (int)wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      // A double click on the caption restores a minimised window; with a maximise box it
      // maximises or restores the others.
      if (wParam == HTCAPTION && IsIconic(window))
        SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, lParam);
      else if (wParam == HTCAPTION && (GetWindowLongA(window, GWL_STYLE) & WS_MAXIMIZEBOX))
        SendMessageA(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_CONTEXTMENU carries screen coordinates while WM_RBUTTONUP has client ones. The
      // non-client message below already has screen coordinates and passes them on unchanged.
      ClientToScreen(window, &p);
      SendMessageA(window, WM_CONTEXTMENU, (WPARAM)window, MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_NCRBUTTONUP:
      SendMessageA(window, WM_CONTEXTMENU, (WPARAM)window, lParam);
      return 0;
    case WM_CONTEXTMENU:
      // A request the caption does not take goes to the parent like a wheel message, with wParam
      // still naming the window first clicked.
      if (CaptionMenuAt(window, wParam, lParam)) return 0;
      [[fallthrough]];
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (const HWND parent = ParentOf(window, true))
        return SendMessageA(parent, message, wParam, lParam);
      return 0;
    case WM_HELP:
      if (const HWND parent = ParentOf(window, true))
        return SendMessageA(parent, WM_HELP, wParam, lParam);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F1) SendHelp(window);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The -1 stands for no pointer position. For Alt and F10, TakeMenuKey is called only once
      // the key matches, so other keys going up do not use up its flag.
      if (wParam == VK_APPS)
        SendMessageA(window, WM_CONTEXTMENU, (WPARAM)window, (LPARAM)-1);
      else if ((wParam == VK_MENU || wParam == VK_F10) && TakeMenuKey())
        SendMessageA(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    // Bit 29 of lParam is set while Alt is held. The cast to BYTE keeps characters above 127 from
    // being sign-extended.
    case WM_SYSCHAR:
      // Alt and a character: the menu of the top-level window (Alt+Enter is no mnemonic).
      if ((lParam & (1 << 29)) && wParam != '\r')
        SendMessageA(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)(BYTE)wParam);
      return 0;
    // In the high word of lParam, 0x2000 is the same Alt bit 29; F10 pressed alone does not have
    // it.
    case WM_SYSKEYDOWN:
      // Shift+F10 asks as it goes down, whichever key is let go first; F10 then opens no menu.
      if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        TakeMenuKey();
        SendMessageA(window, WM_CONTEXTMENU, (WPARAM)window, (LPARAM)-1);
        return 0;
      }
      // Alt+F4 closes the top-level window, whichever of its windows has the keyboard.
      if (wParam == VK_F4 && (HIWORD(lParam) & 0x2000))
        SendMessageA(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND: return SysCommandDefault(window, wParam, lParam);
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SETTEXT: {
      UserGuard lk = UserLock();
      Window* w = WindowGet(window);
      if (w == nullptr) return FALSE;
      // The text is copied, so the caller's buffer is free afterwards; a null pointer gives an
      // empty title.
      w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      // WS_CAPTION is two bits, one of them WS_BORDER, so both must be set; a window with just a
      // border has no title to repaint.
      if ((w->style & WS_CAPTION) == WS_CAPTION) InvalidateFrameLocked(w);
      if (w->top) BackendGet()->SetSurfaceTitle(w->top->surface, w->text);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      UserGuard lk = UserLock();
      Window* w = WindowGet(window);
      if (w == nullptr) return 0;
      // The size counts the closing 0: wParam 5 copies at most 4 characters. The cap keeps the
      // count positive as an int.
      lstrcpynA(buffer, w->text.c_str(), (int)std::min<WPARAM>(wParam, 0x7FFFFFFF));
      return (LRESULT)std::strlen(buffer);
    }
    case WM_GETTEXTLENGTH: {
      UserGuard lk = UserLock();
      Window* w = WindowGet(window);
      return w ? (LRESULT)w->text.size() : 0;
    }
    case WM_ERASEBKGND: {
      const HBRUSH brush = ClassBrush((HBRUSH)GetClassLongPtrA(window, GCL_HBRBACKGROUND));
      // Returning 0 reports the background as not erased.
      if (brush == 0) return 0;
      RECT r;
      // Filling the clip box covers just the part that can be painted.
      GetClipBox((HDC)wParam, &r);
      FillRect((HDC)wParam, &r, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Beginning and ending the paint validates the update region; without it WM_PAINT would keep
      // coming back.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_WINDOWPOSCHANGING: return WindowPosChanging(window, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_WINDOWPOSCHANGED: return WindowPosChanged(window, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimised, and then it does not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(window);
      return 0;
    case WM_MOUSEACTIVATE:
      if (const HWND parent = ParentOf(window, true))
        if (const LRESULT r = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
      return MA_ACTIVATE;
    case WM_SETCURSOR: return SetCursorDefault(window, wParam, lParam);
    case WM_CANCELMODE:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return CtlColorDefault(message, wParam);
    // Only flips the visible bit; nothing is repainted here, so whoever turns drawing on again has
    // to invalidate the window.
    case WM_SETREDRAW: {
      UserGuard lk = UserLock();
      Window* w = WindowGet(window);
      if (w == nullptr) return 0;
      if (wParam) {
        w->style |= WS_VISIBLE;
      } else {
        w->style &= ~WS_VISIBLE;
      }
      return 0;
    }
    case WM_SETICON: {
      UserGuard lk = UserLock();
      Window* w = WindowGet(window);
      // wParam indexes the two icons directly, so larger values are refused before the array is
      // touched.
      if (w == nullptr || wParam > 1) return 0;
      const HICON old = w->icons[wParam];
      w->icons[wParam] = (HICON)lParam;
      // The previous icon goes back to the caller and is not destroyed here.
      return (LRESULT)old;
    }
    case WM_GETICON: {
      UserGuard lk = UserLock();
      Window* w = WindowGet(window);
      return w && wParam <= 1 ? (LRESULT)w->icons[wParam] : 0;
    }
    case WM_VKEYTOITEM:
    // -1 tells the list box to carry out its own action for the key.
    case WM_CHARTOITEM: return -1;
    default: return 0;
  }
}
