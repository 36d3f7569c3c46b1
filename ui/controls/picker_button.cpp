// The picker button: its face, the press that opens the pop-up and hands itself to the list,
// the keys that step the choice, the focus and the notifications.
#include "ui/controls/picker_button.h"

#include <algorithm>

#include "foundation/ui/ui_draw.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/controls/cell_list.h"
#include "ui/controls/picker_popup.h"

IMPLEMENT_DYNAMIC(CPickerButton, CWnd)

namespace {

// The corner mark of a face without an arrow: a small right triangle in the lower-right
// corner, its legs half the rectangle's shorter side.
void DrawCornerMark(HDC dc, const RECT& r, bool enabled) {
  const int side = std::min(r.right - r.left, r.bottom - r.top) / 2;
  if (side <= 0) return;
  const RECT square = {r.right - side, r.bottom - side, r.right, r.bottom};
  UiDrawLargeGlyph(dc, &square, UIB_GLYPH_CORNER | (enabled ? 0 : UIB_DISABLED));
}

}  // namespace

CPickerButton::~CPickerButton() { DropPopup(); }

void CPickerButton::DropPopup() {
  if (popup == nullptr) return;
  CPickerPopup* open = popup;
  popup = nullptr;
  open->Abandon();
}

BOOL CPickerButton::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, "", style | WS_CHILD, rect, parent, id);
}

BOOL CPickerButton::IsValidChoice(int index) const {
  return (index >= 0 && index < count) || index == PICK_NONECELL || index == PICK_SPECIAL ||
         index == PICK_NOTHING;
}

BOOL CPickerButton::SetCurrent(int index) {
  if (!IsValidChoice(index)) return FALSE;
  current = index;
  if (m_hWnd) InvalidateRect(nullptr, FALSE);
  return TRUE;
}

bool CPickerButton::IsPopupWindow(HWND window) const {
  return popup && popup->m_hWnd && window &&
         (window == popup->m_hWnd || ::IsChild(popup->m_hWnd, window));
}

// Notifications.

void CPickerButton::Send(int code, int index, int value) {
  const HWND parent = ::GetParent(m_hWnd);
  if (parent == 0) return;
  const int id = GetDlgCtrlID();
  PickerNotify n = {uint32_t(m_hWnd), id, code, index, value};
  ::SendMessageA(parent, WM_NOTIFY, MAKEWPARAM(id, code), LPARAM(&n));
}

void CPickerButton::PickChanging(int value) { Send(PICKN_CHANGING, current, value); }
void CPickerButton::PickChosen(int value) { Send(PICKN_CHOSEN, current, value); }
void CPickerButton::PickCancelled(int value) { Send(PICKN_CANCELLED, PICK_NOTHING, value); }
void CPickerButton::PickExtraButton(int value) { Send(PICKN_EXTRABUTTON, PICK_SPECIAL, value); }
void CPickerButton::PickClosing() { Send(PICKN_CLOSING, PICK_NOTHING, 0); }
void CPickerButton::PickOpened() { Send(PICKN_OPENED, PICK_NOTHING, 0); }
void CPickerButton::PickHover(int index) { Send(PICKN_HOVER, index, 0); }
void CPickerButton::PickFocusGained() { Send(PICKN_FOCUSGAINED, PICK_NOTHING, 0); }
void CPickerButton::PickFocusLost() { Send(PICKN_FOCUSLOST, PICK_NOTHING, 0); }

// Drawing.

void CPickerButton::DrawBackground(HDC dc, RECT* rect) {
  if (!IsWindowEnabled() || (state & PICK_STATE_BLANK) || current == PICK_NOTHING) return;
  FrameRect(dc, rect, GetSysColorBrush(COLOR_BTNSHADOW));
  InflateRect(rect, -1, -1);
}

void CPickerButton::DrawNoneCell(HDC dc, const RECT& rect, int) { CellDrawNoneCell(dc, rect); }

RECT CPickerButton::ContentRect() const {
  RECT r;
  GetClientRect(&r);
  InflateRect(&r, -3, -3);
  if (!(flags & PICK_NOARROW)) r.right += 3 - GetSystemMetrics(SM_CYVSCROLL);
  if (state & PICK_STATE_PUSHED) OffsetRect(&r, 1, 1);
  return r;
}

