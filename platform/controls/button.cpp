// The button class: push buttons (default and owner-drawn), check boxes, radio buttons (drawn
// as push buttons with BS_PUSHLIKE) and group boxes.
#include <algorithm>
#include <string>

#include "platform/controls/control_util.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"

// Runs every kind of button through one window procedure, which reads the kind from the window's
// style and keeps per-window state in a ButtonState. Mouse, space bar and BM_* messages change
// that state through SetPushed or BM_SETCHECK, which ask for a redraw only when something changed.
// WM_PAINT hands over to Paint, which picks the painter for the kind and reads state without
// changing it. A press becomes a click only on release, when Click first updates the checks of
// automatic buttons and then notifies with BN_CLICKED, so a handler reading the check sees the new
// value.
LRESULT ButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

constexpr int TEXT_GAP = 4;  // between a check box or radio glyph and its text

// One per window, fetched by ControlStateFor at the start of each message and released at
// WM_NCDESTROY.
struct ButtonState {
  // The low two bits hold the check as a number (0 unchecked, 1 checked, 2 indeterminate), hence
  // the `& 3` throughout; BST_PUSHED and BST_FOCUS are separate bits above them.
  UINT state = 0;  // BST_* bits
  HFONT font = 0;
  HANDLE image = 0;
  // True from a mouse press until its release or the loss of capture. BST_PUSHED may be off
  // meanwhile, while the pointer is outside the button.
  bool tracking = false;
  // Set while a space-bar press is pending, so that a key-up whose key-down went to another window
  // does not click.
  bool spaceDown = false;
};

// Read afresh rather than kept in ButtonState, because BM_SETSTYLE can change the type during the
// window's life.
UINT TypeOf(HWND w) { return (UINT)GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK; }

