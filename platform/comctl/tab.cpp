/*
 * Runs a one-row tab strip whose state record hangs off the window's extra bytes from WM_NCCREATE
 * to WM_NCDESTROY. Changes to the tabs, images, font or padding end in Layout, which rebuilds the
 * rectangles that painting, hit testing and the tooltip's tools then share, so rects and items
 * keep the same indexes. Clicks and keys meet in Choose, which asks the parent before it moves the
 * selection and tells it afterwards. Mouse messages are also relayed to the tooltip, whose
 * requests for text come back to this window and are passed up to the parent.
 */
#include "platform/comctl/tab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/comctl/comctl_class.h"
#include "platform/comctl/tooltip.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

constexpr int TEXT_GAP = 3;    // between a tab's image and its text
constexpr int SELECTED_LIFT = 2;  // the selected tab stands this much wider and higher

struct TabItem {
  std::string text;
  // A negative index means no image; the text then stands alone.
  int image = -1;
  LPARAM param = 0;
};

struct Tab {
  std::vector<TabItem> items;
  std::vector<RECT> rects;  // the tabs in the row, unselected
  // An index into items, or -1 when no tab is selected; Insert and Delete shift it so that it
  // stays on the same tab.
  int cur = -1;
  HIMAGELIST images = 0;
  // The font belongs to whoever set it and is not deleted here; 0 falls back to the stock GUI
  // font.
  HFONT font = 0;
  int padX = 6, padY = 3;
  HWND tip = 0;
  int tipTools = 0;  // tools the tooltip holds: one a tab
};

// Null until WM_NCCREATE has stored the record and again after WM_NCDESTROY; TabProc leaves such
// messages to the default procedure.
Tab* StateOf(HWND control) { return reinterpret_cast<Tab*>(GetWindowLongPtrA(control, 0)); }

HFONT FontOf(const Tab& t) { return t.font ? t.font : HFONT(GetStockObject(DEFAULT_GUI_FONT)); }

// A tab's contents: its image (when the control has a list and the tab an image) and text.
SIZE ContentSize(const Tab& t, const TabItem& item, HDC dc) {
  // The caller must have selected the control's font into dc. A 16 x 16 image beside a 30 x 13
  // text gives 16 + 3 + 30 = 49 wide and 16 high.
  SIZE s = {0, 0};
  int cx = 0, cy = 0;
  if (t.images && item.image >= 0 && ImageList_GetIconSize(t.images, &cx, &cy)) s = {cx, cy};
  if (!item.text.empty()) {
    SIZE text = {0, 0};
    GetTextExtentPoint32A(dc, item.text.c_str(), int(item.text.size()), &text);
    s.cx += (s.cx ? TEXT_GAP : 0) + text.cx;
    s.cy = std::max(s.cy, text.cy);
  }
  return s;
}

// The height every tab of the row has: the tallest contents (the font's height when no tab
// shows anything) and the padding.
int ItemHeight(const Tab& t, HDC dc) {
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  int cx = 0, cy = 0;
  int content = 0;
  // An empty row, or one without an image list, still gets the font's height. The font is left out
  // only when a list is set and no tab has text.
  bool anyText = t.items.empty() || !t.images;
  for (const TabItem& item : t.items) anyText = anyText || !item.text.empty();
  if (anyText) content = tm.tmHeight;
  if (t.images && ImageList_GetIconSize(t.images, &cx, &cy)) content = std::max(content, cy);
  // With a font 13 high and the default padding this is 13 + 6 + 2 = 21.
  return content + 2 * t.padY + TAB_ITEM_EXTRA_Y;
}

