/*
 * Runs colour drop-downs in two forms that share function names: an item window showing a grid of
 * palette colours, and an owner-drawn combo box. The item form keeps its own colour in an
 * allocated block in the window's user data and reads palette entries from the context as needed.
 * The combo form copies its colours into g_combos when attached and draws and selects from that
 * copy. In both, attaching comes first, commands and drawing find the state by window handle, and
 * ColorComboDetach releases it.
 */
#include "color/ui/color_combo.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "color/model_convert.h"
#include "color/pal_kind.h"
#include "color/ui/color_dialog.h"
#include "color/ui/color_swatch.h"
#include "platform/controls/controls.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "ui/controls/item_wnd.h"

namespace {

// Entry 0 is the drop-down's own colour, entry n the palette kind's n - 1.
struct ColorCombo {
  HWND combo;
  std::vector<ColorRec> entries;
};
std::vector<ColorCombo> g_combos;

// The pointer leads into g_combos, so it must not be kept across an attach or detach, which can
// move the records.
ColorCombo* Find(HWND combo) {
  for (ColorCombo& c : g_combos)
    if (c.combo == combo) return &c;
  return nullptr;
}

COLORREF ScreenColour(const ColorRec& colour) {
  ColorRec rgb = colour;
  // Stored and working copies drop the name pointer, so they never refer to a string held
  // elsewhere.
  rgb.name = nullptr;
  if (!ClrConvertPlain(&rgb, CLR_RGB, &colour)) return RGB(0, 0, 0);
  return CmsPackRgb(rgb);
}

// The item form's colour block, in the item's user data.
ColorRec* Block(HWND item) {
  return item ? reinterpret_cast<ColorRec*>(GetWindowLongPtrA(item, GWLP_USERDATA)) : nullptr;
}

bool RunColorDialog(ColorContext* context, HWND owner, const char* caption, ColorRec* colour,
                    uint32_t flags) {
  return ColorDialogRun(context, owner, caption, colour, nullptr, int(flags));
}

}  // namespace

// The item form opens its colour dialog through this pointer, so another function with the same
// signature can take its place.
bool (*g_colorComboDialog)(ColorContext*, HWND, const char*, ColorRec*, uint32_t) = RunColorDialog;

CItemListWnd* ColorComboAttach(ColorContext* context, HWND dialog, int id, const ColorRec* colour,
                               int, int moreButton) {
  ItemGridDesc desc = {};
  desc.drawFn = ColorComboDrawItem;
  desc.drawData = context;
  desc.cellSize = 16;
  // The two values differ only in the 1024 bit, which is set when moreButton is asked for.
  desc.flags = moreButton ? 1544 : 520;
  desc.itemCount = context ? PalKindCount(context, context->currentKind) : 0;
  desc.rows = 8;
  desc.columns = 5;
  if (!ItemWndAttach(&desc, dialog, id)) return nullptr;
  const HWND item = GetDlgItem(dialog, id);
  auto* block = static_cast<ColorRec*>(std::calloc(1, sizeof(ColorRec)));
  // Without a block the list still works from the palette; drawing and ColorComboSetColor check
  // for the missing block.
  if (block == nullptr) return ItemWndFromHandle(item);
  SetWindowLongPtrA(item, GWLP_USERDATA, LONG_PTR(block));
  if (colour) {
    *block = *colour;
    block->name = nullptr;
    ItemWndSetCurrent(item, ITEM_MORE);
  }
  return ItemWndFromHandle(item);
}

int ColorComboOnCommand(ColorContext* context, HWND dialog, WPARAM wParam, LPARAM,
                        const char* caption, ColorRec* colour, const RECT*, uint32_t flags) {
  const HWND item = GetDlgItem(dialog, LOWORD(wParam));
  if (ItemWndFromHandle(item) == nullptr || context == nullptr) return 0;
  const int value = ItemWndGetValue(item);
  ColorRec* block = Block(item);
  switch (HIWORD(wParam)) {
    case ITEM_WND_SELECT:
    case ITEM_WND_PICK: {
      ColorRec entry = {};
      // The caller's colour is written only after the entry has been read, so a failure leaves it
      // as it was.
      if (value < 0 || !PalKindEntry(context, context->currentKind, value, &entry, nullptr))
        return 0;
      entry.name = nullptr;
      *colour = entry;
      if (block) *block = entry;
      return 1;
    }
    case ITEM_WND_BEFORE_POPUP:
      // The current palette kind may have changed since attaching, so the count is renewed before
      // the list opens. The 0 returned says that no colour was chosen.
      ItemWndSetCount(item, PalKindCount(context, context->currentKind));
      return 0;
    case ITEM_WND_MORE: {
      if (value >= ITEM_SPECIAL) return 0;
      // Clearing the top bit keeps the flags non-negative when RunColorDialog casts them to int.
      const bool chosen = g_colorComboDialog(context, dialog, caption, colour, flags & 0x7FFFFFFFu);
      if (chosen && block) {
        *block = *colour;
        block->name = nullptr;
      }
      return chosen ? 1 : 0;
    }
    default: return 0;
  }
}

