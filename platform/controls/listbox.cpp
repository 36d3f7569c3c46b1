// The list box class, also the list a combo box shows (its owner-drawn items are drawn by the
// combo box's parent): strings or item data, sorting, single, multiple and extended
// selection, owner-drawn items of fixed or variable height, scrolling and keyboard search.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/controls/control_util.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"

// Runs a list box window: the procedure fetches the window's ListState and hands each message it
// handles to a small helper. The helpers change the state, then bring the scroll bars up to date,
// ask for a repaint, and notify the owner when it was the user who acted. The item vector is the
// shared core, and cur, caret, anchor and top are indexes into it, so inserting and deleting must
// keep them in step. Single-selection lists keep their selection in cur, the other modes in a flag
// on each item. A combo box's list takes the same paths, but presents itself to the owner as the
// combo box.
LRESULT ListBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// Pixels between the row's left edge and its text; the tab origin uses it too, so tabbed columns
// line up with the text start.
constexpr int TEXT_MARGIN = 2;

struct Item {
  std::string text;
  // In a list without strings this is the value passed when the item was added, and text stays
  // empty.
  ULONG_PTR data = 0;
  // Used in multiple and extended selection only; a single-selection list goes by ListState::cur.
  bool selected = false;
  // Zero means the list's common itemHeight applies, see HeightOf. Only lists of variable height
  // set it.
  int height = 0;
};

struct ListState {
  std::vector<Item> items;
  int cur = -1;    // the selection of a single-selection list
  int caret = -1;  // the item with the focus
  // The fixed end of a Shift range in an extended-selection list; -1 until a press, a key or
  // LB_SETANCHORINDEX sets it.
  int anchor = -1;
  // Index of the first item shown. SetTop keeps it between 0 and LastTop.
  int top = 0;
  int itemHeight = 0;
  HFONT font = 0;
  bool focused = false;
  // Held by the press tracking helpers while the button is down; TrackTo ignores moves when it is
  // false.
  bool tracking = false;
  // The width in pixels that rows span when it exceeds the client width; 0 leaves them as wide as
  // the client area.
  int horizontalExtent = 0;
  int left = 0;  // pixels scrolled to the right, within the horizontal extent
  // Tab stops in pixels, already converted from dialog units by SetTabStops.
  std::vector<INT> tabs;
  HWND combo = 0;  // the combo box this list belongs to
  bool scrolls = false;  // made with WS_VSCROLL: the bar comes and goes as the items need it
  bool hscrolls = false;  // made with WS_HSCROLL: the bar shows while the extent passes the width
};

