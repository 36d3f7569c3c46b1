/*
 * Implements a list of rows with columns, selection, focus, scrolling and label editing, all kept
 * in one List object whose pointer lies in the window's extra bytes. ListProc creates it at
 * WM_NCCREATE, deletes it at WM_NCDESTROY and passes messages to helpers, which work out the
 * geometry anew from font, image sizes and style instead of caching it. Changes invalidate the
 * whole client area for Paint. Notifications reach the parent synchronously and its handler may
 * change the list, so helpers that go on afterwards often test their row index again.
 */
#include "platform/comctl/listview.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/backend/keys.h"
#include "platform/comctl/comctl_class.h"
#include "platform/comctl/label_edit.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"

namespace {

constexpr int IMAGE_GAP = 2;     // between the icon and the text
constexpr int TEXT_PAD = 2;      // each side of a text inside its cell
constexpr int HEADER_EXTRA = 6;  // the header row over the font's height
// The state bits an item can hold; SetState drops the others.
constexpr UINT STATES = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_STATEIMAGEMASK;

struct Column {
  std::string text;
  int width = 0;
};

// `texts` may be shorter than the column count; TextOf answers an empty text for a column it
// doesn't reach.
struct Item {
  std::vector<std::string> texts;  // by column; the first is the label
  bool callback = false;           // the label is the parent's to give
  int image = 0;
  LPARAM param = 0;
  UINT state = 0;
};

// The image lists and the font are borrowed handles: deleting the List destroys none of them.
// `editing` is the row under `edit`, or -1, and moves along when rows are inserted or deleted
// before it.
struct List {
  std::vector<Column> columns;
  std::vector<Item> items;
  HIMAGELIST small = 0;
  HIMAGELIST states = 0;
  HFONT font = 0;
  HWND edit = 0;
  int editing = -1;
  // True while LabelEditTake destroys the editor, so that a nested EndEdit returns at once.
  bool ending = false;
  int top = 0;  // the first row shown
  bool scrolls = false;  // made with WS_VSCROLL: the bar comes and goes as the rows need it
};

// Null before WM_NCCREATE and after WM_NCDESTROY; ListProc then leaves the message to the default
// procedure.
List* StateOf(HWND control) { return reinterpret_cast<List*>(GetWindowLongPtrA(control, 0)); }

bool Valid(const List& l, int index) { return index >= 0 && index < int(l.items.size()); }

HFONT FontOf(const List& l) { return l.font ? l.font : HFONT(GetStockObject(DEFAULT_GUI_FONT)); }

int FontHeight(HWND control, const List& l) {
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, FontOf(l));
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return tm.tmHeight;
}

int HeaderHeight(HWND control, const List& l) {
  // A height of 0 moves the rows up to the client's top edge and makes Paint skip the header.
  return GetWindowLongA(control, GWL_STYLE) & LVS_NOCOLUMNHEADER
             ? 0
             : FontHeight(control, l) + HEADER_EXTRA;
}

int RowHeight(HWND control, const List& l) {
  int cx = 0, cy = 0, stateCy = 0;
  if (l.small) ImageList_GetIconSize(l.small, &cx, &cy);
  if (l.states) ImageList_GetIconSize(l.states, &cx, &stateCy);
  // The tallest of text, icon and state icon decides; a missing image list counts as 0.
  return std::max({FontHeight(control, l), cy, stateCy}) + LIST_ROW_EXTRA;
}

// The rows that fit whole below the header, at least 1.
int CountPerPage(HWND control, const List& l) {
  RECT client;
  GetClientRect(control, &client);
  // A client 100 high with a header of 19 and rows of 17 holds 81 / 17 = 4. The minimum of 1 keeps
  // page scrolling moving in a window too small for a row.
  return std::max(1, int(client.bottom - HeaderHeight(control, l)) / RowHeight(control, l));
}

void UpdateScrollBar(HWND control, const List& l) {
  if (!l.scrolls) return;
  // The range ends at the last row's index and the page is counted in rows, so the bar goes away
  // once a page covers the range, as with 5 rows and a page of 10.
  SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                   std::max(0, int(l.items.size()) - 1), UINT(CountPerPage(control, l)), l.top, 0};
  SetScrollInfo(control, SB_VERT, &si, TRUE);
}

