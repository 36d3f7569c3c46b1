/*
 * Keeps a hierarchy of labelled items and shows it as an indented, scrollable list. Each window
 * owns a Tree whose nodes sit in a map under increasing ids; an HTREEITEM is such an id cast to a
 * pointer, so a handle to a deleted item fails the lookup instead of pointing at freed memory.
 * Rows flattens the expanded part into a list, and PartsOf turns a place in it into the rectangles
 * that painting, hit tests, label editing and drag images share. Notifications are sent
 * synchronously and the parent may change the tree meanwhile, so an id has to be looked up again
 * before use afterwards.
 */
#include "platform/comctl/treeview.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/comctl/comctl_class.h"
#include "platform/comctl/label_edit.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/backend/keys.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/dialog.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"

namespace {

// Odd, so that the bars of the plus sign have a middle pixel to cross on.
constexpr int BUTTON_BOX = 9;    // the expand button's square
constexpr int IMAGE_GAP = 2;     // between the image and the text
constexpr int TEXT_PAD = 2;      // each side of the text inside its highlight
constexpr int CHECK_BOX = 13;    // the check box's square
// State image numbers. An item with 0 shows no box even when the control has TVS_CHECKBOXES.
constexpr UINT CHECK_CLEAR = 1, CHECK_SET = 2;

// The links run both ways: an item's id stands in its parent's kids, or in the tree's top list,
// exactly once, and its own parent field names that parent. Code that changes one has to change
// the other.
struct Node {
  uintptr_t parent = 0;  // 0: top level
  std::vector<uintptr_t> kids;
  std::string text;
  // `children` is what the parent window declared; a value other than 0 gives the item a button
  // before any kid is inserted.
  int image = 0, selImage = 0, children = 0;
  UINT stateImage = 0;
  LPARAM param = 0;
  bool expanded = false;
};

struct Tree {
  // References to a map's nodes survive the insertion and removal of others, which Insert and
  // Delete rely on.
  std::map<uintptr_t, Node> nodes;
  std::vector<uintptr_t> top;
  // Starts at 1 because 0 stands for no item, and counts up without reusing an id.
  uintptr_t next = 1;
  uintptr_t caret = 0, drop = 0;
  // The image list and the font belong to whoever set them; the control does not destroy them.
  HIMAGELIST images = 0;
  HFONT font = 0;
  int indent = TREE_DEFAULT_INDENT;
  int scroll = 0;  // the row shown at the top
  HWND edit = 0;
  uintptr_t editing = 0;
  // Set while EndEdit takes the editor down, so that a nested call returns at once.
  bool ending = false;
};

HTREEITEM Handle(uintptr_t id) { return reinterpret_cast<HTREEITEM>(id); }
uintptr_t Id(HTREEITEM item) { return reinterpret_cast<uintptr_t>(item); }

Tree* StateOf(HWND control) { return reinterpret_cast<Tree*>(GetWindowLongPtrA(control, 0)); }

// Null for 0 and for an id that has been deleted.
Node* Find(Tree& t, uintptr_t id) {
  auto it = t.nodes.find(id);
  return it == t.nodes.end() ? nullptr : &it->second;
}

// `parent` has to be 0 or an existing id, since [] would add an empty node for an unknown one.
std::vector<uintptr_t>& SiblingsOf(Tree& t, uintptr_t parent) {
  return parent ? t.nodes[parent].kids : t.top;
}

bool Checkboxes(HWND control) { return GetWindowLongA(control, GWL_STYLE) & TVS_CHECKBOXES; }

// Selection and drop highlight are not stored in the node but derived from the tree's two ids, so
// at most one item can have either.
UINT StateOf(const Node& n, uintptr_t id, const Tree& t) {
  return (n.expanded ? TVIS_EXPANDED : 0) | (id == t.caret ? TVIS_SELECTED : 0) |
         (id == t.drop ? TVIS_DROPHILITED : 0) | INDEXTOSTATEIMAGEMASK(n.stateImage);
}

HFONT FontOf(const Tree& t) { return t.font ? t.font : HFONT(GetStockObject(DEFAULT_GUI_FONT)); }

// Every row has this height, the taller of font and image plus the extra, which lets HitTest find
// a row by division.
int RowHeight(HWND control, const Tree& t) {
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, FontOf(t));
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  int cx = 0, cy = 0;
  if (t.images) ImageList_GetIconSize(t.images, &cx, &cy);
  return std::max<int>(tm.tmHeight, cy) + TREE_ROW_EXTRA;
}

// The items shown, top to bottom, with their levels.
struct Row {
  uintptr_t id;
  int level;
};

// Lists a parent before its kids. Kids of a collapsed item are left out together with everything
// below them, whatever their own expanded flag says.
void AddRows(const Tree& t, const std::vector<uintptr_t>& ids, int level, std::vector<Row>& rows) {
  for (uintptr_t id : ids) {
    rows.push_back({id, level});
    const Node& n = t.nodes.at(id);
    if (n.expanded) AddRows(t, n.kids, level + 1, rows);
  }
}

// Built anew on each call, so the list is out of date as soon as an item is inserted, deleted,
// expanded or collapsed.
std::vector<Row> Rows(const Tree& t) {
  std::vector<Row> rows;
  AddRows(t, t.top, 0, rows);
  return rows;
}

// Top-level items get a button only with TVS_LINESATROOT, because only then does PartsOf reserve
// an indent to their left for it.
bool HasButton(HWND control, const Node& n, int level) {
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  if (!(style & TVS_HASBUTTONS) || (level == 0 && !(style & TVS_LINESATROOT))) return false;
  return n.children != 0 || !n.kids.empty();
}