DWORD StyleOf(HWND w) { return (DWORD)GetWindowLongA(w, GWL_STYLE); }
bool OwnerDrawn(DWORD style) { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// A list that draws itself has strings whatever its style says; an owner-drawn one only with
// LBS_HASSTRINGS. The answer decides whether an item's value is its text or its data, so adding,
// comparing and reading items must agree on it.
bool HasStrings(DWORD style) { return !OwnerDrawn(style) || (style & LBS_HASSTRINGS); }
bool MultiSel(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
int Count(const ListState* s) { return (int)s->items.size(); }
// Also the test for "none", since an unset cur, caret or anchor is -1.
bool Valid(const ListState* s, int i) { return i >= 0 && i < Count(s); }

// The item the focus caret is on: the caret, or the first item while none is chosen (the keys
// start there); -1 in an empty list.
int FocusItem(const ListState* s) {
  if (Valid(s, s->caret)) return s->caret;
  return s->items.empty() ? -1 : 0;
}

// The control its owner knows the items by, the list or its combo box, with its type and id.
HWND ItemWindow(HWND w, const ListState* s) { return s->combo ? s->combo : w; }
UINT ItemType(const ListState* s) { return s->combo ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT OwnerId(HWND w, const ListState* s) { return (UINT)GetWindowLongA(ItemWindow(w, s), GWL_ID); }

// The window that draws owner-drawn items and hears of keys: the parent of the list or of its
// combo box.
HWND Owner(HWND w, const ListState* s) { return GetParent(ItemWindow(w, s)); }

// Sends an owner-drawn item's message (WM_MEASUREITEM, ...) with the control's id.
LRESULT ToOwner(HWND w, const ListState* s, UINT message, void* data) {
  return SendMessageA(Owner(w, s), message, OwnerId(w, s), (LPARAM)data);
}

// Without LBS_NOTIFY nothing is sent, not even to a combo box.
void Notify(HWND w, const ListState* s, UINT code) {
  if (!(StyleOf(w) & LBS_NOTIFY)) return;
  if (s->combo) {
    // The combo box tells its list's notifications from others by COMBO_LIST_ID in the low word;
    // the code is in the high word.
    SendMessageA(s->combo, WM_COMMAND, MAKEWPARAM(COMBO_LIST_ID, (WORD)code), (LPARAM)w);
    return;
  }
  ControlNotify(w, code);
}

int ClientHeight(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  // A client rectangle starts at 0,0, so its bottom is the height.
  return r.bottom;
}

// The item's own height if it has one, else the common height; an invalid index gets the common
// height as well.
int HeightOf(const ListState* s, int i) {
  return (Valid(s, i) && s->items[(size_t)i].height > 0) ? s->items[(size_t)i].height : s->itemHeight;
}

// How many items from the top index fit whole (at least one).
int VisibleCount(HWND w, const ListState* s) {
  // Subtracts row heights from the client height while a whole row still fits: with 100 pixels and
  // rows of 30, three fit and the last 10 pixels don't count.
  int h = ClientHeight(w), n = 0;
  for (int i = s->top; i < Count(s) && h >= HeightOf(s, i); ++i, ++n) h -= HeightOf(s, i);
  // An empty list has no rows to add up, so the common height gives the page; the inner max keeps
  // a height of 0 from dividing by zero.
  if (s->items.empty()) n = std::max(1, h / std::max(1, s->itemHeight));
  return std::max(1, n);
}

// Client coordinates, counted from the top item. With top 5 and rows of 16, item 7 starts at y 32
// and item 3 at y -32, above the window.
RECT ItemRect(HWND w, const ListState* s, int i) {
  RECT client;
  GetClientRect(w, &client);
  int y = 0;
  if (i >= s->top) {
    for (int j = s->top; j < i; ++j) y += HeightOf(s, j);
  } else {
    for (int j = i; j < s->top; ++j) y -= HeightOf(s, j);
  }
  // The row spans the horizontal extent, moved by what is scrolled.
  return {-s->left, y, std::max<int>(client.right, s->horizontalExtent) - s->left,
          y + HeightOf(s, i)};
}

// The item whose row holds y, or -1 above the first shown row or below the last item. It doesn't
// stop at the client's bottom edge, so a captured pointer below the window can still hit a hidden
// item.
int ItemAt(const ListState* s, int y) {
  int top = 0;
  for (int i = s->top; i < Count(s); ++i) {
    const int h = HeightOf(s, i);
    if (y >= top && y < top + h) return i;
    top += h;
  }
  return -1;
}

int ClientWidth(HWND w) {
  RECT client;
  GetClientRect(w, &client);
  return client.right;
}

// Clamps left first, so callers may store any value in it and let this put it right. With an
// extent of 300 and a width of 200, left ends within 0 to 100, which is also the furthest a bar
// with range 0 to 299 and page 200 can go.
void UpdateHorizontalBar(HWND w, ListState* s) {
  const int width = ClientWidth(w);
  s->left = std::clamp(s->left, 0, std::max(0, s->horizontalExtent - width));
  SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, s->horizontalExtent - 1),
                   (UINT)std::max(0, width), s->left, 0};
  if (StyleOf(w) & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(w, SB_HORZ, &si, TRUE);
}

// Must run after any change to the items, their heights, the top or the window size, as the bar's
// range, page and position come from these.
void UpdateScrollBar(HWND w, ListState* s) {
  const DWORD style = StyleOf(w);
  if (s->hscrolls) UpdateHorizontalBar(w, s);
  if (!s->scrolls) return;
  // The vertical bar counts items, not pixels: 20 items with 8 visible give range 0 to 19, page 8
  // and a last position of 12.
  SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count(s) - 1),
                   (UINT)VisibleCount(w, s), s->top, 0};
  if (style & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
}

// With LBS_NOREDRAW the state still changes, only the repaint is left out.
void Redraw(HWND w) {
  if (!(StyleOf(w) & LBS_NOREDRAW)) ControlRedraw(w);
}

// The highest top index that still fills the list: the items from it to the last fit whole,
// so a scroll never leaves room below the last item while there are items above the top.
int LastTop(HWND w, const ListState* s) {
  // Walks up from the last item while rows fit: 10 items of 30 pixels in 100 take items 9, 8 and
  // 7, so the answer is 7.
  int h = ClientHeight(w), i = Count(s) - 1;
  for (; i >= 0 && h >= HeightOf(s, i); --i) h -= HeightOf(s, i);
  // When even the last item is taller than the window the walk stops at once, and the min keeps
  // the result on that item instead of one past it. An empty list gives 0.
  return std::min(i + 1, std::max(0, Count(s) - 1));
}

// Every scroll goes through here, so callers can pass values out of range and rely on the clamp.
void SetTop(HWND w, ListState* s, int top) {
  top = std::clamp(top, 0, LastTop(w, s));
  // Nothing is updated when the top stays the same, so a caller that changed the items must
  // refresh the bar and the window itself.
  if (top == s->top) return;
  s->top = top;
  UpdateScrollBar(w, s);
  Redraw(w);
}

// Scrolls as little as needed: an item above the top becomes the top, one below the window is
// brought to its lower edge.
void EnsureVisible(HWND w, ListState* s, int i) {
  if (!Valid(s, i)) return;
  if (i < s->top) {
    SetTop(w, s, i);
    return;
  }
  // Move the top down until the item fits below it.
  int top = s->top, h = 0;
  // Adds the rows from the top to the item, then drops rows from above until the rest fits. With
  // room for 100, rows of 30, top 0 and item 4, 150 shrinks to 120 and then 90, so the new top is
  // 2. The loop stops at the item itself, which matters when it is taller than the window.
  for (int j = top; j <= i; ++j) h += HeightOf(s, j);
  const int room = ClientHeight(w);
  while (h > room && top < i) h -= HeightOf(s, top++);
  SetTop(w, s, top);
}

// The sort order: strings compare without regard to case, while a list without strings asks the
// owner with WM_COMPAREITEM, where a negative answer puts the first item before the second.
bool Less(HWND w, const ListState* s, const Item& a, const Item& b) {
  const DWORD style = StyleOf(w);
  if (HasStrings(style)) return strcasecmp(a.text.c_str(), b.text.c_str()) < 0;
  COMPAREITEMSTRUCT ci = {};
  ci.CtlType = ItemType(s);
  ci.CtlID = OwnerId(w, s);
  ci.hwndItem = ItemWindow(w, s);
  ci.itemData1 = a.data;
  ci.itemData2 = b.data;
  // Both ids are -1, so the owner has to compare by item data; the item being inserted has no
  // index yet.
  ci.itemID1 = (UINT)-1;
  ci.itemID2 = (UINT)-1;
  return ToOwner(w, s, WM_COMPAREITEM, &ci) < 0;
}

// The height the owner gives an item, starting from the font's.
UINT MeasureItem(HWND w, const ListState* s, UINT id, ULONG_PTR data) {
  MEASUREITEMSTRUCT mi = {};
  mi.CtlType = ItemType(s);
  mi.CtlID = OwnerId(w, s);
  mi.itemID = id;
  // Filled in before the message goes out, so an owner that leaves the field alone gets the font's
  // height.
  mi.itemHeight = (UINT)s->itemHeight;
  mi.itemData = data;
  ToOwner(w, s, WM_MEASUREITEM, &mi);
  return mi.itemHeight;
}

// Only variable-height lists ask for each item. The index must be valid, so Insert calls this once
// the item is in the vector.
void Measure(HWND w, ListState* s, int i) {
  if (!(StyleOf(w) & LBS_OWNERDRAWVARIABLE)) return;
  Item& item = s->items[(size_t)i];
  item.height = (int)MeasureItem(w, s, (UINT)i, item.data);
}

// Returns the index the item landed on. When sorted is true the given index is ignored; otherwise
// one that is negative or past the end appends.
int Insert(HWND w, ListState* s, int index, LPARAM value, bool sorted) {
  Item item;
  if (HasStrings(StyleOf(w))) item.text = value ? reinterpret_cast<LPCSTR>(value) : "";
  else item.data = (ULONG_PTR)value;
  if (sorted) {
    // Stops at the first item the new one comes before, so equal items keep the order they were
    // added in: "B" into a, b, b, c goes to index 3. The scan is linear, and without strings each
    // step is a message to the owner.
    index = 0;
    while (index < Count(s) && !Less(w, s, item, s->items[(size_t)index])) ++index;
  } else if (index < 0 || index > Count(s)) {
    index = Count(s);
  }
  s->items.insert(s->items.begin() + index, item);
  // Items from index on have moved down by one, so the stored indexes follow: cur 3 becomes 4
  // after an insertion at 2. An unset -1 is never changed, as index is at least 0.
  if (s->cur >= index) ++s->cur;
  if (s->caret >= index) ++s->caret;
  if (s->anchor >= index) ++s->anchor;
  Measure(w, s, index);
  UpdateScrollBar(w, s);
  Redraw(w);
  return index;
}

// Tells the owner an item is going so that it can release what the data refers to. It reads the
// item, so call it before erasing. A self-drawn item with no data set is skipped.
void DeleteItemNotify(HWND w, const ListState* s, int i) {
  if (!OwnerDrawn(StyleOf(w)) && s->items[(size_t)i].data == 0) return;
  DELETEITEMSTRUCT di = {};
  di.CtlType = ItemType(s);
  di.CtlID = OwnerId(w, s);
  di.itemID = (UINT)i;
  di.hwndItem = ItemWindow(w, s);
  di.itemData = s->items[(size_t)i].data;
  ToOwner(w, s, WM_DELETEITEM, &di);
}

int Find(HWND w, const ListState* s, int start, LPCSTR text, bool exact) {
  if (text == nullptr || s->items.empty()) return LB_ERR;
  const size_t n = std::strlen(text);
  const int count = Count(s);
  // The search starts after `start` and wraps around.
  for (int k = 1; k <= count; ++k) {
    // With 5 items and start 3 the order is 4, 0, 1, 2, 3, so the start item is tried last. Any
    // negative start begins at item 0.
    const int i = ((start < 0 ? -1 : start) + k) % count;
    const Item& item = s->items[(size_t)i];
    if (!HasStrings(StyleOf(w))) {
      if (item.data == (ULONG_PTR)text) return i;
      continue;
    }
    const std::string_view name(item.text);
    // A prefix search cuts the name to the length of the text before comparing, so both kinds of
    // search use the same case-blind comparison.
    if (CharEqualNoCase(exact ? name : name.substr(0, n), text)) return i;
  }
  return LB_ERR;
}

// Selects `i` alone in a single-selection list; true when the selection changed.
bool SelectSingle(HWND w, ListState* s, int i) {
  if (!Valid(s, i)) i = -1;
  const bool changed = s->cur != i;
  s->cur = i;
  s->caret = i;
  // Done even when the selection is unchanged, so choosing the current item again scrolls it back
  // into view.
  if (i >= 0) EnsureVisible(w, s, i);
  if (changed) Redraw(w);
  return changed;
}

// The ends may come in either order and are clipped to the list, so an unset anchor of -1 counts
// as item 0. Callers repaint.
void SelectRange(ListState* s, int a, int b, bool on) {
  if (a > b) std::swap(a, b);
  for (int i = std::max(a, 0); i <= b && i < Count(s); ++i) s->items[(size_t)i].selected = on;
}

void DrawItem(HWND w, ListState* s, HDC dc, int i, HBRUSH back) {
  const RECT r = ItemRect(w, s, i);
  const DWORD style = StyleOf(w);
  const bool selected = MultiSel(style) ? s->items[(size_t)i].selected : i == s->cur;
  const bool focus = s->focused && i == FocusItem(s);
  // The owner does the whole drawing, background and focus included, so nothing more is done here
  // afterwards.
  if (OwnerDrawn(style)) {
    DRAWITEMSTRUCT di = {};
    di.CtlType = ItemType(s);
    di.CtlID = OwnerId(w, s);
    di.itemID = (UINT)i;
    di.itemAction = ODA_DRAWENTIRE;
    if (selected) di.itemState |= ODS_SELECTED;
    if (focus) di.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(w)) di.itemState |= ODS_DISABLED;
    di.hwndItem = ItemWindow(w, s);
    di.hDC = dc;
    di.rcItem = r;
    di.itemData = s->items[(size_t)i].data;
    ToOwner(w, s, WM_DRAWITEM, &di);
    return;
  }
  FillRect(dc, &r, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : back);
  // The old colour is kept in text and put back below, because an enabled, unselected row takes
  // the DC's current colour. Without that, a row after a selected one would be drawn in the
  // highlight colour.
  const COLORREF text = SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                  : (IsWindowEnabled(w) ? GetTextColor(dc)
                                                                        : GetSysColor(COLOR_GRAYTEXT)));
  SetBkMode(dc, TRANSPARENT);
  const std::string& t = s->items[(size_t)i].text;
  if (style & LBS_USETABSTOPS)
    TabbedTextOutA(dc, r.left + TEXT_MARGIN, r.top, t.c_str(), (int)t.size(), (int)s->tabs.size(),
                   s->tabs.empty() ? nullptr : s->tabs.data(), r.left + TEXT_MARGIN);
  else
    TextOutA(dc, r.left + TEXT_MARGIN, r.top, t.c_str(), (int)t.size());
  SetTextColor(dc, text);
  if (focus) DrawFocusRect(dc, &r);
}

