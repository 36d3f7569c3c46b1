// The non-client area of the windows the layer frames itself: the geometry of frames,
// captions, caption buttons, menu bars, client edges and scroll bars from the styles, hit
// testing, drawing, and the loops of the caption buttons, moving, sizing and context help.
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/menu_internal.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/user_internal.h"

namespace {

// Computes where each part of a window's frame lies and uses that one layout for painting, hit
// testing and client rectangles, so that they agree. Layout works from styles and a size alone;
// ReadState wraps it in a snapshot taken under the user lock, from which the painting functions
// draw after the lock is released. NcButtonDown turns a hit code into a WM_SYSCOMMAND or a scroll
// bar track, and caption buttons first pass through a press loop. The loops for buttons, moving
// and context help own the mouse capture and end when they lose it.
enum FrameKind { FRAME_NONE, FRAME_BORDER, FRAME_DIALOG, FRAME_THICK };

// Where each part of the non-client area lies, in window coordinates (0, 0 at the window's
// top left).
struct NcGeometry {
  FrameKind kind = FRAME_NONE;
  RECT frame = {0, 0, 0, 0};  // inside the outer frame
  RECT caption = {0, 0, 0, 0};
  RECT close = {0, 0, 0, 0}, help = {0, 0, 0, 0}, max = {0, 0, 0, 0}, min = {0, 0, 0, 0};
  RECT menu = {0, 0, 0, 0};  // the menu bar's strip
  RECT edge = {0, 0, 0, 0};  // around the client edge
  int edgeWidth = 0;
  RECT vscroll = {0, 0, 0, 0}, hscroll = {0, 0, 0, 0}, grow = {0, 0, 0, 0};
  RECT client = {0, 0, 0, 0};
};

// The widest frame wins. WS_CAPTION contains the WS_DLGFRAME bit, so a captioned window without
// WS_THICKFRAME gets the dialog frame.
FrameKind FrameOf(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return FRAME_THICK;
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return FRAME_DIALOG;
  if (style & WS_BORDER) return FRAME_BORDER;
  return FRAME_NONE;
}

int FrameWidth(FrameKind kind) {
  switch (kind) {
    case FRAME_THICK: return GetSystemMetrics(SM_CXFRAME);
    case FRAME_DIALOG: return GetSystemMetrics(SM_CXDLGFRAME);
    case FRAME_BORDER: return GetSystemMetrics(SM_CXBORDER);
    default: return 0;
  }
}

int CaptionHeight(DWORD style, DWORD exStyle) {
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; testing for either alone would give a
  // caption to a window that has only a border.
  if ((style & WS_CAPTION) != WS_CAPTION) return 0;
  return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

int EdgeWidth(DWORD exStyle) {
  if (exStyle & WS_EX_CLIENTEDGE) return GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) return 1;
  return 0;
}

// Peels the parts off from the outside inwards, r being what is left, so the order of the steps
// fixes the nesting: frame, caption, menu bar, client edge, scroll bars, client. A 200 by 100
// window with a thick frame and a caption has its frame at (4, 4, 196, 96) and its client area at
// (4, 23, 196, 96).
NcGeometry Layout(DWORD style, DWORD exStyle, bool menuBar, int width, int height) {
  NcGeometry g;
  RECT r = {0, 0, width, height};
  g.kind = FrameOf(style, exStyle);
  const int f = FrameWidth(g.kind);
  InflateRect(&r, -f, -f);
  g.frame = r;
  if (const int cy = CaptionHeight(style, exStyle)) {
    // The caption takes cy pixels but its rectangle is one shorter; Paint draws a separating line
    // in the last row.
    g.caption = {r.left, r.top, r.right, r.top + cy - 1};
    r.top += cy;
    // Buttons are placed from the right. With a height of 19 they are 16 by 14, so in a 200 pixel
    // wide thick-framed window close spans 178 to 194, maximise 160 to 176 and minimise 144 to
    // 160.
    const int bh = cy - 5, bw = bh + 2;
    int right = g.caption.right - 2;
    const int top = g.caption.top + 2;
    if (style & WS_SYSMENU) {
      g.close = {right - bw, top, right, top + bh};
      right = g.close.left - 2;
      // Either box style lays out both buttons, touching each other; the help button appears only
      // where neither style is set.
      if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        g.max = {right - bw, top, right, top + bh};
        g.min = {g.max.left - bw, top, g.max.left, top + bh};
      } else if (exStyle & WS_EX_CONTEXTHELP) {
        g.help = {right - bw, top, right, top + bh};
      }
    }
  }
  if (menuBar) {
    // A window too low for the whole bar gets one cut off at the frame's bottom.
    g.menu = {r.left, r.top, r.right, std::min<LONG>(r.top + GetSystemMetrics(SM_CYMENU), r.bottom)};
    r.top = g.menu.bottom;
  }
  g.edgeWidth = EdgeWidth(exStyle);
  g.edge = r;
  InflateRect(&r, -g.edgeWidth, -g.edgeWidth);
  const int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
  // A bar is left out when the space is narrower than the bar itself. Both tests come before
  // either bar takes its share, so neither depends on the other.
  const bool v = (style & WS_VSCROLL) && r.right - r.left >= sx;
  const bool h = (style & WS_HSCROLL) && r.bottom - r.top >= sy;
  if (v) r.right -= sx;
  if (h) r.bottom -= sy;
  // Built after both subtractions, so each bar stops short of the corner where they would meet;
  // the grow box fills it.
  if (v) g.vscroll = {r.right, r.top, r.right + sx, r.bottom};
  if (h) g.hscroll = {r.left, r.bottom, r.right, r.bottom + sy};
  if (v && h) g.grow = {r.right, r.bottom, r.right + sx, r.bottom + sy};
  // In a tiny window the insets can cross over; the client area then becomes empty rather than
  // inverted.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  g.client = r;
  return g;
}

