/*
 * Builds a toolbar's window and measures, places, updates and paints the items of its current
 * button set. A set holds one twin of each slot, and SwitchOrientation swaps the twins when the
 * side changes. CalcFixedLayout settles the side and measures through CalcSize; LayoutInClient
 * runs the same LayoutItems with commit on to place and show the items. Idle updates enter at
 * OnUpdateCmdUI, which follows g_barContext to another set before it asks for command states.
 */
#include "ui/frame/toolbars/app_toolbar.h"

#include <algorithm>
#include <cstdint>

#include "foundation/res_string.h"
#include "foundation/sys_util.h"
#include "foundation/ui/ui_resources.h"
#include "framework/doc/frame.h"
#include "framework/wnd/fw_ids.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_registry.h"

IMPLEMENT_DYNAMIC(CAppToolbar, CControlBar)

int g_autoUpdateCmdUI = 1;
UINT g_updateGroupMask = 0;
CAppToolbar* g_openFlyoutBar = nullptr;
CAppToolbar* g_paneBar = nullptr;
CBarItem* g_customizeItem = nullptr;
int g_toolbarMargin = 0;
int g_floatingCaptions = 1;
int g_flybyPrompts = 1;
int g_barContext = 0;

namespace {

constexpr UINT STR_CONTEXT_TITLE = 21996;  // "%s: %s", the bar's name and the context's

}  // namespace

void CToolCmdUI::Enable(BOOL on) {
  // CCmdUI::DoUpdate reads this flag: once a handler has set the state, the item is not disabled
  // for want of a command handler.
  m_bEnableChanged = TRUE;
  item->Enable(on);
}
void CToolCmdUI::SetCheck(int check) { item->SetCheck(check); }
void CToolCmdUI::SetRadio(BOOL on) { item->SetCheck(on ? 1 : 0); }
void CToolCmdUI::SetText(const char* text) { item->SetText(text); }
void CToolCmdUI::SetValue(int value) { item->SetCommandValue(value); }

