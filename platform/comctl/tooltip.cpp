/*
 * Shows a small text window for the tool under the pointer, driven by mouse messages that the
 * tools' owners relay. A move onto another tool starts the show timer; when it fires, the text is
 * fetched, the window is placed and the hide timer starts. A button press, deactivation or a
 * change of tool hides the tip and stops both timers. State is kept in a map by window handle, and
 * the current tool is an index into its list, so deletions must adjust it.
 */
#include "platform/comctl/tooltip.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/comctl/comctl_class.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace {

constexpr UINT_PTR SHOW_TIMER = 1;
constexpr UINT_PTR HIDE_TIMER = 2;
constexpr int BELOW_POINTER = 20;
constexpr int PAD = 3;

struct Tool {
  // Kept as it was handed in; its lpszText is compared with the callback marker, while the
  // characters are read from the copy in text.
  TOOLINFO info;
  std::string text;  // a copy of a text that is not the callback marker
};

struct Tip {
  std::vector<Tool> tools;
  bool active = true;
  bool shown = false;
  bool quiet = false;  // a button went down over the tool: no tip until another tool
  // An index into tools, or -1 for none.
  int current = -1;    // the tool under the pointer
  POINT pointer = {0, 0};
  // Fetched by Show and kept for Paint, so a repaint does not ask the owner again.
  std::string text;
};

// Map elements stay put when others come or go, so a Tip& remains good while another tooltip is
// created or destroyed during a send.
std::map<HWND, Tip>& Tips() {
  static std::map<HWND, Tip> tips;
  return tips;
}

bool SameTool(const TOOLINFO& a, const TOOLINFO& b) { return a.hwnd == b.hwnd && a.uId == b.uId; }

int FindTool(const Tip& tip, const TOOLINFO& key) {
  for (size_t i = 0; i < tip.tools.size(); ++i)
    if (SameTool(tip.tools[i].info, key)) return int(i);
  return -1;
}

// A rectangle tool of the window under the point wins over the window's whole-window tool.
int ToolAt(const Tip& tip, HWND window, POINT screen) {
  // The whole-window tool is held back until the loop has found no rectangle. Among overlapping
  // rectangles the first added wins.
  int whole = -1;
  for (size_t i = 0; i < tip.tools.size(); ++i) {
    const TOOLINFO& t = tip.tools[i].info;
    if (t.uFlags & TTF_IDISHWND) {
      if (HWND(t.uId) == window) whole = int(i);
      continue;
    }
    if (t.hwnd != window) continue;
    POINT client = screen;
    ScreenToClient(window, &client);
    if (PtInRect(&t.rect, client)) return int(i);
  }
  return whole;
}

// Also cancels a tip that is still waiting to show. current and quiet are left for the caller to
// set.
void Hide(HWND control, Tip& tip) {
  KillTimer(control, SHOW_TIMER);
  KillTimer(control, HIDE_TIMER);
  if (tip.shown) ShowWindow(control, SW_HIDE);
  tip.shown = false;
}

std::string TextOf(HWND control, const Tool& tool) {
  const TOOLINFO& t = tool.info;
  if (t.lpszText != LPSTR_TEXTCALLBACKA) return tool.text;
  NMTTDISPINFOA info = {};
  info.hdr = {control, t.uId, TTN_NEEDTEXTA};
  // The owner may fill this buffer or point lpszText at its own text; both are handled below.
  info.lpszText = info.szText;
  info.uFlags = t.uFlags;
  info.lParam = t.lParam;
  SendMessageA(t.hwnd, WM_NOTIFY, WPARAM(t.uId), LPARAM(&info));
  // An empty result makes Show put up nothing.
  if (info.lpszText == nullptr || info.lpszText == LPSTR_TEXTCALLBACKA) return {};
  if (info.lpszText == info.szText)
    return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
  return info.lpszText;
}

