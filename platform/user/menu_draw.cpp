// Menu layout and pictures in the classic scheme: items in the menu font on the menu colour,
// the selection in the highlight colours, grey items embossed, check marks and sub-menu arrows,
// shortcut texts in a column of their own, etched separators, pop-ups in a raised frame, and
// owner-drawn items through WM_MEASUREITEM and WM_DRAWITEM.
#include <algorithm>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/frame_draw.h"
#include "platform/user/menu_internal.h"
#include "platform/user/metrics.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

// LayoutColumns starts the items this far in and adds it again at the far side, so it must not be
// smaller than the edge MenuDrawPopup draws, or items would paint over that edge.
constexpr int POPUP_FRAME = 3;   // the raised edge and a pixel of menu colour inside it
constexpr int SEPARATOR_HEIGHT = 8;
constexpr int BAR_PAD = 6;       // on each side of a bar item's text
constexpr int SHORTCUT_GAP = 16;  // between the longest text and the shortcut column
constexpr int ARROW_WIDTH = 12;  // the column of the sub-menu arrow
constexpr int BUTTON_WIDTH = 16;  // the buttons of a maximised child in a bar

// Measuring and drawing of labels share these flags, so the widths agree: without DT_NOPREFIX an
// '&' is taken as the mnemonic's underline and adds no width.
constexpr UINT TEXT_FORMAT = DT_SINGLELINE | DT_VCENTER | DT_LEFT;

// Made on the first call and kept for the life of the process. All threads share it, so callers
// select it and put the old font back, but must not delete it.
HFONT MenuFont() {
  static HFONT font =
      CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
  return font;
}

int ItemHeight() { return GetSystemMetrics(SM_CYMENU) - 1; }
// Pop-up texts begin after this column whether or not an item has a mark, which keeps them
// aligned.
int CheckWidth() { return GetSystemMetrics(SM_CXMENUCHECK) + 6; }

// These handles are small constants, not GDI objects, so they are told apart here before a size is
// looked up or a picture is copied.
bool IsMbarButton(HBITMAP b) {
  return b == HBMMENU_MBAR_RESTORE || b == HBMMENU_MBAR_MINIMIZE || b == HBMMENU_MBAR_CLOSE ||
         b == HBMMENU_MBAR_CLOSE_D || b == HBMMENU_MBAR_MINIMIZE_D;
}

// The text before the tab and the shortcut after it.
std::string Label(const MenuItem& item) { return item.text.substr(0, item.text.find('\t')); }
// Both halves split at the first tab: "&Open\tCtrl+O" gives the label "&Open" and the shortcut
// "Ctrl+O". Without a tab the label is the whole text and the shortcut is empty.
std::string Shortcut(const MenuItem& item) {
  const size_t tab = item.text.find('\t');
  return tab == std::string::npos ? "" : item.text.substr(tab + 1);
}