// Scrolls so that `top` is the first row, held so that no room is left below the last row
// while rows are above the top.
void ScrollTo(HWND control, List& l, int top) {
  // With 20 rows of which 6 fit, the highest top is 14; when all of them fit it is 0.
  top = std::clamp(top, 0, std::max(0, int(l.items.size()) - CountPerPage(control, l)));
  if (top != l.top) {
    l.top = top;
    InvalidateRect(control, nullptr, TRUE);
  }
  // Runs even when the top stays put, because callers also come here after the row count or the
  // window size changed.
  UpdateScrollBar(control, l);
}

// Scrolls the least that shows row `index` whole.
void EnsureVisible(HWND control, List& l, int index) {
  // Rows already in view cause no scrolling. With 6 fitting and the top at 0, row 9 gives a top of
  // 9 - 6 + 1 = 4, so it becomes the last whole row.
  const int fit = CountPerPage(control, l);
  if (index < l.top) ScrollTo(control, l, index);
  else if (index >= l.top + fit) ScrollTo(control, l, index - fit + 1);
}

// The cases may ask for a top outside the rows, as SB_BOTTOM does with the row count; ScrollTo
// clamps them all.
void Scroll(HWND control, List& l, WPARAM wParam) {
  const int page = CountPerPage(control, l);
  switch (LOWORD(wParam)) {
    case SB_LINEUP: ScrollTo(control, l, l.top - 1); break;
    case SB_LINEDOWN: ScrollTo(control, l, l.top + 1); break;
    case SB_PAGEUP: ScrollTo(control, l, l.top - page); break;
    case SB_PAGEDOWN: ScrollTo(control, l, l.top + page); break;
    case SB_TOP: ScrollTo(control, l, 0); break;
    case SB_BOTTOM: ScrollTo(control, l, int(l.items.size())); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(control, l, SHORT(HIWORD(wParam))); break;
    default: break;
  }
}

// `hdr` must be the first member of the caller's larger structure, since the parent casts the same
// address to that structure. SendMessageA returns only after the parent has handled it, so
// structures and buffers on the stack will do, and the parent's answer is passed back.
LRESULT Notify(HWND control, NMHDR* hdr, UINT code) {
  hdr->hwndFrom = control;
  hdr->idFrom = UINT_PTR(GetDlgCtrlID(control));
  hdr->code = code;
  return SendMessageA(GetParent(control), WM_NOTIFY, WPARAM(hdr->idFrom), LPARAM(hdr));
}

// The text of a cell; the parent is asked for a callback label.
std::string TextOf(HWND control, const List& l, int index, int column) {
  const Item& item = l.items[size_t(index)];
  if (column == 0 && item.callback) {
    char buffer[MAX_PATH] = {};
    NMLVDISPINFOA nm = {};
    // The parent learns from the mask that only the text is wanted, and from lParam which of its
    // own objects the row stands for.
    nm.item.mask = LVIF_TEXT;
    nm.item.iItem = index;
    nm.item.pszText = buffer;
    nm.item.cchTextMax = int(sizeof buffer);
    nm.item.lParam = item.param;
    Notify(control, &nm.hdr, LVN_GETDISPINFOA);
    // The parent may point at a text of its own instead of filling the buffer.
    if (nm.item.pszText == nullptr || nm.item.pszText == LPSTR_TEXTCALLBACKA) return "";
    // Bounded to MAX_PATH - 1 characters, whichever memory the parent pointed at.
    return std::string(nm.item.pszText, strnlen(nm.item.pszText, sizeof buffer - 1));
  }
  return size_t(column) < item.texts.size() ? item.texts[size_t(column)] : "";
}

int ImageOf(HWND control, const List& l, int index) {
  const Item& item = l.items[size_t(index)];
  if (item.image != I_IMAGECALLBACK) return item.image;
  NMLVDISPINFOA nm = {};
  nm.item.mask = LVIF_IMAGE;
  nm.item.iItem = index;
  nm.item.lParam = item.param;
  Notify(control, &nm.hdr, LVN_GETDISPINFOA);
  // The structure started zeroed, so a parent that doesn't answer gives image 0.
  return nm.item.iImage;
}

// Sets the states of `stateMask` to `state` on one item and tells the parent of a change.
void SetState(HWND control, List& l, int index, UINT state, UINT stateMask) {
  Item& item = l.items[size_t(index)];
  const UINT old = item.state;
  // Bits outside the mask keep their value. With a selected item, state LVIS_FOCUSED and a mask of
  // both bits, the item ends focused and not selected.
  item.state = (old & ~stateMask) | (state & stateMask & STATES);
  // No change, no notification: setting a state twice tells the parent once.
  if (item.state == old) return;
  InvalidateRect(control, nullptr, TRUE);
  NMLISTVIEW nm = {};
  nm.iItem = index;
  nm.uNewState = item.state;
  nm.uOldState = old;
  nm.uChanged = LVIF_STATE;
  nm.lParam = item.param;
  // Comes last, because the parent may insert or delete rows in its handler, after which `item`
  // may no longer refer to a live row.
  Notify(control, &nm.hdr, LVN_ITEMCHANGED);
}