// Draws from the top item until a row starts below the window, then fills what is left.
// WM_ERASEBKGND does no erasing, so the area under the last row has to be covered here.
void Paint(HWND w, HDC dc, ListState* s) {
  RECT client;
  GetClientRect(w, &client);
  // The font is selected before the rows are drawn and the former one put back at the end, as the
  // DC belongs to the caller.
  const HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
  const HBRUSH back = ControlColors(ItemWindow(w, s), dc, WM_CTLCOLORLISTBOX);
  int bottom = 0;
  for (int i = s->top; i < Count(s); ++i) {
    const RECT r = ItemRect(w, s, i);
    if (r.top >= client.bottom) break;
    DrawItem(w, s, dc, i, back);
    bottom = r.bottom;
  }
  const RECT rest = {0, bottom, client.right, client.bottom};
  if (!IsRectEmpty(&rest)) FillRect(dc, &rest, back);
  // With no item to carry the focus, the rectangle goes where the first row would be.
  if (s->items.empty() && s->focused) {
    RECT r = {0, 0, client.right, s->itemHeight};
    DrawFocusRect(dc, &r);
  }
  SelectObject(dc, oldFont);
}

void SetItemHeightFromFont(HWND w, ListState* s) {
  const DWORD style = StyleOf(w);
  // Set from the font first, since MeasureItem offers this value to the owner. An owner answering
  // 0 keeps the font's height.
  s->itemHeight = FontHeight(s->font);
  if (style & LBS_OWNERDRAWFIXED)
    if (const UINT height = MeasureItem(w, s, 0, 0)) s->itemHeight = (int)height;
}

