// The combo box class: a simple combo box (an edit over a list that is always shown), a
// drop-down combo box (an edit and a button that drops the list down) and a drop-down list
// (a selection field and the button). The list drops down as a pop-up window; while it is
// down the combo box holds the mouse capture and the keys, and CB_GETDROPPEDSTATE answers TRUE.
// The dropped list is at least as wide as CB_SETDROPPEDWIDTH asks, and stays on the screen; it
// shows whole rows, unless CBS_NOINTEGRALHEIGHT keeps the height the combo box was given.
// An edit change (CBN_EDITCHANGE, CBN_EDITUPDATE) is told only for what the user typed.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/controls/control_util.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"

LRESULT ComboBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

constexpr int EDGE = 2;  // the sunken edge around a drop-down field

struct ComboState {
  HWND edit = 0;
  HWND list = 0;
  WNDPROC editProc = nullptr;
  HFONT font = 0;
  int fieldHeight = 0;
  int droppedHeight = 0;  // of the field and the dropped list together
  int droppedWidth = 0;   // the least width of the dropped list
  bool dropped = false;
  bool dropPress = false;  // the press that dropped the list is still down
  bool barPress = false;   // the dropped list's scroll bar holds the mouse
  bool focused = false;
  bool extendedUI = false;
  bool settingEdit = false;  // the combo box itself is setting the edit's text
  int selAtDrop = -1;
};

UINT KindOf(HWND w) { return (UINT)GetWindowLongA(w, GWL_STYLE) & 3; }

LRESULT ToList(ComboState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(s->list, message, wParam, lParam);
}

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT FieldRect(HWND w, const ComboState* s) {
  RECT client;
  GetClientRect(w, &client);
  return {0, 0, client.right, s->fieldHeight};
}

RECT ButtonRect(HWND w, const ComboState* s) {
  const RECT f = FieldRect(w, s);
  return {f.right - EDGE - ButtonWidth(), f.top + EDGE, f.right - EDGE, f.bottom - EDGE};
}

RECT TextRect(HWND w, const ComboState* s) {
  const RECT f = FieldRect(w, s);
  const RECT b = ButtonRect(w, s);
  return {f.left + EDGE, f.top + EDGE, b.left, f.bottom - EDGE};
}

std::string ItemText(ComboState* s, int i) {
  if (i < 0) return "";
  const LRESULT n = ToList(s, LB_GETTEXTLEN, (WPARAM)i, 0);
  if (n < 0) return "";
  std::string t((size_t)n + 1, 0);
  ToList(s, LB_GETTEXT, (WPARAM)i, (LPARAM)t.data());
  t.resize(std::strlen(t.c_str()));
  return t;
}

// Text the program or the list puts into the edit is no edit of the user's: its change notices
// stay the edit's own.
void SetEditText(ComboState* s, LPCSTR text) {
  s->settingEdit = true;
  SetWindowTextA(s->edit, text);
  s->settingEdit = false;
}

// The field follows the list's selection: the edit's text, or the drawn selection.
void ShowSelection(HWND w, ComboState* s) {
  const int i = (int)ToList(s, LB_GETCURSEL, 0, 0);
  const std::string text = ItemText(s, i);
  if (s->edit) {
    SetEditText(s, text.c_str());
    SendMessageA(s->edit, EM_SETSEL, 0, -1);
  }
  DefWindowProcA(w, WM_SETTEXT, 0, (LPARAM)text.c_str());
  ControlRedraw(w);
}

