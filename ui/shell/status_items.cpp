/*
 * Supplies the panes of the status bar and registers how each is made. Read-outs pass their
 * CurrentText to the pane on every refresh. Indicators compare their state and glyph cell with
 * what was last shown, ask for a repaint when either differs, and note the cell while drawing.
 * They read the active document, g_propBarState and the tool state, so they follow changes made
 * elsewhere without being told. CAppStatusBar::Create calls AddStatusItemKinds to make the kinds
 * known to the bars.
 */
#include "ui/shell/status_items.h"

#include <cstdio>
#include <iterator>
#include <new>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/tool_ids.h"
#include "foundation/res_string.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "raster/cache/tile_cache.h"
#include "tools/settings/bar_nib_list_commands.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/clock_items.h"
#include "ui/frame/toolbars/lock_key_item.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/options/app_globals.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_swatches.h"
#include "ui/shell/ui_helpers.h"

namespace {

constexpr UINT STR_FREE_SWAP = 5798;   // megabytes
constexpr UINT STR_MEMORY_USE = 5799;  // kilobytes
constexpr int GLYPH = 14;

// The string resource must hold a single conversion for a long long, such as %lld, as the value is
// passed in that type. Results longer than 127 characters are cut.
CString Formatted(UINT format, long long value) {
  char text[128];
  snprintf(text, sizeof text, ResLoadString(format), value);
  return text;
}

}  // namespace

// Both rectangles are 22 thick; only the length along the bar differs with its direction.
CSizedPaneItem::CSizedPaneItem(int along, int alongVertical) {
  horzRect = {0, 0, along, 22};
  vertRect = {0, 0, 22, alongVertical};
}

void CSizedPaneItem::Attach(CAppToolbar* owner, HFONT font) {
  // The length is measured before the base class attaches the item and set as the text width
  // afterwards: the height in a vertical orientation, else the width.
  const RECT r = RectFor(SIDE_OWN);
  const int length = SideIsVertical(orientation) ? r.bottom - r.top : r.right - r.left;
  CWideButtonItem::Attach(owner, font);
  SetTextWidth(length);
}

void CReadoutItem::Refresh() { SetText(CurrentText()); }

CStatusTextItem::CStatusTextItem() : CReadoutItem(330, 330) { updateGroups = 1; }

CString CStatusTextItem::CurrentText() const { return g_statusText; }

CString CFreeSwapItem::CurrentText() const {
  // The fraction is dropped: 157810688 bytes are 150.5 megabytes and show as 150. Before the
  // application object exists the read-out is 0.
  return Formatted(STR_FREE_SWAP, g_app ? (long long)(g_app->m_freeSwapBytes / 1048576.0) : 0);
}

CString CMemoryUseItem::CurrentText() const {
  return Formatted(STR_MEMORY_USE, (long long)(TileCacheUsage() / 1024));
}

CString CNibFileItem::CurrentText() const {
  if (g_currentToolId != TOOL_IMAGE_STAMP) return "";
  const char* path = GetToolState()->imagePath34531;
  // The name starts after the last separator of either sort: "nibs\set/star.bmp" gives "star.bmp".
  // A path without a separator is shown whole, and one that ends in a separator gives an empty
  // text.
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}

int CNibFileItem::OnButtonDown(UINT, int, int) {
  if (IsCustomizeDrag() || g_currentToolId != TOOL_IMAGE_STAMP) return 0;
  NibListCommand(CMD_NIB_LIST_BROWSE);
  return 1;
}

// An initial state of -1, as the object mode pane passes, equals none of that pane's states 1 to
// 4, so its first refresh always repaints.
CIndicatorItem::CIndicatorItem(UINT bitmap, int initial)
    : CSizedPaneItem(30, 25), m_bitmap(bitmap), m_state(initial) {}

void CIndicatorItem::Refresh() {
  const int state = CurrentState();
  // The state alone is not enough. The link and frame sequence states are flags stored by the last
  // UpdateIndicators, while the glyph cell is read from the document record itself, so the cell
  // can change when the state has not.
  if (state == m_state && IndicatorGlyphCell(m_bitmap) == m_drawnCell) return;
  m_state = state;
  Invalidate(TRUE);
}

void CIndicatorItem::Draw(CDC* dc) {
  if (!shown) return;
  CWideButtonItem::Draw(dc);
  RECT r;
  GetRect(&r, SIDE_OWN);
  m_drawnCell = IndicatorDrawGlyph(dc, m_bitmap, r);
}

int CLinkIndicatorItem::CurrentState() const { return g_propBarState.linkedPresent; }

int CFrameSeqIndicatorItem::CurrentState() const { return g_propBarState.frameSeqPresent; }

int CMaskIndicatorItem::CurrentState() const {
  const DocRecord* record = CurrentDocRecord();
  if (record == nullptr || record->mask == nullptr) return 0;
  return record->floating ? 2 : 1;
}

int CMaskModeIndicatorItem::CurrentState() const { return g_maskFromObjectsMode; }

int CObjectModeIndicatorItem::CurrentState() const {
  const CImageDocument* doc = GetActiveDocument();
  if (doc == nullptr) return 4;
  // Bit 1 counts only when bit 0 is set: flags 0 and 2 give state 2, flags 1 give 1 and flags 3
  // give 3. IndicatorGlyphCell maps the same flags to cells 0, 1 and 2, so states and cells must
  // not be mixed up.
  const int flags = doc->objectModeFlags;
  if (!(flags & 1)) return 2;
  return flags & 2 ? 3 : 1;
}