// A context for measuring in the menu font; released by its destructor.
class MeasureDc {
 public:
  // dc_ must stay declared before old_: members are initialised in that order, and SelectObject
  // needs the finished context.
  MeasureDc() : dc_(CreateCompatibleDC(0)), old_(SelectObject(dc_, MenuFont())) {}
  ~MeasureDc() {
    // The shared menu font has to leave the context before the context is deleted.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  int Width(const std::string& text) const {
    if (text.empty()) return 0;
    RECT r = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only extends the rectangle, which starts at 0, so its right
    // edge is the width.
    DrawTextA(dc_, text.c_str(), -1, &r, TEXT_FORMAT | DT_CALCRECT);
    return r.right;
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// The layer's own handles get fixed sizes and real bitmaps are asked for theirs. A failed look-up
// gives 0 by 0, so in a pop-up such an item still gets the normal item height.
SIZE BitmapSize(HBITMAP bitmap) {
  if (IsMbarButton(bitmap)) return {BUTTON_WIDTH, ItemHeight() - 4};
  if (bitmap == HBMMENU_SYSTEM) return {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)};
  BITMAP bm = {};
  if (!GetObjectA(bitmap, sizeof bm, &bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

// The size an owner-drawn item's owner gives it, asked once: kept in the menu and in the copy.
SIZE OwnerSize(HWND owner, HMENU menu, int index, MenuItem& item) {
  // `item` belongs to the layout's copy. Setting the flag there spares a second message when
  // LayoutColumns asks again for the height, and MenuStoreMeasure keeps the size for later copies
  // of the menu.
  if (item.measured) return item.ownerSize;
  MEASUREITEMSTRUCT mi = {};
  mi.CtlType = ODT_MENU;
  mi.itemID = (item.flags & MF_POPUP) ? (UINT)item.sub : (UINT)item.id;
  // Preset before the message, so an owner that sets just the width gets a normal item height.
  // With no owner the item is 0 wide and this high, and counts as measured all the same.
  mi.itemHeight = (UINT)ItemHeight();
  mi.itemData = item.data;
  if (owner) SendMessageA(owner, WM_MEASUREITEM, 0, (LPARAM)&mi);
  // Clamped while still unsigned: a width of 0xFFFFFFFF becomes 32767 instead of turning into -1
  // as a LONG.
  const SIZE size = {(LONG)std::min<UINT>(mi.itemWidth, 0x7FFF),
                     (LONG)std::min<UINT>(mi.itemHeight, 0x7FFF)};
  MenuStoreMeasure(menu, index, size);
  item.measured = true;
  item.ownerSize = size;
  return size;
}

void Fill(HDC dc, const RECT& r, int color) {
  if (!IsRectEmpty(&r)) FillRect(dc, &r, GetSysColorBrush(color));
}

// Text in a colour, or embossed for a grey item that is not selected.
void Text(HDC dc, const std::string& text, RECT r, UINT format, int color, bool emboss) {
  if (text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  // The light copy, one pixel right and down, has to come first: the shadow-coloured text then
  // covers it and leaves a light rim. The caller's colour is not used in this case.
  if (emboss) {
    RECT shifted = r;
    OffsetRect(&shifted, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text.c_str(), -1, &shifted, format);
    color = COLOR_BTNSHADOW;
  }
  SetTextColor(dc, GetSysColor(color));
  DrawTextA(dc, text.c_str(), -1, &r, format);
}

// The check mark and the sub-menu arrow, drawn pixel by pixel in a colour.
constexpr const char* CHECK_MARK[7] = {
    "......x", ".....xx", "x...xxx", "xx.xxx.", "xxxxx..", ".xxx...", "..x....",
};

// Paints just the 'x' cells and leaves the background under the others. A row ends at its
// terminating null, so rows may differ in length.
void Glyph(HDC dc, int x, int y, const char* const* rows, int count, COLORREF color) {
  for (int j = 0; j < count; ++j)
    for (int i = 0; rows[j][i]; ++i)
      if (rows[j][i] == 'x') SetPixelV(dc, x + i, y + j, color);
}

void Arrow(HDC dc, const RECT& r, COLORREF color) {
  const int x = r.right - ARROW_WIDTH + 2, cy = (r.top + r.bottom) / 2;
  const HBRUSH brush = CreateSolidBrush(color);
  // Four one-pixel columns, 7, 5, 3 and 1 pixels high around the middle, make a triangle that
  // points right.
  for (int i = 0; i < 4; ++i) {
    const RECT line = {x + i, cy - 3 + i, x + i + 1, cy + 4 - i};
    FillRect(dc, &line, brush);
  }
  DeleteObject(brush);
}

void Bitmap(HDC dc, HBITMAP bitmap, int x, int y) {
  BITMAP bm = {};
  if (!GetObjectA(bitmap, sizeof bm, &bm)) return;
  const HDC mem = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  // A bitmap can be selected into one memory context at a time, so the item's bitmap is released
  // here for its next use.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void MbarButton(HDC dc, HBITMAP b, const RECT& r) {
  // Only the left edge of `r` sets the horizontal place; the width is fixed. Two pixels stay free
  // above and below, which matches the height BitmapSize reports.
  RECT button = {r.left, r.top + 2, r.left + BUTTON_WIDTH, r.bottom - 2};
  UINT state = DFCS_CAPTIONCLOSE;
  if (b == HBMMENU_MBAR_RESTORE) state = DFCS_CAPTIONRESTORE;
  if (b == HBMMENU_MBAR_MINIMIZE || b == HBMMENU_MBAR_MINIMIZE_D) state = DFCS_CAPTIONMIN;
  if (b == HBMMENU_MBAR_CLOSE_D || b == HBMMENU_MBAR_MINIMIZE_D) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &button, DFC_CAPTION, state);
}

// The small icon of `window` (its own, else its class's), or a small window for one without.
void SystemIcon(HDC dc, HWND window, int x, int y) {
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  // Small icons are tried before big ones, and the window's before its class's. A big icon is
  // scaled down by DrawIconEx; if drawing fails, the plain window below is used too.
  HICON icon = (HICON)SendMessageA(window, WM_GETICON, ICON_SMALL, 0);
  if (icon == 0) icon = (HICON)GetClassLongPtrA(window, GCL_HICONSM);
  if (icon == 0) icon = (HICON)SendMessageA(window, WM_GETICON, ICON_BIG, 0);
  if (icon == 0) icon = (HICON)GetClassLongPtrA(window, GCL_HICON);
  if (icon && DrawIconEx(dc, x, y, icon, cx, cy, 0, 0, DI_NORMAL)) return;
  // For a 16 by 16 icon this is a 14 by 12 frame with three rows of caption colour and the window
  // colour beneath.
  const RECT outline = {x + 1, y + 2, x + cx - 1, y + cy - 2};
  Fill(dc, outline, COLOR_WINDOWFRAME);
  Fill(dc, {outline.left + 1, outline.top + 1, outline.right - 1, outline.top + 4}, COLOR_ACTIVECAPTION);
  Fill(dc, {outline.left + 1, outline.top + 4, outline.right - 1, outline.bottom - 1}, COLOR_WINDOW);
}

void Separator(HDC dc, const RECT& r) {
  // A separator from 3 to 11 has its middle at 7, so the dark line is row 6 and the light one row
  // 7.
  const int y = (r.top + r.bottom) / 2 - 1;
  Fill(dc, {r.left + 1, y, r.right - 1, y + 1}, COLOR_BTNSHADOW);
  Fill(dc, {r.left + 1, y + 1, r.right - 1, y + 2}, COLOR_BTNHIGHLIGHT);
}

void OwnerDraw(HDC dc, HWND owner, HMENU menu, const MenuItem& item, const RECT& r, bool selected,
               bool full) {
  DRAWITEMSTRUCT di = {};
  di.CtlType = ODT_MENU;
  di.itemID = (item.flags & MF_POPUP) ? (UINT)item.sub : (UINT)item.id;
  // The state bits are filled in for either action, so the owner can draw from them alone.
  di.itemAction = full ? ODA_DRAWENTIRE : ODA_SELECT;
  if (selected) di.itemState |= ODS_SELECTED;
  if (item.flags & MF_GRAYED) di.itemState |= ODS_GRAYED;
  if (item.flags & MF_DISABLED) di.itemState |= ODS_DISABLED;
  if (item.flags & MF_CHECKED) di.itemState |= ODS_CHECKED;
  di.hwndItem = (HWND)menu;
  di.hDC = dc;
  di.rcItem = r;
  di.itemData = item.data;
  // Only the colours are prepared, so plain text output by the owner follows the selection. The
  // rectangle is not filled here; its background is the owner's to paint.
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (owner) SendMessageA(owner, WM_DRAWITEM, 0, (LPARAM)&di);
}

// The column layout of a pop-up: items run down a column until a break starts the next.
void LayoutColumns(HWND owner, HMENU menu, MenuLayout* out) {
  MeasureDc measure;
  // A reference, not a copy: the sizes OwnerSize notes in the items have to stay in the layout.
  std::vector<MenuItem>& items = out->items;
  out->rects.assign(items.size(), RECT{0, 0, 0, 0});
  int x = POPUP_FRAME, bottom = POPUP_FRAME;
  size_t first = 0;
  // Each pass lays out one column. The search for its end starts after `first`, so a break flag on
  // the column's own first item cannot make it empty and stall the loop: with five items and a
  // break on index 3, the columns are 0 to 2 and 3 to 4.
  while (first < items.size()) {
    // One column: its items, their widest text and shortcut.
    size_t end = first + 1;
    while (end < items.size() && !(items[end].flags & (MF_MENUBREAK | MF_MENUBARBREAK))) ++end;
    int label = 0, shortcut = 0, owned = 0, arrow = 0;
    for (size_t i = first; i < end; ++i) {
      MenuItem& it = items[i];
      // Owner-drawn widths are kept apart because such an item gets the whole row, with no check,
      // shortcut or arrow column added.
      if (it.flags & MF_OWNERDRAW)
        owned = std::max(owned, (int)OwnerSize(owner, menu, (int)i, it).cx);
      else if (it.flags & MF_BITMAP) label = std::max<int>(label, BitmapSize(it.bitmap).cx);
      else if (!(it.flags & MF_SEPARATOR)) label = std::max(label, measure.Width(Label(it)));
      shortcut = std::max(shortcut, measure.Width(Shortcut(it)));
      if (it.flags & MF_POPUP) arrow = ARROW_WIDTH;
    }
    const int textWidth = label + (shortcut ? SHORTCUT_GAP + shortcut : 0);
    // The arrow's column is reserved even when no item has a sub-menu. With a check column of 19,
    // a label of 60 and a shortcut of 40, the text takes 60 + 16 + 40 = 116 and the column 19 +
    // 116 + 12 = 147, unless an owner-drawn item is wider.
    const int width = std::max(owned, CheckWidth() + textWidth + std::max(arrow, ARROW_WIDTH));
    if (first == 0) out->shortcutLeft = CheckWidth() + label + SHORTCUT_GAP;
    int y = POPUP_FRAME;
    for (size_t i = first; i < end; ++i) {
      MenuItem& it = items[i];
      int h = ItemHeight();
      if (it.flags & MF_SEPARATOR) h = SEPARATOR_HEIGHT;
      else if (it.flags & MF_OWNERDRAW) h = OwnerSize(owner, menu, (int)i, it).cy;
      else if (it.flags & MF_BITMAP) h = std::max<int>(h, BitmapSize(it.bitmap).cy + 2);
      out->rects[i] = {x, y, x + width, y + h};
      y += h;
    }
    // The tallest column sets the height of the pop-up.
    bottom = std::max(bottom, y);
    x += width;
    first = end;
    // MenuDrawPopup draws the line in these two pixels, just left of the new column; MF_MENUBREAK
    // starts a column without them.
    if (first < items.size() && (items[first].flags & MF_MENUBARBREAK)) x += 2;  // the line
  }
  out->size = {x + POPUP_FRAME, bottom + POPUP_FRAME};
}

// A pop-up item in its rectangle: check mark or its bitmaps, text and shortcut, sub-menu arrow.
void PopupItem(HDC dc, const MenuLayout& layout, const MenuItem& item, const RECT& r,
               bool selected) {
  // The mouse can select a separator, so it returns before the highlight is filled in.
  if (item.flags & MF_SEPARATOR) {
    Fill(dc, r, COLOR_MENU);
    Separator(dc, r);
    return;
  }
  Fill(dc, r, selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  const bool grey = (item.flags & MF_GRAYED) != 0;
  // A selected grey item is drawn flat in the grey colour; an unselected one is embossed, where
  // Text puts in its own colours.
  const int color = selected ? (grey ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT) : COLOR_MENUTEXT;
  const bool emboss = grey && !selected;
  const int cy = (r.top + r.bottom) / 2;
  // An item may have a bitmap for its unchecked state as well. A checked item without a bitmap for
  // that state gets the built-in check mark.
  const HBITMAP mark = (item.flags & MF_CHECKED) ? item.checked : item.unchecked;
  if (mark) {
    const SIZE s = BitmapSize(mark);
    Bitmap(dc, mark, r.left + (CheckWidth() - s.cx) / 2, cy - s.cy / 2);
  } else if (item.flags & MF_CHECKED) {
    // As with embossed text, the light copy goes first and the mark is drawn over it, one pixel up
    // and left.
    if (emboss) Glyph(dc, r.left + 5, cy - 2, CHECK_MARK, 7, GetSysColor(COLOR_BTNHIGHLIGHT));
    Glyph(dc, r.left + 4, cy - 3, CHECK_MARK, 7, GetSysColor(emboss ? COLOR_BTNSHADOW : color));
  }
  if (item.flags & MF_BITMAP) {
    const SIZE s = BitmapSize(item.bitmap);
    const RECT place = {r.left + CheckWidth(), r.top, r.right, r.bottom};
    if (IsMbarButton(item.bitmap)) MbarButton(dc, item.bitmap, place);
    else Bitmap(dc, item.bitmap, place.left, cy - s.cy / 2);
  } else {
    const RECT text = {r.left + CheckWidth(), r.top, r.right - ARROW_WIDTH, r.bottom};
    Text(dc, Label(item), text, TEXT_FORMAT, color, emboss);
    const RECT shortcut = {r.left + layout.shortcutLeft, r.top, r.right - ARROW_WIDTH, r.bottom};
    // DT_NOPREFIX shows an '&' in a shortcut as it stands.
    Text(dc, Shortcut(item), shortcut, TEXT_FORMAT | DT_NOPREFIX, color, emboss);
  }
  if (item.flags & MF_POPUP) Arrow(dc, r, GetSysColor(emboss ? COLOR_BTNSHADOW : color));
}

void BarItem(HDC dc, const MenuItem& item, const RECT& r, bool selected) {
  Fill(dc, r, selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  // In a bar a separator is merely a blank gap of BAR_PAD pixels.
  if (item.flags & MF_SEPARATOR) return;
  if (item.flags & MF_BITMAP) {
    const SIZE s = BitmapSize(item.bitmap);
    const int y = (r.top + r.bottom) / 2 - s.cy / 2;
    if (IsMbarButton(item.bitmap)) MbarButton(dc, item.bitmap, r);
    else if (item.bitmap == HBMMENU_SYSTEM) SystemIcon(dc, (HWND)item.data, r.left + 2, y);
    else Bitmap(dc, item.bitmap, r.left + 2, y);
    return;
  }
  const bool grey = (item.flags & MF_GRAYED) != 0;
  const int color = selected ? (grey ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT) : COLOR_MENUTEXT;
  // MenuLayoutBar added BAR_PAD on both sides of the text, so centring leaves that margin. A
  // shortcut text is not shown in a bar.
  Text(dc, Label(item), r, TEXT_FORMAT | DT_CENTER, color, grey && !selected);
}

}  // namespace

bool MenuLayoutPopup(HWND owner, HMENU menu, MenuLayout* out) {
  // The layout is a snapshot: it can be used while the owner is sent messages, and later changes
  // to the menu do not show until it is laid out again.
  if (!MenuCopyItems(menu, &out->items, &out->system)) return false;
  LayoutColumns(owner, menu, out);
  return true;
}

bool MenuLayoutBar(HWND owner, HMENU menu, const RECT& bar, MenuLayout* out) {
  // Painting and the tracking's hit tests both use this function, so what is drawn and what is
  // clicked agree as long as they pass the same strip.
  if (!MenuCopyItems(menu, &out->items, &out->system)) return false;
  MeasureDc measure;
  std::vector<MenuItem>& items = out->items;
  std::vector<int> widths(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    MenuItem& it = items[i];
    if (it.flags & MF_OWNERDRAW) widths[i] = OwnerSize(owner, menu, (int)i, it).cx;
    else if (it.flags & MF_BITMAP)
      widths[i] = BitmapSize(it.bitmap).cx + (IsMbarButton(it.bitmap) ? 2 : 4);
    else if (it.flags & MF_SEPARATOR) widths[i] = BAR_PAD;
    else widths[i] = measure.Width(Label(it)) + 2 * BAR_PAD;
  }
  // Items run from the left; the first MF_HELP item and those after it end at the right.
  size_t right = items.size();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].flags & MF_HELP) {
      right = i;
      break;
    }
  out->rects.assign(items.size(), RECT{0, 0, 0, 0});
  int x = bar.left;
  for (size_t i = 0; i < right; ++i) {
    out->rects[i] = {x, bar.top, x + widths[i], bar.bottom};
    x += widths[i];
  }
  // Goes backwards, since `x` is the right edge of the item being placed. In a strip from 0 to 300
  // with widths 40, 50 and 60 and MF_HELP on the third, the items lie at 0 to 40, 40 to 90 and 240
  // to 300. Nothing wraps to a second row.
  x = bar.right;
  for (size_t i = items.size(); i > right; --i) {
    x -= widths[i - 1];
    out->rects[i - 1] = {x, bar.top, x + widths[i - 1], bar.bottom};
  }
  out->size = {bar.right - bar.left, bar.bottom - bar.top};
  return true;
}

void MenuDrawItem(HDC dc, HWND owner, HMENU menu, const MenuLayout& layout, int index,
                  bool selected, bool bar, bool full) {
  // An index of -1, meaning no selection, is accepted and draws nothing.
  if (index < 0 || (size_t)index >= layout.items.size()) return;
  const MenuItem& item = layout.items[(size_t)index];
  const RECT& r = layout.rects[(size_t)index];
  // Only the font is put back afterwards; text colours and background mode stay changed in the
  // caller's context.
  const HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  if (item.flags & MF_OWNERDRAW) OwnerDraw(dc, owner, menu, item, r, selected, full);
  else if (bar) BarItem(dc, item, r, selected);
  else PopupItem(dc, layout, item, r, selected);
  SelectObject(dc, oldFont);
}

void MenuDrawPopup(HDC dc, HWND owner, HMENU menu, const MenuLayout& layout, int selected) {
  RECT r = {0, 0, layout.size.cx, layout.size.cy};
  // BF_ADJUST shrinks `r` to the inside of the edge, so the fill and the column lines below leave
  // the edge alone.
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  Fill(dc, r, COLOR_MENU);
  for (size_t i = 0; i < layout.items.size(); ++i) {
    // Item 0 is left out because LayoutColumns makes room for a line only between columns.
    if (i > 0 && (layout.items[i].flags & MF_MENUBARBREAK)) {
      const int x = layout.rects[i].left - 2;
      Fill(dc, {x, r.top, x + 1, r.bottom}, COLOR_BTNSHADOW);
      Fill(dc, {x + 1, r.top, x + 2, r.bottom}, COLOR_BTNHIGHLIGHT);
    }
    MenuDrawItem(dc, owner, menu, layout, (int)i, (int)i == selected, false, true);
  }
}

void MenuBarPaint(HWND window, HDC dc, const RECT& bar) {
  // Filled before the menu is looked at, so the strip is blank rather than stale if the layout
  // fails.
  Fill(dc, bar, COLOR_MENU);
  const HMENU menu = GetMenu(window);
  MenuLayout layout;
  if (!MenuLayoutBar(window, menu, bar, &layout)) return;
  const int selected = MenuTrackedBarItem(window);
  // Items past the end of the strip are cut off.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
  for (size_t i = 0; i < layout.items.size(); ++i)
    MenuDrawItem(dc, window, menu, layout, (int)i, (int)i == selected, true, true);
  // Also undoes the text colours and background mode the items left behind, along with the
  // clipping.
  RestoreDC(dc, saved);
}