void Layout(HWND w, ComboState* s) {
  RECT client;
  GetClientRect(w, &client);
  const UINT kind = KindOf(w);
  if (s->edit) {
    const RECT t = kind == CBS_SIMPLE ? RECT{0, 0, client.right, s->fieldHeight} : TextRect(w, s);
    SetWindowPos(s->edit, 0, t.left, t.top, t.right - t.left, t.bottom - t.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (kind == CBS_SIMPLE)
    SetWindowPos(s->list, 0, 0, s->fieldHeight, client.right,
                 std::max<int>(0, client.bottom - s->fieldHeight), SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetFieldHeight(ComboState* s) {
  const int item = FontHeight(s->font) + 2;
  ToList(s, LB_SETITEMHEIGHT, 0, item);
  s->fieldHeight = item + 2 * EDGE + 2;
}

// The dropped list as tall as its items, up to the height the combo box was given (all of it
// for a list without items), cut to whole items so that no part of a row shows; one item at
// least. With CBS_NOINTEGRALHEIGHT the list takes the height given as it stands.
int DroppedListHeight(HWND w, ComboState* s) {
  const int given = std::max(s->droppedHeight - s->fieldHeight, s->fieldHeight);
  const int count = (int)ToList(s, LB_GETCOUNT, 0, 0);
  if (count <= 0 || (GetWindowLongA(w, GWL_STYLE) & CBS_NOINTEGRALHEIGHT)) return given;
  RECT outer, inner;
  GetWindowRect(s->list, &outer);
  GetClientRect(s->list, &inner);
  int needed = (outer.bottom - outer.top) - (inner.bottom - inner.top);
  for (int i = 0; i < count; ++i) {
    const int item = (int)ToList(s, LB_GETITEMHEIGHT, (WPARAM)i, 0);
    if (i > 0 && needed + item > given) break;
    needed += item;
  }
  return needed;
}

// The dropped list's width: the least width asked for, or the combo box's when that is wider.
int DroppedListWidth(HWND w, const ComboState* s) {
  RECT r;
  GetWindowRect(w, &r);
  return std::max<int>(s->droppedWidth, r.right - r.left);
}

// The list drops with its first item at the top; a selection that would be out of sight there
// comes to the top instead, as far as the list scrolls.
void ScrollToSelection(ComboState* s) {
  ToList(s, LB_SETTOPINDEX, 0, 0);
  if (s->selAtDrop < 0) return;
  RECT item, client;
  GetClientRect(s->list, &client);
  if (ToList(s, LB_GETITEMRECT, (WPARAM)s->selAtDrop, (LPARAM)&item) != LB_ERR &&
      item.bottom > client.bottom)
    ToList(s, LB_SETTOPINDEX, (WPARAM)s->selAtDrop, 0);
}

void Drop(HWND w, ComboState* s) {
  if (s->dropped || KindOf(w) == CBS_SIMPLE) return;
  ControlNotify(w, CBN_DROPDOWN);
  if (!IsWindow(w)) return;
  RECT r;
  GetWindowRect(w, &r);
  const SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  int top = r.top + s->fieldHeight;
  const int listHeight = DroppedListHeight(w, s);
  if (top + listHeight > screen.cy && r.top - listHeight >= 0) top = r.top - listHeight;
  // A list wider than the field moves left where it would pass the screen's right edge.
  const int listWidth = std::min<int>(DroppedListWidth(w, s), screen.cx);
  const int left = std::max(0, std::min<int>(r.left, screen.cx - listWidth));
  s->selAtDrop = (int)ToList(s, LB_GETCURSEL, 0, 0);
  SetWindowPos(s->list, HWND_TOPMOST, left, top, listWidth, listHeight, SWP_NOACTIVATE);
  ScrollToSelection(s);
  ShowWindow(s->list, SW_SHOWNA);
  s->dropped = true;
  SetCapture(w);
  ControlRedraw(w);
}

// Closes the dropped list, keeping (`ok`) or undoing the choice made in it.
void Close(HWND w, ComboState* s, bool ok) {
  if (!s->dropped) return;
  const int now = (int)ToList(s, LB_GETCURSEL, 0, 0);
  if (ok && now != s->selAtDrop) {
    ShowSelection(w, s);
    ControlNotify(w, CBN_SELCHANGE);
  } else if (!ok && now != s->selAtDrop) {
    ToList(s, LB_SETCURSEL, (WPARAM)s->selAtDrop, 0);
  }
  s->dropped = false;
  s->dropPress = false;
  ShowWindow(s->list, SW_HIDE);
  if (GetCapture() == w) ReleaseCapture();
  ControlRedraw(w);
  ControlNotify(w, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  ControlNotify(w, CBN_CLOSEUP);
}

// Moves the selection by keys; the parent hears CBN_SELCHANGE at once.
void Step(HWND w, ComboState* s, int to) {
  const int count = (int)ToList(s, LB_GETCOUNT, 0, 0);
  if (count <= 0) return;
  to = std::clamp(to, 0, count - 1);
  if (to == (int)ToList(s, LB_GETCURSEL, 0, 0)) return;
  ToList(s, LB_SETCURSEL, (WPARAM)to, 0);
  if (s->dropped) s->selAtDrop = to;
  ShowSelection(w, s);
  ControlNotify(w, CBN_SELCHANGE);
}

// The keys a combo box takes, from itself or from its edit; false for the others.
bool Key(HWND w, ComboState* s, UINT vk) {
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  const int cur = (int)ToList(s, LB_GETCURSEL, 0, 0);
  const int count = (int)ToList(s, LB_GETCOUNT, 0, 0);
  const bool dropDown = KindOf(w) != CBS_SIMPLE;
  // Alt+F4 is the window's close key, not the list's.
  if (dropDown && (alt ? vk == VK_DOWN || vk == VK_UP : vk == VK_F4)) {
    if (s->dropped) Close(w, s, true);
    else Drop(w, s);
    return true;
  }
  switch (vk) {
    case VK_UP: Step(w, s, cur - 1); return true;
    case VK_DOWN:
      if (dropDown && s->extendedUI && !s->dropped) Drop(w, s);
      else Step(w, s, cur < 0 ? 0 : cur + 1);
      return true;
    case VK_PRIOR: Step(w, s, cur - 8); return true;
    case VK_NEXT: Step(w, s, cur + 8); return true;
    case VK_HOME:
      if (s->edit) return false;
      Step(w, s, 0);
      return true;
    case VK_END:
      if (s->edit) return false;
      Step(w, s, count - 1);
      return true;
    case VK_RETURN:
      if (!s->dropped) return false;
      Close(w, s, true);
      return true;
    case VK_ESCAPE:
      if (!s->dropped) return false;
      Close(w, s, false);
      return true;
    default: return false;
  }
}

// The combo box's own handling of its edit's keys and dialog codes.
LRESULT EditSubclass(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND w = GetParent(edit);
  ComboState* s = ControlState<ComboState>(w);
  if (s == nullptr) return DefWindowProcA(edit, message, wParam, lParam);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Key(w, s, (UINT)wParam)) return 0;
      break;
    case WM_CHAR:
      if ((wParam == '\r' || wParam == 0x1B) && s->dropped) return 0;
      break;
    case WM_GETDLGCODE: {
      const LRESULT code = CallWindowProcA(s->editProc, edit, message, wParam, lParam);
      return code | (s->dropped ? DLGC_WANTALLKEYS : 0);
    }
    default: break;
  }
  return CallWindowProcA(s->editProc, edit, message, wParam, lParam);
}

void Paint(HWND w, HDC dc, ComboState* s) {
  const UINT kind = KindOf(w);
  RECT client;
  GetClientRect(w, &client);
  const HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
  if (kind == CBS_SIMPLE) {
    SelectObject(dc, oldFont);
    return;
  }
  RECT field = FieldRect(w, s);
  DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
  RECT button = ButtonRect(w, s);
  UINT state = DFCS_SCROLLCOMBOBOX;
  if (s->dropped) state |= DFCS_PUSHED | DFCS_FLAT;
  if (!IsWindowEnabled(w)) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &button, DFC_SCROLL, state);
  if (kind == CBS_DROPDOWNLIST) {
    const RECT text = TextRect(w, s);
    const HBRUSH back = ControlColors(w, dc, WM_CTLCOLORLISTBOX);
    const bool highlight = s->focused && !s->dropped;
    FillRect(dc, &text, back);
    RECT sel = text;
    InflateRect(&sel, -1, -1);
    const int cur = (int)ToList(s, LB_GETCURSEL, 0, 0);
    const DWORD style = (DWORD)GetWindowLongA(w, GWL_STYLE);
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
      DRAWITEMSTRUCT di = {};
      di.CtlType = ODT_COMBOBOX;
      di.CtlID = (UINT)GetWindowLongA(w, GWL_ID);
      di.itemID = (UINT)cur;
      di.itemAction = ODA_DRAWENTIRE;
      di.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) |
                     (IsWindowEnabled(w) ? 0 : ODS_DISABLED);
      di.hwndItem = w;
      di.hDC = dc;
      di.rcItem = sel;
      di.itemData = cur >= 0 ? (ULONG_PTR)ToList(s, LB_GETITEMDATA, (WPARAM)cur, 0) : 0;
      SendMessageA(GetParent(w), WM_DRAWITEM, di.CtlID, (LPARAM)&di);
    } else {
      if (highlight) FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, !IsWindowEnabled(w) ? GetSysColor(COLOR_GRAYTEXT)
                       : highlight        ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                          : GetSysColor(COLOR_WINDOWTEXT));
      const std::string t = ItemText(s, cur);
      RECT r = sel;
      r.left += 1;
      DrawTextA(dc, t.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      if (highlight) DrawFocusRect(dc, &sel);
    }
  }
  SelectObject(dc, oldFont);
}

