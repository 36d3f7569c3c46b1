// The picker's pop-up and its list: opening and placing it, the list's notifications turned
// into the picker's, the watch on presses outside and on the focus, and the close that tells
// the picker how it ended.
#include "ui/controls/picker_popup.h"

#include <algorithm>
#include <cstring>

#include "foundation/sys_util.h"
#include "foundation/ui/ui_resources.h"
#include "platform/base/codepage.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/controls/picker_button.h"

namespace {

CPickerPopup* g_popup = nullptr;
// The mouse watch, which may outlive its pop-up until the press that closed it came by.
HHOOK g_mouseHook = 0;
bool g_swallowPress = false;

void Unhook() {
  if (g_mouseHook) UnhookWindowsHookEx(g_mouseHook);
  g_mouseHook = 0;
  g_swallowPress = false;
}

// The picker's how value of a cell list's.
int HowOf(int cellHow) {
  return (cellHow & (CELL_HOW_KEY | CELL_HOW_SHIFTKEY)) ? PICK_HOW_KEY : PICK_HOW_MOUSE;
}

}  // namespace

// The list.

void CPickerCellList::DrawCell(HDC dc, int index, int left, int top, int right, int bottom) {
  if (picker) picker->DrawItem(dc, index, {left, top, right, bottom}, PICK_IN_POPUP);
}

void CPickerCellList::DrawNoneCell(HDC dc, const RECT& rect) {
  if (picker) picker->DrawNoneCell(dc, rect, PICK_IN_POPUP);
}

void CPickerCellList::TipText(UINT_PTR tool, char* out, int size) {
  out[0] = 0;
  if (picker == nullptr || size <= 0) return;
  CString text;
  picker->GetItemText(tool == UINT_PTR(PICKER_NONECELL_TIP) ? PICK_NONECELL : int(tool), text);
  lstrcpynA(out, text.GetString(), size);
}

void CPickerCellList::EnableTips() {
  if (tips_.m_hWnd == 0) tips_.Create(this);
  if (tips_.m_hWnd) tips_.Activate(TRUE);
}

void CPickerCellList::TrackTip(const MSG& msg) {
  if (tips_.m_hWnd == 0) return;
  if (msg.message == WM_MOUSEMOVE) {
    const POINT p = {short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))};
    int hit = ClientHitTest(p);
    if (!IsValid(hit)) hit = CELL_NONE;
    if (hit != tipCell_) {
      TOOLINFO info = {};
      info.cbSize = sizeof info;
      info.hwnd = m_hWnd;
      if (tipCell_ != CELL_NONE) {
        info.uId = tipCell_ == CELL_NONE_CELL ? PICKER_NONECELL_TIP : UINT_PTR(tipCell_);
        tips_.SendMessage(TTM_DELTOOLA, 0, LPARAM(&info));
      }
      tipCell_ = hit;
      if (hit != CELL_NONE) {
        info.uId = hit == CELL_NONE_CELL ? PICKER_NONECELL_TIP : UINT_PTR(hit);
        GetCellRect(hit, &info.rect);
        info.lpszText = LPSTR_TEXTCALLBACKA;
        tips_.SendMessage(TTM_ADDTOOLA, 0, LPARAM(&info));
      }
    }
  }
  MSG relayed = msg;
  tips_.RelayEvent(&relayed);
}

LRESULT CPickerCellList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) && tips_.m_hWnd) {
    POINT screen = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    ClientToScreen(&screen);
    TrackTip({m_hWnd, message, wParam, lParam, DWORD(GetMessageTime()), screen});
  }
  switch (message) {
    case WM_NOTIFY: {
      auto* request = reinterpret_cast<NMTTDISPINFOA*>(lParam);
      if (request && request->hdr.code == TTN_NEEDTEXTA) {
        TipText(request->hdr.idFrom, request->szText, int(sizeof request->szText));
        request->lpszText = request->szText;
        return 0;
      }
      break;
    }
    case WM_KEYDOWN:
      // Esc ends the pop-up before the list takes back a provisional choice.
      if (wParam == VK_ESCAPE && popup) popup->Finish(PICKER_CLOSE_CANCELLED, PICK_HOW_KEY);
      break;
    case WM_KILLFOCUS: {
      const LRESULT result = CCellListCtrlEx::WindowProc(message, wParam, lParam);
      if (popup) popup->FocusLeaving(HWND(wParam));
      return result;
    }
    default: break;
  }
  return CCellListCtrlEx::WindowProc(message, wParam, lParam);
}