// Tool ids are tab indexes, so after an insertion or deletion the old ids no longer match their
// rectangles. All old tools go before the new ones are added; otherwise a shorter row would leave
// tools behind for tabs that are gone.
void UpdateTips(HWND control, Tab& t) {
  if (!t.tip) return;
  TOOLINFO info = {};
  info.cbSize = sizeof info;
  info.hwnd = control;
  // tipTools is still the count from the previous layout here, while rects already holds the new
  // row.
  for (int n = 0; n < t.tipTools; ++n) {
    info.uId = UINT_PTR(n);
    SendMessageA(t.tip, TTM_DELTOOLA, 0, LPARAM(&info));
  }
  for (size_t n = 0; n < t.rects.size(); ++n) {
    info.uId = UINT_PTR(n);
    info.rect = t.rects[n];
    info.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(t.tip, TTM_ADDTOOLA, 0, LPARAM(&info));
  }
  t.tipTools = int(t.rects.size());
}

// Must follow any change to items, images, font or padding: the other methods index rects and
// items with the same number.
void Layout(HWND control, Tab& t) {
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, FontOf(t));
  const int height = ItemHeight(t, dc);
  t.rects.clear();
  int x = TAB_ROW_MARGIN;
  for (const TabItem& item : t.items) {
    const SIZE content = ContentSize(t, item, dc);
    const int width = content.cx + 2 * t.padX + TAB_ITEM_EXTRA_X;
    // Right edges are exclusive, so neighbours touch without overlapping. Contents 30 wide with
    // padding 6 make a tab of 30 + 12 + 6 = 48, from 2 to 50, and the next starts at 50.
    t.rects.push_back({x, TAB_ROW_MARGIN, x + width, TAB_ROW_MARGIN + height});
    x += width;
  }
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  UpdateTips(control, t);
  InvalidateRect(control, nullptr, TRUE);
}

// This is also the panel's top edge. The tabs share one height, so the first answers for the row;
// without tabs the height is measured, which keeps the panel in place for an empty control.
int RowBottom(HWND control, const Tab& t) {
  if (!t.rects.empty()) return t.rects[0].bottom;
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, FontOf(t));
  const int height = ItemHeight(t, dc);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return TAB_ROW_MARGIN + height;
}

// The pixels of [left, right) x [top, bottom) in a system colour.
void Fill(HDC dc, int left, int top, int right, int bottom, int colour) {
  const RECT r = {left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(colour));
}

// A tab's three raised sides; its bottom is open onto the panel.
void PaintItem(HDC dc, const Tab& t, int n) {
  // A copy: the stored rectangle stays unlifted, as layout and hit testing expect.
  RECT r = t.rects[size_t(n)];
  const bool selected = n == t.cur;
  if (selected) {
    // For example {50, 2, 98, 23} is drawn as {48, 0, 100, 25}.
    r.left -= SELECTED_LIFT;
    r.right += SELECTED_LIFT;
    r.top -= SELECTED_LIFT;
    r.bottom += 2;  // over the panel's two top edge lines
    RECT face = r;
    // Wipes the neighbours' edges and the panel's top lines under the tab, so that it opens onto
    // the panel.
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  }
  // Highlight up the left and along the top with a cut corner; shadow and dark shadow down
  // the right.
  Fill(dc, r.left, r.top + 2, r.left + 1, r.bottom, COLOR_BTNHIGHLIGHT);
  Fill(dc, r.left + 1, r.top + 1, r.left + 2, r.top + 2, COLOR_BTNHIGHLIGHT);
  Fill(dc, r.left + 2, r.top, r.right - 2, r.top + 1, COLOR_BTNHIGHLIGHT);
  Fill(dc, r.right - 2, r.top + 2, r.right - 1, r.bottom, COLOR_BTNSHADOW);
  Fill(dc, r.right - 2, r.top + 1, r.right - 1, r.top + 2, COLOR_3DDKSHADOW);
  Fill(dc, r.right - 1, r.top + 2, r.right, r.bottom, COLOR_3DDKSHADOW);
  // The contents, centred.
  const TabItem& item = t.items[size_t(n)];
  int cx = 0, cy = 0;
  const bool image = t.images && item.image >= 0 && ImageList_GetIconSize(t.images, &cx, &cy);
  SIZE text = {0, 0};
  if (!item.text.empty())
    GetTextExtentPoint32A(dc, item.text.c_str(), int(item.text.size()), &text);
  const int total = (image ? cx : 0) + (image && text.cx ? TEXT_GAP : 0) + text.cx;
  int x = (r.left + r.right - total) / 2;
  // The selected rectangle grows by two at both top and bottom, which leaves its centre where it
  // was; the extra pixel is what moves the contents up.
  const int lift = selected ? -1 : 0;
  if (image) {
    ImageList_Draw(t.images, item.image, dc, x, (r.top + r.bottom - cy) / 2 + lift,
                   ILD_TRANSPARENT);
    x += cx + TEXT_GAP;
  }
  if (!item.text.empty()) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TextOutA(dc, x, (r.top + r.bottom - text.cy) / 2 + lift, item.text.c_str(),
             int(item.text.size()));
  }
}