// A key that moves the caret: in a single-selection list the selection follows.
void MoveBy(HWND w, ListState* s, int to) {
  if (s->items.empty()) return;
  // Callers needn't check their target: Page Up from item 2 by 7 gives -5 and ends on item 0.
  to = std::clamp(to, 0, Count(s) - 1);
  const DWORD style = StyleOf(w);
  if (MultiSel(style)) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    s->caret = to;
    // In an extended list a plain key replaces the selection, Shift stretches it from the anchor,
    // and Ctrl moves the caret alone. With the anchor at 2, Shift and Down to 5 selects 2 to 5,
    // and going back to 4 leaves 2 to 4. A multiple-selection list only moves its caret here;
    // Space does the selecting.
    if ((style & LBS_EXTENDEDSEL) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
      SelectRange(s, 0, Count(s) - 1, false);
      if (!shift) s->anchor = to;
      SelectRange(s, s->anchor, to, true);
      Notify(w, s, LBN_SELCHANGE);
    }
    EnsureVisible(w, s, to);
    Redraw(w);
    return;
  }
  if (SelectSingle(w, s, to)) Notify(w, s, LBN_SELCHANGE);
}

// The keys that move the caret and the selection.
void MoveKey(HWND w, ListState* s, UINT vk) {
  int to = s->caret < 0 ? 0 : s->caret;
  const int page = VisibleCount(w, s);
  switch (vk) {
    case VK_UP: case VK_LEFT: to -= 1; break;
    // With no caret yet, Down lands on item 0 rather than skipping it.
    case VK_DOWN: case VK_RIGHT: to += (s->caret < 0 ? 0 : 1); break;
    // A page moves one item less than fits, so a row of context stays: with 8 visible, Page Down
    // goes from 3 to 10.
    case VK_PRIOR: to -= page - 1; break;
    case VK_NEXT: to += page - 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count(s) - 1; break;
    case VK_SPACE:
      if ((StyleOf(w) & LBS_MULTIPLESEL) && Valid(s, s->caret)) {
        s->items[(size_t)s->caret].selected = !s->items[(size_t)s->caret].selected;
        Redraw(w);
        Notify(w, s, LBN_SELCHANGE);
      }
      return;
    default: return;
  }
  MoveBy(w, s, to);
}

