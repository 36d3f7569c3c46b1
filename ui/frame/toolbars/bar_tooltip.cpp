/*
 * Feeds mouse messages from the toolbars to one shared tooltip control and supplies the texts for
 * tips and status prompts. RelayToolTip makes the control when needed, registers the item under
 * the pointer as a tool and drops the previous one. The hit value is the item's address: it
 * travels through the control as the tool's id, comes back to OnNeedText, and is cast back in
 * SetStatusText. The g_lastTip variables describe the tool registered last, so moves within one
 * item are merely relayed.
 */
#include "ui/frame/toolbars/bar_tooltip.h"

#include <cstring>

#include "framework/doc/frame.h"
#include "framework/wnd/fw_ids.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/menus/ui_record.h"

HWND g_barToolTip = 0;
CAppToolbar* g_lastTipBar = nullptr;
INT_PTR g_lastTipHit = -1;
TOOLINFO g_lastTipInfo = {};

namespace {

constexpr UINT TIP_FLAGS_DROPPED = 0xC0000000u;
constexpr UINT TIP_ALWAYS = 0x40000000u;

bool AnyButtonDown() {
  // The three states are combined before the high bit, which means "down", is tested.
  return (GetKeyState(VK_LBUTTON) | GetKeyState(VK_RBUTTON) | GetKeyState(VK_MBUTTON)) & 0x8000;
}

void Relay(MSG* msg) {
  // Works on a copy, so the caller's message keeps its window and coordinates.
  MSG relayed = *msg;
  POINT screen = msg->pt;
  // The control names the window at the screen point; lParam must then be converted to that
  // window's client coordinates.
  relayed.hwnd = HWND(::SendMessageA(g_barToolTip, TTM_WINDOWFROMPOINT, 0, LPARAM(&screen)));
  if (relayed.message >= WM_MOUSEFIRST && relayed.message <= WM_MOUSELAST && relayed.hwnd) {
    POINT client = screen;
    ::ScreenToClient(relayed.hwnd, &client);
    relayed.lParam = MAKELPARAM(client.x, client.y);
  }
  ::SendMessageA(g_barToolTip, TTM_RELAYEVENT, 0, LPARAM(&relayed));
}

}  // namespace

int BarTipCut(const char* text, int length, int max) {
  if (length <= max) return length;
  // text[cut] is the first byte left out; while it is a continuation byte the cut moves back. For
  // the bytes 61 C3 A9 and max 2, text[2] is A9, so the cut becomes 1 and the split character goes
  // entirely.
  int cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

void RelayToolTip(CAppToolbar* bar, MSG* msg) {
  const UINT m = msg->message;
  if (m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE && m != WM_LBUTTONUP && m != WM_RBUTTONUP &&
      m != WM_MBUTTONUP)
    return;
  if (AnyButtonDown()) return;
  if (msg->hwnd != bar->m_hWnd && !::IsChild(bar->m_hWnd, msg->hwnd)) return;

  CWnd* top = bar->GetTopLevelParent();
  const HWND topWindow = top ? top->m_hWnd : 0;
  // A control owned by another top-level window is replaced. The record of the last tool goes with
  // it, because it describes a tool of the destroyed control.
  if (g_barToolTip && ::GetWindow(g_barToolTip, GW_OWNER) != topWindow) {
    ::DestroyWindow(g_barToolTip);
    g_barToolTip = 0;
    g_lastTipBar = nullptr;
    g_lastTipHit = -1;
    g_lastTipInfo = {};
  }
  if (g_barToolTip == 0) {
    TooltipRegisterClass();
    g_barToolTip = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, "",
                                     WS_POPUP, 0, 0, 0, 0, topWindow, 0, 0, nullptr);
    if (g_barToolTip == 0) return;
    ::SendMessageA(g_barToolTip, TTM_ACTIVATE, FALSE, 0);
  }
  TOOLINFO whole = {};
  whole.cbSize = sizeof whole;
  whole.uFlags = TTF_IDISHWND;
  whole.hwnd = bar->m_hWnd;
  whole.uId = UINT_PTR(bar->m_hWnd);
  whole.lpszText = LPSTR_TEXTCALLBACKA;
  // The query writes into its structure, so a copy is passed and `whole` stays intact for adding
  // the bar itself as a tool.
  TOOLINFO probe = whole;
  if (!::SendMessageA(g_barToolTip, TTM_GETTOOLINFOA, 0, LPARAM(&probe)))
    ::SendMessageA(g_barToolTip, TTM_ADDTOOLA, 0, LPARAM(&whole));

  POINT client = msg->pt;
  bar->ScreenToClient(&client);
  TOOLINFO info = {};
  info.cbSize = sizeof info;
  const INT_PTR hit = bar->OnToolHitTest(client, &info);
  // Same item in the same bar: its tool is already registered, so the message is passed on and
  // nothing else changes.
  if (hit == g_lastTipHit && bar == g_lastTipBar) {
    if (hit != -1) Relay(msg);
    return;
  }
  if (hit != -1) {
    TOOLINFO add = info;
    // The mask also covers TIP_ALWAYS, which is why the test below reads info and not add.
    add.uFlags &= ~TIP_FLAGS_DROPPED;
    ::SendMessageA(g_barToolTip, TTM_ADDTOOLA, 0, LPARAM(&add));
    if ((info.uFlags & TIP_ALWAYS) || (top && ::GetActiveWindow() == topWindow))
      ::SendMessageA(g_barToolTip, TTM_ACTIVATE, TRUE, 0);
  }
  Relay(msg);
  // The old tool goes only after the new one is added and the message relayed. A zero cbSize means
  // that nothing has been recorded since the start or since the control was replaced.
  if (g_lastTipInfo.cbSize == sizeof(TOOLINFO))
    ::SendMessageA(g_barToolTip, TTM_DELTOOLA, 0, LPARAM(&g_lastTipInfo));
  g_lastTipBar = hit != -1 ? bar : nullptr;
  g_lastTipHit = hit;
  g_lastTipInfo = info;
}