LRESULT CPickerExtraButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CButton::WindowProc(message, wParam, lParam);
  if (message == WM_KILLFOCUS && popup) popup->FocusLeaving(HWND(wParam));
  return result;
}

// The pop-up.

CPickerPopup* CPickerPopup::Current() { return g_popup; }

CPickerPopup::~CPickerPopup() {
  if (g_popup == this) g_popup = nullptr;
  if (picker && picker->popup == this) picker->popup = nullptr;
  if (mouseHook && !g_swallowPress) Unhook();
}

bool CPickerPopup::Contains(HWND window) const {
  return m_hWnd && window && (window == m_hWnd || ::IsChild(m_hWnd, window));
}

int CPickerPopup::ChoiceOf(int cell) {
  if (cell == CELL_NONE_CELL) return PICK_NONECELL;
  return cell < 0 ? PICK_NOTHING : cell;
}

bool CPickerPopup::MakeList() {
  const int n = std::max(0, picker->count);
  const bool none = (picker->flags & PICK_NONECELL_ON) != 0;
  const int cols = std::max(1, picker->popupCols);
  const int rows = std::clamp(none ? n / cols + 1 : (n - 1) / cols + 1, 1,
                              std::max(1, picker->popupRows));
  list.picker = picker;
  list.popup = this;
  list.SetCellWidth(picker->cellWidth);
  list.SetCellHeight(picker->cellHeight);
  // Exactly the grid, and the scroll bar beside it only when it is needed: room for both bars
  // would make a line and a column more.
  const bool scrolls = n + (none ? 1 : 0) > cols * rows;
  const RECT r = {0, 0, cols * list.cellWidth + (scrolls ? GetSystemMetrics(SM_CXVSCROLL) : 0),
                  rows * list.cellHeight};
  if (!list.Create(WS_VISIBLE | WS_TABSTOP, r, this, PICKER_LIST_ID)) return false;
  uint32_t style = CELL_ROWORDER | CELL_DRAGSELECT;
  if (scrolls) style |= CELL_SCROLLBAR_ON;
  if (picker->flags & PICK_MAGNIFY) style |= CELL_MAGNIFY;
  if (none) style |= CELL_ALLOWNONE;
  if (picker->flags & PICK_GRIDFRAMES) style |= CELL_FRAME_GRID;
  else if (picker->flags & PICK_NOFRAMES) style |= CELL_FRAME_NONE;
  else style |= CELL_FRAME_3D;
  list.SetItemCount(n);
  list.SetStyle(style);
  if (picker->flags & PICK_TOOLTIPS) list.EnableTips();
  list.SetCurrent(picker->current == PICK_NONECELL ? CELL_NONE_CELL : picker->current);
  return true;
}

