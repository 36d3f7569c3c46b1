/*
 * Implements a row of column headings whose widths the user can drag. HeaderProc keeps a Header in
 * the window's extra bytes from WM_NCCREATE to WM_NCDESTROY, and its messages read or change the
 * items there. Only widths are stored, so drawing and hit tests add them up from the left each
 * time. A drag runs from button down through mouse moves to button up or loss of capture, with
 * `tracking` as its state, and the parent hears of changes through WM_NOTIFY.
 */
#include "platform/comctl/header.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/comctl/comctl_class.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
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
#include "platform/user/window.h"

namespace {

struct Item {
  std::string text;
  int width = 0;
  int fmt = HDF_LEFT;
  LPARAM param = 0;
};

struct Header {
  std::vector<Item> items;
  HFONT font = 0;
  int tracking = -1;   // the item whose right divider is held
  int trackStart = 0;  // its left edge
};

// Null before WM_NCCREATE and after WM_NCDESTROY, so callers must check it.
Header* StateOf(HWND control) { return reinterpret_cast<Header*>(GetWindowLongPtrA(control, 0)); }

HFONT FontOf(const Header& h) { return h.font ? h.font : HFONT(GetStockObject(DEFAULT_GUI_FONT)); }

// The left edge is the sum of the widths before `index`, which must be a valid item: widths 50,
// 30, 40 put item 2 at 80 to 120.
RECT ItemRect(HWND control, const Header& h, int index) {
  RECT client;
  GetClientRect(control, &client);
  int left = 0;
  for (int i = 0; i < index; ++i) left += h.items[size_t(i)].width;
  return RECT{left, client.top, left + h.items[size_t(index)].width, client.bottom};
}

// The item whose right divider lies within the grip of x, the rightmost of several; -1 none.
int DividerAt(const Header& h, int x) {
  int right = 0, found = -1;
  for (size_t i = 0; i < h.items.size(); ++i) {
    right += h.items[i].width;
    // Later matches win, so a column dragged to width 0 can be opened again: with widths 50 and 0
    // both dividers stand at 50, and item 1 is taken.
    if (std::abs(x - right) <= HEADER_DIVIDER_GRIP) found = int(i);
  }
  return found;
}

int ItemAt(const Header& h, int x) {
  int left = 0;
  for (size_t i = 0; i < h.items.size(); ++i) {
    // The right edge belongs to the next item, and an item of width 0 is never hit.
    if (x >= left && x < left + h.items[i].width) return int(i);
    left += h.items[i].width;
  }
  return -1;
}

// Sent, not posted: the record lives on this stack frame, so the parent may use it only during the
// call.
LRESULT Notify(HWND control, UINT code, int item, int button, HDITEMA* pitem) {
  NMHEADERA n = {{control, UINT_PTR(GetDlgCtrlID(control)), code}, item, button, pitem};
  return SendMessageA(GetParent(control), WM_NOTIFY, WPARAM(n.hdr.idFrom), LPARAM(&n));
}

void Paint(HWND control, const Header& h) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(control, &ps);
  RECT client;
  GetClientRect(control, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const HGDIOBJ old = SelectObject(dc, FontOf(h));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (size_t i = 0; i < h.items.size(); ++i) {
    RECT r = ItemRect(control, h, int(i));
    if (r.right <= r.left) continue;
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    RECT text = {r.left + 4, r.top + 1, r.right - 4, r.bottom - 1};
    const UINT align = (h.items[i].fmt & HDF_CENTER) ? DT_CENTER
                       : (h.items[i].fmt & HDF_RIGHT) ? DT_RIGHT
                                                      : DT_LEFT;
    DrawTextA(dc, h.items[i].text.c_str(), -1, &text,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  // The old font goes back before EndPaint, so the DC is not handed back with this control's font
  // still selected.
  SelectObject(dc, old);
  EndPaint(control, &ps);
}

void SetItem(Item& item, const HDITEMA& from) {
  // Negative widths become 0, which keeps the running sums from ever going backwards.
  if (from.mask & HDI_WIDTH) item.width = std::max(0, from.cxy);
  if (from.mask & HDI_TEXT) item.text = from.pszText ? from.pszText : "";
  if (from.mask & HDI_FORMAT) item.fmt = from.fmt;
  if (from.mask & HDI_LPARAM) item.param = from.lParam;
}

void GetItem(const Item& item, HDITEMA* to) {
  if (to->mask & HDI_WIDTH) to->cxy = item.width;
  if ((to->mask & HDI_TEXT) && to->pszText && to->cchTextMax > 0) {
    // One place is kept for the terminator: a cchTextMax of 5 copies at most 4 characters.
    const size_t n = std::min(item.text.size(), size_t(to->cchTextMax - 1));
    item.text.copy(to->pszText, n);
    to->pszText[n] = 0;
  }
  if (to->mask & HDI_FORMAT) to->fmt = item.fmt;
  if (to->mask & HDI_LPARAM) to->lParam = item.param;
}

// The index is unsigned, so a caller's -1 arrives as a huge value and is refused.
bool Valid(const Header& h, WPARAM index) { return index < h.items.size(); }

LRESULT CALLBACK HeaderProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) SetWindowLongPtrA(control, 0, reinterpret_cast<LONG_PTR>(new Header));
  Header* h = StateOf(control);
  if (h == nullptr) return DefWindowProcA(control, message, wParam, lParam);
  // Signed, because during a capture the pointer can be left of the control: 0xFFF6 is -10. It
  // means something only for the mouse messages.
  const int x = short(LOWORD(lParam));
  switch (message) {
    case HDM_GETITEMCOUNT: return LRESULT(h->items.size());
    case HDM_INSERTITEMA: {
      const auto* from = reinterpret_cast<const HDITEMA*>(lParam);
      if (!from) return -1;
      // An index past the end appends; the place really used is returned.
      const size_t at = std::min(size_t(wParam), h->items.size());
      Item item;
      SetItem(item, *from);
      h->items.insert(h->items.begin() + ptrdiff_t(at), item);
      InvalidateRect(control, nullptr, TRUE);
      return LRESULT(at);
    }
    case HDM_DELETEITEM:
      if (!Valid(*h, wParam)) return FALSE;
      h->items.erase(h->items.begin() + ptrdiff_t(wParam));
      h->tracking = -1;
      InvalidateRect(control, nullptr, TRUE);
      return TRUE;
    case HDM_GETITEMA:
      if (!Valid(*h, wParam) || !lParam) return FALSE;
      GetItem(h->items[wParam], reinterpret_cast<HDITEMA*>(lParam));
      return TRUE;
    case HDM_SETITEMA:
      if (!Valid(*h, wParam) || !lParam) return FALSE;
      SetItem(h->items[wParam], *reinterpret_cast<const HDITEMA*>(lParam));
      InvalidateRect(control, nullptr, TRUE);
      Notify(control, HDN_ITEMCHANGEDA, int(wParam), 0, nullptr);
      return TRUE;
    case HDM_GETITEMRECT:
      if (!Valid(*h, wParam) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(control, *h, int(wParam));
      return TRUE;
    case WM_SETFONT:
      h->font = HFONT(wParam);
      if (lParam) InvalidateRect(control, nullptr, TRUE);
      return 0;
    // Gives 0 while no font has been set, even though drawing then uses the default GUI font.
    case WM_GETFONT: return LRESULT(h->font);
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(control, &p);
      // During a drag the sizing cursor stays even when the pointer has left the divider.
      if (h->tracking < 0 && DividerAt(*h, p.x) < 0) break;
      SetCursor(LoadCursorA(0, IDC_SIZEWE));
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so a quick second press can also start a drag or
    // report a click.
    case WM_LBUTTONDBLCLK: {
      const int divider = DividerAt(*h, x);
      if (divider >= 0) {
        h->tracking = divider;
        // Measured once, as dragging changes this item's width but not its left edge.
        h->trackStart = ItemRect(control, *h, divider).left;
        SetCapture(control);
        return 0;
      }
      const int item = ItemAt(*h, x);
      if (item >= 0 && (GetWindowLongA(control, GWL_STYLE) & HDS_BUTTONS))
        Notify(control, HDN_ITEMCLICKA, item, 0, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (h->tracking >= 0 && Valid(*h, WPARAM(h->tracking))) {
        int& width = h->items[size_t(h->tracking)].width;
        // With the left edge at 100, x 160 gives width 60 and x 80 gives 0. An unchanged width
        // causes no repaint and no notification.
        if (width == std::max(0, x - h->trackStart)) return 0;
        width = std::max(0, x - h->trackStart);
        InvalidateRect(control, nullptr, TRUE);
        Notify(control, HDN_ITEMCHANGEDA, h->tracking, 0, nullptr);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (h->tracking >= 0) {
        const int item = h->tracking;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here; otherwise the
        // end of the drag would be reported twice.
        h->tracking = -1;
        // On WM_CAPTURECHANGED the capture has already gone. The drag then ends with the width
        // reached so far; it is not put back.
        if (message == WM_LBUTTONUP) ReleaseCapture();
        if (Valid(*h, WPARAM(item))) {
          HDITEMA ended = {HDI_WIDTH, h->items[size_t(item)].width, nullptr, 0, 0, 0};
          Notify(control, HDN_ENDTRACKA, item, 0, &ended);
        }
      }
      return 0;
    case WM_RBUTTONDOWN: {
      const int item = ItemAt(*h, x);
      if (item >= 0) Notify(control, NM_RCLICK, item, 1, nullptr);
      return 0;
    }
    // Reports the background as erased, since Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(control, *h); return 0;
    case WM_NCDESTROY:
      // Emptied before the delete, so a later message finds null and goes to DefWindowProcA
      // instead of using freed state.
      SetWindowLongPtrA(control, 0, 0);
      delete h;
      break;
    default: break;
  }
  return DefWindowProcA(control, message, wParam, lParam);
}

}  // namespace

// The extra bytes hold exactly the one pointer that StateOf reads at offset 0.
BOOL HeaderRegisterClass() { return ComctlRegisterClass(WC_HEADERA, HeaderProc, sizeof(void*)); }