// A top-level window with a live menu has a menu bar.
bool HasMenuBar(const Window* w) { return !(w->style & WS_CHILD) && w->id && IsMenu((HMENU)w->id); }

NcGeometry LayoutOf(const Window* w) {
  return Layout(w->style, w->exStyle, HasMenuBar(w), w->rect.right - w->rect.left,
                w->rect.bottom - w->rect.top);
}

HFONT CaptionFont() {
  // Created on the first call and shared by later paints, so callers must deselect it but not
  // delete it.
  static HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
  return font;
}

// A copy of what painting needs, so that no Window pointer is used once the lock is gone. The
// arrays are indexed by SB_HORZ and SB_VERT.
struct NcState {
  NcGeometry g;
  DWORD style = 0;
  bool active = false;
  std::string text;
  SCROLLINFO bars[2];
  bool enabled = true;
  UINT disabled[2] = {0, 0};
  ScrollPart pressed[2] = {SBP_NONE, SBP_NONE};
  int pressedButton = 0;
};

// Returns false for a handle that no longer names a window; callers then leave without drawing.
bool ReadState(HWND hwnd, NcState* s) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(hwnd);
  if (w == nullptr) return false;
  s->g = LayoutOf(w);
  s->style = w->style;
  s->active = w->ncActive;
  s->text = w->text;
  s->enabled = !(w->style & WS_DISABLED);
  for (int b = 0; b < 2; ++b) {
    const ScrollState& st = w->scroll[b];
    s->bars[b] = st.info;
    // During a thumb drag the bar shows the drag position, although the stored nPos has not
    // changed.
    if (st.tracking) s->bars[b].nPos = st.info.nTrackPos;
    s->disabled[b] = st.disabled;
    s->pressed[b] = st.pressed;
  }
  return true;
}

void DrawBars(HDC dc, const NcState& s) {
  if (!IsRectEmpty(&s.g.vscroll))
    ScrollBarDraw(dc, s.g.vscroll, true, s.bars[SB_VERT], s.enabled, s.disabled[SB_VERT],
                  s.pressed[SB_VERT]);
  if (!IsRectEmpty(&s.g.hscroll))
    ScrollBarDraw(dc, s.g.hscroll, false, s.bars[SB_HORZ], s.enabled, s.disabled[SB_HORZ],
                  s.pressed[SB_HORZ]);
  if (!IsRectEmpty(&s.g.grow)) FillRect(dc, &s.g.grow, GetSysColorBrush(COLOR_BTNFACE));
}