int IndicatorGlyphCell(UINT bitmap) {
  const DocRecord* record = CurrentDocRecord();
  switch (bitmap) {
    case BMP_INDICATOR_LINK: return record && record->linkedImage ? 0 : -1;
    case BMP_INDICATOR_MASK:
      return record && record->mask ? (record->floating ? 1 : 0) : -1;
    case BMP_INDICATOR_FRAME_SEQ: return record && record->frames ? 0 : -1;
    // The mode value is turned into a cell by its distance from 33275: 33275 gives cell 0 and
    // 33276 cell 1. A smaller value gives a negative cell, for which no glyph is drawn.
    case BMP_INDICATOR_MASK_MODE: return g_maskFromObjectsMode - 33275;
    case BMP_INDICATOR_OBJECT_MODE: {
      const CImageDocument* doc = GetActiveDocument();
      if (doc == nullptr) return -1;
      const int flags = doc->objectModeFlags;
      if (!(flags & 1)) return 0;
      return flags & 2 ? 2 : 1;
    }
    default: return -1;
  }
}

int IndicatorDrawGlyph(CDC* dc, UINT bitmap, const RECT& rect) {
  const int cell = IndicatorGlyphCell(bitmap);
  if (cell >= 0) {
    const HBITMAP strip = LoadResBitmap(bitmap);
    // The cell is answered even though nothing was drawn, so m_drawnCell matches at the next
    // refresh and the pane does not ask for a repaint in every cycle.
    if (strip == 0) return cell;
    const HDC screen = ::GetDC(0);
    const HDC memory = CreateCompatibleDC(screen);
    ::ReleaseDC(0, screen);
    const HGDIOBJ old = SelectObject(memory, strip);
    // Centres the glyph: a pane of 30 by 22 puts it 8 from the left and 4 from the top. Cell 2 is
    // copied from x = 28 of the strip.
    BitBlt(dc->m_hDC, rect.left + (rect.right - rect.left - GLYPH) / 2,
           rect.top + (rect.bottom - rect.top - GLYPH) / 2, GLYPH, GLYPH, memory, GLYPH * cell, 0,
           SRCCOPY);
    // The strip has to be out of the memory context before it is deleted, because GDI does not
    // delete a bitmap that is still selected.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(strip);
  }
  dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  return cell;
}

namespace {

template <class Item>
CBarItem* Create() {
  // Gives null instead of throwing when memory runs out.
  return new (std::nothrow) Item;
}

// Each row ties a pane's command to the function that makes its item. Scroll lock, clock and date
// are registered here without being in g_statusBarIds.
constexpr BarItemDesc STATUS_ITEMS[] = {
    {ID_PANE_STATUS_TEXT, 0, Create<CStatusTextItem>, 0, 0},
    {ID_PANE_FREE_SWAP, 0, Create<CFreeSwapItem>, 0, 0},
    {ID_PANE_MEMORY_USE, 0, Create<CMemoryUseItem>, 0, 0},
    {ID_PANE_NIB_FILE, 0, Create<CNibFileItem>, 0, 0},
    {ID_PANE_LINK, 0, Create<CLinkIndicatorItem>, 0, 0},
    {ID_PANE_FRAME_SEQ, 0, Create<CFrameSeqIndicatorItem>, 0, 0},
    {ID_PANE_MASK, 0, Create<CMaskIndicatorItem>, 0, 0},
    {ID_PANE_MASK_MODE, 0, Create<CMaskModeIndicatorItem>, 0, 0},
    {ID_PANE_OBJECT_MODE, 0, Create<CObjectModeIndicatorItem>, 0, 0},
    {ID_PANE_PAINT_SWATCH, 0, Create<CPaintSwatchItem>, 0, 0},
    {ID_PANE_PAPER_SWATCH, 0, Create<CPaperSwatchItem>, 0, 0},
    {ID_PANE_FILL_SWATCH, 0, Create<CFillSwatchItem>, 0, 0},
    {ID_PANE_CAPS_LOCK, 0, CreateCapsLockItem, 0, 0},
    {ID_PANE_NUM_LOCK, 0, CreateNumLockItem, 0, 0},
    {ID_PANE_SCROLL_LOCK, 0, CreateScrollLockItem, 0, 0},
    {ID_PANE_CLOCK, 0, CreateClockItem, 0, 0},
    {ID_PANE_DATE, 0, CreateDateItem, 0, 0},
};

}  // namespace

void AddStatusItemKinds() { AddBarItemKinds(STATUS_ITEMS, int(std::size(STATUS_ITEMS))); }

// A pane added to this list also needs a row in STATUS_ITEMS, which has one for every command
// named here; -1 is the divider between the two regions and not a command.
const int g_statusBarIds[] = {
    ID_PANE_CAPS_LOCK,   ID_PANE_NUM_LOCK,     ID_PANE_MEMORY_USE,  ID_PANE_FREE_SWAP,
    ID_PANE_OBJECT_MODE, ID_PANE_MASK_MODE,    ID_PANE_MASK,        ID_PANE_FRAME_SEQ,
    ID_PANE_LINK,        -1,                   ID_PANE_STATUS_TEXT, ID_PANE_PAINT_SWATCH,
    ID_PANE_PAPER_SWATCH, ID_PANE_FILL_SWATCH, ID_PANE_NIB_FILE,
};
const int g_statusBarIdCount = int(std::size(g_statusBarIds));