// A focused item takes the focus from every other one, and with LVS_SINGLESEL a selected
// item the selection.
void SetStates(HWND control, List& l, int index, UINT state, UINT stateMask) {
  // Index -1 means every row. The focus bit is masked out there, since no more than one row is to
  // hold it.
  if (index == -1) {
    for (int i = 0; i < int(l.items.size()); ++i)
      if (Valid(l, i)) SetState(control, l, i, state, stateMask & ~LVIS_FOCUSED);
    return;
  }
  if (!Valid(l, index)) return;
  // The other rows lose the state first, so the parent hears of the loss before the gain. The
  // loops read the row count afresh each time because each notification may change it.
  if ((stateMask & state & LVIS_FOCUSED))
    for (int i = 0; i < int(l.items.size()); ++i)
      if (i != index && Valid(l, i)) SetState(control, l, i, 0, LVIS_FOCUSED);
  if ((stateMask & state & LVIS_SELECTED) && (GetWindowLongA(control, GWL_STYLE) & LVS_SINGLESEL))
    for (int i = 0; i < int(l.items.size()); ++i)
      if (i != index && Valid(l, i)) SetState(control, l, i, 0, LVIS_SELECTED);
  // Tested again, as the notifications above may have removed the row.
  if (Valid(l, index)) SetState(control, l, index, state, stateMask);
}

// Copies the fields named by the mask into an item. The state is left out on purpose: callers send
// it through SetStates, which keeps focus and single selection exclusive and notifies.
void Apply(Item& item, const LVITEMA& in) {
  if (in.mask & LVIF_TEXT) {
    const int column = std::max(0, in.iSubItem);
    // Only a label can be the parent's to give. Setting a plain label later turns the callback off
    // again.
    if (column == 0) item.callback = in.pszText == LPSTR_TEXTCALLBACKA;
    if (item.texts.size() <= size_t(column)) item.texts.resize(size_t(column) + 1);
    item.texts[size_t(column)] =
        in.pszText && in.pszText != LPSTR_TEXTCALLBACKA ? in.pszText : "";
  }
  // Image and parameter belong to the whole row, so a call for another column stops after the
  // text.
  if (in.iSubItem != 0) return;
  if (in.mask & LVIF_IMAGE) item.image = in.iImage;
  if (in.mask & LVIF_PARAM) item.param = in.lParam;
}

LRESULT Insert(HWND control, List& l, const LVITEMA* in) {
  if (in == nullptr || in->iSubItem != 0 || in->iItem < 0) return -1;
  Item made;
  Apply(made, *in);
  // A position past the end appends; a negative one was refused above.
  int at = std::min(in->iItem, int(l.items.size()));
  if (GetWindowLongA(control, GWL_STYLE) & LVS_SORTASCENDING) {
    at = 0;
    // Stops at the first row that sorts after the new label, ignoring case, so equal labels keep
    // their order of insertion: \"Apple\" put into \"apple\", \"pear\" lands at 1. Rows with a
    // callback label ask the parent on the way.
    while (at < int(l.items.size()) &&
           strcasecmp(TextOf(control, l, at, 0).c_str(), made.texts.empty() ? "" : made.texts[0].c_str()) <= 0)
      ++at;
  }
  l.items.insert(l.items.begin() + at, std::move(made));
  // The edited row moves down when the new one goes in at or above it: editing 3 with an insert at
  // 3 becomes 4. With no edit, -1 is below every position and stays.
  if (l.editing >= at) ++l.editing;
  InvalidateRect(control, nullptr, TRUE);
  UpdateScrollBar(control, l);
  // The state follows once the row is in place, because SetStates notifies the parent with the
  // row's index.
  if (in->mask & LVIF_STATE) SetStates(control, l, at, in->state, in->stateMask);
  return at;
}