// Where a row's parts lie: the button's square, the image and the text.
struct RowParts {
  RECT row, button, check, image, text;
};

// `index` counts the rows from the very first one, not from the top of the view, so a row scrolled
// off above gets a negative top. Parts that the control does not show stay empty rectangles, which
// callers test with IsRectEmpty.
RowParts PartsOf(HWND control, const Tree& t, const Row& r, int index, int height) {
  RowParts p = {};
  RECT client;
  GetClientRect(control, &client);
  const int top = (index - t.scroll) * height;
  p.row = {0, top, client.right, top + height};
  const bool roots = GetWindowLongA(control, GWL_STYLE) & TVS_LINESATROOT;
  // With an indent of 19 and lines at the root, a level 1 item has its content at 38, and the
  // button in the indent before it at 19 + 5 = 24 to 33.
  int x = (r.level + (roots ? 1 : 0)) * t.indent;
  const int box = x - t.indent + (t.indent - BUTTON_BOX) / 2;
  p.button = {box, top + (height - BUTTON_BOX) / 2, box + BUTTON_BOX,
              top + (height - BUTTON_BOX) / 2 + BUTTON_BOX};
  if (Checkboxes(control)) {
    const int y = top + (height - CHECK_BOX) / 2;
    p.check = {x, y, x + CHECK_BOX, y + CHECK_BOX};
    x += CHECK_BOX + IMAGE_GAP;
  }
  int cx = 0, cy = 0;
  if (t.images && ImageList_GetIconSize(t.images, &cx, &cy)) {
    p.image = {x, top + (height - cy) / 2, x + cx, top + (height - cy) / 2 + cy};
    x += cx + IMAGE_GAP;
  }
  // The text is measured in the font that Paint uses; another font would make the highlight and
  // the hit area miss the text.
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, FontOf(t));
  SIZE s = {0, 0};
  const std::string& text = t.nodes.at(r.id).text;
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &s);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  p.text = {x, top, x + s.cx + 2 * TEXT_PAD, top + height};
  return p;
}

// The header is the first member of the larger notification structures, so its address serves for
// them too. The answer is the parent's, and its meaning depends on the code.
LRESULT Notify(HWND control, NMHDR* hdr, UINT code) {
  hdr->hwndFrom = control;
  hdr->idFrom = UINT_PTR(GetDlgCtrlID(control));
  hdr->code = code;
  return SendMessageA(GetParent(control), WM_NOTIFY, WPARAM(hdr->idFrom), LPARAM(hdr));
}

// Id 0 gives a cleared item, which is how a change from or to no selection is told. The text is
// not offered here; the label edit calls add it to the mask themselves.
void Describe(const Tree& t, uintptr_t id, TVITEMA* item) {
  *item = {};
  if (id == 0) return;
  const Node& n = t.nodes.at(id);
  item->mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  item->hItem = Handle(id);
  item->lParam = n.param;
  item->state = StateOf(n, id, t);
}

// Makes `id` the caret with the parent's say; TRUE when it is the caret afterwards.
BOOL Select(HWND control, Tree& t, uintptr_t id, UINT action) {
  // Choosing the caret again sends no notification.
  if (id == t.caret) return TRUE;
  NMTREEVIEWA nm = {};
  nm.action = action;
  Describe(t, t.caret, &nm.itemOld);
  Describe(t, id, &nm.itemNew);
  // A nonzero answer refuses the change, and the caret stays as it was.
  if (Notify(control, &nm.hdr, TVN_SELCHANGINGA)) return FALSE;
  if (id && !Find(t, id)) return FALSE;  // deleted by the parent meanwhile
  t.caret = id;
  InvalidateRect(control, nullptr, TRUE);
  // Described again because the item's state now includes TVIS_SELECTED; itemOld keeps the state
  // from before the change.
  Describe(t, t.caret, &nm.itemNew);
  Notify(control, &nm.hdr, TVN_SELCHANGEDA);
  return TRUE;
}

// Removes the item and everything below it, kids first, and clears the caret or drop mark if it
// was on one of them. It does not take the id out of its parent's list; the caller has to.
void Erase(Tree& t, uintptr_t id) {
  Node& n = t.nodes.at(id);
  for (uintptr_t kid : std::vector<uintptr_t>(n.kids)) Erase(t, kid);
  if (t.caret == id) t.caret = 0;
  if (t.drop == id) t.drop = 0;
  t.nodes.erase(id);
}

BOOL Delete(HWND control, Tree& t, HTREEITEM item) {
  // A null handle means the root too, so it empties the whole tree.
  if (item == TVI_ROOT || item == nullptr) {
    for (uintptr_t id : std::vector<uintptr_t>(t.top)) Erase(t, id);
    t.top.clear();
    t.caret = t.drop = 0;
  } else {
    Node* n = Find(t, Id(item));
    if (n == nullptr) return FALSE;
    std::vector<uintptr_t>& siblings = SiblingsOf(t, n->parent);
    // Unlinked first, because Erase destroys the node whose parent field led to this list. The
    // list itself belongs to the parent or the tree and stays.
    siblings.erase(std::find(siblings.begin(), siblings.end(), Id(item)));
    Erase(t, Id(item));
  }
  InvalidateRect(control, nullptr, TRUE);
  return TRUE;
}