// A press on an item, as a click of each selection mode.
void Press(HWND w, ListState* s, int i, WPARAM keys) {
  const DWORD style = StyleOf(w);
  if (!Valid(s, i) || (style & LBS_NOSEL)) return;
  if (style & LBS_MULTIPLESEL) {
    s->items[(size_t)i].selected = !s->items[(size_t)i].selected;
    s->caret = s->anchor = i;
  } else if (style & LBS_EXTENDEDSEL) {
    if (keys & MK_SHIFT) {
      // Shift alone replaces the selection with the range, Shift with Ctrl adds the range to it.
      if (!(keys & MK_CONTROL)) SelectRange(s, 0, Count(s) - 1, false);
      // The anchor isn't moved, so further Shift clicks pivot on the same item. With no anchor the
      // range is the clicked item alone.
      SelectRange(s, s->anchor < 0 ? i : s->anchor, i, true);
    } else if (keys & MK_CONTROL) {
      s->items[(size_t)i].selected = !s->items[(size_t)i].selected;
      s->anchor = i;
    } else {
      SelectRange(s, 0, Count(s) - 1, false);
      s->items[(size_t)i].selected = true;
      s->anchor = i;
    }
    s->caret = i;
  } else {
    // Pressing the item already selected sends nothing, whereas the other modes notify on each
    // press.
    if (SelectSingle(w, s, i)) Notify(w, s, LBN_SELCHANGE);
    return;
  }
  EnsureVisible(w, s, i);
  Redraw(w);
  Notify(w, s, LBN_SELCHANGE);
}

LRESULT GetText(HWND w, const ListState* s, int i, LPSTR buffer) {
  if (!Valid(s, i) || buffer == nullptr) return LB_ERR;
  if (!HasStrings(StyleOf(w))) {
    std::memcpy(buffer, &s->items[(size_t)i].data, sizeof(ULONG_PTR));
    return (LRESULT)sizeof(ULONG_PTR);
  }
  const std::string& t = s->items[(size_t)i].text;
  // The buffer's size isn't known here: the caller must provide the length from LB_GETTEXTLEN plus
  // one for the terminating zero, which is copied too.
  std::memcpy(buffer, t.c_str(), t.size() + 1);
  return (LRESULT)t.size();
}

void NcCreate(HWND w, ListState* s, const CREATESTRUCTA* cs) {
  char cls[32];
  GetClassNameA(w, cls, sizeof cls);
  // A combo box passes its own window handle as the creation parameter of its list. It has to be
  // stored at this stage because WM_CREATE comes next and may already send a measure message in
  // the combo box's name.
  if (CharEqualNoCase(cls, WC_COMBOLBOXA)) s->combo = (HWND)(UINT_PTR)cs->lpCreateParams;
  s->scrolls = (cs->style & WS_VSCROLL) != 0;
  s->hscrolls = (cs->style & WS_HSCROLL) != 0;
}