INT_PTR CAppToolbar::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  CBarItem* item = const_cast<CAppToolbar*>(this)->ItemFromPoint(point.x, point.y);
  if (item == nullptr) return -1;
  if (info) {
    info->hwnd = m_hWnd;
    // The item's address serves as the tool id, which OnNeedText turns back into an item.
    info->uId = UINT_PTR(item);
    item->GetRect(&info->rect, SIDE_OWN);
    info->lpszText = LPSTR_TEXTCALLBACKA;
  }
  return INT_PTR(item);
}

// The tip of an item of this bar's current set, while tips are on and no other bar's flyout
// is open.
LRESULT CAppToolbar::OnNeedText(NMHDR* header) {
  auto* request = reinterpret_cast<NMTTDISPINFOA*>(header);
  // Cleared first, so that every early return answers with an empty tip.
  request->szText[0] = 0;
  auto* item = reinterpret_cast<CBarItem*>(header->idFrom);
  // The lookup has to come first: the id is only an address until it is found among this bar's
  // items, and the later tests call through it.
  if (IndexOfItem(item) < 0 || !item->IsVisible() || !UiGetToolTipsOn()) return 0;
  if (g_openFlyoutBar && g_openFlyoutBar != this) return 0;
  auto* focusable = dynamic_cast<CFocusBarItem*>(item);
  if (focusable && focusable->HasInnerFocusParts()) return 0;
  CString tip;
  item->GetTooltipText(tip);
  const int length = BarTipCut(tip.GetString(), tip.GetLength(), BAR_TIP_MAX_BYTES);
  std::memcpy(request->szText, tip.GetString(), size_t(length));
  // BAR_TIP_MAX_BYTES is one less than the buffer, which leaves room for this zero.
  request->szText[length] = 0;
  return 0;
}

BOOL CAppToolbar::SetStatusText(INT_PTR hit) {
  if (hit == -1) return CControlBar::SetStatusText(-1);
  // The prompt of this item is already showing, so the frame is left alone.
  if ((m_nStateFlags & statusSet) && g_flybyLastHit == hit) return FALSE;
  if (!g_flybyPrompts || (g_openFlyoutBar && g_openFlyoutBar != this)) return FALSE;
  g_flybyOwner = this;
  CString prompt;
  // While a press would drag the item the prompt stays empty, and the frame shows its idle message
  // instead.
  if (!IsCustomizeDrag()) reinterpret_cast<CBarItem*>(hit)->GetPromptText(prompt);
  if (CFrameWnd* frame = GetPromptFrame()) {
    if (prompt.IsEmpty()) frame->SetMessageText(UINT(AFX_IDS_IDLEMESSAGE));
    else frame->SetMessageText(prompt.GetString());
  }
  m_nStateFlags |= statusSet;
  SetTimer(FLYBY_TIMER, FLYBY_CHECK_MS);
  return TRUE;
}