// The order makes the overlaps come out right: background, panel edge, unselected tabs, and last
// the selected tab, which covers parts of both.
void Paint(HWND control, const Tab& t) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(control, &ps);
  RECT client;
  GetClientRect(control, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT panel = {client.left, RowBottom(control, t), client.right, client.bottom};
  DrawEdge(dc, &panel, EDGE_RAISED, BF_RECT);
  const HGDIOBJ old = SelectObject(dc, FontOf(t));
  for (int n = 0; n < int(t.rects.size()); ++n)
    if (n != t.cur) PaintItem(dc, t, n);
  if (t.cur >= 0 && t.cur < int(t.rects.size())) {
    PaintItem(dc, t, t.cur);
    if (GetFocus() == control) {
      RECT focus = t.rects[size_t(t.cur)];
      InflateRect(&focus, -2, -2);
      DrawFocusRect(dc, &focus);
    }
  }
  SelectObject(dc, old);
  EndPaint(control, &ps);
}

// Answers -1 for a point on no tab, such as one in the panel; Choose ignores that value.
int HitTest(const Tab& t, POINT p) {
  // The selected tab stands out over its neighbours, so it is tried first.
  if (t.cur >= 0 && t.cur < int(t.rects.size())) {
    RECT r = t.rects[size_t(t.cur)];
    InflateRect(&r, SELECTED_LIFT, 0);
    r.top -= SELECTED_LIFT;
    if (PtInRect(&r, p)) return t.cur;
  }
  for (size_t n = 0; n < t.rects.size(); ++n)
    if (PtInRect(&t.rects[n], p)) return int(n);
  return -1;
}

// The send is synchronous, so the header can live on the stack and the parent's answer comes
// straight back.
LRESULT Notify(HWND control, UINT code) {
  NMHDR hdr = {control, UINT_PTR(GetDlgCtrlID(control)), code};
  return SendMessageA(GetParent(control), WM_NOTIFY, WPARAM(hdr.idFrom), LPARAM(&hdr));
}

// The page keys: Ctrl+Tab and Ctrl+Page Down step forward (1), Ctrl+Shift+Tab and Ctrl+Page Up
// back (-1); 0 for other keys.
int PageStep(WPARAM key) {
  if (!DlgIsPageKey(key)) return 0;
  // A negative key state means that the key is down. Shift matters for Tab alone; the page keys
  // carry their own direction.
  return key == VK_PRIOR || (key == VK_TAB && GetKeyState(VK_SHIFT) < 0) ? -1 : 1;
}

// Tab `n` becomes the selected one, unless the parent refuses the change.
void Choose(HWND control, Tab& t, int n) {
  // The range test also stops Left and Right at the ends of the row, where they ask for -1 or the
  // tab count. Choosing the selected tab again tells the parent nothing.
  if (n < 0 || n >= int(t.items.size()) || n == t.cur) return;
  if (Notify(control, TCN_SELCHANGING)) return;
  // Set between the two notices: during TCN_SELCHANGING the parent still reads the old selection,
  // during TCN_SELCHANGE the new one.
  t.cur = n;
  InvalidateRect(control, nullptr, TRUE);
  Notify(control, TCN_SELCHANGE);
}