void Create(HWND w, ListState* s, const CREATESTRUCTA* cs) {
  SetItemHeightFromFont(w, s);
  // Variable-height lists are left out because they have no single row height to round to.
  if (!(cs->style & LBS_NOINTEGRALHEIGHT) && !(cs->style & LBS_OWNERDRAWVARIABLE) && s->itemHeight > 0) {
    // The height holds a whole number of items.
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    const int extra = (wr.bottom - wr.top) - cr.bottom;
    // Rows of 16 in a client height of 100 give 96, and extra adds the borders back for the
    // window's size. A window lower than one row grows to hold one.
    const int whole = std::max(1, cr.bottom / s->itemHeight) * s->itemHeight;
    if (whole != cr.bottom)
      SetWindowPos(w, 0, 0, 0, wr.right - wr.left, whole + extra,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  UpdateScrollBar(w, s);
}

// The items must still be in the list; callers clear or free them afterwards.
void DeleteAllNotify(HWND w, const ListState* s) {
  for (int i = 0; i < Count(s); ++i) DeleteItemNotify(w, s, i);
}

void FocusChanged(HWND w, ListState* s, bool gained) {
  // Set before the repaint and the notification, so both see the new focus state.
  s->focused = gained;
  Redraw(w);
  Notify(w, s, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void SetFont(HWND w, ListState* s, HFONT font, bool redraw) {
  s->font = font;
  // The row height depends on the font, so it is worked out again before the scroll bar, whose
  // page is counted in rows. A fixed owner-drawn list asks its owner anew.
  SetItemHeightFromFont(w, s);
  UpdateScrollBar(w, s);
  if (redraw) Redraw(w);
}

void ButtonDown(HWND w, ListState* s, WPARAM keys, int y) {
  // A combo box's list doesn't take the focus for itself when clicked.
  if (!s->combo) SetFocus(w);
  // A press below the last item gives -1, which Press ignores.
  Press(w, s, ItemAt(s, y), keys);
  ControlTrackPress(w, &s->tracking);
}

// While a press is held, a single-selection list selects the item under the pointer, and the
// one next to the visible ones when the pointer is above or below the list.
void TrackTo(HWND w, ListState* s, int y) {
  if (!s->tracking || MultiSel(StyleOf(w))) return;
  int i = ItemAt(s, y);
  // One item beyond the edge is enough, as SelectSingle scrolls it into view and the next move
  // goes one further. With top 4 and 8 visible, a pointer below the list picks item 12. In an
  // empty list the result is rejected by Valid.
  if (y < 0) i = std::max(0, s->top - 1);
  if (y >= ClientHeight(w)) i = std::min(Count(s) - 1, s->top + VisibleCount(w, s));
  if (Valid(s, i) && SelectSingle(w, s, i)) Notify(w, s, LBN_SELCHANGE);
}

// A key goes to the owner first with LBS_WANTKEYBOARDINPUT: -2 takes it, an index moves
// there, -1 leaves it to the list.
void KeyDown(HWND w, ListState* s, UINT vk) {
  if (StyleOf(w) & LBS_WANTKEYBOARDINPUT) {
    // The key is in the low word and the caret in the high word. A negative answer other than -2
    // falls through to the list's own handling.
    const LRESULT r = SendMessageA(Owner(w, s), WM_VKEYTOITEM, MAKEWPARAM((WORD)vk, (WORD)s->caret),
                                   (LPARAM)w);
    if (r == -2) return;
    if (r >= 0) {
      MoveBy(w, s, (int)r);
      return;
    }
  }
  MoveKey(w, s, vk);
}

// A character selects the next item it starts; an owner-drawn list without strings asks its
// owner with LBS_WANTKEYBOARDINPUT.
void Char(HWND w, ListState* s, WPARAM c) {
  const DWORD style = StyleOf(w);
  if ((style & LBS_WANTKEYBOARDINPUT) && !HasStrings(style)) {
    const LRESULT r = SendMessageA(Owner(w, s), WM_CHARTOITEM, MAKEWPARAM((WORD)c, (WORD)s->caret),
                                   (LPARAM)w);
    if (r >= 0) MoveBy(w, s, (int)r);
    return;
  }
  if (!HasStrings(style) || c < ' ') return;
  const char prefix[2] = {(char)c, 0};
  // Searching from the caret makes repeated presses of a letter step through the items that start
  // with it, then wrap around.
  const int i = Find(w, s, s->caret, prefix, false);
  if (i >= 0) MoveBy(w, s, i);
}

void Scroll(HWND w, ListState* s, WPARAM wParam) {
  const int page = VisibleCount(w, s);
  switch (LOWORD(wParam)) {
    case SB_LINEUP: SetTop(w, s, s->top - 1); break;
    case SB_LINEDOWN: SetTop(w, s, s->top + 1); break;
    case SB_PAGEUP: SetTop(w, s, s->top - page); break;
    case SB_PAGEDOWN: SetTop(w, s, s->top + page); break;
    case SB_TOP: SetTop(w, s, 0); break;
    // Count is past the end on purpose; SetTop brings it back to the last useful top.
    case SB_BOTTOM: SetTop(w, s, Count(s)); break;
    case SB_THUMBTRACK:
    // The bar's position is an item index, so it serves directly as the new top.
    case SB_THUMBPOSITION: SetTop(w, s, (SHORT)HIWORD(wParam)); break;
    default: break;
  }
}

void ScrollAcross(HWND w, ListState* s, WPARAM wParam) {
  // Sideways positions are pixels: a line step is one row height, at least 1, and a page is the
  // client width.
  const int page = ClientWidth(w), line = std::max(1, s->itemHeight);
  int left = s->left;
  switch (LOWORD(wParam)) {
    case SB_LINELEFT: left -= line; break;
    case SB_LINERIGHT: left += line; break;
    case SB_PAGELEFT: left -= page; break;
    case SB_PAGERIGHT: left += page; break;
    case SB_LEFT: left = 0; break;
    case SB_RIGHT: left = s->horizontalExtent; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: left = (SHORT)HIWORD(wParam); break;
    default: return;
  }
  const int before = s->left;
  s->left = left;
  // The clamp happens in here, so the comparison below must come after it. With left 90, an extent
  // of 300 and a width of 200, a page right asks for 290 and gets 100; a step at the limit causes
  // no repaint.
  UpdateHorizontalBar(w, s);
  if (s->left != before) Redraw(w);
}

LRESULT DeleteString(HWND w, ListState* s, int i) {
  if (!Valid(s, i)) return LB_ERR;
  // The owner hears of the item while it still exists and has its index.
  DeleteItemNotify(w, s, i);
  s->items.erase(s->items.begin() + i);
  for (int* index : {&s->cur, &s->caret, &s->anchor}) {
    // Deleting item 2 turns a cur of 2 into -1 and a caret of 5 into 4, so each index stays on its
    // item or on none.
    if (*index == i) *index = -1;
    else if (*index > i) --*index;
  }
  // A shorter list may have a lower last top, so the top is clamped again. The two calls after it
  // are still needed because SetTop does nothing when the top is unchanged.
  SetTop(w, s, s->top);
  UpdateScrollBar(w, s);
  Redraw(w);
  return Count(s);
}

void ResetContent(HWND w, ListState* s) {
  // Must come before the clear, as it reads each item. Font, tab stops and horizontal extent
  // survive a reset.
  DeleteAllNotify(w, s);
  s->items.clear();
  s->cur = s->caret = s->anchor = -1;
  s->top = 0;
  UpdateScrollBar(w, s);
  Redraw(w);
}

// The length excludes the terminating zero; without strings it is the size of the data value that
// GetText copies.
LRESULT TextLength(HWND w, const ListState* s, int i) {
  if (!Valid(s, i)) return LB_ERR;
  return HasStrings(StyleOf(w)) ? (LRESULT)s->items[(size_t)i].text.size() : (LRESULT)sizeof(ULONG_PTR);
}

LRESULT SetCurSel(HWND w, ListState* s, int i) {
  if (MultiSel(StyleOf(w))) return LB_ERR;
  SelectSingle(w, s, i);
  // Passing -1 clears the selection and still returns LB_ERR, the same as an index out of range.
  return Valid(s, i) ? i : LB_ERR;
}

// Selects or deselects one item of a multiple-selection list, or all of them for -1.
LRESULT SetSel(HWND w, ListState* s, bool on, int i) {
  if (!MultiSel(StyleOf(w))) return LB_ERR;
  if (i == -1) SelectRange(s, 0, Count(s) - 1, on);
  else if (Valid(s, i)) s->items[(size_t)i].selected = on;
  else return LB_ERR;
  Redraw(w);
  return 0;
}

LRESULT GetSel(HWND w, const ListState* s, int i) {
  if (!Valid(s, i)) return LB_ERR;
  return MultiSel(StyleOf(w)) ? s->items[(size_t)i].selected : i == s->cur;
}

LRESULT SelCount(HWND w, const ListState* s) {
  if (!MultiSel(StyleOf(w))) return LB_ERR;
  return std::count_if(s->items.begin(), s->items.end(), [](const Item& i) { return i.selected; });
}

LRESULT GetSelItems(HWND w, const ListState* s, int room, INT* out) {
  if (!MultiSel(StyleOf(w)) || out == nullptr) return LB_ERR;
  int n = 0;
  // Indexes come out in ascending order and stop at room, so the caller's array is never overrun
  // when room is its true size.
  for (int i = 0; i < Count(s) && n < room; ++i)
    if (s->items[(size_t)i].selected) out[n++] = i;
  return n;
}

// LB_SELITEMRANGE selects or deselects the range in lParam's words; LB_SELITEMRANGEEX selects
// from wParam to lParam, or deselects when they come the other way round.
LRESULT SelItemRange(HWND w, ListState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!MultiSel(StyleOf(w))) return LB_ERR;
  const int a = message == LB_SELITEMRANGE ? LOWORD(lParam) : (int)wParam;
  const int b = message == LB_SELITEMRANGE ? HIWORD(lParam) : (int)lParam;
  // For the EX message, 2 and 5 select items 2 to 5, while 5 and 2 deselect the same items;
  // SelectRange puts the ends in order.
  SelectRange(s, a, b, message == LB_SELITEMRANGE ? wParam != 0 : a <= b);
  Redraw(w);
  return 0;
}

LRESULT SelectString(HWND w, ListState* s, int start, LPCSTR text) {
  const int i = Find(w, s, start, text, false);
  if (i < 0) return LB_ERR;
  if (MultiSel(StyleOf(w))) {
    // Adds to the selection; items already selected stay so.
    s->items[(size_t)i].selected = true;
    s->caret = i;
    Redraw(w);
  } else {
    SelectSingle(w, s, i);
  }
  return i;
}

LRESULT SetTopIndex(HWND w, ListState* s, WPARAM i) {
  // Index 0 is accepted even in an empty list. Success doesn't mean the item is at the top: with
  // 10 items and 3 fitting, asking for 9 shows 7 first.
  if (!Valid(s, (int)i) && i != 0) return LB_ERR;
  SetTop(w, s, (int)i);
  return 0;
}

LRESULT GetItemRect(HWND w, const ListState* s, int i, RECT* out) {
  if (!Valid(s, i) || out == nullptr) return LB_ERR;
  *out = ItemRect(w, s, i);
  return 0;
}

LRESULT SetItemData(ListState* s, int i, ULONG_PTR data) {
  if (!Valid(s, i)) return LB_ERR;
  s->items[(size_t)i].data = data;
  return 0;
}

// The height of item `i` of a list of variable height, else of every item.
LRESULT SetItemHeight(HWND w, ListState* s, int i, LPARAM height) {
  // Heights from 1 to 255 are accepted. Zero has to be refused, since in an item it means "use the
  // common height".
  if (height <= 0 || height > 255) return LB_ERR;
  if (StyleOf(w) & LBS_OWNERDRAWVARIABLE) {
    if (!Valid(s, i)) return LB_ERR;
    s->items[(size_t)i].height = (int)height;
  } else {
    s->itemHeight = (int)height;
  }
  UpdateScrollBar(w, s);
  Redraw(w);
  return 0;
}

LRESULT GetItemHeight(HWND w, const ListState* s, int i) {
  return (StyleOf(w) & LBS_OWNERDRAWVARIABLE) && Valid(s, i) ? HeightOf(s, i) : s->itemHeight;
}

void SetTabStops(HWND w, ListState* s, WPARAM count, const INT* stops) {
  s->tabs.clear();
  // Stops come in dialog units of the list's own font: a quarter of its average character
  // width each, so that they fall where the owner measured its columns.
  const SIZE units = DlgFontUnits(s->font);
  // With an average character width of 6, a stop at 32 units becomes 48 pixels. The conversion
  // uses the font of the moment, so set the font before the stops. A null array leaves no stops.
  for (WPARAM i = 0; stops && i < count; ++i) s->tabs.push_back(MulDiv(stops[i], units.cx, 4));
  Redraw(w);
}

// Moves the focus item and scrolls to it without touching the selection or notifying the owner.
LRESULT SetCaretIndex(HWND w, ListState* s, int i) {
  if (!Valid(s, i)) return LB_ERR;
  s->caret = i;
  EnsureVisible(w, s, s->caret);
  Redraw(w);
  return 0;
}

// No repaint is needed, as the anchor isn't drawn; it matters only to later range selections.
LRESULT SetAnchorIndex(ListState* s, int i) {
  if (!Valid(s, i)) return LB_ERR;
  s->anchor = i;
  return 0;
}

// The item at a client point in the low word; the last item and 1 in the high word when the
// point is below them all.
LRESULT ItemFromPoint(const ListState* s, int y) {
  const int i = ItemAt(s, y);
  if (i >= 0) return MAKELRESULT((WORD)i, 0);
  return MAKELRESULT((WORD)std::max(0, Count(s) - 1), 1);
}

}  // namespace

LRESULT ListBoxWndProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  ListState* s = ControlStateFor<ListState>(w, message);
  // Without a state the message gets default handling, so the helpers can count on a valid
  // pointer.
  if (s == nullptr) return DefWindowProcA(w, message, wParam, lParam);
  const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);  // of WM_NCCREATE, WM_CREATE
  const int i = (int)wParam;  // the item of most LB_ messages
  switch (message) {
    case WM_NCCREATE: NcCreate(w, s, cs); return DefWindowProcA(w, message, wParam, lParam);
    case WM_CREATE: Create(w, s, cs); return 0;
    case WM_NCDESTROY:
      // The owner is told of the remaining items while the state still exists; s must not be used
      // once it is freed.
      DeleteAllNotify(w, s);
      ControlFreeState(w, s);
      return DefWindowProcA(w, message, wParam, lParam);
    case WM_SIZE: UpdateScrollBar(w, s); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Claims the background is erased, since Paint covers the client area itself; erasing first
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: ControlPaint(w, s, Paint); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: FocusChanged(w, s, message == WM_SETFOCUS); return 0;
    case WM_ENABLE: Redraw(w); return 0;
    case WM_SETFONT: SetFont(w, s, (HFONT)wParam, lParam != 0); return 0;
    case WM_GETFONT: return (LRESULT)s->font;
    case WM_LBUTTONDOWN: ButtonDown(w, s, wParam, GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSEMOVE: TrackTo(w, s, GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: ControlTrackEnd(message, &s->tracking); return 0;
    case WM_LBUTTONDBLCLK:
      // Only a double click on an item counts, not one on the empty space below.
      if (Valid(s, ItemAt(s, GET_Y_LPARAM(lParam)))) Notify(w, s, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN: KeyDown(w, s, (UINT)wParam); return 0;
    case WM_CHAR: Char(w, s, wParam); return 0;
    case WM_VSCROLL: Scroll(w, s, wParam); return 0;
    case WM_HSCROLL: ScrollAcross(w, s, wParam); return 0;
    // The -1 appends when the list isn't sorted. LB_INSERTSTRING always keeps the caller's
    // position, even in a sorted list.
    case LB_ADDSTRING: return Insert(w, s, -1, lParam, (StyleOf(w) & LBS_SORT) != 0);
    case LB_INSERTSTRING: return Insert(w, s, i, lParam, false);
    case LB_DELETESTRING: return DeleteString(w, s, i);
    case LB_RESETCONTENT: ResetContent(w, s); return 0;
    case LB_GETCOUNT: return Count(s);
    case LB_GETTEXT: return GetText(w, s, i, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN: return TextLength(w, s, i);
    case LB_SETCURSEL: return SetCurSel(w, s, i);
    // Multiple and extended lists have no single selection, so they answer with the caret.
    case LB_GETCURSEL: return MultiSel(StyleOf(w)) ? s->caret : s->cur;
    // The arguments are the other way round from the other item messages: wParam is the on/off
    // flag and lParam the item, with -1 for all.
    case LB_SETSEL: return SetSel(w, s, wParam != 0, (int)lParam);
    case LB_GETSEL: return GetSel(w, s, i);
    case LB_GETSELCOUNT: return SelCount(w, s);
    // Here i is the number of entries the caller's array can hold, not an item.
    case LB_GETSELITEMS: return GetSelItems(w, s, i, reinterpret_cast<INT*>(lParam));
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: return SelItemRange(w, s, message, wParam, lParam);
    case LB_FINDSTRING: return Find(w, s, i, reinterpret_cast<LPCSTR>(lParam), false);
    case LB_FINDSTRINGEXACT: return Find(w, s, i, reinterpret_cast<LPCSTR>(lParam), true);
    case LB_SELECTSTRING: return SelectString(w, s, i, reinterpret_cast<LPCSTR>(lParam));
    case LB_GETTOPINDEX: return s->top;
    case LB_SETTOPINDEX: return SetTopIndex(w, s, wParam);
    case LB_GETITEMRECT: return GetItemRect(w, s, i, reinterpret_cast<RECT*>(lParam));
    case LB_GETITEMDATA: return Valid(s, i) ? (LRESULT)s->items[(size_t)i].data : LB_ERR;
    case LB_SETITEMDATA: return SetItemData(s, i, (ULONG_PTR)lParam);
    case LB_SETITEMHEIGHT: return SetItemHeight(w, s, i, lParam);
    case LB_GETITEMHEIGHT: return GetItemHeight(w, s, i);
    case LB_SETHORIZONTALEXTENT:
      s->horizontalExtent = std::max(0, i);
      // The extent sets the horizontal bar's range, and a smaller one may also pull left back.
      UpdateScrollBar(w, s);
      Redraw(w);
      return 0;
    case LB_GETHORIZONTALEXTENT: return s->horizontalExtent;
    case LB_SETTABSTOPS: SetTabStops(w, s, wParam, reinterpret_cast<const INT*>(lParam)); return TRUE;
    case LB_SETCARETINDEX: return SetCaretIndex(w, s, i);
    case LB_GETCARETINDEX: return s->caret;
    case LB_SETANCHORINDEX: return SetAnchorIndex(s, i);
    case LB_GETANCHORINDEX: return s->anchor;
    case LB_ITEMFROMPOINT: return ItemFromPoint(s, GET_Y_LPARAM(lParam));
    default: return DefWindowProcA(w, message, wParam, lParam);
  }
}