void CPickerPopup::Place() {
  RECT inList;
  list.GetWindowRect(&inList);
  int width = inList.right - inList.left, height = inList.bottom - inList.top;
  if (extra.m_hWnd) height += PICKER_EXTRA_ROW;
  RECT win, client;
  GetWindowRect(&win);
  GetClientRect(&client);
  width += (win.right - win.left) - client.right;
  height += (win.bottom - win.top) - client.bottom;
  RECT at;
  picker->GetWindowRect(&at);
  RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  int x = at.left, y = at.bottom;
  if (x + width > work.right) x = work.right - width;
  if (x < work.left) x = work.left;
  if (y + height > work.bottom) y = at.top - height;
  SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPickerPopup::Open() {
  const HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
  LPCSTR cls = AfxRegisterWndClass(CS_SAVEBITS | CS_DBLCLKS, LoadCursorA(0, IDC_ARROW), face);
  const DWORD frame = OsHasNewShell() ? WS_DLGFRAME : WS_BORDER;
  if (cls == nullptr || picker == nullptr ||
      // Big enough for its frame to be measured when it is fitted to the list.
      !CreateEx(WS_EX_TOOLWINDOW, cls, "", WS_POPUP | frame, 0, 0, 100, 100, picker->m_hWnd, 0))
    return FALSE;
  picker->popup = this;
  g_popup = this;
  bool ok = MakeList();
  if (ok && (picker->flags & PICK_EXTRABUTTON)) {
    RECT r;
    list.GetWindowRect(&r);
    ScreenToClient(&r);
    extra.popup = this;
    const RECT b = {0, r.bottom + 2, r.right, r.bottom + PICKER_EXTRA_ROW};
    ok = extra.Create("More...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, b, this,
                      PICKER_EXTRA_ID) != FALSE;
    if (ok) extra.SendMessage(WM_SETFONT, WPARAM(UiGetFont()), FALSE);
  }
  if (ok) {
    Place();
    ShowWindow(SW_SHOWNA);
    list.SetFocus();
    active = true;
    const DWORD thread = GetWindowThreadProcessId(picker->m_hWnd, nullptr);
    Unhook();
    mouseHook = g_mouseHook = SetWindowsHookExA(WH_MOUSE, MouseHook, 0, thread);
    ok = mouseHook != 0;
    hookArmed = ok;
  }
  if (!ok) {
    // Closed before it ever opened: the picker hears nothing.
    CPickerButton* owner = picker;
    picker = nullptr;
    active = false;
    DestroyWindow();
    if (owner && ::GetFocus() == 0) owner->SetFocus();
    return FALSE;
  }
  owned_ = true;
  return TRUE;
}

void CPickerPopup::Finish(int kind, int value) {
  if (!active || finishing_) return;
  finishing_ = true;
  closeKind = kind;
  closeValue = value;
  hookArmed = false;
  if (picker) picker->SetFocus();
  // The focus was elsewhere already: closing cannot wait for it to leave.
  FocusLeaving(picker ? picker->m_hWnd : 0);
}

void CPickerPopup::FocusLeaving(HWND to) {
  if (!active || Contains(to)) return;
  // A press outside may activate its window, and so take the focus, before the watch sees the
  // press: the watch outlives the window to swallow it.
  if (hookArmed && (GetAsyncKeyState(VK_LBUTTON) & 0x8000)) g_swallowPress = true;
  active = false;
  ShowWindow(SW_HIDE);
  PostMessage(WM_CLOSE);
  if (picker && to != picker->m_hWnd) picker->PickFocusLost();
}

void CPickerPopup::Abandon() {
  picker = nullptr;
  active = false;
  DestroyWindow();
}

BOOL CPickerPopup::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* n = reinterpret_cast<const CellNotify*>(lParam);
  if (LOWORD(wParam) != PICKER_LIST_ID || n == nullptr || picker == nullptr)
    return CWnd::OnNotify(wParam, lParam, result);
  switch (n->code) {
    case CELLN_SELECTING:
      picker->current = ChoiceOf(n->current);
      picker->InvalidateRect(nullptr, FALSE);
      picker->PickChanging(HowOf(n->how) + PICK_FROM_POPUP);
      break;
    case CELLN_HOVER: picker->PickHover(ChoiceOf(n->hover)); break;
    case CELLN_COMMIT: Finish(PICKER_CLOSE_CHOSEN, HowOf(n->how)); break;
    case CELLN_CANCEL: Finish(PICKER_CLOSE_CANCELLED, PICK_HOW_MOUSE); break;
    default: break;
  }
  if (result) *result = 0;
  return TRUE;
}

BOOL CPickerPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == PICKER_EXTRA_ID && HIWORD(wParam) == BN_CLICKED) {
    Finish(PICKER_CLOSE_EXTRA, PICK_HOW_MOUSE);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

LRESULT CPickerPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (message != WM_DESTROY) return CWnd::WindowProc(message, wParam, lParam);
  if (!g_swallowPress) Unhook();
  mouseHook = 0;
  hookArmed = active = false;
  if (g_popup == this) g_popup = nullptr;
  CPickerButton* owner = picker;
  picker = nullptr;
  list.picker = nullptr;
  if (owner && owner->popup == this) owner->popup = nullptr;
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  if (owner && owned_) {
    owner->PickClosing();
    const int value = closeValue + PICK_FROM_POPUP;
    if (closeKind == PICKER_CLOSE_CHOSEN) owner->PickChosen(value);
    else if (closeKind == PICKER_CLOSE_EXTRA) owner->PickExtraButton(value);
    else owner->PickCancelled(value);
  }
  return result;
}

void CPickerPopup::PostNcDestroy() {
  if (owned_) delete this;
}

LRESULT CPickerPopup::MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  CPickerPopup* open = g_popup;
  const HHOOK hook = g_mouseHook;
  const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
  const bool press = wParam == WM_LBUTTONDOWN || wParam == WM_NCLBUTTONDOWN;
  if (code == HC_ACTION && press && mouse && g_swallowPress &&
      !(open && open->Contains(mouse->hwnd))) {
    if (open == nullptr) Unhook();
    else g_swallowPress = false;
    return 1;
  }
  if (code == HC_ACTION && press && open && open->active && open->hookArmed && mouse &&
      !open->Contains(mouse->hwnd)) {
    // A press outside cancels and goes no further.
    open->hookArmed = false;
    open->Finish(PICKER_CLOSE_CANCELLED, PICK_HOW_MOUSE);
    return 1;
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}