void DrawButton(HDC dc, const RECT& r, UINT kind, bool pressed) {
  if (IsRectEmpty(&r)) return;
  RECT b = r;
  DrawFrameControl(dc, &b, DFC_CAPTION, kind | (pressed ? DFCS_PUSHED : 0));
}

void Paint(HWND hwnd, int pressedHit) {
  NcState s;
  if (!ReadState(hwnd, &s)) return;
  const HDC dc = GetWindowDC(hwnd);
  if (dc == 0) return;
  const NcGeometry& g = s.g;
  // Adding the frame width back to the inner rectangle restores the full window: 196 + 4 = 200.
  RECT r = {0, 0, g.frame.right + FrameWidth(g.kind), g.frame.bottom + FrameWidth(g.kind)};
  const int border = s.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
  switch (g.kind) {
    case FRAME_THICK:
      // The raised edge takes two pixels and BF_ADJUST shrinks r past them; the two rings that
      // follow fill the rest of the 4 pixel frame. The dialog frame is 2 + 1 in the same way.
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
      FrameRect(dc, &r, GetSysColorBrush(border));
      InflateRect(&r, -1, -1);
      FrameRect(dc, &r, GetSysColorBrush(border));
      break;
    case FRAME_DIALOG:
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
      FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      break;
    case FRAME_BORDER: FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    default: break;
  }
  if (!IsRectEmpty(&g.caption)) {
    FillRect(dc, &g.caption, GetSysColorBrush(s.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    const RECT line = {g.caption.left, g.caption.bottom, g.caption.right, g.caption.bottom + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
    int textRight = g.caption.right - 2;
    // The title ends two pixels before the leftmost button. Absent buttons must be skipped, since
    // their left of 0 would leave the text no room.
    for (const RECT* b : {&g.close, &g.help, &g.max, &g.min})
      if (!IsRectEmpty(b)) textRight = std::min<int>(textRight, b->left - 2);
    RECT text = {g.caption.left + 3, g.caption.top, textRight, g.caption.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(s.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    const HGDIOBJ oldFont = SelectObject(dc, CaptionFont());
    DrawTextA(dc, s.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    SelectObject(dc, oldFont);
    DrawButton(dc, g.close, DFCS_CAPTIONCLOSE, pressedHit == HTCLOSE);
    DrawButton(dc, g.help, DFCS_CAPTIONHELP, pressedHit == HTHELP);
    DrawButton(dc, g.max, (s.style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX,
               pressedHit == HTMAXBUTTON);
    // A minimised window's minimise button restores it.
    DrawButton(dc, g.min, (s.style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN,
               pressedHit == HTMINBUTTON);
  }
  if (!IsRectEmpty(&g.menu)) MenuBarPaint(hwnd, dc, g.menu);
  if (g.edgeWidth) {
    RECT e = g.edge;
    DrawEdge(dc, &e, g.edgeWidth == 1 ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
  }
  DrawBars(dc, s);
  ReleaseDC(hwnd, dc);
}

RECT ToScreen(HWND hwnd, const RECT& r) {
  RECT wr;
  GetWindowRect(hwnd, &wr);
  RECT out = r;
  OffsetRect(&out, wr.left, wr.top);
  return out;
}

// The callback of ScrollBarTrack. data carries the bar's index, not a pointer, and the inner block
// drops the lock before the redraw takes it again.
void RedrawBar(HWND window, ScrollPart pressed, int, void* data) {
  const int bar = (int)(intptr_t)data;
  {
    UserGuard lk = UserLock();
    if (Window* w = WindowGet(window)) w->scroll[bar].pressed = pressed;
  }
  NcRedrawScrollBars(window);
}

// Presses a caption button: it shows pressed while the pointer stays on it; TRUE when the
// button is released over it.
bool TrackButton(HWND hwnd, int hit, const RECT& screenRect) {
  // With the capture, moves outside the button still arrive here, which lets it pop up and go down
  // again as the pointer leaves and returns.
  SetCapture(hwnd);
  bool over = true;
  Paint(hwnd, hit);
  for (;;) {
    MSG msg;
    if (!ModalGetMessage(&msg)) {
      over = false;
      break;
    }
    // Another window took the capture, so the press is abandoned even if the pointer is still over
    // the button.
    if (GetCapture() != hwnd) {
      over = false;
      break;
    }
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_MOUSEMOVE) {
      const bool now = PtInRect(&screenRect, msg.pt) != 0;
      if (now != over) {
        over = now;
        Paint(hwnd, over ? hit : 0);
      }
      continue;
    }
    // Mouse messages are swallowed during the press; the others are dispatched so that painting
    // and timers go on.
    if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) DispatchMessageA(&msg);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  Paint(hwnd, 0);
  // A dispatched message may have destroyed the window, and the caller is about to send it a
  // command.
  return over && IsWindow(hwnd);
}

// Moves or sizes a window with the pointer until the button goes up; Esc puts it back. A press
// on the caption or an edge whose button is already up (a question asked as the window came to
// the front took the release) moves nothing, or the window would follow the pointer.
void MoveSizeLoop(HWND hwnd, WPARAM command, POINT start) {
  // The low four bits are nonzero when the command came from a mouse press: SC_MOVE + HTCAPTION,
  // or SC_SIZE plus an edge. Commands without them skip the button test.
  if ((command & 0x000F) != 0 && !(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return;
  RECT origin;
  GetWindowRect(hwnd, &origin);
  const HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : 0;
  // SetWindowPos takes a child's position in its parent's coordinates, so the rectangle is
  // converted as two points; for a top-level window nothing changes.
  MapWindowPoints(0, parent, (LPPOINT)&origin, 2);
  const bool move = (command & 0xFFF0) == SC_MOVE;
  const UINT edge = (UINT)(command & 0x000F);
  MINMAXINFO mmi = DefaultMinMax();
  // The window may change the default limits. They are asked for once and hold for the whole drag.
  SendMessageA(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
  SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  SetCapture(hwnd);
  bool cancelled = false;
  for (;;) {
    MSG msg;
    if (!ModalGetMessage(&msg)) break;
    if (GetCapture() != hwnd) break;
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      cancelled = true;
      break;
    }
    if (msg.message != WM_MOUSEMOVE) {
      if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) DispatchMessageA(&msg);
      continue;
    }
    const int dx = msg.pt.x - start.x, dy = msg.pt.y - start.y;
    // Each step starts from the original rectangle, not the last one, so an edge held at a limit
    // follows the pointer again only when it comes back to that point.
    RECT r = origin;
    if (move) {
      OffsetRect(&r, dx, dy);
    } else {
      const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
      const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
      const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
      const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
      // The opposite edge stays put. With left 100, right 300 and a minimum width of 112, moving
      // by 150 asks for 250 but stops at 300 - 112 = 188.
      if (left) r.left = std::clamp<LONG>(r.left + dx, r.right - mmi.ptMaxTrackSize.x, r.right - mmi.ptMinTrackSize.x);
      if (right) r.right = std::clamp<LONG>(r.right + dx, r.left + mmi.ptMinTrackSize.x, r.left + mmi.ptMaxTrackSize.x);
      if (top) r.top = std::clamp<LONG>(r.top + dy, r.bottom - mmi.ptMaxTrackSize.y, r.bottom - mmi.ptMinTrackSize.y);
      if (bottom) r.bottom = std::clamp<LONG>(r.bottom + dy, r.top + mmi.ptMinTrackSize.y, r.top + mmi.ptMaxTrackSize.y);
      // The window may alter r in place, so this must come before the position is set.
      SendMessageA(hwnd, WM_SIZING, edge, (LPARAM)&r);
    }
    SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Only Esc goes back; a lost capture leaves the window where the last move put it.
  if (cancelled)
    SetWindowPos(hwnd, 0, origin.left, origin.top, origin.right - origin.left,
                 origin.bottom - origin.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (GetCapture() == hwnd) ReleaseCapture();
  SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace

// Takes the rectangle as an argument, so it can answer for a size not yet stored in the window.
// The result is in the same coordinates as windowRect.
RECT DefaultClientRect(const Window* w, const RECT& windowRect) {
  NcGeometry g = Layout(w->style, w->exStyle, HasMenuBar(w), windowRect.right - windowRect.left,
                        windowRect.bottom - windowRect.top);
  OffsetRect(&g.client, windowRect.left, windowRect.top);
  return g.client;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return FALSE;
  // The reverse of Layout for a given client area, without scroll bars. A client of (0, 0, 200,
  // 100) with a thick frame, caption and menu becomes (-4, -42, 204, 104), the top being 4 + 19 +
  // 19.
  const int f = FrameWidth(FrameOf(style, exStyle)) + EdgeWidth(exStyle);
  rect->left -= f;
  rect->right += f;
  rect->top -= f + CaptionHeight(style, exStyle) + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
  rect->bottom += f;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

LRESULT DefNcHitTest(Window* w, POINT screen) {
  const RECT wr = ScreenWindowRect(w);
  if (!PtInRect(&wr, screen)) return HTNOWHERE;
  const POINT p = {screen.x - wr.left, screen.y - wr.top};
  const NcGeometry g = LayoutOf(w);
  if (PtInRect(&g.client, p)) return HTCLIENT;
  if (!PtInRect(&g.frame, p)) {
    // Only a thick frame on a window neither maximised nor minimised offers sizing; other frames
    // answer as plain border.
    if (g.kind != FRAME_THICK || (w->style & (WS_MAXIMIZE | WS_MINIMIZE))) return HTBORDER;
    const int width = wr.right - wr.left, height = wr.bottom - wr.top;
    const int corner = GetSystemMetrics(SM_CYCAPTION);
    // Corners reach one caption height along both sides so that they are easier to grab. In a 200
    // by 100 window (10, 2) is top left because 10 < 19, while (30, 2) is just the top.
    const bool left = p.x < g.frame.left || (p.x < corner && (p.y < g.frame.top || p.y >= g.frame.bottom));
    const bool right = p.x >= g.frame.right ||
                       (p.x >= width - corner && (p.y < g.frame.top || p.y >= g.frame.bottom));
    const bool top = p.y < g.frame.top || (p.y < corner && (left || right));
    const bool bottom = p.y >= g.frame.bottom || (p.y >= height - corner && (left || right));
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    // A point outside the inner frame is past at least one side, so only the bottom is left here.
    return HTBOTTOM;
  }
  if (PtInRect(&g.caption, p)) {
    // The buttons lie inside the caption and must be tested before it. An absent button's empty
    // rectangle contains no point.
    if (PtInRect(&g.close, p)) return HTCLOSE;
    if (PtInRect(&g.help, p)) return HTHELP;
    if (PtInRect(&g.max, p)) return HTMAXBUTTON;
    if (PtInRect(&g.min, p)) return HTMINBUTTON;
    return HTCAPTION;
  }
  if (PtInRect(&g.menu, p)) return HTMENU;
  if (PtInRect(&g.vscroll, p)) return HTVSCROLL;
  if (PtInRect(&g.hscroll, p)) return HTHSCROLL;
  if (PtInRect(&g.grow, p)) return HTGROWBOX;
  // What remains is the line under the caption and the client edge.
  return HTBORDER;
}

void NcPaintWindow(HWND window) { Paint(window, 0); }

void NcRedrawScrollBars(HWND window) {
  NcState s;
  if (!ReadState(window, &s)) return;
  if (IsRectEmpty(&s.g.vscroll) && IsRectEmpty(&s.g.hscroll)) return;
  const HDC dc = GetWindowDC(window);
  if (dc == 0) return;
  DrawBars(dc, s);
  ReleaseDC(window, dc);
}

// The strip is in window coordinates and is left untouched when the answer is false.
bool NcMenuBar(HWND window, RECT* strip) {
  NcState s;
  if (!ReadState(window, &s) || IsRectEmpty(&s.g.menu)) return false;
  *strip = s.g.menu;
  return true;
}

void NcRedrawMenuBar(HWND window) {
  NcState s;
  if (!ReadState(window, &s) || IsRectEmpty(&s.g.menu)) return;
  const HDC dc = GetWindowDC(window);
  if (dc == 0) return;
  MenuBarPaint(window, dc, s.g.menu);
  ReleaseDC(window, dc);
}

// Actions go out as WM_SYSCOMMAND, so the window procedure can see or refuse them before anything
// happens.
void NcButtonDown(HWND window, int hit, POINT screen) {
  NcState s;
  if (!ReadState(window, &s)) return;
  switch (hit) {
    case HTCAPTION:
      SendMessageA(window, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, MAKELPARAM(screen.x, screen.y));
      break;
    case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT: case HTTOPRIGHT: case HTBOTTOM:
    case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
      // The hit codes and the WMSZ edges run in the same order, so an offset converts them:
      // HTLEFT, 10, gives 1, WMSZ_LEFT, and HTBOTTOMRIGHT, 17, gives 8.
      SendMessageA(window, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), MAKELPARAM(screen.x, screen.y));
      break;
    case HTMENU:
      SendMessageA(window, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, MAKELPARAM(screen.x, screen.y));
      break;
    case HTVSCROLL:
      ScrollBarTrack(window, ToScreen(window, s.g.vscroll), true, screen, window, 0, RedrawBar,
                     (void*)(intptr_t)SB_VERT);
      break;
    case HTHSCROLL:
      ScrollBarTrack(window, ToScreen(window, s.g.hscroll), false, screen, window, 0, RedrawBar,
                     (void*)(intptr_t)SB_HORZ);
      break;
    case HTCLOSE:
      if (TrackButton(window, hit, ToScreen(window, s.g.close)))
        SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(screen.x, screen.y));
      break;
    case HTHELP:
      if (TrackButton(window, hit, ToScreen(window, s.g.help)))
        SendMessageA(window, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
      break;
    case HTMAXBUTTON:
      if (TrackButton(window, hit, ToScreen(window, s.g.max)))
        SendMessageA(window, WM_SYSCOMMAND, (s.style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, 0);
      break;
    case HTMINBUTTON:
      if (TrackButton(window, hit, ToScreen(window, s.g.min)))
        SendMessageA(window, WM_SYSCOMMAND, (s.style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE, 0);
      break;
    default: break;
  }
}

void NcMoveSize(HWND window, WPARAM command, POINT screen) { MoveSizeLoop(window, command, screen); }

void NcContextHelp(HWND window) {
  const HCURSOR old = SetCursor(LoadCursorA(0, IDC_HELP));
  SetCapture(window);
  for (;;) {
    MSG msg;
    if (!ModalGetMessage(&msg)) break;
    if (GetCapture() != window) break;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    if (msg.message == WM_RBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN) break;
    // Non-client presses lie outside the WM_MOUSEFIRST range, so they are caught here before the
    // dispatch below would act on them.
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
      // Released before WM_HELP, so that the handler can open a window or take the capture itself.
      ReleaseCapture();
      const HWND under = WindowFromPoint(msg.pt);
      // Help goes only to this window or its descendants; a click elsewhere just ends the mode.
      if (under && (under == window || IsChild(window, under))) {
        HELPINFO info = {sizeof info, HELPINFO_WINDOW, (int)GetWindowLongPtrA(under, GWL_ID),
                         under, 0, msg.pt};
        SendMessageA(under, WM_HELP, 0, (LPARAM)&info);
      }
      break;
    }
    if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) DispatchMessageA(&msg);
  }
  if (GetCapture() == window) ReleaseCapture();
  SetCursor(old);
}