// Fields outside the mask keep their values, and so does the text when the pointer is null.
// Selection bits in the state are ignored, and a changed expanded bit sends no notification.
void Apply(Node& n, const TVITEMA& item) {
  if ((item.mask & TVIF_TEXT) && item.pszText) n.text = item.pszText;
  if (item.mask & TVIF_IMAGE) n.image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) n.selImage = item.iSelectedImage;
  if (item.mask & TVIF_CHILDREN) n.children = item.cChildren;
  if (item.mask & TVIF_PARAM) n.param = item.lParam;
  if ((item.mask & TVIF_STATE) && (item.stateMask & TVIS_EXPANDED))
    n.expanded = (item.state & TVIS_EXPANDED) != 0;
  // The state image number sits in bits 12 to 15: a state of 0x2000 gives 2, a checked box.
  if ((item.mask & TVIF_STATE) && (item.stateMask & TVIS_STATEIMAGEMASK))
    n.stateImage = (item.state & TVIS_STATEIMAGEMASK) >> 12;
}

// Turns the item's check box over, and tells the parent.
void ToggleCheck(HWND control, Tree& t, uintptr_t id) {
  Node& n = t.nodes.at(id);
  NMTVITEMCHANGE nm = {};
  nm.uChanged = TVIF_STATE;
  nm.hItem = Handle(id);
  nm.uStateOld = StateOf(n, id, t);
  nm.lParam = n.param;
  // 2 becomes 1 and any other number becomes 2.
  n.stateImage = n.stateImage == CHECK_SET ? CHECK_CLEAR : CHECK_SET;
  nm.uStateNew = StateOf(n, id, t);
  InvalidateRect(control, nullptr, TRUE);
  // Sent last, since the parent may delete the item in its handler and `n` would then be gone.
  Notify(control, &nm.hdr, TVN_ITEMCHANGEDA);
}

LRESULT Insert(HWND control, Tree& t, const TVINSERTSTRUCTA* in) {
  if (in == nullptr) return 0;
  // A null parent counts as TVI_ROOT.
  const uintptr_t parent = in->hParent == TVI_ROOT || in->hParent == nullptr ? 0 : Id(in->hParent);
  if (parent && !Find(t, parent)) return 0;
  Node made;
  made.parent = parent;
  // Set before Apply, so that a state image given with the item wins over the unchecked default.
  if (Checkboxes(control)) made.stateImage = CHECK_CLEAR;
  Apply(made, in->item);
  const uintptr_t id = t.next++;
  std::vector<uintptr_t>& siblings = SiblingsOf(t, parent);
  size_t at = siblings.size();
  if (in->hInsertAfter == TVI_FIRST) {
    at = 0;
  } else if (in->hInsertAfter == TVI_SORT) {
    at = 0;
    // Passes the siblings that sort before or equal to the new text, so "b" put into a, b, c lands
    // at 2, after the equal one. This gives a sorted list only if the siblings were sorted
    // already.
    while (at < siblings.size() &&
           strcasecmp(t.nodes.at(siblings[at]).text.c_str(), made.text.c_str()) <= 0)
      ++at;
  } else if (in->hInsertAfter != TVI_LAST) {
    auto it = std::find(siblings.begin(), siblings.end(), Id(in->hInsertAfter));
    // The sibling to follow is not under this parent. Nothing has been linked yet, so the insert
    // just fails and one id goes unused.
    if (it == siblings.end()) return 0;
    at = size_t(it - siblings.begin()) + 1;
  }
  // `siblings` may lie inside another node of the map; it stays valid because adding to a map
  // moves no existing node.
  t.nodes.emplace(id, std::move(made));
  siblings.insert(siblings.begin() + ptrdiff_t(at), id);
  InvalidateRect(control, nullptr, TRUE);
  return LRESULT(id);
}

BOOL GetItem(Tree& t, TVITEMA* item) {
  if (item == nullptr) return FALSE;
  Node* n = Find(t, Id(item->hItem));
  if (n == nullptr) return FALSE;
  if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    // Leaves room for the terminator: a buffer of 5 receives "Fold" of "Folder".
    const size_t count = std::min(n->text.size(), size_t(item->cchTextMax - 1));
    n->text.copy(item->pszText, count);
    item->pszText[count] = 0;
  }
  if (item->mask & TVIF_IMAGE) item->iImage = n->image;
  if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = n->selImage;
  if (item->mask & TVIF_CHILDREN) item->cChildren = n->children;
  if (item->mask & TVIF_PARAM) item->lParam = n->param;
  if (item->mask & TVIF_STATE) {
    // A state mask of 0 is taken as a request for the complete state.
    item->state = StateOf(*n, Id(item->hItem), t) & (item->stateMask ? item->stateMask : ~0U);
  }
  return TRUE;
}

BOOL Expand(HWND control, Tree& t, UINT action, HTREEITEM item) {
  Node* n = Find(t, Id(item));
  if (n == nullptr) return FALSE;
  const bool was = n->expanded;
  // The low two bits hold the action; flags above them are ignored.
  switch (action & 3) {
    case TVE_COLLAPSE: n->expanded = false; break;
    case TVE_EXPAND: n->expanded = true; break;
    case TVE_TOGGLE: n->expanded = !n->expanded; break;
    default: return FALSE;
  }
  // A caret hidden in a collapsed folder moves up to the folder.
  if (!n->expanded && t.caret) {
    // Climbs from the caret through its ancestors; meeting the item means the caret lies below it.
    // Select asks the parent, which can refuse, and then the caret stays in the hidden part.
    for (uintptr_t up = t.nodes.at(t.caret).parent; up; up = t.nodes.at(up).parent)
      if (up == Id(item)) {
        Select(control, t, Id(item), TVC_UNKNOWN);
        break;
      }
  }
  // The parent is told after the fact, and only when the flag really changed; the result is TRUE
  // either way.
  if (was != n->expanded) {
    InvalidateRect(control, nullptr, TRUE);
    NMTREEVIEWA nm = {};
    nm.action = n->expanded ? TVE_EXPAND : TVE_COLLAPSE;
    Describe(t, Id(item), &nm.itemNew);
    Notify(control, &nm.hdr, TVN_ITEMEXPANDEDA);
  }
  return TRUE;
}