void RelayToTip(HWND control, const Tab& t, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!t.tip) return;
  MSG msg = {};
  msg.hwnd = control;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  // The casts to short keep the sign: a captured drag left of the window gives 0xFFFF, which must
  // become -1, not 65535. The tooltip looks tools up by screen position, hence the conversion.
  POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  ClientToScreen(control, &p);
  msg.pt = p;
  SendMessageA(t.tip, TTM_RELAYEVENT, 0, LPARAM(&msg));
}

LRESULT Insert(HWND control, Tab& t, WPARAM position, const TCITEMA* item) {
  if (item == nullptr) return -1;
  TabItem made;
  if ((item->mask & TCIF_TEXT) && item->pszText) made.text = item->pszText;
  if (item->mask & TCIF_IMAGE) made.image = item->iImage;
  if (item->mask & TCIF_PARAM) made.param = item->lParam;
  const size_t at = std::min(size_t(position), t.items.size());
  t.items.insert(t.items.begin() + ptrdiff_t(at), made);
  // Keeps the same tab selected: with tab 1 selected, inserting at 0 or 1 makes it 2. A selection
  // of -1 stays, so the first tab inserted is not selected by itself.
  if (t.cur >= int(at)) ++t.cur;
  Layout(control, t);
  return LRESULT(at);
}

LRESULT Delete(HWND control, Tab& t, WPARAM index) {
  if (index >= t.items.size()) return FALSE;
  t.items.erase(t.items.begin() + ptrdiff_t(index));
  // Deleting the selected tab leaves none selected, and the parent is not told. With tab 3
  // selected, deleting tab 1 makes the selection 2.
  if (t.cur == int(index)) t.cur = -1;
  else if (t.cur > int(index)) --t.cur;
  Layout(control, t);
  return TRUE;
}

// With the row's bottom at 23, the window rectangle {0, 0, 200, 100} becomes the display area {4,
// 27, 196, 96}; the flipped sign turns that back into the first.
void Adjust(HWND control, const Tab& t, BOOL larger, RECT* r) {
  const int row = RowBottom(control, t);
  const int sign = larger ? -1 : 1;
  r->left += sign * TAB_PANEL_INSET;
  r->right -= sign * TAB_PANEL_INSET;
  r->bottom -= sign * TAB_PANEL_INSET;
  r->top += sign * (row + TAB_PANEL_INSET);
}