void ColorComboDrawItem(HWND item, HDC dc, int entry, const RECT* rect, void* context) {
  auto* ctx = static_cast<ColorContext*>(context);
  // Values below ITEM_SPECIAL stand for no palette entry, so the item's own block is drawn, or
  // nothing when it has none.
  if (entry < ITEM_SPECIAL) {
    if (const ColorRec* block = Block(item)) ColorSwatchDraw(ctx, dc, rect, block);
    return;
  }
  PalEntrySwatchDraw(dc, rect, entry, ctx);
}

int ColorComboAttach(ColorContext* context, HWND dialog, int id, const ColorRec* colour) {
  HWND combo = GetDlgItem(dialog, id);
  if (combo == 0) return 0;
  // Dropping an earlier record first keeps one record per handle; otherwise Find would return the
  // old colours.
  ColorComboDetach(dialog, id);
  // The colour is dereferenced here, so this form needs a non-null one, unlike the item form.
  ColorCombo c = {combo, {*colour}};
  c.entries[0].name = nullptr;
  if (context) {
    const int kind = context->currentKind;
    for (int n = 0, count = PalKindCount(context, kind); n < count; ++n) {
      ColorRec entry = {};
      // Entries that cannot be read are left out; the rows are made from the vector afterwards, so
      // row numbers and indices still agree.
      if (PalKindEntry(context, kind, n, &entry, nullptr)) {
        entry.name = nullptr;
        c.entries.push_back(entry);
      }
    }
  }
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  // One row is added per entry in vector order, because drawing and selection look colours up by
  // row number.
  for (size_t i = 0; i < c.entries.size(); ++i)
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(i));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  g_combos.push_back(c);
  return 1;
}

int ColorComboOnCommand(ColorContext*, HWND dialog, WPARAM wParam, LPARAM, ColorRec* colour) {
  if (HIWORD(wParam) != CBN_SELCHANGE) return 0;
  HWND combo = GetDlgItem(dialog, LOWORD(wParam));
  ColorCombo* c = Find(combo);
  if (c == nullptr) return 0;
  const LRESULT chosen = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // Row 0 is the colour the combo already had, so choosing it reports no change; a negative result
  // means no selection.
  if (chosen <= 0 || size_t(chosen) >= c->entries.size()) return 0;
  *colour = c->entries[size_t(chosen)];
  return 1;
}

int ColorComboSetColor(HWND dialog, int id, const ColorRec* colour) {
  HWND combo = GetDlgItem(dialog, id);
  // The item form takes the colour into its block and makes ITEM_MORE current; the combo form
  // overwrites entry 0 and selects that row. Both then repaint.
  if (ItemWndFromHandle(combo)) {
    ColorRec* block = Block(combo);
    if (block == nullptr) return 0;
    *block = *colour;
    block->name = nullptr;
    ItemWndSetCurrent(combo, ITEM_MORE);
    InvalidateRect(combo, nullptr, TRUE);
    return 1;
  }
  ColorCombo* c = Find(combo);
  if (c == nullptr) return 0;
  c->entries[0] = *colour;
  c->entries[0].name = nullptr;
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  InvalidateRect(combo, nullptr, FALSE);
  return 1;
}

BOOL ColorComboDrawItem(const DRAWITEMSTRUCT* item) {
  const ColorCombo* c = Find(item->hwndItem);
  if (c == nullptr) return FALSE;
  // An item number of -1 means no row, so the combo's own colour is shown. Larger numbers are held
  // to the last entry; entry 0 always exists, so the subtraction cannot wrap.
  const size_t index = item->itemID == UINT(-1) ? 0 : std::min<size_t>(item->itemID, c->entries.size() - 1);
  RECT swatch = item->rcItem;
  HBRUSH back = CreateSolidBrush((item->itemState & ODS_SELECTED) ? RGB(0, 0, 128) : RGB(255, 255, 255));
  FillRect(item->hDC, &item->rcItem, back);
  DeleteObject(back);
  // The inset leaves a two-pixel margin in which the navy selection colour stays visible around
  // the swatch.
  swatch.left += 2, swatch.top += 2, swatch.right -= 2, swatch.bottom -= 2;
  HBRUSH fill = CreateSolidBrush(ScreenColour(c->entries[index]));
  FillRect(item->hDC, &swatch, fill);
  DeleteObject(fill);
  HBRUSH edge = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(item->hDC, &swatch, edge);
  DeleteObject(edge);
  return TRUE;
}

// Call this while the dialog still has the control, since both the block and the record are found
// through its handle.
void ColorComboDetach(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  if (ItemWndFromHandle(combo)) {
    std::free(Block(combo));
    // With the user data cleared, a second detach frees a null pointer, which does nothing, and
    // later calls see no block.
    SetWindowLongPtrA(combo, GWLP_USERDATA, 0);
    return;
  }
  g_combos.erase(std::remove_if(g_combos.begin(), g_combos.end(),
                                [combo](const ColorCombo& c) { return c.combo == combo; }),
                 g_combos.end());
}