void CPickerButton::Paint(HDC dc) {
  RECT client;
  GetClientRect(&client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  const bool enabled = IsWindowEnabled() != FALSE, pushed = (state & PICK_STATE_PUSHED) != 0;
  RECT face = client;
  DrawFrameControl(dc, &face, DFC_BUTTON,
                   DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  RECT content = ContentRect();
  DrawBackground(dc, &content);
  if (!enabled) DrawDisabled(dc, content);
  else if (state & PICK_STATE_BLANK) DrawBlank(dc, content);
  else if (current == PICK_NOTHING) DrawEmpty(dc, content);
  else if (current == PICK_SPECIAL) DrawSpecial(dc, content);
  else if (current == PICK_NONECELL) DrawNoneCell(dc, content, PICK_ON_BUTTON);
  else DrawItem(dc, current, content, PICK_ON_BUTTON);
  if (flags & PICK_NOARROW) {
    RECT corner = client;
    InflateRect(&corner, -2, -2);
    DrawCornerMark(dc, corner, enabled);
  } else {
    RECT arrow = {client.right - 3 - GetSystemMetrics(SM_CYVSCROLL), client.top + 3,
                  client.right - 3, client.bottom - 3};
    InflateRect(&arrow, -2, -2);
    if (pushed) OffsetRect(&arrow, 1, 1);
    UiDrawButtonGlyph(dc, &arrow, UIB_GLYPH_DOWN | (enabled ? 0 : UIB_DISABLED));
  }
  if (::GetFocus() == m_hWnd) {
    RECT focus = ContentRect();
    InflateRect(&focus, -2, -2);
    DrawFocusRect(dc, &focus);
  }
}

// Input.

void CPickerButton::SetPushed(bool pushed) {
  const uint32_t was = state;
  state = pushed ? (state | PICK_STATE_PUSHED) : (state & ~PICK_STATE_PUSHED);
  if (state != was) InvalidateRect(nullptr, FALSE);
}

void CPickerButton::TrackPress(POINT client) {
  POINT screen = client;
  ClientToScreen(&screen);
  CPickerCellList* list = popup ? popup->List() : nullptr;
  if (list && list->m_hWnd) {
    RECT r;
    list->GetWindowRect(&r);
    if (PtInRect(&r, screen)) {
      pressing_ = false;
      ReleaseCapture();
      SetPushed(false);
      POINT inList = screen;
      list->ScreenToClient(&inList);
      list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inList.x, inList.y));
      return;
    }
  }
  RECT mine;
  GetClientRect(&mine);
  SetPushed(PtInRect(&mine, client) != FALSE);
}

bool CPickerButton::StepByKey(UINT key) {
  const bool none = (flags & PICK_NONECELL_ON) != 0;
  int next = current;
  switch (key) {
    case VK_PRIOR:
    case VK_HOME: next = none ? PICK_NONECELL : 0; break;
    case VK_NEXT:
    case VK_END: next = count - 1; break;
    case VK_LEFT:
    case VK_UP: next = current <= 0 ? (none ? PICK_NONECELL : 0) : current - 1; break;
    case VK_RIGHT:
    case VK_DOWN: next = current < 0 ? 0 : std::min(current + 1, count - 1); break;
    default: return false;
  }
  if (next == current) return true;
  current = next;
  if (IsValidChoice(current)) InvalidateRect(nullptr, FALSE);
  PickChanging(PICK_KEY_ON_BUTTON);
  PickChosen(PICK_KEY_ON_BUTTON);
  return true;
}

BOOL CPickerButton::OpenPopup() {
  if (CPickerPopup::Current()) return FALSE;
  auto* opened = new CPickerPopup(this);
  if (!opened->Open()) {
    delete opened;
    return FALSE;
  }
  PickOpened();
  return TRUE;
}

LRESULT CPickerButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      // Off screen, so that the face never flickers.
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(m_hWnd, &ps);
      RECT client;
      GetClientRect(&client);
      const HDC mem = CreateCompatibleDC(dc);
      const HBITMAP bitmap = mem ? CreateCompatibleBitmap(dc, client.right, client.bottom) : 0;
      if (bitmap) {
        const HGDIOBJ old = SelectObject(mem, bitmap);
        Paint(mem);
        BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bitmap);
      } else {
        Paint(dc);
      }
      if (mem) DeleteDC(mem);
      EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second press opens it again
      SetCapture(m_hWnd);
      pressing_ = true;
      SetPushed(true);
      SetFocus();
      OpenPopup();
      return 0;
    case WM_MOUSEMOVE:
      if (pressing_ && ::GetCapture() == m_hWnd)
        TrackPress({short(LOWORD(lParam)), short(HIWORD(lParam))});
      return 0;
    case WM_LBUTTONUP:
      if (pressing_) {
        pressing_ = false;
        if (::GetCapture() == m_hWnd) ReleaseCapture();
      }
      SetPushed(false);
      return 0;
    case WM_CAPTURECHANGED:
      pressing_ = false;
      SetPushed(false);
      return 0;
    case WM_GETDLGCODE: {
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      const UINT key = msg && msg->message == WM_KEYDOWN ? UINT(msg->wParam) : 0;
      if (key == VK_SPACE || key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME)
        return DLGC_WANTALLKEYS;
      return DLGC_WANTARROWS;
    }
    case WM_KEYDOWN: {
      const UINT key = UINT(wParam);
      const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
      if (key == VK_SPACE || (arrow && (flags & PICK_ARROWSOPEN))) OpenPopup();
      else if (!StepByKey(key)) break;
      return 0;
    }
    case WM_SETFOCUS:
      if (!IsPopupWindow(HWND(wParam))) PickFocusGained();
      InvalidateRect(nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      if (!IsPopupWindow(HWND(wParam))) PickFocusLost();
      InvalidateRect(nullptr, FALSE);
      return 0;
    case WM_ENABLE: InvalidateRect(nullptr, FALSE); return 0;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