bool OverList(HWND w, ComboState* s, LPARAM lParam, POINT* inList) {
  POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  MapWindowPoints(w, s->list, &p, 1);
  RECT r;
  GetClientRect(s->list, &r);
  *inList = p;
  return PtInRect(&r, p) != 0;
}

void FocusChanged(HWND w, ComboState* s, bool gained) {
  if (gained == s->focused) return;
  s->focused = gained;
  if (!gained) Close(w, s, true);
  ControlRedraw(w);
  ControlNotify(w, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

LRESULT Create(HWND w, ComboState* s, const CREATESTRUCTA* cs) {
  const UINT kind = cs->style & 3;
  const DWORD owner = cs->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
  DWORD listStyle = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                    (owner ? (owner == CBS_OWNERDRAWFIXED ? LBS_OWNERDRAWFIXED : LBS_OWNERDRAWVARIABLE) : 0) |
                    ((cs->style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0) |
                    ((cs->style & CBS_SORT) ? LBS_SORT : 0) |
                    ((cs->style & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0);
  if (kind == CBS_SIMPLE) listStyle |= WS_CHILD | WS_VISIBLE;
  else listStyle |= WS_POPUP;
  // A child list for a simple combo box, else a pop-up owned by the combo box's window.
  s->list = CreateWindowExA(0, WC_COMBOLBOXA, "", listStyle, 0, 0, cs->cx, 10, w,
                            kind == CBS_SIMPLE ? (HMENU)COMBO_LIST_ID : 0, cs->hInstance,
                            (LPVOID)(UINT_PTR)w);
  if (s->list == 0) return -1;
  SetFieldHeight(s);
  if (kind != CBS_DROPDOWNLIST) {
    const DWORD editStyle = WS_CHILD | WS_VISIBLE | ((cs->style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                            (kind == CBS_SIMPLE ? WS_BORDER : 0);
    s->edit = CreateWindowExA(0, WC_EDITA, "", editStyle, 0, 0, cs->cx, s->fieldHeight, w,
                              (HMENU)COMBO_EDIT_ID, cs->hInstance, nullptr);
    if (s->edit == 0) return -1;
    s->editProc = (WNDPROC)SetWindowLongPtrA(s->edit, GWL_WNDPROC, (LONG_PTR)EditSubclass);
  }
  // The scroll bar styles are the list's: the combo box itself shows none.
  if (cs->style & (WS_VSCROLL | WS_HSCROLL)) {
    SetWindowLongA(w, GWL_STYLE, LONG(cs->style & ~DWORD(WS_VSCROLL | WS_HSCROLL)));
    SetWindowPos(w, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                       SWP_FRAMECHANGED);
  }
  // The height in the template is the dropped height; a drop-down keeps only its field.
  s->droppedHeight = cs->cy;
  if (kind != CBS_SIMPLE)
    SetWindowPos(w, 0, 0, 0, cs->cx, s->fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout(w, s);
  return 0;
}

void FocusIn(HWND w, ComboState* s) {
  if (s->edit) {
    SetFocus(s->edit);
    SendMessageA(s->edit, EM_SETSEL, 0, -1);
  } else {
    FocusChanged(w, s, true);
  }
}

void Enable(HWND w, ComboState* s, BOOL enabled) {
  if (s->edit) EnableWindow(s->edit, enabled);
  ControlRedraw(w);
}

// The font goes to the edit and the list too, and sets the field's height.
void SetFont(HWND w, ComboState* s, WPARAM wParam, LPARAM lParam) {
  s->font = (HFONT)wParam;
  if (s->edit) SendMessageA(s->edit, WM_SETFONT, wParam, lParam);
  SendMessageA(s->list, WM_SETFONT, wParam, lParam);
  SetFieldHeight(s);
  if (KindOf(w) != CBS_SIMPLE) {
    RECT r;
    GetWindowRect(w, &r);
    SetWindowPos(w, 0, 0, 0, r.right - r.left, s->fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Layout(w, s);
  if (lParam) ControlRedraw(w);
}

// A drop-down list without an edit selects the next item a character starts.
void Char(HWND w, ComboState* s, WPARAM c) {
  if (s->edit || c < ' ') return;
  const char prefix[2] = {(char)c, 0};
  const int at = (int)ToList(s, LB_FINDSTRING, (WPARAM)ToList(s, LB_GETCURSEL, 0, 0), (LPARAM)prefix);
  if (at >= 0) Step(w, s, at);
}

// A press on the dropped list's scroll bar scrolls the list, which stays down: the bar tracks
// the mouse until the release, then the combo box takes the mouse back. False for a press
// elsewhere.
bool ListBarPress(HWND w, ComboState* s, LPARAM lParam) {
  POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(w, &p);
  const LPARAM at = MAKELPARAM(p.x, p.y);
  const LRESULT hit = SendMessageA(s->list, WM_NCHITTEST, 0, at);
  if (hit != HTVSCROLL && hit != HTHSCROLL) return false;
  s->barPress = true;
  SendMessageA(s->list, WM_NCLBUTTONDOWN, (WPARAM)hit, at);
  if (!IsWindow(w)) return true;  // gone while the bar was held
  s->barPress = false;
  // The bar gives the mouse up at the release; taken by another window, it closes the list.
  if (s->dropped && GetCapture() == 0) SetCapture(w);
  else Close(w, s, false);
  return true;
}

// A press outside the dropped list closes it (keeping the choice when on the field). Else a
// press on the combo box itself (its edge around the edit too) gives it the focus, which
// goes on to the edit; on the button, or anywhere on a drop-down list, it drops the list.
void ButtonDown(HWND w, ComboState* s, LPARAM lParam) {
  if (s->dropped) {
    POINT p;
    if (OverList(w, s, lParam, &p) || ListBarPress(w, s, lParam)) return;
    const RECT field = FieldRect(w, s);
    Close(w, s, PtInRect(&field, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
    return;
  }
  const RECT button = ButtonRect(w, s);
  const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const UINT kind = KindOf(w);
  if (kind != CBS_SIMPLE && (kind == CBS_DROPDOWNLIST || PtInRect(&button, p))) {
    SetFocus(w);
    Drop(w, s);
    s->dropPress = true;
  } else if (!s->focused) {
    SetFocus(w);
  }
}

// The dropped list selects the item under the pointer.
void TrackOver(HWND w, ComboState* s, LPARAM lParam) {
  POINT p;
  if (!s->dropped || !OverList(w, s, lParam, &p)) return;
  const LRESULT hit = ToList(s, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
  if (HIWORD(hit) == 0 && (int)LOWORD(hit) != (int)ToList(s, LB_GETCURSEL, 0, 0))
    ToList(s, LB_SETCURSEL, LOWORD(hit), 0);
}

// A release over the dropped list chooses the item there; elsewhere it cancels, unless it
// ends the press that dropped the list.
void ButtonUp(HWND w, ComboState* s, LPARAM lParam) {
  if (!s->dropped) return;
  POINT p;
  if (OverList(w, s, lParam, &p)) {
    const LRESULT hit = ToList(s, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
    if (HIWORD(hit) == 0) ToList(s, LB_SETCURSEL, LOWORD(hit), 0);
    Close(w, s, true);
  } else if (!s->dropPress) {
    Close(w, s, false);
  }
  s->dropPress = false;
}

// What the user typed no longer names the row chosen before: the dropped list marks the first
// row the text begins, a closed one none.
void FollowTypedText(ComboState* s) {
  int at = -1;
  if (s->dropped) {
    char text[256];
    GetWindowTextA(s->edit, text, sizeof text);
    if (text[0]) at = (int)ToList(s, LB_FINDSTRING, (WPARAM)-1, (LPARAM)text);
  }
  ToList(s, LB_SETCURSEL, (WPARAM)at, 0);
}

// The edit's notices become the combo box's; its changes only when the user made them.
void EditNotice(HWND w, ComboState* s, WORD code) {
  switch (code) {
    case EN_CHANGE:
      if (s->settingEdit) break;
      FollowTypedText(s);
      ControlNotify(w, CBN_EDITCHANGE);
      break;
    case EN_UPDATE: if (!s->settingEdit) ControlNotify(w, CBN_EDITUPDATE); break;
    case EN_SETFOCUS: FocusChanged(w, s, true); break;
    case EN_KILLFOCUS: {
      const HWND now = GetFocus();
      if (now != w && now != s->edit) FocusChanged(w, s, false);
      break;
    }
    default: break;
  }
}

// The list's notices while it is not dropped (a simple combo box's list).
void ListNotice(HWND w, ComboState* s, WORD code) {
  if (s->dropped) return;
  if (code == LBN_SELCHANGE) {
    ShowSelection(w, s);
    ControlNotify(w, CBN_SELCHANGE);
  } else if (code == LBN_DBLCLK) {
    ControlNotify(w, CBN_DBLCLK);
  }
}

void ChildCommand(HWND w, ComboState* s, WPARAM wParam) {
  const WORD id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == COMBO_EDIT_ID) EditNotice(w, s, code);
  else if (id == COMBO_LIST_ID) ListNotice(w, s, code);
}

// With an edit the text is the edit's; a drop-down list selects the item of that text.
LRESULT SetText(HWND w, ComboState* s, LPARAM lParam) {
  if (s->edit) {
    SetEditText(s, reinterpret_cast<LPCSTR>(lParam));
    return DefWindowProcA(w, WM_SETTEXT, 0, lParam);
  }
  const LRESULT at = ToList(s, LB_FINDSTRINGEXACT, (WPARAM)-1, lParam);
  if (at < 0) return CB_ERR;
  ToList(s, LB_SETCURSEL, (WPARAM)at, 0);
  ShowSelection(w, s);
  return TRUE;
}

void ResetContent(HWND w, ComboState* s) {
  ToList(s, LB_RESETCONTENT, 0, 0);
  if (s->edit) SetEditText(s, "");
  DefWindowProcA(w, WM_SETTEXT, 0, (LPARAM)"");
  ControlRedraw(w);
}

LRESULT SetCurSel(HWND w, ComboState* s, WPARAM i) {
  const LRESULT r = ToList(s, LB_SETCURSEL, i, 0);
  if (s->dropped) s->selAtDrop = (int)ToList(s, LB_GETCURSEL, 0, 0);
  ShowSelection(w, s);
  return r;
}

LRESULT SelectString(HWND w, ComboState* s, WPARAM start, LPARAM text) {
  const LRESULT r = ToList(s, LB_SELECTSTRING, start, text);
  if (r >= 0) ShowSelection(w, s);
  return r;
}

void ShowDropDown(HWND w, ComboState* s, bool show) {
  if (show) Drop(w, s);
  else Close(w, s, true);
}

// The screen rectangle of the field with the dropped list below it.
LRESULT DroppedRect(HWND w, const ComboState* s, RECT* out) {
  if (out == nullptr) return CB_ERR;
  RECT r;
  GetWindowRect(w, &r);
  r.bottom = r.top + (KindOf(w) == CBS_SIMPLE ? s->fieldHeight : std::max(s->droppedHeight, 2 * s->fieldHeight));
  *out = r;
  return CB_OKAY;
}

// Index -1 is the field's height; the others the list's items'.
LRESULT SetItemHeight(HWND w, ComboState* s, WPARAM i, LPARAM height) {
  if ((int)i != -1) return ToList(s, LB_SETITEMHEIGHT, i, height);
  s->fieldHeight = (int)height;
  Layout(w, s);
  ControlRedraw(w);
  return CB_OKAY;
}

LRESULT LimitText(ComboState* s, WPARAM limit) {
  if (!s->edit) return FALSE;
  SendMessageA(s->edit, EM_LIMITTEXT, limit, 0);
  return TRUE;
}

// The edit's selection from the words of lParam, -1 allowed in each.
LRESULT SetEditSel(ComboState* s, LPARAM range) {
  if (!s->edit) return CB_ERR;
  SendMessageA(s->edit, EM_SETSEL, (WPARAM)(SHORT)LOWORD(range), (LPARAM)(SHORT)HIWORD(range));
  return TRUE;
}

}  // namespace

LRESULT ComboBoxWndProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboState* s = ControlStateFor<ComboState>(w, message);
  if (s == nullptr) return DefWindowProcA(w, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: return Create(w, s, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_DESTROY:
      if (s->list && KindOf(w) != CBS_SIMPLE) DestroyWindow(s->list);
      return 0;
    case WM_NCDESTROY:
      ControlFreeState(w, s);
      return DefWindowProcA(w, message, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
      // A drop-down's height is that of its dropped list; its window keeps the field's.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (KindOf(w) != CBS_SIMPLE && s->list && !(pos->flags & SWP_NOSIZE) &&
          pos->cy != s->fieldHeight) {
        s->droppedHeight = pos->cy;
        pos->cy = s->fieldHeight;
      }
      return DefWindowProcA(w, message, wParam, lParam);
    }
    case WM_SIZE: Layout(w, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: ControlPaint(w, s, Paint); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS: FocusIn(w, s); return 0;
    case WM_KILLFOCUS:
      if (!s->edit) FocusChanged(w, s, false);
      return 0;
    case WM_ENABLE: Enable(w, s, (BOOL)wParam); return 0;
    case WM_SETFONT: SetFont(w, s, wParam, lParam); return 0;
    case WM_GETFONT: return (LRESULT)s->font;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return Key(w, s, (UINT)wParam) ? 0 : DefWindowProcA(w, message, wParam, lParam);
    case WM_CHAR: Char(w, s, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: ButtonDown(w, s, lParam); return 0;
    case WM_MOUSEMOVE: TrackOver(w, s, lParam); return 0;
    case WM_LBUTTONUP: ButtonUp(w, s, lParam); return 0;
    case WM_CAPTURECHANGED:
      if (s->dropped && !s->barPress && (HWND)lParam != w) Close(w, s, false);
      return 0;
    case WM_COMMAND: ChildCommand(w, s, wParam); return 0;
    case WM_SETTEXT: return SetText(w, s, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return s->edit ? SendMessageA(s->edit, message, wParam, lParam) : DefWindowProcA(w, message, wParam, lParam);
    case CB_ADDSTRING: return ToList(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return ToList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return ToList(s, LB_DELETESTRING, wParam, lParam);
    case CB_RESETCONTENT: ResetContent(w, s); return CB_OKAY;
    case CB_GETCOUNT: return ToList(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return ToList(s, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: return SetCurSel(w, s, wParam);
    case CB_GETLBTEXT: return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return ToList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: return SelectString(w, s, wParam, lParam);
    case CB_GETITEMDATA: return ToList(s, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA: return ToList(s, LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN: ShowDropDown(w, s, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped;
    case CB_GETDROPPEDCONTROLRECT: return DroppedRect(w, s, reinterpret_cast<RECT*>(lParam));
    case CB_SETDROPPEDWIDTH:
      if (KindOf(w) == CBS_SIMPLE) return CB_ERR;
      s->droppedWidth = std::max(0, int(wParam));
      return DroppedListWidth(w, s);
    case CB_GETDROPPEDWIDTH: return KindOf(w) == CBS_SIMPLE ? CB_ERR : DroppedListWidth(w, s);
    case CB_SETITEMHEIGHT: return SetItemHeight(w, s, wParam, lParam);
    case CB_GETITEMHEIGHT:
      return (int)wParam == -1 ? s->fieldHeight : ToList(s, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETEXTENDEDUI: s->extendedUI = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return s->extendedUI;
    case CB_LIMITTEXT: return LimitText(s, wParam);
    case CB_GETEDITSEL: return s->edit ? SendMessageA(s->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL: return SetEditSel(s, lParam);
    default: return DefWindowProcA(w, message, wParam, lParam);
  }
}