void Show(HWND control, Tip& tip) {
  // A timer repeats until it is killed, and this one should fire once per tool.
  KillTimer(control, SHOW_TIMER);
  if (tip.current < 0 || !tip.active) return;
  // A copy, because the request for text runs the owner's code, which may add or delete tools and
  // so move the list's storage.
  const Tool tool = tip.tools[size_t(tip.current)];
  tip.text = TextOf(control, tool);
  if (tip.text.empty()) return;
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(dc, tip.text.c_str(), int(tip.text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  // The extra 2 is the one-pixel frame left and right: a text of 50 x 13 gives a window of 58 x
  // 19.
  const int w = extent.cx + 2 * PAD + 2, h = extent.cy + 2 * PAD;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int x = tip.pointer.x, y = tip.pointer.y + BELOW_POINTER;
  if (tool.info.uFlags & TTF_CENTERTIP) {
    RECT area = tool.info.rect;
    if (tool.info.uFlags & TTF_IDISHWND) GetWindowRect(HWND(tool.info.uId), &area);
    else MapWindowPoints(tool.info.hwnd, 0, reinterpret_cast<POINT*>(&area), 2);
    x = (area.left + area.right - w) / 2;
    y = area.bottom;
  }
  // The left edge wins when the tip is wider than the screen. On a screen 800 wide, a tip of 58
  // asked for at 780 moves to 742.
  x = std::max(0, std::min(x, sw - w));
  // Flips above the pointer instead of sliding up over it: with a screen height of 600, the
  // pointer at 590 and a tip 19 high, y becomes 569.
  if (y + h > sh) y = tip.pointer.y - h - 2;
  y = std::max(0, y);
  // Shown without activation, so the window being worked in keeps the focus.
  SetWindowPos(control, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  tip.shown = true;
  InvalidateRect(control, nullptr, TRUE);
  NMHDR shown = {control, tool.info.uId, TTN_SHOW};
  SendMessageA(tool.info.hwnd, WM_NOTIFY, WPARAM(tool.info.uId), LPARAM(&shown));
  SetTimer(control, HIDE_TIMER, TOOLTIP_HIDE_MS, nullptr);
}

void Relay(HWND control, Tip& tip, const MSG& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      POINT screen = msg.pt;
      const int tool = ToolAt(tip, msg.hwnd, screen);
      // Updated even when the tool is the same, so a pending tip appears where the pointer is when
      // the timer fires.
      tip.pointer = screen;
      // Moves within one tool restart nothing: a tip that has timed out stays away until the
      // pointer has left the tool.
      if (tool == tip.current) return;
      Hide(control, tip);
      tip.current = tool;
      tip.quiet = false;
      if (tool >= 0 && tip.active) SetTimer(control, SHOW_TIMER, TOOLTIP_SHOW_MS, nullptr);
      return;
    }
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN:
      Hide(control, tip);
      tip.quiet = true;
      return;
    default: return;
  }
}

void Paint(HWND control, const Tip& tip) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(control, &ps);
  RECT r;
  GetClientRect(control, &r);
  const HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
  FillRect(dc, &r, back);
  DeleteObject(back);
  FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
  const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  TextOutA(dc, PAD + 1, PAD, tip.text.c_str(), int(tip.text.size()));
  SelectObject(dc, old);
  EndPaint(control, &ps);
}

LRESULT CALLBACK TooltipProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) Tips()[control] = Tip{};
  auto it = Tips().find(control);
  if (it == Tips().end()) return DefWindowProcA(control, message, wParam, lParam);
  Tip& tip = it->second;
  switch (message) {
    case TTM_ACTIVATE:
      tip.active = wParam != 0;
      // quiet outlasts reactivation; it ends when the pointer reaches another tool or leaves them
      // all.
      if (!tip.active) Hide(control, tip), tip.quiet = true;
      return 0;
    case TTM_ADDTOOLA: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      if (info == nullptr) return FALSE;
      Tool tool{*info, {}};
      if (info->lpszText && info->lpszText != LPSTR_TEXTCALLBACKA) tool.text = info->lpszText;
      const int at = FindTool(tip, *info);
      // Replaced in place, so the indexes, current among them, still hold.
      if (at >= 0) tip.tools[size_t(at)] = tool;
      else tip.tools.push_back(tool);
      return TRUE;
    }
    case TTM_DELTOOLA: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      const int at = info ? FindTool(tip, *info) : -1;
      if (at < 0) return 0;
      // Forgetting the tool lets the next move over the same spot count as a change and start the
      // timer again. For a tool deleted before the current one, current steps down: 3 becomes 2
      // when tool 1 goes.
      if (at == tip.current) Hide(control, tip), tip.current = -1;
      else if (at < tip.current) --tip.current;
      tip.tools.erase(tip.tools.begin() + at);
      return 0;
    }
    case TTM_GETTOOLINFOA: {
      auto* info = reinterpret_cast<TOOLINFO*>(lParam);
      const int at = info ? FindTool(tip, *info) : -1;
      if (at < 0) return FALSE;
      *info = tip.tools[size_t(at)].info;
      return TRUE;
    }
    case TTM_WINDOWFROMPOINT: return LRESULT(WindowFromPoint(*reinterpret_cast<POINT*>(lParam)));
    case TTM_RELAYEVENT:
      if (lParam) Relay(control, tip, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case WM_TIMER:
      // The quiet test stops a show message that still arrives after a button press or
      // deactivation.
      if (wParam == SHOW_TIMER && !tip.quiet) Show(control, tip);
      else if (wParam == SHOW_TIMER) KillTimer(control, SHOW_TIMER);
      else if (wParam == HIDE_TIMER) Hide(control, tip);
      return 0;
    case WM_PAINT: Paint(control, tip); return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Lets mouse input through to the tool's window beneath, so the tip does not take the pointer
    // from its own tool.
    case WM_NCHITTEST: return HTTRANSPARENT;
    // Ends the life of tip as well; nothing after this may use it.
    case WM_NCDESTROY: Tips().erase(it); break;
    default: break;
  }
  return DefWindowProcA(control, message, wParam, lParam);
}

}  // namespace

BOOL TooltipRegisterClass() { return ComctlRegisterClass(TOOLTIPS_CLASSA, TooltipProc, 0); }