// Answers 0 when there is no such item. The root, caret, drop and first visible codes do not look
// at `from`.
uintptr_t NextItem(Tree& t, UINT code, uintptr_t from) {
  if (code == TVGN_ROOT) return t.top.empty() ? 0 : t.top.front();
  if (code == TVGN_CARET) return t.caret;
  if (code == TVGN_DROPHILITE) return t.drop;
  if (code == TVGN_FIRSTVISIBLE) {
    const std::vector<Row> rows = Rows(t);
    // The scroll can point past the end after rows were hidden, so it is held to the last row.
    return rows.empty() ? 0 : rows[size_t(std::min<int>(t.scroll, int(rows.size()) - 1))].id;
  }
  Node* n = Find(t, from);
  // The first child of no item is the first top-level item.
  if (n == nullptr) return code == TVGN_CHILD && from == 0 && !t.top.empty() ? t.top.front() : 0;
  if (code == TVGN_PARENT) return n->parent;
  if (code == TVGN_CHILD) return n->kids.empty() ? 0 : n->kids.front();
  if (code == TVGN_NEXT || code == TVGN_PREVIOUS) {
    const std::vector<uintptr_t>& siblings = SiblingsOf(t, n->parent);
    // The item is in this list as long as the links between parent and kids are intact; the lines
    // below rely on finding it.
    auto it = std::find(siblings.begin(), siblings.end(), from);
    if (code == TVGN_NEXT) return it + 1 == siblings.end() ? 0 : *(it + 1);
    return it == siblings.begin() ? 0 : *(it - 1);
  }
  if (code == TVGN_NEXTVISIBLE || code == TVGN_PREVIOUSVISIBLE) {
    // An item inside a collapsed folder has no row, so it has no visible neighbour either and the
    // answer is 0.
    const std::vector<Row> rows = Rows(t);
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].id == from) {
        if (code == TVGN_NEXTVISIBLE) return i + 1 < rows.size() ? rows[i + 1].id : 0;
        return i > 0 ? rows[i - 1].id : 0;
      }
  }
  return 0;
}

// The row of `id` among those shown, -1 when it is inside a collapsed folder.
int RowIndex(const Tree& t, uintptr_t id, std::vector<Row>* rowsOut = nullptr) {
  // A caller that needs the row as well takes the same list through `rowsOut`, as the index holds
  // for that list alone.
  std::vector<Row> rows = Rows(t);
  int index = -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].id == id) index = int(i);
  if (rowsOut) *rowsOut = std::move(rows);
  return index;
}

// The top row of a scroll that shows as many rows as fit whole, and no space below the last
// row unless all rows fit.
int ClampedScroll(HWND control, const Tree& t, int scroll) {
  RECT client;
  GetClientRect(control, &client);
  // A client height of 100 with rows of 18 fits 5: with 12 rows the top row can be 7 at most, with
  // 3 rows it is 0. The outer max keeps a very low window from fitting none.
  const int fit = std::max(1, int(client.bottom) / RowHeight(control, t));
  return std::clamp(scroll, 0, std::max(0, int(Rows(t).size()) - fit));
}

// Scrolls so that the top row is `scroll` (held to the rows there are); whether it moved.
bool ScrollTo(HWND control, Tree& t, int scroll) {
  // Calling this with the current scroll after a delete or a collapse pulls the view back when
  // fewer rows are left.
  scroll = ClampedScroll(control, t, scroll);
  if (scroll == t.scroll) return false;
  t.scroll = scroll;
  InvalidateRect(control, nullptr, TRUE);
  return true;
}

// Scrolls the least that shows row `index` whole.
void ScrollToShow(HWND control, Tree& t, int index) {
  RECT client;
  GetClientRect(control, &client);
  // With 5 rows fitting and the scroll at 0, showing row 7 scrolls to 7 - 5 + 1 = 3, which puts it
  // at the bottom.
  const int fit = std::max(1, int(client.bottom) / RowHeight(control, t));
  if (index < t.scroll) ScrollTo(control, t, index);
  else if (index >= t.scroll + fit) ScrollTo(control, t, index - fit + 1);
}

BOOL ItemRect(HWND control, const Tree& t, BOOL textOnly, RECT* r) {
  if (r == nullptr) return FALSE;
  uintptr_t id = 0;
  std::memcpy(&id, r, sizeof id);  // the asker puts the item in the rectangle's first bytes
  std::vector<Row> rows;
  // Fails for an item inside a collapsed folder. A row that is merely scrolled away succeeds, with
  // a rectangle outside the client area.
  const int index = RowIndex(t, id, &rows);
  if (index < 0) return FALSE;
  const RowParts p = PartsOf(control, t, rows[size_t(index)], index, RowHeight(control, t));
  *r = textOnly ? p.text : p.row;
  return TRUE;
}