// A callback label is fetched from the parent here, while the image is given as stored, which can
// be I_IMAGECALLBACK.
BOOL GetItem(HWND control, const List& l, LVITEMA* item) {
  if (item == nullptr || !Valid(l, item->iItem)) return FALSE;
  const Item& it = l.items[size_t(item->iItem)];
  if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    const std::string text = TextOf(control, l, item->iItem, std::max(0, item->iSubItem));
    // Leaves room for the terminator: a cchTextMax of 5 cuts \"README\" to \"READ\".
    const size_t count = std::min(text.size(), size_t(item->cchTextMax - 1));
    text.copy(item->pszText, count);
    item->pszText[count] = 0;
  }
  if (item->mask & LVIF_IMAGE) item->iImage = it.image;
  if (item->mask & LVIF_PARAM) item->lParam = it.param;
  if (item->mask & LVIF_STATE) item->state = it.state & item->stateMask;
  return TRUE;
}

// Searches forward from the row after `from`, so -1 starts at row 0, and doesn't wrap. With both
// flags a row must have both states; with neither, the next row matches.
int NextItem(const List& l, int from, UINT flags) {
  for (int i = std::max(-1, from) + 1; i < int(l.items.size()); ++i) {
    const UINT state = l.items[size_t(i)].state;
    if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}

// Where an item's row, icon and label lie in the client area.
struct RowParts {
  RECT row, stateIcon, icon, label;
};

// Places a row relative to the first one shown: with a header of 19, rows of 18 and a top of 5,
// row 7 starts at 19 + 2 * 18 = 55. Rows scrolled off the top get smaller coordinates, even
// negative ones. Icon rectangles stay empty when there is no image list for them.
RowParts PartsOf(HWND control, const List& l, int index) {
  RowParts p = {};
  RECT client;
  GetClientRect(control, &client);
  const int height = RowHeight(control, l);
  const int top = HeaderHeight(control, l) + (index - l.top) * height;
  // Without columns the label reaches across the client area.
  const int first = l.columns.empty() ? client.right : l.columns.front().width;
  p.row = {0, top, client.right, top + height};
  int x = 0;
  int cx = 0, cy = 0;
  if (l.states && ImageList_GetIconSize(l.states, &cx, &cy)) {
    p.stateIcon = {x, top + (height - cy) / 2, x + cx, top + (height - cy) / 2 + cy};
    x += cx;
  }
  if (l.small && ImageList_GetIconSize(l.small, &cx, &cy)) {
    p.icon = {x, top + (height - cy) / 2, x + cx, top + (height - cy) / 2 + cy};
    x += cx + IMAGE_GAP;
  }
  // The maximum keeps the label from a negative width when the icons are wider than the first
  // column.
  p.label = {x, top, std::max(x, first), top + height};
  return p;
}

// Returns the row and fills `info` with the same answer. The header, the space below the last row
// and anything right of the first column count as nowhere, so a point in a later column hits no
// row.
int HitTest(HWND control, const List& l, LVHITTESTINFO* info) {
  info->iItem = -1;
  info->iSubItem = 0;
  info->flags = LVHT_NOWHERE;
  const int y = info->pt.y - HeaderHeight(control, l);
  // Needed before the division, which rounds towards zero and would take a point in the header for
  // the first row.
  if (y < 0) return -1;
  const int index = y / RowHeight(control, l) + l.top;
  if (!Valid(l, index)) return -1;
  const RowParts p = PartsOf(control, l, index);
  if (info->pt.x >= p.label.right) return -1;
  // Tested from left to right: the state icon, then the icon with the gap behind it, then the
  // label.
  info->flags = !IsRectEmpty(&p.stateIcon) && info->pt.x < p.stateIcon.right ? LVHT_ONITEMSTATEICON
                 : info->pt.x < p.label.left                                   ? LVHT_ONITEMICON
                                                                               : LVHT_ONITEMLABEL;
  info->iItem = index;
  return index;
}

void DrawCell(HDC dc, const std::string& text, RECT cell) {
  cell.left += TEXT_PAD;
  cell.right -= TEXT_PAD;
  DrawTextA(dc, text.c_str(), int(text.size()), &cell,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void Paint(HWND control, const List& l) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(control, &ps);
  RECT client;
  GetClientRect(control, &client);
  // ListProc answers WM_ERASEBKGND without drawing, so the background has to be filled here.
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ old = SelectObject(dc, FontOf(l));
  SetBkMode(dc, TRANSPARENT);
  const int header = HeaderHeight(control, l);
  if (header > 0) {
    int x = 0;
    for (const Column& c : l.columns) {
      RECT cell = {x, 0, x + c.width, header};
      DrawEdge(dc, &cell, EDGE_RAISED, BF_RECT | BF_MIDDLE);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      DrawCell(dc, c.text, cell);
      x += c.width;
    }
  }
  const bool enabled = IsWindowEnabled(control);
  const bool focused = GetFocus() == control;
  const bool always = GetWindowLongA(control, GWL_STYLE) & LVS_SHOWSELALWAYS;
  for (int i = 0; i < int(l.items.size()); ++i) {
    if (i < l.top) continue;
    const RowParts p = PartsOf(control, l, i);
    // Rows run downwards, so the first one starting below the client ends the loop; a row cut by
    // the bottom edge is still drawn.
    if (p.row.top >= client.bottom) break;
    const Item& item = l.items[size_t(i)];
    // The state image is held from bit 12 up and counts from 1: 0x2000 gives 2, which draws image
    // 1, and 0 draws nothing.
    const int stateImage = int((item.state & LVIS_STATEIMAGEMASK) >> 12);
    if (l.states && stateImage > 0)
      ImageList_Draw(l.states, stateImage - 1, dc, p.stateIcon.left, p.stateIcon.top,
                     ILD_TRANSPARENT);
    if (l.small)
      ImageList_Draw(l.small, ImageOf(control, l, i), dc, p.icon.left, p.icon.top,
                     ILD_TRANSPARENT);
    // A selection shows while the control has the focus or with LVS_SHOWSELALWAYS, in the
    // highlight colour with the focus and the button colour without.
    const bool lit = (item.state & LVIS_SELECTED) && (focused || always) && i != l.editing;
    if (lit) FillRect(dc, &p.label, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    // The editor stands over this label, so the row's texts are left out and only its icons drawn.
    if (i == l.editing) continue;
    // The order decides: disabled wins over selected, and a selected row that is cut takes the
    // highlight's text colour while focused.
    SetTextColor(dc, GetSysColor(!enabled                 ? COLOR_GRAYTEXT
                                 : lit && focused         ? COLOR_HIGHLIGHTTEXT
                                 : item.state & LVIS_CUT ? COLOR_GRAYTEXT
                                                          : COLOR_WINDOWTEXT));
    DrawCell(dc, TextOf(control, l, i, 0), p.label);
    int x = p.label.right;
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    for (size_t c = 1; c < l.columns.size(); ++c) {
      DrawCell(dc, TextOf(control, l, i, int(c)), {x, p.row.top, x + l.columns[c].width, p.row.bottom});
      x += l.columns[c].width;
    }
    if ((item.state & LVIS_FOCUSED) && focused) DrawFocusRect(dc, &p.label);
  }
  // The old font goes back before EndPaint gives up the DC.
  SelectObject(dc, old);
  EndPaint(control, &ps);
}

// Ends the label edit: the parent is told the text (null when dropped) after the editor is
// gone, so that it may begin another edit at once.
void EndEdit(HWND control, List& l, bool drop) {
  if (l.edit == 0 || l.ending) return;
  l.ending = true;
  const HWND edit = l.edit;
  const int index = l.editing;
  // Forgotten before the editor is destroyed: its loss of focus can send LABEL_EDIT_END back here,
  // which must not find an edit to end a second time.
  l.edit = 0;
  l.editing = -1;
  std::string text = LabelEditTake(edit);
  l.ending = false;
  InvalidateRect(control, nullptr, TRUE);
  if (!Valid(l, index)) return;
  NMLVDISPINFOA nm = {};
  nm.item.mask = LVIF_TEXT;
  nm.item.iItem = index;
  nm.item.pszText = drop ? nullptr : text.data();
  nm.item.cchTextMax = int(text.size()) + 1;
  nm.item.lParam = l.items[size_t(index)].param;
  // Only a nonzero answer from the parent stores the text, and only if the row still exists after
  // its handler ran.
  if (Notify(control, &nm.hdr, LVN_ENDLABELEDITA) && !drop && Valid(l, index)) {
    Item& item = l.items[size_t(index)];
    // The label is now the list's own text, even if the parent used to supply it.
    item.callback = false;
    if (item.texts.empty()) item.texts.resize(1);
    item.texts[0] = text;
  }
}

LRESULT EditLabel(HWND control, List& l, int index) {
  // An edit still open is ended first with its text kept. That notifies the parent, which may
  // delete rows, so the index is tested only afterwards.
  EndEdit(control, l, false);
  if (!Valid(l, index)) return 0;
  const RowParts p = PartsOf(control, l, index);
  const std::string text = TextOf(control, l, index, 0);
  // At least 60 pixels wide: a label of 25 still gets an editor of 60.
  const RECT at = {p.label.left, p.label.top,
                   p.label.left + std::max<int>(p.label.right - p.label.left, 60), p.label.bottom};
  const HWND edit = LabelEditCreate(control, text, at, FontOf(l));
  if (edit == 0) return 0;
  // The editor exists, hidden, while the parent is asked, so that it may attach to it.
  l.edit = edit;
  l.editing = index;
  NMLVDISPINFOA nm = {};
  nm.item.mask = LVIF_TEXT;
  nm.item.iItem = index;
  // The parent is shown a copy; whatever it writes there doesn't reach the editor's text.
  std::string shown = text;
  nm.item.pszText = shown.data();
  nm.item.lParam = l.items[size_t(index)].param;
  // A nonzero answer refuses the edit. It is also given up when the handler ended or replaced it,
  // or removed the row.
  if (Notify(control, &nm.hdr, LVN_BEGINLABELEDITA) || l.edit != edit || !Valid(l, index)) {
    // Cleared only if the fields still speak of this editor, so that an edit begun by the handler
    // survives.
    if (l.edit == edit) l.edit = 0, l.editing = -1;
    DestroyWindow(edit);
    return 0;
  }
  LabelEditShow(edit);
  InvalidateRect(control, nullptr, TRUE);
  return LRESULT(edit);
}

// Makes `index` the one focused and selected item; with `add` (Ctrl, several allowed) it
// toggles the item's selection and keeps the others'.
void Choose(HWND control, List& l, int index, bool add) {
  const bool single = GetWindowLongA(control, GWL_STYLE) & LVS_SINGLESEL;
  if (add && !single) {
    // Toggles the selection by flipping the bit under a mask that holds it: selected becomes 0,
    // unselected becomes LVIS_SELECTED. The focus moves here either way.
    const UINT selected = l.items[size_t(index)].state & LVIS_SELECTED;
    SetStates(control, l, index, LVIS_FOCUSED | (selected ^ LVIS_SELECTED),
              LVIS_FOCUSED | LVIS_SELECTED);
    return;
  }
  // Only the selection is taken from the other rows here; SetStates takes their focus.
  for (int i = 0; i < int(l.items.size()); ++i)
    if (i != index && Valid(l, i)) SetState(control, l, i, 0, LVIS_SELECTED);
  if (Valid(l, index)) SetStates(control, l, index, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

// Tells the parent of the key before acting on it, even when the list is empty. The focused row is
// looked up after that, since the handler may have changed the rows.
void Key(HWND control, List& l, WPARAM key) {
  NMLVKEYDOWN nm = {};
  nm.wVKey = WORD(key);
  Notify(control, &nm.hdr, LVN_KEYDOWN);
  if (l.items.empty()) return;
  const int focus = NextItem(l, -1, LVNI_FOCUSED);
  int to = -1;
  switch (key) {
    // Without a focused row the arrows start at row 0; at either end they stay instead of
    // wrapping.
    case VK_DOWN: to = focus < 0 ? 0 : std::min(focus + 1, int(l.items.size()) - 1); break;
    case VK_UP: to = focus < 0 ? 0 : std::max(focus - 1, 0); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = int(l.items.size()) - 1; break;
    case VK_F2:
      if (focus >= 0 && (GetWindowLongA(control, GWL_STYLE) & LVS_EDITLABELS))
        EditLabel(control, l, focus);
      return;
    default: return;
  }
  // Keys move the selection along with the focus, so the previous selection is replaced. Scrolling
  // follows once the row is chosen.
  Choose(control, l, to, false);
  EnsureVisible(control, l, to);
}

LRESULT CALLBACK ListProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* made = new List;
    // Taken from the creation style and remembered, so that a bar hidden for want of rows can come
    // back.
    made->scrolls = (reinterpret_cast<const CREATESTRUCTA*>(lParam)->style & WS_VSCROLL) != 0;
    SetWindowLongPtrA(control, 0, reinterpret_cast<LONG_PTR>(made));
  }
  List* l = StateOf(control);
  if (l == nullptr) return DefWindowProcA(control, message, wParam, lParam);
  switch (message) {
    case LVM_GETIMAGELIST:
      return LRESULT(wParam == LVSIL_SMALL ? l->small : wParam == LVSIL_STATE ? l->states : 0);
    case LVM_SETIMAGELIST: {
      if (wParam != LVSIL_SMALL && wParam != LVSIL_STATE) return 0;
      HIMAGELIST& slot = wParam == LVSIL_SMALL ? l->small : l->states;
      // The previous list is handed back to the caller; the control doesn't destroy it.
      const HIMAGELIST previous = slot;
      slot = HIMAGELIST(lParam);
      InvalidateRect(control, nullptr, TRUE);
      return LRESULT(previous);
    }
    case LVM_GETITEMCOUNT: return LRESULT(l->items.size());
    case LVM_GETITEMA: return GetItem(control, *l, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA: {
      const auto* in = reinterpret_cast<const LVITEMA*>(lParam);
      if (in == nullptr || !Valid(*l, in->iItem)) return FALSE;
      Apply(l->items[size_t(in->iItem)], *in);
      InvalidateRect(control, nullptr, TRUE);
      // States belong to the row, so they are ignored in a call for another column.
      if ((in->mask & LVIF_STATE) && in->iSubItem == 0)
        SetStates(control, *l, in->iItem, in->state, in->stateMask);
      return TRUE;
    }
    case LVM_INSERTITEMA: return Insert(control, *l, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM: {
      const int index = int(wParam);
      if (!Valid(*l, index)) return FALSE;
      // Done while the row still exists, so that the parent can be told with its index and
      // parameter that the edit was dropped.
      if (l->editing == index) EndEdit(control, *l, true);
      l->items.erase(l->items.begin() + index);
      // Keeps the edit on its row when one above it goes.
      if (l->editing > index) --l->editing;
      InvalidateRect(control, nullptr, TRUE);
      // The same top may now be too low down: with 6 fitting, 20 rows and a top of 14, deleting
      // one brings the top to 13.
      ScrollTo(control, *l, l->top);
      return TRUE;
    }
    case LVM_DELETEALLITEMS:
      // Comes before the clear for the same reason as in LVM_DELETEITEM: the parent still gets the
      // row's parameter.
      EndEdit(control, *l, true);
      l->items.clear();
      InvalidateRect(control, nullptr, TRUE);
      ScrollTo(control, *l, 0);
      return TRUE;
    case LVM_GETNEXTITEM: return NextItem(*l, int(wParam), UINT(lParam));
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr || !Valid(*l, int(wParam))) return FALSE;
      // The caller says in r->left which part it wants, so that is read before the rectangle is
      // overwritten; any other value gives the whole row.
      const RowParts p = PartsOf(control, *l, int(wParam));
      *r = r->left == LVIR_ICON ? p.icon : r->left == LVIR_LABEL ? p.label : p.row;
      return TRUE;
    }
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      return info ? HitTest(control, *l, info) : -1;
    }
    case LVM_EDITLABELA:
      // Scrolled first, because the editor is placed where the label lies at that moment.
      if (Valid(*l, int(wParam))) EnsureVisible(control, *l, int(wParam));
      return EditLabel(control, *l, int(wParam));
    case LVM_ENSUREVISIBLE:
      if (!Valid(*l, int(wParam))) return FALSE;
      EnsureVisible(control, *l, int(wParam));
      return TRUE;
    case LVM_GETTOPINDEX: return l->top;
    case LVM_GETCOUNTPERPAGE: return CountPerPage(control, *l);
    case LVM_GETCOLUMNWIDTH:
      return wParam < l->columns.size() ? l->columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (wParam >= l->columns.size()) return FALSE;
      l->columns[wParam].width = std::max(0, int(lParam));
      InvalidateRect(control, nullptr, TRUE);
      return TRUE;
    case LVM_GETSTRINGWIDTHA: {
      const char* text = reinterpret_cast<const char*>(lParam);
      if (text == nullptr) return 0;
      const HDC dc = GetDC(control);
      const HGDIOBJ old = SelectObject(dc, FontOf(*l));
      SIZE extent = {0, 0};
      GetTextExtentPoint32A(dc, text, int(strlen(text)), &extent);
      SelectObject(dc, old);
      ReleaseDC(control, dc);
      return extent.cx;
    }
    case LVM_GETEDITCONTROL: return LRESULT(l->edit);
    case LVM_INSERTCOLUMNA: {
      const auto* in = reinterpret_cast<const LVCOLUMNA*>(lParam);
      if (in == nullptr) return -1;
      Column c;
      if ((in->mask & LVCF_TEXT) && in->pszText) c.text = in->pszText;
      if (in->mask & LVCF_WIDTH) c.width = std::max(0, in->cx);
      // Positions outside the columns are clamped, so a large one appends.
      const int at = std::clamp(int(wParam), 0, int(l->columns.size()));
      l->columns.insert(l->columns.begin() + at, std::move(c));
      InvalidateRect(control, nullptr, TRUE);
      return at;
    }
    case LVM_SETITEMSTATE: {
      const auto* in = reinterpret_cast<const LVITEMA*>(lParam);
      // -1 is let through here and means all rows to SetStates.
      if (in == nullptr || (int(wParam) != -1 && !Valid(*l, int(wParam)))) return FALSE;
      SetStates(control, *l, int(wParam), in->state, in->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      return Valid(*l, int(wParam)) ? LRESULT(l->items[size_t(wParam)].state & UINT(lParam)) : 0;
    case LVM_GETITEMTEXTA: {
      auto* in = reinterpret_cast<LVITEMA*>(lParam);
      if (in == nullptr || !Valid(*l, int(wParam)) || in->pszText == nullptr || in->cchTextMax <= 0)
        return 0;
      // Index and mask in the caller's structure are overwritten so that GetItem can do the
      // copying; iSubItem stays the caller's and picks the column.
      in->iItem = int(wParam);
      in->mask = LVIF_TEXT;
      GetItem(control, *l, in);
      return LRESULT(strlen(in->pszText));
    }
    case LVM_SETITEMTEXTA: {
      auto* in = reinterpret_cast<LVITEMA*>(lParam);
      if (in == nullptr || !Valid(*l, int(wParam))) return FALSE;
      // Works on a copy, so the caller's mask stays as it was. iSubItem picks the column.
      LVITEMA set = *in;
      set.mask = LVIF_TEXT;
      Apply(l->items[size_t(wParam)], set);
      InvalidateRect(control, nullptr, TRUE);
      return TRUE;
    }
    case WM_SETFONT:
      l->font = HFONT(wParam);
      if (lParam) InvalidateRect(control, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return LRESULT(l->font);
    case LABEL_EDIT_END:
      // A message from an editor that is no longer the current one is ignored.
      if (HWND(lParam) == l->edit) EndEdit(control, *l, wParam != 0);
      return 0;
    // Claims the arrow keys, which a dialog would otherwise use to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      // Comes before the hit test: taking the focus from an open editor ends its edit, and the
      // parent may change the rows in response.
      if (GetFocus() != control) SetFocus(control);
      LVHITTESTINFO hit = {{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, 0, -1, 0};
      const int index = HitTest(control, *l, &hit);
      // A click that hits no row clears the selection unless Ctrl is held, and leaves the focused
      // row as it is. NM_CLICK is sent in both cases, with iItem -1 for no row.
      if (index >= 0) Choose(control, *l, index, (wParam & MK_CONTROL) != 0);
      else if (!(wParam & MK_CONTROL)) SetStates(control, *l, -1, 0, LVIS_SELECTED);
      NMITEMACTIVATE nm = {};
      nm.iItem = index;
      nm.ptAction = hit.pt;
      nm.uKeyFlags = UINT(wParam);
      if (index >= 0) nm.lParam = l->items[size_t(index)].param;
      Notify(control, &nm.hdr, NM_CLICK);
      return 0;
    }
    case WM_VSCROLL: Scroll(control, *l, wParam); return 0;
    // A taller window may fit more rows, so the top is clamped again and the bar updated.
    case WM_SIZE: ScrollTo(control, *l, l->top); break;
    case WM_KEYDOWN: Key(control, *l, wParam); return 0;
    // Highlight, focus rectangle and text colours depend on focus and enabling, so each of these
    // changes needs a repaint.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: InvalidateRect(control, nullptr, TRUE); break;
    // Claims the background as erased, which spares a flicker; Paint fills it.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(control, *l); return 0;
    case WM_DESTROY:
      if (l->edit) DestroyWindow(l->edit);
      l->edit = 0;
      break;
    case WM_NCDESTROY:
      delete l;
      // With the pointer cleared, a message that still comes finds no List and goes to the default
      // procedure.
      SetWindowLongPtrA(control, 0, 0);
      break;
    default: break;
  }
  return DefWindowProcA(control, message, wParam, lParam);
}

}  // namespace

BOOL ListViewRegisterClass() {
  // The extra bytes hold the List pointer at offset 0, where StateOf reads it.
  return ComctlRegisterClass(WC_LISTVIEWA, ListProc, sizeof(void*));
}