void DrawThickFocusFrame(HDC dc, RECT r) {
  for (int i = 0; i < 3 && r.right > r.left && r.bottom > r.top; ++i) {
    DrawFocusRect(dc, &r);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
}

CAppToolbar::CAppToolbar() : marginX(g_toolbarMargin), marginY(g_toolbarMargin) {
  buttonSets.InitHashTable(17);
}

CAppToolbar::~CAppToolbar() { DeleteSets(); }

BOOL CAppToolbar::Create(CFrameWnd* frame, int id, DWORD style, UINT windowId) {
  DWORD barStyle = style;
  if (OsHasNewShell()) barStyle |= CBRS_BORDER_3D;
  barStyle |= CBRS_FLYBY;
  if (windowId == 0xE800) barStyle |= CBRS_HIDE_INPLACE;
  dockSite = frame;
  if (!CControlBar::Create(frame, barStyle | WS_CHILD, windowId)) return FALSE;
  m_pDockSite = frame;
  SendMessage(WM_SETFONT, WPARAM(UiGetFont()), TRUE);
  SetBarId(id);
  if (IsListedBar()) AddToFrameList(this);
  FrameBarList* list = GetFrameBarList(frame);
  SetOwner(list ? list->owner : nullptr);
  return TRUE;
}

BOOL CAppToolbar::SetBarId(int id) {
  CAppToolbar* other = FindBarById(id, dockSite);
  if (other && other != this) return FALSE;
  barId = id;
  return TRUE;
}

// Each slot is deleted as a pair, whichever twin stands in the array. Pointers to held items would
// dangle, so they are cleared.
void CAppToolbar::DeleteSets() {
  ForEachButtonSet(buttonSets, [](int, CBarItemArray* set) {
    for (INT_PTR i = 0; i < set->GetSize(); ++i) BarItemPairDelete(set->GetAt(i));
    delete set;
  });
  buttonSets.RemoveAll();
  captureItem = nullptr;
  holdItem = nullptr;
  if (g_customizeItem) g_customizeItem = nullptr;
}

// A context of 0 stands for the current one. With BAR_CONTEXT_SETS and currentContext 5, no
// argument looks up key 5 and an argument of 7 key 7; without the flag both look up key 0.
CBarItemArray* CAppToolbar::GetCurrentSet(int context) {
  const int key = (barFlags & BAR_CONTEXT_SETS) ? (context ? context : currentContext) : 0;
  CBarItemArray* set = nullptr;
  return buttonSets.Lookup(key, set) ? set : nullptr;
}

int CAppToolbar::IndexOfItem(CBarItem* item) {
  CBarItemArray* set = GetCurrentSet();
  if (set == nullptr) return -1;
  for (INT_PTR i = 0; i < set->GetSize(); ++i)
    if (set->GetAt(i) == item) return int(i);
  return -1;
}

CBarItem* CAppToolbar::ItemFromPoint(int x, int y) {
  CBarItemArray* set = GetCurrentSet();
  if (set == nullptr) return nullptr;
  const POINT p = {x, y};
  for (INT_PTR i = 0; i < set->GetSize(); ++i) {
    RECT r;
    set->GetAt(i)->GetRect(&r, SIDE_OWN);
    if (PtInRect(&r, p)) return set->GetAt(i);
  }
  return nullptr;
}

void CAppToolbar::AttachItemPair(CBarItem* item) {
  for (CBarItem* twin : {item->horzTwin, item->vertTwin}) {
    if (twin == nullptr || twin->placed) continue;
    twin->Attach(this, UiGetFont());
    twin->placed = 1;
  }
  // Without a vertical twin the one item serves both directions and has to be told the bar's side.
  if (item->vertTwin == nullptr) item->SetOrientation(dockSide);
}

// Only the current set is turned. A twin put in is shown by the next committed layout, while the
// item taken out is hidden at once, because later layouts no longer reach it. dockSide must
// already hold the new side.
void CAppToolbar::SwitchOrientation(BOOL horizontal) {
  CBarItemArray* set = GetCurrentSet();
  if (set == nullptr) return;
  for (INT_PTR i = 0; i < set->GetSize(); ++i) {
    CBarItem* item = set->GetAt(i);
    CBarItem* twin = horizontal ? item->horzTwin : item->vertTwin;
    if (twin && twin != item) {
      set->SetAt(i, twin);
      if (item->placed) item->Show(FALSE);
      twin->SetOrientation(dockSide);
    } else {
      item->SetOrientation(dockSide);
    }
  }
}

BOOL CAppToolbar::SwitchContext() {
  const int context = g_barContext;
  if (context == currentContext) return FALSE;
  CString title;
  if (const CToolbarDesc* desc = FindToolbarDesc(barId)) {
    const CString format = ResLoadString(STR_CONTEXT_TITLE);
    const CString contextName = ResLoadString(UINT(context));
    title.Format(format.GetString(), desc->name.GetString(), contextName.GetString());
  }
  SetWindowText(title);
  if (IsFloating())
    if (CFrameWnd* floating = GetParentFrame()) floating->SetWindowText(title);
  // Fetched while currentContext still names the old context; its items are hidden here because
  // the layout of the new set never touches them.
  CBarItemArray* old = GetCurrentSet();
  if (old == nullptr) return FALSE;
  // A control of the old set may hold the focus, so the frame takes it before the control is
  // hidden.
  if (HWND focus = ::GetFocus(); focus && ::IsChild(m_hWnd, focus) && dockSite)
    dockSite->SetFocus();
  for (INT_PTR i = 0; i < old->GetSize(); ++i) old->GetAt(i)->Show(FALSE);
  currentContext = context;
  return TRUE;
}

CString CAppToolbar::GetBarTitle() const {
  if (barFlags & BAR_CONTEXT_SETS)
    if (const CToolbarDesc* desc = FindToolbarDesc(barId)) return desc->name;
  CString text;
  GetWindowText(text);
  return text;
}

void CAppToolbar::ApplyButtonSize() {
  // Sizes both twins in all sets, so a later change of side or context finds them right.
  ForEachButtonSet(buttonSets, [this](int, CBarItemArray* set) {
    for (INT_PTR i = 0; i < set->GetSize(); ++i)
      for (CBarItem* twin : {set->GetAt(i)->horzTwin, set->GetAt(i)->vertTwin})
        if (twin) twin->SetSize(buttonWidth, buttonHeight);
  });
}

void CAppToolbar::GetButtonSize(int& cx, int& cy) const {
  cx = buttonWidth;
  cy = buttonHeight;
}

// The height of the sample in the bar's font picks the smallest button class it fits.
void CAppToolbar::SetButtonSizeFromFont(int cx, int cy) {
  const HDC dc = ::GetDC(m_hWnd);
  const HGDIOBJ old = SelectObject(dc, HFONT(SendMessage(WM_GETFONT)));
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(dc, BAR_FONT_SAMPLE, 4, &extent);
  SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  const SIZE size = ButtonSizeForTextHeight(extent.cy, cx, cy);
  buttonWidth = size.cx;
  buttonHeight = size.cy;
}

SIZE ButtonSizeForTextHeight(int h, int cx, int cy) {
  // Wanted 24 by 22, a text of 21 keeps that size, 25 gives 32 by 30, and 31 or more gives 40 by
  // 38.
  if (h < cy) return {cx, cy};
  if (h <= 22) return {24, 22};
  if (h <= 30) return {32, 30};
  return {40, 38};
}

CBarItem* CAppToolbar::NextEnabledItem(CBarItem* start, BOOL forward) {
  CBarItemArray* set = GetCurrentSet();
  if (set == nullptr || set->GetSize() == 0) return nullptr;
  const int n = int(set->GetSize());
  const int from = std::max(IndexOfItem(start), 0);
  for (int step = 1; step < n; ++step) {
    // Going back adds n - step, which keeps the remainder from being negative: with 5 items from
    // index 1, forward tries 2, 3, 4, 0 and backward 0, 4, 3, 2. The start is tried last.
    CBarItem* item = set->GetAt((from + (forward ? step : n - step)) % n);
    if (item->CanTakeFocus() && item->IsEnabled()) return item;
  }
  return start && start->CanTakeFocus() && start->IsEnabled() ? start : nullptr;
}

CBarItem* CAppToolbar::FirstEnabledItem() {
  CBarItemArray* set = GetCurrentSet();
  for (INT_PTR i = 0; set && i < set->GetSize(); ++i)
    if (set->GetAt(i)->CanTakeFocus() && set->GetAt(i)->IsEnabled()) return set->GetAt(i);
  return nullptr;
}

namespace {

// The twin of a slot that stands on a bar of `side`.
CBarItem* TwinFor(CBarItem* slot, int side) {
  if (SideIsVertical(side) && slot->vertTwin) return slot->vertTwin;
  return slot->horzTwin ? slot->horzTwin : slot;
}

// One row of items from `index`: returns the continue flag of the next row.
int LayoutRow(CAppToolbar* bar, CBarItemArray& set, int cont, int& index, RECT& row,
              BOOL commit, int side) {
  // A row breaks after its last separator if it has one, else before the item that does not fit.
  // With widths 24, 24, separator 8 and 24, no margin and 60 of room, the fourth item reaches 80,
  // so the row ends after the separator with an extent of 48. A row broken inside a group returns
  // 0, which makes the next row stop after its first separator, so the rest of the group stands
  // alone.
  const int n = int(set.GetSize());
  const int room = (row.right - row.left) - bar->marginX;
  int x = bar->marginX, h = 0, extent = 0, breakAt = -1, end = n;
  for (int i = index; i < n; ++i) {
    CBarItem* item = TwinFor(set[i], side);
    RECT r;
    item->GetRect(&r, side);
    x += r.right - r.left;
    // The first item is taken however wide it is; otherwise index would not move and LayoutItems
    // would never end. A separator may overhang, as a trailing one does not count in the extent.
    if (x > room && i != index && !item->IsSeparator()) {
      end = breakAt >= 0 ? breakAt : i;
      break;
    }
    h = std::max(h, int(r.bottom - r.top));
    if (!item->IsSeparator()) {
      extent = x;
    } else {
      breakAt = i + 1;
      if (cont == 0) {
        end = i + 1;
        break;
      }
    }
  }
  if (commit) {
    int at = bar->marginX;
    for (int i = index; i < end; ++i) {
      CBarItem* item = TwinFor(set[i], side);
      if (!item->placed) bar->AttachItemPair(set[i]);
      RECT r;
      item->GetRect(&r, side);
      if (auto* button = dynamic_cast<CToolButtonItem*>(item))
        button->MoveTo(row.left + at, row.top);
      item->Show(TRUE);
      at += r.right - r.left;
    }
  }
  index = end;
  row.right = row.left + bar->marginX + extent;
  row.bottom = row.top + h;
  if (end == breakAt) {
    row.bottom += 4;
    return 1;
  }
  return 0;
}

}  // namespace

void CAppToolbar::LayoutItems(RECT& rect, BOOL commit, int side) {
  CBarItemArray* set = GetCurrentSet();
  if (set == nullptr || set->GetSize() == 0) {
    rect.right = rect.left + buttonWidth + 2 * marginX;
    rect.bottom = rect.top + buttonHeight + 2 * marginY;
    return;
  }
  const int n = int(set->GetSize());
  int widest = 0, cont = 1;
  RECT row = rect;
  // The second pass is needed when an item is wider than the rectangle: at a width of 7 without
  // margins, 24-pixel buttons give a widest row of 24, and the rows are measured again at 24.
  for (int pass = 0; pass < 2; ++pass) {
    if (rect.right - rect.left < widest) rect.right = rect.left + widest;
    int index = 0;
    cont = 1;
    row = rect;
    row.top = rect.top + marginY;
    row.bottom = row.top;
    while (index < n) {
      row.right = rect.right;
      row.bottom = 0x7FFF;
      cont = LayoutRow(this, *set, cont, index, row, commit, side);
      widest = std::max(widest, int(row.right - row.left));
      row.top = row.bottom;
    }
    if (rect.right - rect.left >= widest) break;
  }
  rect.right = rect.left + widest;
  // A last row that ends at a separator has already added 4 pixels below itself, which stand in
  // for the margin.
  rect.bottom = row.bottom + (cont ? 0 : marginY);
}

namespace {

constexpr int FIT_STEP = 7;
// No search goes wider than a window can be, whatever widths a damaged layout gave the items.
constexpr int FIT_WIDEST = 0x7FFF;

}  // namespace

void CAppToolbar::FitWidthToHeight(RECT& rect) {
  const int target = rect.bottom - rect.top;
  RECT oneRow = rect;
  oneRow.right = oneRow.left + FIT_WIDEST;
  LayoutItems(oneRow, FALSE, SIDE_FLOATING);
  const int oneRowWidth = oneRow.right - oneRow.left;
  for (int width = FIT_STEP;; width += FIT_STEP) {
    // LayoutItems overwrites the rectangle, so each step sets the width anew. Three 24 by 22
    // buttons without margins and a target of 50 are 66 high up to width 42; at 49 the result is
    // 48 by 44.
    rect.right = rect.left + width;
    LayoutItems(rect, FALSE, SIDE_FLOATING);
    if (rect.bottom - rect.top <= target || rect.right - rect.left >= oneRowWidth ||
        width >= FIT_WIDEST)
      return;
  }
}

void CAppToolbar::FitHeightToWidth(RECT& rect) {
  RECT given = rect;
  LayoutItems(given, FALSE, SIDE_FLOATING);
  const int height = given.bottom - given.top;
  for (int width = FIT_STEP; width <= FIT_WIDEST; width += FIT_STEP) {
    rect.right = rect.left + width;
    LayoutItems(rect, FALSE, SIDE_FLOATING);
    if (rect.bottom - rect.top <= height) return;
  }
  rect = given;
}

CSize CAppToolbar::CalcSize(int kind) {
  const bool vertical = SideIsVertical(kind);
  const RECT start = {0, 0, kind == SIDE_FLOATING ? floatWidthLimit : vertical ? 1 : 0x7FFFFFFF,
                      vertical ? 0x7FFFFFFF : 1};
  RECT result = start;
  // A docked bar takes the size of its largest set, so a change of context does not resize it.
  // LayoutItems finds the set by currentContext, which is therefore lent to each key and put back.
  if ((barFlags & BAR_CONTEXT_SETS) && kind != SIDE_FLOATING) {
    const int saved = currentContext;
    bool first = true;
    ForEachButtonSet(buttonSets, [&](int key, CBarItemArray*) {
      currentContext = key;
      RECT r = start;
      LayoutItems(r, FALSE, kind);
      const bool larger = vertical ? r.bottom - r.top > result.bottom - result.top
                                   : r.right - r.left > result.right - result.left;
      if (first || larger) result = r;
      first = false;
    });
    currentContext = saved;
  } else {
    LayoutItems(result, FALSE, kind);
  }
  // Held to the window system's coordinates, whatever sizes a damaged layout gave the items.
  const auto extent = [](LONG low, LONG high) {
    // Adds the inset of both edges that LayoutInClient takes off again: 48 pixels of items make a
    // bar 52 wide. In 64 bits, an edge of 0x7FFFFFFF plus 4 cannot overflow.
    return LONG(std::clamp<int64_t>(int64_t(high) - low + 2 * BAR_ITEM_INSET, 0, 32767));
  };
  return CSize(extent(result.left, result.right), extent(result.top, result.bottom));
}

// The side follows where the framework put the bar; the items turn with it.
CSize CAppToolbar::CalcFixedLayout(BOOL, BOOL horz) {
  int side = SIDE_FLOATING;
  if (!IsFloating()) {
    const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    side = (align & CBRS_ALIGN_BOTTOM) ? SIDE_BOTTOM : (align & CBRS_ALIGN_LEFT) ? SIDE_LEFT
         : (align & CBRS_ALIGN_RIGHT) ? SIDE_RIGHT : horz ? SIDE_TOP : SIDE_LEFT;
  }
  // Both fields are set before the items turn, because SwitchOrientation hands dockSide on to
  // them.
  if (side != dockSide) {
    prevDockSide = dockSide;
    dockSide = side;
    SwitchOrientation(!SideIsVertical(side));
  }
  return CalcSize(side == SIDE_FLOATING ? SIDE_FLOATING : horz ? SIDE_TOP : SIDE_LEFT);
}

void CAppToolbar::LayoutInClient() {
  CRect client;
  GetClientRect(client);
  if (client.IsRectEmpty()) return;
  client.DeflateRect(BAR_ITEM_INSET, BAR_ITEM_INSET);
  RECT r = client;
  LayoutItems(r, TRUE, dockSide);
}

void CAppToolbar::RelayoutBar() {
  SwitchOrientation(!IsVertical());
  LayoutInClient();
  Invalidate(FALSE);
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
}

void CAppToolbar::UpdateItems(CFrameWnd* target, BOOL disableIfNoHandler) {
  if (target == nullptr) return;
  CBarItemArray* set = GetCurrentSet();
  if (set == nullptr) return;
  CToolCmdUI state;
  state.m_nIndexMax = UINT(set->GetSize());
  for (INT_PTR i = 0; i < set->GetSize(); ++i) {
    CBarItem* item = set->GetAt(i);
    if (!item->placed || item->IsSeparator()) continue;
    state.item = item;
    state.m_nIndex = UINT(i);
    state.m_nID = item->GetCommandId();
    // One state object serves all slots, so the flag is cleared each time; else a handler's answer
    // for one item would count for the next.
    state.m_bEnableChanged = FALSE;
    // While customising, items show enabled and unchecked and no handler is asked. Otherwise, with
    // idle updates off, the group mask chooses: 0x4 takes an item of groups 0x6 but not one of
    // 0x3, and 0 takes them all.
    if (g_barCustomizeMode) {
      item->Enable(TRUE);
      item->SetCheck(0);
    } else if (g_autoUpdateCmdUI || (item->updateGroups & g_updateGroupMask) ||
               g_updateGroupMask == 0) {
      state.DoUpdate(target, disableIfNoHandler);
      item->Refresh();
    }
  }
}

void CAppToolbar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  if ((barFlags & BAR_CONTEXT_SETS) && SwitchContext()) RelayoutBar();
  // A bar whose control has the focus is left alone, as an update may set an item's text or value
  // under the user's hands.
  const HWND focus = ::GetFocus();
  if (g_autoUpdateCmdUI && !(focus && ::IsChild(m_hWnd, focus)))
    UpdateItems(target, disableIfNoHandler);
}