// The item's picture for a drag: its image and text on the window colour, from one indent left
// of the text to the text's end, a row high, in a list of one image the caller destroys.
HIMAGELIST DragImage(HWND control, const Tree& t, uintptr_t id) {
  std::vector<Row> rows;
  const int index = RowIndex(t, id, &rows);
  if (index < 0) return 0;
  const int height = RowHeight(control, t);
  const RowParts p = PartsOf(control, t, rows[size_t(index)], index, height);
  // The indent makes room for the image: with an indent of 19 and a 16-pixel image, the image
  // starts at 19 - 16 - 2 = 1 in the picture.
  const int left = p.text.left - t.indent, width = p.text.right - left;
  const HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR24, 1, 1);
  if (list == 0) return 0;
  const HDC screen = GetDC(0);
  const HDC dc = CreateCompatibleDC(screen);
  // Made to match the screen and not the new memory context, whose initial bitmap is monochrome.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(0, screen);
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const HGDIOBJ oldFont = SelectObject(dc, FontOf(t));
  const RECT all = {0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  const Node& n = t.nodes.at(id);
  if (t.images)
    ImageList_Draw(t.images, n.image, dc, p.image.left - left, p.image.top - p.row.top,
                   ILD_TRANSPARENT);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // Row coordinates are shifted so that the picture's left edge and the row's top become 0.
  RECT text = {p.text.left - left + TEXT_PAD, 0, width, height};
  DrawTextA(dc, n.text.c_str(), int(n.text.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  // The bitmap has to be out of the context before it is handed to the list and deleted, as a
  // selected bitmap can be neither used elsewhere nor deleted.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  ImageList_Add(list, bitmap, 0);
  DeleteObject(bitmap);
  return list;
}

uintptr_t HitTest(HWND control, const Tree& t, TVHITTESTINFO* info) {
  info->hItem = nullptr;
  RECT client;
  GetClientRect(control, &client);
  // Handled before the division, which truncates towards zero and would count a point just above
  // the window as the top row.
  if (info->pt.y < 0) return info->flags = TVHT_ABOVE, 0;
  const int height = RowHeight(control, t);
  const std::vector<Row> rows = Rows(t);
  // With rows of 18 and a scroll of 3, a y of 40 is row 2 + 3 = 5.
  const int index = info->pt.y / height + t.scroll;
  if (index >= int(rows.size())) return info->flags = TVHT_NOWHERE, 0;
  const Row& r = rows[size_t(index)];
  const RowParts p = PartsOf(control, t, r, index, height);
  const Node& n = t.nodes.at(r.id);
  // An item without a state image shows no box, so its empty box space counts as indent.
  const bool box = !IsRectEmpty(&p.check) && n.stateImage;
  // Tested first because the button lies within the indent. It needs the point inside its square,
  // while the other parts are told apart by x alone and take the row's full height.
  if (HasButton(control, n, r.level) && PtInRect(&p.button, info->pt))
    info->flags = TVHT_ONITEMBUTTON;
  else if (box && info->pt.x >= p.check.left && info->pt.x < p.check.right)
    info->flags = TVHT_ONITEMSTATEICON;
  else if (!IsRectEmpty(&p.image) && info->pt.x >= p.image.left && info->pt.x < p.image.right)
    info->flags = TVHT_ONITEMICON;
  else if (info->pt.x >= p.text.left && info->pt.x < p.text.right)
    info->flags = TVHT_ONITEMLABEL;
  else if (info->pt.x < (box                     ? p.check.left
                         : IsRectEmpty(&p.image) ? p.text.left
                                                 : p.image.left))
    info->flags = TVHT_ONITEMINDENT;
  else
    info->flags = TVHT_ONITEMRIGHT;
  info->hItem = Handle(r.id);
  return r.id;
}

void Paint(HWND control, const Tree& t) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(control, &ps);
  RECT client;
  GetClientRect(control, &client);
  // Covers the whole client area, as WM_ERASEBKGND answers without erasing.
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ old = SelectObject(dc, FontOf(t));
  SetBkMode(dc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(control);
  const bool focused = GetFocus() == control;
  const bool always = GetWindowLongA(control, GWL_STYLE) & TVS_SHOWSELALWAYS;
  const int height = RowHeight(control, t);
  const std::vector<Row> rows = Rows(t);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const Node& n = t.nodes.at(r.id);
    // Rows above the view are skipped before they are measured, and the first one below the view
    // ends the loop.
    if (int(i) < t.scroll) continue;
    const RowParts p = PartsOf(control, t, r, int(i), height);
    if (p.row.top >= client.bottom) break;
    if (HasButton(control, n, r.level)) {
      FillRect(dc, &p.button, GetSysColorBrush(COLOR_WINDOW));
      FrameRect(dc, &p.button, GetSysColorBrush(COLOR_BTNSHADOW));
      const int cy = (p.button.top + p.button.bottom) / 2;
      const int cx = (p.button.left + p.button.right) / 2;
      RECT bar = {p.button.left + 2, cy, p.button.right - 2, cy + 1};
      FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
      // The horizontal bar alone is a minus; a collapsed item gets the vertical one as well, which
      // makes a plus.
      if (!n.expanded) {
        bar = {cx, p.button.top + 2, cx + 1, p.button.bottom - 2};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
      }
    }
    if (!IsRectEmpty(&p.check) && n.stateImage) {
      RECT box = p.check;
      DrawFrameControl(dc, &box, DFC_BUTTON,
                       DFCS_BUTTONCHECK | (n.stateImage == CHECK_SET ? DFCS_CHECKED : 0));
    }
    // While a drop target is set, it is lit in place of the caret. Without the focus the caret
    // stays lit only with TVS_SHOWSELALWAYS, and then in the face colour.
    const bool lit = r.id == t.drop || (r.id == t.caret && t.drop == 0 && (focused || always));
    if (t.images)
      ImageList_Draw(t.images, r.id == t.caret ? n.selImage : n.image, dc, p.image.left,
                     p.image.top, ILD_TRANSPARENT);
    // The item being edited gets neither highlight nor text, as the editor lies over it and the
    // old label would show beside it.
    if (lit && r.id != t.editing) {
      FillRect(dc, &p.text, GetSysColorBrush(focused || r.id == t.drop ? COLOR_HIGHLIGHT
                                                                       : COLOR_BTNFACE));
    }
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT
                                 : lit && (focused || r.id == t.drop) ? COLOR_HIGHLIGHTTEXT
                                                                      : COLOR_WINDOWTEXT));
    RECT text = p.text;
    text.left += TEXT_PAD;
    if (r.id != t.editing)
      DrawTextA(dc, n.text.c_str(), int(n.text.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  SelectObject(dc, old);
  EndPaint(control, &ps);
}

// Ends the label edit: the parent is told the text (null when dropped) after the editor is
// gone, so that it may begin another edit at once.
void EndEdit(HWND control, Tree& t, bool drop) {
  if (t.edit == 0 || t.ending) return;
  t.ending = true;
  // The fields are copied and cleared before the editor is taken down, so a late LABEL_EDIT_END
  // from it no longer matches, and an edit that the parent begins during the notification is not
  // wiped afterwards.
  const HWND edit = t.edit;
  const uintptr_t id = t.editing;
  t.edit = 0;
  t.editing = 0;
  std::string text = LabelEditTake(edit);
  t.ending = false;
  // The item was deleted while it was edited, so there is nothing to report.
  if (!Find(t, id)) return;
  NMTVDISPINFOA nm = {};
  Describe(t, id, &nm.item);
  nm.item.mask |= TVIF_TEXT;
  nm.item.pszText = drop ? nullptr : text.data();
  nm.item.cchTextMax = int(text.size()) + 1;
  const LRESULT take = Notify(control, &nm.hdr, TVN_ENDLABELEDITA);
  // The new text is kept only if the parent answers nonzero. The item is looked up again because
  // the parent may have deleted it while answering.
  if (take && !drop)
    if (Node* n = Find(t, id)) n->text = text;
  InvalidateRect(control, nullptr, TRUE);
}

LRESULT EditLabel(HWND control, Tree& t, HTREEITEM item) {
  // An edit still open is finished first and its text offered to the parent. That may delete
  // items, so the handle is checked only afterwards.
  EndEdit(control, t, false);
  const uintptr_t id = Id(item);
  if (!Find(t, id)) return 0;
  std::vector<Row> rows;
  int index = RowIndex(t, id, &rows);
  if (index < 0) {
    // The editor needs a row to lie on, so the folders around a hidden item are opened, without
    // notifications, and the rows are listed again.
    for (uintptr_t up = t.nodes.at(id).parent; up; up = t.nodes.at(up).parent)
      t.nodes.at(up).expanded = true;
    index = RowIndex(t, id, &rows);
  }
  Select(control, t, id, TVC_UNKNOWN);
  const RowParts p = PartsOf(control, t, rows[size_t(index)], index, RowHeight(control, t));
  RECT client;
  GetClientRect(control, &client);
  // 24 pixels spare for typing and 60 at least: a label 30 wide gets 60, one of 100 gets 124. The
  // rectangle is then cut at the client's right edge.
  const int width = std::max<int>(p.text.right - p.text.left + 24, 60);
  const RECT at = {p.text.left, p.text.top,
                   p.text.left + std::min<int>(width, client.right - p.text.left), p.text.bottom};
  // The editor exists, hidden, while the parent is asked, so that it may attach to it.
  const HWND edit = LabelEditCreate(control, t.nodes.at(id).text, at, FontOf(t));
  if (edit == 0) return 0;
  // Set before the parent is asked, so that TVM_GETEDITCONTROL answers the editor during
  // TVN_BEGINLABELEDIT.
  t.edit = edit;
  t.editing = id;
  NMTVDISPINFOA nm = {};
  Describe(t, id, &nm.item);
  std::string text = t.nodes.at(id).text;
  nm.item.mask |= TVIF_TEXT;
  nm.item.pszText = text.data();
  // The edit is called off when the parent answers nonzero, deletes the item, or ends or replaces
  // this edit in its handler.
  if (Notify(control, &nm.hdr, TVN_BEGINLABELEDITA) || !Find(t, id) || t.edit != edit) {
    // Cleared only if they still belong to this editor; otherwise a newer edit would lose its
    // fields.
    if (t.edit == edit) t.edit = 0, t.editing = 0;
    DestroyWindow(edit);
    return 0;
  }
  LabelEditShow(edit);
  InvalidateRect(control, nullptr, TRUE);
  return LRESULT(edit);
}

// A press on an item: the button toggles it; elsewhere on the item it is selected, and a drag
// from it tells the parent.
void Press(HWND control, Tree& t, POINT p, bool right) {
  TVHITTESTINFO hit = {p, 0, nullptr};
  const uintptr_t id = HitTest(control, t, &hit);
  // Done even for a press below the last row, so a click on empty space takes the focus as well.
  if (!right && GetFocus() != control) SetFocus(control);
  if (id == 0) return;
  if (!right && hit.flags == TVHT_ONITEMBUTTON) {
    Expand(control, t, TVE_TOGGLE, hit.hItem);
    return;
  }
  if (!right && hit.flags == TVHT_ONITEMSTATEICON) {
    ToggleCheck(control, t, id);
    return;
  }
  POINT screen = p;
  // DragDetect wants screen coordinates, and so does the context menu message at the end.
  ClientToScreen(control, &screen);
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  // The left button held on an item waits for a drag or its release.
  if (!right && !(style & TVS_DISABLEDRAGDROP) && (hit.flags & TVHT_ONITEM) &&
      DragDetect(control, screen)) {
    // A drag leaves the selection alone. A plain click gets past DragDetect when the button is
    // released, so the item is selected on release unless dragging is disabled.
    NMTREEVIEWA nm = {};
    nm.action = TVC_BYMOUSE;
    Describe(t, id, &nm.itemNew);
    nm.ptDrag = p;
    Notify(control, &nm.hdr, TVN_BEGINDRAGA);
    return;
  }
  if (!right) {
    Select(control, t, id, TVC_BYMOUSE);
    return;
  }
  // The item clicked is lit while the parent hears of the click, so that it can tell which.
  const uintptr_t lit = t.drop;
  // The drop mark is borrowed for this and the previous one restored below, but only if the parent
  // did not set another meanwhile and the old item still exists. The caret does not move on a
  // right click.
  t.drop = id;
  NMHDR hdr = {};
  const LRESULT handled = Notify(control, &hdr, NM_RCLICK);
  if (t.drop == id) t.drop = Find(t, lit) ? lit : 0;
  InvalidateRect(control, nullptr, TRUE);
  // A parent that answers 0 gets the chance to show a menu through WM_CONTEXTMENU.
  if (!handled)
    SendMessageA(control, WM_CONTEXTMENU, WPARAM(control), MAKELPARAM(screen.x, screen.y));
}

void Key(HWND control, Tree& t, WPARAM key) {
  // Without a caret, down, up and home begin at the first item; other keys do nothing.
  if (t.caret == 0) {
    if (!t.top.empty() && (key == VK_DOWN || key == VK_UP || key == VK_HOME))
      Select(control, t, t.top.front(), TVC_BYKEYBOARD);
    return;
  }
  Node& n = t.nodes.at(t.caret);
  // Stays 0 when there is nowhere to go, such as down on the last row, and the caret then stays.
  uintptr_t to = 0;
  switch (key) {
    case VK_DOWN: to = NextItem(t, TVGN_NEXTVISIBLE, t.caret); break;
    case VK_UP: to = NextItem(t, TVGN_PREVIOUSVISIBLE, t.caret); break;
    case VK_HOME: to = t.top.empty() ? 0 : t.top.front(); break;
    case VK_RIGHT:
      // The first press opens the item, the next one moves to its first kid. An item whose kids
      // are only declared is not opened.
      if (!n.kids.empty() && !n.expanded) Expand(control, t, TVE_EXPAND, Handle(t.caret));
      else if (!n.kids.empty()) to = n.kids.front();
      break;
    case VK_LEFT:
      // The reverse: an open item is closed first, and a closed one passes the caret to its
      // parent. At the top level the parent is 0 and nothing happens.
      if (n.expanded) Expand(control, t, TVE_COLLAPSE, Handle(t.caret));
      else to = n.parent;
      break;
    case VK_SPACE:
      if (Checkboxes(control) && n.stateImage) ToggleCheck(control, t, t.caret);
      break;
    case VK_F2:
      if (GetWindowLongA(control, GWL_STYLE) & TVS_EDITLABELS) EditLabel(control, t, Handle(t.caret));
      break;
    default: break;
  }
  if (to) Select(control, t, to, TVC_BYKEYBOARD);
}

BOOL SortChildren(HWND control, Tree& t, HTREEITEM item, bool recurse) {
  const uintptr_t parent = item == TVI_ROOT || item == nullptr ? 0 : Id(item);
  if (parent && !Find(t, parent)) return FALSE;
  // Reordering the ids is enough: the nodes stay in place, so handles, caret and drop mark remain
  // valid.
  std::vector<uintptr_t>& kids = SiblingsOf(t, parent);
  // Case is ignored, and texts that differ in case alone keep their present order because the sort
  // is stable.
  std::stable_sort(kids.begin(), kids.end(), [&t](uintptr_t a, uintptr_t b) {
    return strcasecmp(t.nodes.at(a).text.c_str(), t.nodes.at(b).text.c_str()) < 0;
  });
  if (recurse)
    for (uintptr_t kid : std::vector<uintptr_t>(kids)) SortChildren(control, t, Handle(kid), true);
  InvalidateRect(control, nullptr, TRUE);
  return TRUE;
}

LRESULT CALLBACK TreeProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state has to exist before the messages that follow during creation, which find it through
  // StateOf.
  if (message == WM_NCCREATE) SetWindowLongPtrA(control, 0, reinterpret_cast<LONG_PTR>(new Tree));
  Tree* t = StateOf(control);
  if (t == nullptr) return DefWindowProcA(control, message, wParam, lParam);
  // Decoded for every message but meaningful for the mouse messages alone. The values are signed,
  // as the pointer can be left of or above the client area.
  const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case TVM_INSERTITEMA: return Insert(control, *t, reinterpret_cast<const TVINSERTSTRUCTA*>(lParam));
    case TVM_DELETEITEM:
      // An edit of the item that goes, or of any item when the whole tree is emptied, is dropped
      // first, while the parent can still be given the item.
      if (t->edit && (HTREEITEM(lParam) == TVI_ROOT || lParam == 0 || Id(HTREEITEM(lParam)) == t->editing))
        EndEdit(control, *t, true);
      {
        const BOOL done = Delete(control, *t, HTREEITEM(lParam));
        // Fewer rows may be left, so the scroll is held to them again.
        ScrollTo(control, *t, t->scroll);
        return done;
      }
    case TVM_EXPAND: {
      const BOOL done = Expand(control, *t, UINT(wParam), HTREEITEM(lParam));
      ScrollTo(control, *t, t->scroll);
      return done;
    }
    case TVM_GETITEMRECT: return ItemRect(control, *t, BOOL(wParam), reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT: return LRESULT(t->nodes.size());
    case TVM_GETINDENT: return t->indent;
    case TVM_SETINDENT:
      // At least 11, so that the 9-pixel button fits into the indent.
      t->indent = std::max(int(wParam), BUTTON_BOX + 2);
      InvalidateRect(control, nullptr, TRUE);
      return 0;
    case TVM_GETIMAGELIST: return LRESULT(t->images);
    case TVM_SETIMAGELIST: {
      const HIMAGELIST previous = t->images;
      t->images = HIMAGELIST(lParam);
      InvalidateRect(control, nullptr, TRUE);
      return LRESULT(previous);
    }
    case TVM_GETNEXTITEM: return LRESULT(NextItem(*t, UINT(wParam), Id(HTREEITEM(lParam))));
    case TVM_SELECTITEM: {
      const uintptr_t id = Id(HTREEITEM(lParam));
      if (id && !Find(*t, id)) return FALSE;
      // The drop mark moves without any notification; 0 removes it.
      if (wParam == TVGN_DROPHILITE) {
        t->drop = id;
        InvalidateRect(control, nullptr, TRUE);
        return TRUE;
      }
      if (wParam != TVGN_CARET) return FALSE;
      // The folders above are opened before the parent is asked, and they stay open if it refuses
      // the selection.
      if (id)
        for (uintptr_t up = t->nodes.at(id).parent; up; up = t->nodes.at(up).parent)
          t->nodes.at(up).expanded = true;
      return Select(control, *t, id, TVC_UNKNOWN);
    }
    case TVM_GETITEMA: return GetItem(*t, reinterpret_cast<TVITEMA*>(lParam));
    case TVM_SETITEMA: {
      const auto* item = reinterpret_cast<const TVITEMA*>(lParam);
      Node* n = item ? Find(*t, Id(item->hItem)) : nullptr;
      if (n == nullptr) return FALSE;
      Apply(*n, *item);
      InvalidateRect(control, nullptr, TRUE);
      return TRUE;
    }
    case TVM_EDITLABELA: return EditLabel(control, *t, HTREEITEM(lParam));
    case TVM_GETEDITCONTROL: return LRESULT(t->edit);
    case TVM_ENDEDITLABELNOW: EndEdit(control, *t, wParam != 0); return TRUE;
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      return info ? LRESULT(HitTest(control, *t, info)) : 0;
    }
    case TVM_CREATEDRAGIMAGE: return LRESULT(DragImage(control, *t, Id(HTREEITEM(lParam))));
    case TVM_SORTCHILDREN: return SortChildren(control, *t, HTREEITEM(lParam), wParam != 0);
    case TVM_ENSUREVISIBLE: {
      Node* n = Find(*t, Id(HTREEITEM(lParam)));
      if (n == nullptr) return FALSE;
      // Opened first, since RowIndex finds no row for an item in a collapsed folder.
      for (uintptr_t up = n->parent; up; up = t->nodes.at(up).parent) t->nodes.at(up).expanded = true;
      InvalidateRect(control, nullptr, TRUE);
      ScrollToShow(control, *t, RowIndex(*t, Id(HTREEITEM(lParam))));
      return TRUE;
    }
    case WM_VSCROLL:
      // ScrollTo holds the result to the rows, so neither step needs a check at the ends.
      if (LOWORD(wParam) == SB_LINEUP) ScrollTo(control, *t, t->scroll - 1);
      if (LOWORD(wParam) == SB_LINEDOWN) ScrollTo(control, *t, t->scroll + 1);
      return 0;
    case WM_SETFONT:
      t->font = HFONT(wParam);
      if (lParam) InvalidateRect(control, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return LRESULT(t->font);
    case LABEL_EDIT_END:
      // A message from an editor that has been replaced or taken down is ignored. A nonzero wParam
      // drops the text.
      if (HWND(lParam) == t->edit) EndEdit(control, *t, wParam != 0);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: Press(control, *t, point, false); return 0;
    case WM_RBUTTONDOWN: Press(control, *t, point, true); return 0;
    case WM_LBUTTONDBLCLK: {
      TVHITTESTINFO hit = {point, 0, nullptr};
      if (!HitTest(control, *t, &hit) || !(hit.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON))) return 0;
      NMHDR hdr = {};
      // A nonzero answer from the parent prevents the toggle, and the item may be gone after the
      // call. On the button the first click has toggled already, so fast clicking toggles with
      // each click.
      if (!Notify(control, &hdr, NM_DBLCLK) && Find(*t, Id(hit.hItem)))
        Expand(control, *t, TVE_TOGGLE, hit.hItem);
      ScrollTo(control, *t, t->scroll);
      return 0;
    }
    case WM_KEYDOWN: Key(control, *t, wParam); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: InvalidateRect(control, nullptr, TRUE); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(control, *t); return 0;
    case WM_DESTROY:
      // Done here while the state still exists; WM_NCDESTROY frees it.
      if (t->edit) DestroyWindow(t->edit);
      t->edit = 0;
      break;
    case WM_NCDESTROY:
      delete t;
      // Cleared so that later messages take the default path instead of using the freed state.
      SetWindowLongPtrA(control, 0, 0);
      break;
    default: break;
  }
  return DefWindowProcA(control, message, wParam, lParam);
}

}  // namespace

// Reserves room for the one pointer that StateOf reads.
BOOL TreeViewRegisterClass() {
  return ComctlRegisterClass(WC_TREEVIEWA, TreeProc, sizeof(void*));
}
