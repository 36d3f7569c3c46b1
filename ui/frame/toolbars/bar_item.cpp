/*
 * Implements what toolbar items have in common: a rectangle for each orientation, the choice
 * between them, sizing, moving, storing and repainting. Attaching links an item to its bar, hides
 * it, hands over the font and sizes it from its own rectangle; button-like items run that step
 * first and then set their enabled state. Prompt and tooltip share one string resource, split at
 * its first newline. Three globals, together with the Alt key, decide whether a press drags an
 * item.
 */
#include "ui/frame/toolbars/bar_item.h"

#include <new>

#include "platform/gdi/dc.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "ui/frame/toolbars/app_toolbar.h"

int g_barAltDragEnabled = 1;
int g_barCustomizeLocked = 0;
int g_barCustomizeMode = 0;

// The destructor is protected, so a holder frees an item through this call and must not touch it
// afterwards.
void CBarItem::Delete() { delete this; }

// The bar's font goes to the item, and the item recomputes its geometry from the rectangle of
// its orientation; the orientation itself is the bar's to set.
void CBarItem::Attach(CAppToolbar* owner, HFONT font) {
  // Show, SetFont and SetSize are virtual: a derived item's overrides run here, before the rest of
  // its own Attach.
  bar = owner;
  Show(FALSE);
  SetFont(font);
  const RECT& r = RectFor(SIDE_OWN);
  SetSize(r.right - r.left, r.bottom - r.top);
}

void CBarItem::InitFromDesc(const BarItemDesc* from) {
  desc = from;
  commandId = from->commandId;
  glyphRow = from->glyphRow;
  glyphColumn = from->glyphColumn;
}

const RECT& CBarItem::RectFor(int side) const {
  // SIDE_OWN must be resolved first; the test below would take it for a horizontal side.
  if (side == SIDE_OWN) side = orientation;
  return SideIsVertical(side) ? vertRect : horzRect;
}

void CBarItem::GetRect(RECT* out, int side) const { *out = RectFor(side); }

void BarItemStringPart(UINT id, bool tooltip, CString& out) {
  // Emptied first, so that each early return leaves an empty result.
  out.Empty();
  if (id == 0) return;
  CString text;
  if (!text.LoadString(id)) return;
  // With "Open file\nOpen" the newline is at 9: Left(9) gives the prompt "Open file", Mid(10) the
  // tooltip "Open".
  const int newline = text.Find('\n');
  if (newline < 0) return;
  out = tooltip ? text.Mid(newline + 1) : text.Left(newline);
}

void CBarItem::GetPromptText(CString& out) const { BarItemStringPart(GetStringId(), false, out); }
void CBarItem::GetTooltipText(CString& out) const { BarItemStringPart(GetStringId(), true, out); }

void CBarItem::DrawDragFrame(CDC* dc) {
  if (!IsVisible()) return;
  RECT r;
  GetRect(&r, SIDE_OWN);
  DrawThickFocusFrame(dc->m_hDC, r);
}

// Stored always in the newest form (36 bytes). Versions 12 and 20 kept only the length along
// the bar; version 5 kept nothing of the item.
int CBarItem::Serialize(CArchive& ar, int version) {
  if (ar.IsStoring()) {
    ar << uint32_t(barValue);
    for (const RECT* r : {&horzRect, &vertRect})
      ar << int32_t(r->left) << int32_t(r->top) << int32_t(r->right) << int32_t(r->bottom);
    return 1;
  }
  if (version == 5) return 1;
  uint32_t value = 0;
  ar >> value;
  barValue = value;
  // Rectangles and lengths beyond the window system's coordinates leave the item's own.
  if (version >= 30) {
    for (RECT* r : {&horzRect, &vertRect}) {
      // All four numbers are read before the check, so a refused rectangle still leaves the
      // archive at the next field.
      int32_t v[4];
      for (int32_t& each : v) ar >> each;
      const RECT read = {v[0], v[1], v[2], v[3]};
      if (BarRectUsable(read)) *r = read;
    }
    return 1;
  }
  int32_t length = 0;
  ar >> length;
  if (length < 0 || length > BAR_COORD_MAX) return 1;
  // Only the far edge moves: left 10 and length 60 give right 70.
  horzRect.right = horzRect.left + length;
  vertRect.bottom = vertRect.top + length;
  return 1;
}

bool BarRectUsable(const RECT& r) {
  auto in = [](LONG v) { return v >= -BAR_COORD_MAX && v <= BAR_COORD_MAX; };
  return in(r.left) && in(r.top) && in(r.right) && in(r.bottom) && r.left <= r.right &&
         r.top <= r.bottom;
}

CToolButtonItem::CToolButtonItem() {
  horzRect = {0, 0, 24, 22};
  vertRect = {0, 0, 24, 22};
}

void CToolButtonItem::Attach(CAppToolbar* owner, HFONT font) {
  CBarItem::Attach(owner, font);
  enabled = 1;
  shown = 0;
}

// Only the thickness across the bar follows the button size; the lengths along it stay.
void CToolButtonItem::SetSize(int cx, int cy) {
  if (cy == buttonHeight && cx == buttonWidth) return;
  buttonHeight = cy;
  buttonWidth = cx;
  // SetSize(32, 30) on a new item makes vertRect 32 x 22 and horzRect 24 x 30.
  vertRect.right = vertRect.left + cx;
  horzRect.bottom = horzRect.top + cy;
}

void CToolButtonItem::Invalidate(BOOL erase) {
  if (bar == nullptr || bar->m_hWnd == 0) return;
  RECT r;
  GetRect(&r, SIDE_OWN);
  bar->InvalidateRect(&r, erase);
}

void CToolButtonItem::MoveTo(int x, int y) {
  for (RECT* r : {&horzRect, &vertRect}) {
    const int w = r->right - r->left, h = r->bottom - r->top;
    *r = {x, y, x + w, y + h};
  }
}

CSeparatorItem::CSeparatorItem() {
  // The base part is already built here, so buttonHeight holds its initial 22.
  horzRect = {0, 0, 7, buttonHeight};
  vertRect = horzRect;
}

// Gives null when memory runs out, as does the separator's creator.
CBarItem* CreateBarItem() { return new (std::nothrow) CBarItem; }
CBarItem* CreateSeparatorItem() { return new (std::nothrow) CSeparatorItem; }

int IsCustomizeDrag() {
  if (!g_barAltDragEnabled || g_barCustomizeLocked) return 0;
  // The whole "or" is the condition of the ?: operator; the high bit of GetKeyState means the key
  // is down.
  return g_barCustomizeMode || (GetKeyState(VK_MENU) & 0x8000) ? 1 : 0;
}

bool UiIsLargeFonts() {
  const LONG units = GetDialogBaseUnits();
  return LOWORD(units) == 10 && HIWORD(units) == 20;
}