bool CAppToolbar::DrawItems(CDC* dc, const RECT& clip) {
  CBarItemArray* set = GetCurrentSet();
  return set && DrawItemsOf(*set, dc, clip);
}

bool CAppToolbar::DrawItemsOf(const CBarItemArray& set, CDC* dc, const RECT& clip) {
  bool customizeDrawn = false;
  for (INT_PTR i = 0; i < set.GetSize(); ++i) {
    CBarItem* item = set.GetAt(i);
    RECT r, common;
    item->GetRect(&r, SIDE_OWN);
    if (!IntersectRect(&common, &r, &clip)) continue;
    item->Draw(dc);
    if (item == g_customizeItem) customizeDrawn = true;
  }
  return customizeDrawn;
}

// Through a memory bitmap of the clip box when one can be had.
void CAppToolbar::DoPaint(CDC* dc) {
  RECT clip;
  GetClipBox(dc->m_hDC, &clip);
  const int w = clip.right - clip.left, h = clip.bottom - clip.top;
  HDC target = dc->m_hDC;
  // Made from the paint context, since a bitmap compatible with a new memory context would be
  // monochrome.
  HBITMAP bitmap = w > 0 && h > 0 ? CreateCompatibleBitmap(dc->m_hDC, w, h) : 0;
  HDC mem = bitmap ? CreateCompatibleDC(dc->m_hDC) : 0;
  HGDIOBJ oldBitmap = 0;
  if (mem) {
    oldBitmap = SelectObject(mem, bitmap);
    // Shifts the origin so that items draw at client coordinates: with a clip box from x = 100,
    // pixel 100 lands in column 0.
    SetViewportOrgEx(mem, -clip.left, -clip.top, nullptr);
    target = mem;
  }
  CDC paint;
  paint.Attach(target);
  paint.FillSolidRect(&clip, GetSysColor(COLOR_BTNFACE));
  CRect rect;
  GetClientRect(rect);
  DrawBorders(&paint, rect);
  const bool customizeDrawn = DrawItems(&paint, clip);
  // Detached before paint leaves scope, since a CDC's destructor deletes the context it still
  // holds.
  paint.Detach();
  if (mem) {
    SetViewportOrgEx(mem, 0, 0, nullptr);
    BitBlt(dc->m_hDC, clip.left, clip.top, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBitmap);
    DeleteDC(mem);
  }
  if (bitmap) DeleteObject(bitmap);
  // customizeDrawn also means that g_customizeItem is not null. The frame goes on the target
  // itself, over the copied picture.
  if (g_barCustomizeMode && customizeDrawn) g_customizeItem->DrawDragFrame(dc);
}

void CAppToolbar::PostNcDestroy() {
  // A listed bar frees itself here, and an unlisted one without auto-delete is left to its holder.
  // No member may be used after either deletion.
  const bool listed = RemoveFromFrameList(this);
  if (m_bAutoDelete) return CControlBar::PostNcDestroy();
  if (listed) delete this;
}