LRESULT CALLBACK TabProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) SetWindowLongPtrA(control, 0, reinterpret_cast<LONG_PTR>(new Tab));
  Tab* t = StateOf(control);
  if (t == nullptr) return DefWindowProcA(control, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      // Without the style or the class, tip stays 0 and the tooltip helpers do nothing.
      if ((GetWindowLongA(control, GWL_STYLE) & TCS_TOOLTIPS) && TooltipRegisterClass())
        t->tip = CreateWindowExA(0, TOOLTIPS_CLASSA, "", WS_POPUP, 0, 0, 0, 0, control, 0, 0,
                                 nullptr);
      break;
    case TCM_GETIMAGELIST: return LRESULT(t->images);
    case TCM_SETIMAGELIST: {
      const HIMAGELIST previous = t->images;
      t->images = HIMAGELIST(lParam);
      Layout(control, *t);
      return LRESULT(previous);
    }
    case TCM_GETITEMCOUNT: return LRESULT(t->items.size());
    case TCM_INSERTITEMA:
      return Insert(control, *t, wParam, reinterpret_cast<const TCITEMA*>(lParam));
    case TCM_DELETEITEM: return Delete(control, *t, wParam);
    case TCM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr) return FALSE;
      if (wParam < t->rects.size()) {
        *r = t->rects[wParam];
        return TRUE;
      }
      // Out of range: the row's top and bottom, no width.
      *r = {0, TAB_ROW_MARGIN, 0, RowBottom(control, *t)};
      return FALSE;
    }
    case TCM_GETCURSEL: return t->cur;
    case TCM_SETCURSEL: {
      // An index of -1 arrives as a huge unsigned value and is refused too, so this message cannot
      // clear the selection. The answer -1 can also mean that nothing was selected before.
      if (wParam >= t->items.size()) return -1;
      const int previous = t->cur;
      t->cur = int(wParam);
      InvalidateRect(control, nullptr, TRUE);
      return previous;
    }
    case TCM_GETTOOLTIPS: return LRESULT(t->tip);
    case TCM_ADJUSTRECT:
      if (lParam) Adjust(control, *t, BOOL(wParam), reinterpret_cast<RECT*>(lParam));
      return 0;
    case TCM_SETPADDING:
      t->padX = LOWORD(lParam);
      t->padY = HIWORD(lParam);
      Layout(control, *t);
      return 0;
    case WM_SETFONT:
      t->font = HFONT(wParam);
      Layout(control, *t);
      return 0;
    case WM_GETFONT: return LRESULT(t->font);
    case WM_NOTIFY: {
      // The tooltip asks the parent for a tab's text.
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      // Forwarded with the tooltip's own header, so the parent sees the tooltip as sender and the
      // tab's index as id.
      if (hdr && hdr->hwndFrom == t->tip)
        return SendMessageA(GetParent(control), WM_NOTIFY, wParam, lParam);
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      RelayToTip(control, *t, message, wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN:
      // Relayed first, so the tip is hidden before the parent reacts to a new selection.
      RelayToTip(control, *t, message, wParam, lParam);
      Choose(control, *t, HitTest(*t, {short(LOWORD(lParam)), short(HIWORD(lParam))}));
      return 0;
    // With the focus, Left and Right choose the neighbouring tab.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
      const int from = t->cur < 0 ? 0 : t->cur;
      if (wParam == VK_LEFT || wParam == VK_RIGHT)
        Choose(control, *t, from + (wParam == VK_LEFT ? -1 : 1));
      else if (const int step = PageStep(wParam); step && !t->items.empty()) {
        // Adding the count keeps the dividend from going negative, since % keeps its sign: with
        // three tabs, back from 0 is (0 - 1 + 3) % 3 = 2, and forward from 2 is 6 % 3 = 0.
        Choose(control, *t, (from + step + int(t->items.size())) % int(t->items.size()));
        // Keys left on a control the turn hid come to the tabs.
        const HWND focus = GetFocus();
        if (focus && focus != control && !IsWindowVisible(focus)) SetFocus(control);
      }
      return 0;
    }
    // The focus rectangle is drawn only while the control has the focus, so both changes need a
    // repaint.
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(control, nullptr, TRUE); return 0;
    // Paint fills the whole client area itself; erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(control, *t); return 0;
    case WM_DESTROY:
      if (t->tip) DestroyWindow(t->tip);
      // The record outlives this message, so the handle is cleared to keep later messages from
      // using a destroyed window.
      t->tip = 0;
      break;
    case WM_NCDESTROY:
      delete t;
      SetWindowLongPtrA(control, 0, 0);
      break;
    default: break;
  }
  return DefWindowProcA(control, message, wParam, lParam);
}

}  // namespace

// The extra bytes hold the state pointer at offset 0, where StateOf reads it.
BOOL TabRegisterClass() { return ComctlRegisterClass(WC_TABCONTROLA, TabProc, sizeof(void*)); }

void TabFocusPage(HWND tabs, HWND page) {
  // Starting from 0 asks for the page's first tab stop. Going through WM_NEXTDLGCTL, with TRUE
  // marking wParam as a window, lets the dialog update its default button as well.
  const HWND first = page ? GetNextDlgTabItem(page, 0, FALSE) : 0;
  SendMessageA(GetParent(tabs), WM_NEXTDLGCTL, WPARAM(first ? first : tabs), TRUE);
}