// Owner-drawn buttons count as push buttons here, so Paint has to test for BS_OWNERDRAW before it
// asks IsPush.
bool IsPush(UINT type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW; }
bool IsCheck(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

std::string TextOf(HWND w) {
  // A longer caption is cut to 511 characters plus the terminator, for measuring as well as for
  // drawing.
  char text[512];
  GetWindowTextA(w, text, sizeof text);
  return text;
}

UINT TextFormat(DWORD style, UINT type) {
  UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so the mask gives four cases. Zero means no
  // alignment was asked for: push buttons and push-like ones then centre their text, the rest
  // start at the left. BS_LEFT alone matches neither branch and stays left.
  const DWORD h = style & BS_CENTER;
  if (h == BS_CENTER || (h == 0 && (IsPush(type) || (style & BS_PUSHLIKE)))) format |= DT_CENTER;
  else if (h == BS_RIGHT) format |= DT_RIGHT;
  const DWORD v = style & BS_VCENTER;
  // BS_VCENTER is likewise BS_TOP and BS_BOTTOM together. DT_TOP is zero, so this branch matters
  // only in keeping BS_TOP away from the centring below.
  if (v == BS_TOP) format |= DT_TOP;
  else if (v == BS_BOTTOM) format |= DT_BOTTOM;
  else if (!(style & BS_MULTILINE)) format |= DT_VCENTER;
  return format;
}

// The rectangle text of `format` takes in `area`.
RECT TextRect(HDC dc, const std::string& text, const RECT& area, UINT format) {
  RECT r = area;
  // DT_CALCRECT measures without drawing; only the width and height are used, and the place is
  // worked out below. Text 40 wide centred in an area from 10 to 110 gets left = 10 + (100 - 40) /
  // 2 = 40 and right = 80.
  DrawTextA(dc, text.c_str(), -1, &r, (format & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (format & DT_CENTER) r.left = area.left + (area.right - area.left - w) / 2;
  else if (format & DT_RIGHT) r.left = area.right - w;
  else r.left = area.left;
  if (format & DT_VCENTER) r.top = area.top + (area.bottom - area.top - h) / 2;
  else if (format & DT_BOTTOM) r.top = area.bottom - h;
  else r.top = area.top;
  r.right = r.left + w;
  r.bottom = r.top + h;
  return r;
}

void DrawLabel(HDC dc, HWND w, const ButtonState& s, const std::string& text, const RECT& area,
               UINT format, bool enabled) {
  const DWORD style = (DWORD)GetWindowLongA(w, GWL_STYLE);
  // With BS_ICON the image replaces the text, and `format` and `enabled` play no part. It is
  // centred on both axes: 32 wide in an area of 100 leaves 34 on each side.
  if (style & BS_ICON) {
    SIZE size = {32, 32};
    CursorGetInfo(s.image, &size, nullptr);
    DrawIcon(dc, area.left + (area.right - area.left - size.cx) / 2,
             area.top + (area.bottom - area.top - size.cy) / 2, s.image);
    return;
  }
  if (text.empty()) return;
  // The text is drawn at the place TextRect found for it.
  const RECT r = TextRect(dc, text, area, format);
  const UINT placed = format & ~(DT_VCENTER | DT_BOTTOM | DT_CENTER | DT_RIGHT);
  DrawControlText(dc, text.c_str(), r, placed, enabled);
}

void OwnerDraw(HWND w, HDC dc, const ButtonState& s, UINT action) {
  DRAWITEMSTRUCT di = {};
  di.CtlType = ODT_BUTTON;
  di.CtlID = (UINT)GetWindowLongA(w, GWL_ID);
  di.itemAction = action;
  if (s.state & BST_PUSHED) di.itemState |= ODS_SELECTED;
  if (s.state & BST_FOCUS) di.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(w)) di.itemState |= ODS_DISABLED;
  di.hwndItem = w;
  di.hDC = dc;
  GetClientRect(w, &di.rcItem);
  // Sent, not posted: the parent draws before this returns, which it must, since `di` lives on
  // this stack frame and the device context belongs to the current paint.
  SendMessageA(GetParent(w), WM_DRAWITEM, di.CtlID, (LPARAM)&di);
}

// The push button's face, sunk when `pushed`. Push-like check boxes and radio buttons wear it
// too, sunk while checked.
void PaintPush(HWND w, HDC dc, const ButtonState& s, const RECT& client, bool pushed) {
  const UINT type = TypeOf(w);
  const bool enabled = IsWindowEnabled(w) != 0;
  RECT r = client;
  if (type == BS_DEFPUSHBUTTON) {
    // The default button's extra border takes one pixel on each side, and the face is drawn inside
    // what remains.
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if (pushed) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&r, -1, -1);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  } else {
    // BF_ADJUST shrinks `r` to the inside of the edge, so the label below is placed clear of it.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE);
  }
  RECT label = r;
  if (pushed) OffsetRect(&label, 1, 1);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawLabel(dc, w, s, TextOf(w), label, TextFormat((DWORD)GetWindowLongA(w, GWL_STYLE), type),
            enabled);
  if (s.state & BST_FOCUS) {
    // Measured from the client area and not from `r`, so the focus rectangle stays put when the
    // button sinks or becomes the default.
    RECT focus = client;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheckOrRadio(HWND w, HDC dc, const ButtonState& s, const RECT& client, HBRUSH back) {
  const UINT type = TypeOf(w);
  const DWORD style = (DWORD)GetWindowLongA(w, GWL_STYLE);
  const bool enabled = IsWindowEnabled(w) != 0;
  FillRect(dc, &client, back);
  const int size = IsRadio(type) ? FRAME_RADIO_SIZE : FRAME_CHECK_SIZE;
  const bool right = (style & BS_LEFTTEXT) != 0;
  const int top = client.top + (client.bottom - client.top - size) / 2;
  // BS_LEFTTEXT moves the glyph to the right end. In a client area 100 wide with a glyph of 13,
  // the glyph spans 87 to 100 and the text ends at 83; otherwise the glyph spans 0 to 13 and the
  // text starts at 17.
  RECT glyph = {right ? client.right - size : client.left, top, 0, top + size};
  glyph.right = glyph.left + size;
  UINT state = IsRadio(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  const UINT check = s.state & 3;
  if (check == BST_CHECKED) state |= DFCS_CHECKED;
  // The third state has no glyph of its own: it is a checked one in the inactive look, the same
  // flags a disabled checked button gets.
  if (check == BST_INDETERMINATE) state |= DFCS_CHECKED | DFCS_INACTIVE;
  if (s.state & BST_PUSHED) state |= DFCS_PUSHED;
  if (!enabled) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &glyph, DFC_BUTTON, state);
  RECT area = client;
  if (right) area.right = glyph.left - TEXT_GAP;
  else area.left = glyph.right + TEXT_GAP;
  const UINT format = TextFormat(style, type);
  const std::string text = TextOf(w);
  DrawLabel(dc, w, s, text, area, format, enabled);
  if ((s.state & BST_FOCUS) && !text.empty()) {
    // The focus rectangle surrounds the text, not the glyph, so a button without text shows none.
    RECT focus = TextRect(dc, text, area, format);
    InflateRect(&focus, 1, 1);
    IntersectRect(&focus, &focus, &client);
    DrawFocusRect(dc, &focus);
  }
}

void PaintGroup(HWND w, HDC dc, const ButtonState&, const RECT& client, HBRUSH back) {
  const std::string text = TextOf(w);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  RECT frame = client;
  // The frame starts half a text line down so that its top edge runs through the middle of the
  // title. The order matters: the edge is drawn first, then the fill opens a gap in it, then the
  // title goes into the gap. The inside of the box is not painted.
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (text.empty()) return;
  RECT label = {client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
  const RECT r = TextRect(dc, text, label, DT_SINGLELINE | DT_LEFT | DT_TOP);
  RECT fill = {r.left - 2, r.top, std::min(r.right + 2, client.right), r.bottom};
  FillRect(dc, &fill, back);
  DrawControlText(dc, text.c_str(), r, DT_SINGLELINE | DT_LEFT | DT_TOP, IsWindowEnabled(w) != 0);
}

void Paint(HWND w, HDC dc, ButtonState* s) {
  RECT client;
  GetClientRect(w, &client);
  const UINT type = TypeOf(w);
  const HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
  const HBRUSH back = ControlColors(w, dc, WM_CTLCOLORBTN);
  const bool pushed = (s->state & BST_PUSHED) != 0;
  const bool pushLike = (IsCheck(type) || IsRadio(type)) && (GetWindowLongA(w, GWL_STYLE) & BS_PUSHLIKE);
  if (type == BS_OWNERDRAW) OwnerDraw(w, dc, *s, ODA_DRAWENTIRE);
  else if (IsPush(type)) PaintPush(w, dc, *s, client, pushed);
  else if (pushLike) PaintPush(w, dc, *s, client, pushed || (s->state & 3) != BST_UNCHECKED);
  else if (type == BS_GROUPBOX) PaintGroup(w, dc, *s, client, back);
  else PaintCheckOrRadio(w, dc, *s, client, back);
  SelectObject(dc, oldFont);
}

void SetPushed(HWND w, ButtonState* s, bool pushed) {
  const UINT before = s->state;
  if (pushed) s->state |= BST_PUSHED;
  else s->state &= ~BST_PUSHED;
  // Mouse moves during a press call this over and over; comparing first avoids a repaint for each
  // of them.
  if (s->state != before) ControlRedraw(w);
}

// The checks an automatic button makes when clicked, then the notification.
void Click(HWND w, ButtonState* s) {
  const UINT type = TypeOf(w);
  if (type == BS_AUTOCHECKBOX) {
    SendMessageA(w, BM_SETCHECK, (s->state & 3) ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (type == BS_AUTO3STATE) {
    // Steps unchecked, checked, indeterminate and back: 0 to 1, 1 to 2, and 2 to (2 + 1) % 3 = 0.
    SendMessageA(w, BM_SETCHECK, ((s->state & 3) + 1) % 3, 0);
  } else if (type == BS_AUTORADIOBUTTON) {
    // The other automatic radio buttons of the group are cleared.
    const HWND parent = GetParent(w);
    // The group begins at the nearest control with WS_GROUP, going back from this one and counting
    // itself, or at the first sibling if there is none. The walk forward ends before the next
    // control with WS_GROUP.
    HWND first = w;
    while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
      const HWND prev = GetWindow(first, GW_HWNDPREV);
      if (prev == 0) break;
      first = prev;
    }
    for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (c != first && (GetWindowLongA(c, GWL_STYLE) & WS_GROUP)) break;
      if (c != w && GetParent(c) == parent && SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessageA(w, BM_SETCHECK, BST_CHECKED, 0);
  }
  ControlNotify(w, BN_CLICKED);
}

}  // namespace

LRESULT ButtonWndProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonState* s = ControlStateFor<ButtonState>(w, message);
  if (s == nullptr) return DefWindowProcA(w, message, wParam, lParam);
  const UINT type = TypeOf(w);
  switch (message) {
    case WM_NCDESTROY:
      ControlFreeState(w, s);
      return DefWindowProcA(w, message, wParam, lParam);
    case WM_NCHITTEST:
      // Lets the mouse reach the controls that the group box surrounds.
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(w, message, wParam, lParam);
    case WM_GETDLGCODE:
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    // Reports the background as erased so that nothing is filled before WM_PAINT; the painters lay
    // down their own background.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: ControlPaint(w, s, Paint); return 0;
    case WM_LBUTTONDBLCLK:
      // These kinds report the double click and start no press, so the release that follows finds
      // `tracking` off. For the others the second click is an ordinary press, and a quick double
      // click on a check box toggles it twice.
      if (type == BS_OWNERDRAW || IsRadio(type) || (GetWindowLongA(w, GWL_STYLE) & BS_NOTIFY)) {
        ControlNotify(w, BN_DBLCLK);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      SetCapture(w);
      SetFocus(w);
      s->tracking = true;
      SetPushed(w, s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) {
        RECT client;
        GetClientRect(w, &client);
        // Sliding off the button raises it and sliding back sinks it again; a release while it is
        // raised is no click.
        SetPushed(w, s, PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!s->tracking) return 0;
      // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be taken for an
      // interrupted press.
      s->tracking = false;
      const bool pushed = (s->state & BST_PUSHED) != 0;
      ReleaseCapture();
      SetPushed(w, s, false);
      if (pushed && IsWindow(w)) Click(w, s);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the capture in mid-press: the press is dropped without a click.
      if (s->tracking && (HWND)lParam != w) {
        s->tracking = false;
        SetPushed(w, s, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && type != BS_GROUPBOX) {
        s->spaceDown = true;
        SetPushed(w, s, true);
        return 0;
      }
      return DefWindowProcA(w, message, wParam, lParam);
    case WM_KEYUP:
      if (wParam == VK_SPACE && s->spaceDown) {
        s->spaceDown = false;
        const bool pushed = (s->state & BST_PUSHED) != 0;
        SetPushed(w, s, false);
        if (pushed) Click(w, s);
        return 0;
      }
      return DefWindowProcA(w, message, wParam, lParam);
    case WM_SETFOCUS:
      s->state |= BST_FOCUS;
      ControlRedraw(w);
      if (GetWindowLongA(w, GWL_STYLE) & BS_NOTIFY) ControlNotify(w, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->state &= ~BST_FOCUS;
      s->spaceDown = false;
      // A mouse press still being tracked keeps its pushed look, which the release or the loss of
      // capture settles.
      if (!s->tracking) s->state &= ~BST_PUSHED;
      ControlRedraw(w);
      if (GetWindowLongA(w, GWL_STYLE) & BS_NOTIFY) ControlNotify(w, BN_KILLFOCUS);
      return 0;
    case WM_ENABLE: ControlRedraw(w); return 0;
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProcA(w, message, wParam, lParam);
      ControlRedraw(w);
      return r;
    }
    case WM_SETFONT:
      s->font = (HFONT)wParam;
      if (lParam) ControlRedraw(w);
      return 0;
    case WM_GETFONT: return (LRESULT)s->font;
    case BM_GETCHECK: return (IsCheck(type) || IsRadio(type)) ? (s->state & 3) : 0;
    case BM_SETCHECK: {
      if (!IsCheck(type) && !IsRadio(type)) return 0;
      UINT check = (UINT)wParam;
      // Only the three-state types can hold the indeterminate value; 2 sent to a plain check box
      // is stored as 1, as is anything above 2. Setting a check sends no notification.
      if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
      if (check > BST_INDETERMINATE) check = BST_CHECKED;
      if ((s->state & 3) != check) {
        s->state = (s->state & ~3u) | check;
        ControlRedraw(w);
      }
      return 0;
    }
    case BM_GETSTATE: return s->state;
    case BM_SETSTATE: SetPushed(w, s, wParam != 0); return 0;
    case BM_SETSTYLE: {
      const LONG style = GetWindowLongA(w, GWL_STYLE);
      // The dialog's default look given to or taken from an owner-drawn button leaves it
      // owner-drawn: its owner draws the look.
      const UINT type = UINT(wParam) & BS_TYPEMASK;
      if ((style & BS_TYPEMASK) == BS_OWNERDRAW && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON))
        return 0;
      // Only the low 16 bits, the button's own styles, are replaced; the WS_* bits above stay.
      // 0x50010000 with a wParam of 1 becomes 0x50010001.
      SetWindowLongA(w, GWL_STYLE, (style & ~0xFFFF) | (LONG)(wParam & 0xFFFF));
      if (lParam) ControlRedraw(w);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(w)) return 0;
      // Goes through the real press and release, so the button takes the focus and automatic
      // checks change as with the mouse. The release clicks because no move came between to raise
      // the button.
      SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageA(w, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_SETIMAGE: {
      const HANDLE old = s->image;
      s->image = (HANDLE)lParam;
      ControlRedraw(w);
      return (LRESULT)old;
    }
    case BM_GETIMAGE: return (LRESULT)s->image;
    default: return DefWindowProcA(w, message, wParam, lParam);
  }
}
