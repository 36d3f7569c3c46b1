/*
 * Sorts a frame's toolbars into rows for each dock side and a list of floating ones, then moves
 * them through the frame's docking calls. Init hands over the frame and the bar list and must come
 * first. A pass then runs Collect, which reads stored places or live windows, lets the sides and
 * the floating list act, and drops the rows, which live no longer than the pass. Separately, a map
 * keeps one lead bar per frame, whose window wrapping and AvoidLeadBar read to keep other bars
 * clear.
 */
#include "ui/frame/toolbars/dock_layout.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "framework/doc/frame.h"
#include "platform/user/rect.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_set.h"

namespace {

constexpr int MIN_SHOWN = 20;  // pixels of a bar that must lie within its dock bar
constexpr int ROW_OVERLAP = 2;
constexpr UINT FLOAT_STYLE = 0x2000;

std::map<CFrameWnd*, CAppToolbar*>& LeadBars() {
  static std::map<CFrameWnd*, CAppToolbar*> bars;
  return bars;
}

// The dock site comes first because a floating bar's parent frame can be the small frame around
// it, not the main one.
CFrameWnd* FrameOf(CAppToolbar* bar) { return bar->dockSite ? bar->dockSite : bar->GetParentFrame(); }

// The bar's rectangle as the rows compare it: transposed on a vertical side.
RECT RowRect(CAppToolbar* bar, bool useStored, bool horizontal) {
  RECT r;
  BarDockRect(bar, &r, useStored);
  if (!horizontal) TransposeRect(&r);
  return r;
}

// The rectangle's height, 0 for none or an upside-down one (a stored rectangle may be anything).
int Thickness(const RECT& r) {
  // Subtracted in 64 bits: bottom 2000000000 less top -2000000000 would overflow an int, here it
  // clamps to INT32_MAX.
  return int(std::clamp<int64_t>(int64_t(r.bottom) - r.top, 0, INT32_MAX));
}

}  // namespace

UINT BarDockBarId(CAppToolbar* bar, bool useStored) {
  return useStored ? bar->stored.dockBarId : DockBarOfSide(bar->dockSide);
}

void BarDockRect(CAppToolbar* bar, RECT* rect, bool useStored) {
  if (useStored) {
    *rect = bar->stored.dockedRect;
    return;
  }
  CRect window;
  bar->GetWindowRect(window);
  CFrameWnd* frame = FrameOf(bar);
  if (CControlBar* dock = frame ? frame->GetControlBar(BarDockBarId(bar, false)) : nullptr)
    dock->ScreenToClient(window);
  *rect = window;
}

bool IsHorizontalDockBar(UINT dockBarId) {
  return dockBarId == DOCKBAR_TOP || dockBarId == DOCKBAR_BOTTOM;
}

void TransposeRect(RECT* rect) {
  std::swap(rect->left, rect->top);
  std::swap(rect->right, rect->bottom);
}

void CDockRow::AddBar(CAppToolbar* bar, bool useStored) {
  const RECT r = RowRect(bar, useStored, horizontal);
  thickness = std::max(thickness, Thickness(r));
  // Only a bar strictly further along stops the search, so one with an equal left edge goes after
  // those already there.
  auto at = std::find_if(rowBars.begin(), rowBars.end(), [&](CAppToolbar* other) {
    return RowRect(other, useStored, horizontal).left > r.left;
  });
  rowBars.insert(at, bar);
}

// Measures the remaining bars by their live windows, not their stored places. A result of 0 tells
// WrapOverflow to delete the row.
int CDockRow::RemoveBar(CAppToolbar* bar) {
  rowBars.erase(std::remove(rowBars.begin(), rowBars.end(), bar), rowBars.end());
  thickness = 0;
  for (CAppToolbar* other : rowBars) {
    thickness = std::max(thickness, Thickness(RowRect(other, false, horizontal)));
  }
  return rowBars.empty() ? 0 : 1;
}

int CDockRow::Top(bool useStored) const {
  return rowBars.empty() ? 0 : RowRect(rowBars.front(), useStored, horizontal).top;
}

// Rows stay sorted by top, and only an exactly equal top joins a row. With rows at 0 and 26, a bar
// at 26 joins the second, while one at 13 gets a new row between them and returns 1.
int CDockSideRows::Add(CAppToolbar* bar, bool useStored) {
  const bool horizontal = IsHorizontalDockBar(dockBarId);
  const RECT r = RowRect(bar, useStored, horizontal);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int top = rows[i]->Top(useStored);
    if (top > r.top) {
      rows.insert(rows.begin() + ptrdiff_t(i), new CDockRow(horizontal));
      rows[i]->AddBar(bar, useStored);
      return int(i);
    }
    if (top == r.top) {
      rows[i]->AddBar(bar, useStored);
      return int(i);
    }
  }
  rows.push_back(new CDockRow(horizontal));
  rows.back()->AddBar(bar, useStored);
  return int(rows.size() - 1);
}

void CDockSideRows::ApplyStored() {
  CControlBar* dock = frame->GetControlBar(dockBarId);
  // Out of the rows they were first put in, so that the rows are made again in their order.
  if (dock && dock->IsDockBar())
    for (CDockRow* row : rows)
      for (CAppToolbar* bar : row->rowBars)
        if (bar->m_pDockBar == dock) static_cast<CDockBar*>(dock)->RemoveControlBar(bar);
  for (CDockRow* row : rows)
    for (CAppToolbar* bar : row->rowBars) {
      CRect r = bar->stored.dockedRect;
      if (r.top == NO_POSITION || dock == nullptr) {
        FrameDockBar(frame, bar, dockBarId, nullptr);
        continue;
      }
      dock->ClientToScreen(r);
      FrameDockBar(frame, bar, dockBarId, &r);
    }
}

void CDockSideRows::WrapOverflow() {
  CControlBar* dock = frame->GetControlBar(dockBarId);
  if (dock == nullptr || !dock->IsWindowVisible()) return;
  const bool horizontal = IsHorizontalDockBar(dockBarId);
  CRect d;
  dock->GetWindowRect(d);
  if (d.IsRectEmpty()) return;
  if (!horizontal) TransposeRect(&d);
  CAppToolbar* lead = FrameLeadBarOn(frame, dockBarId);
  for (size_t k = 0; k < rows.size(); ++k) {
    CDockRow* row = rows[k];
    // From the last bar to the first, so that taking one out does not shift those still to be
    // looked at.
    for (size_t i = row->rowBars.size(); i-- > 0;) {
      CAppToolbar* bar = row->rowBars[i];
      CRect b;
      bar->GetWindowRect(b);
      if (!horizontal) TransposeRect(&b);
      // With d.right at 800, a bar starting at 780 still shows 20 pixels and stays; one starting
      // at 781 is wrapped.
      if (b.left + MIN_SHOWN <= d.right) continue;
      // In the dock bar's client coordinates, transposed on a vertical side. A row at top 0 with
      // thickness 28 gives top 26; a bar 200 wide runs from -2 to 198.
      CRect n(-ROW_OVERLAP, 0, b.Width() - ROW_OVERLAP, 0);
      n.top = row->Top(false) + row->thickness - ROW_OVERLAP;
      n.bottom = n.top + b.Height();
      if (lead) {
        RECT l;
        BarDockRect(lead, &l, false);
        if (!horizontal) TransposeRect(&l);
        // A top inside the lead bar moves to its far edge: a lead bar from 0 to 40 and top 26 give
        // a shift of 12, so top 38.
        if (n.top > l.top && n.top < l.bottom) n.OffsetRect(0, l.bottom - ROW_OVERLAP - n.top);
      }
      if (!horizontal) TransposeRect(&n);
      dock->ClientToScreen(n);
      FrameDockBar(frame, bar, dockBarId, &n);
      // Add reads the bar's live window below, so the layout has to be brought up to date before
      // it.
      frame->RecalcLayout();
      if (lead) frame->RecalcLayout();
      // Out of its row, then into the row it now stands in.
      if (!row->RemoveBar(bar)) {
        rows.erase(rows.begin() + ptrdiff_t(k));
        delete row;
        Add(bar, false);
        // The rows behind have slid forward by one, so k steps back before the loop's increment.
        // At 0 the unsigned value wraps round and the increment brings it back to 0.
        --k;
        break;
      }
      Add(bar, false);
      row = rows[k];
    }
  }
}

void CDockSideRows::Clear() {
  for (CDockRow* row : rows) delete row;
  rows.clear();
}

int CFloatBarList::Add(CAppToolbar* bar, bool) {
  floatBars.push_back(bar);
  return int(floatBars.size() - 1);
}

void CFloatBarList::ApplyStored() {
  for (CAppToolbar* bar : floatBars) {
    FrameFloatBar(frame, bar, bar->stored.floatPoint.x, bar->stored.floatPoint.y, FLOAT_STYLE);
    // Written after the floating call, so that the stored docked place is what the bar is left
    // with.
    bar->dockedRect = bar->stored.dockedRect;
    bar->prevDockSide = bar->stored.prevSide;
  }
}

void CDockLayout::Init(CFrameWnd* frame, FrameBarList* barList) {
  if (layoutBusy) return;
  list = barList;
  static constexpr UINT IDS[4] = {DOCKBAR_TOP, DOCKBAR_BOTTOM, DOCKBAR_LEFT, DOCKBAR_RIGHT};
  for (int i = 0; i < 4; ++i) {
    sides[i].frame = frame;
    sides[i].dockBarId = IDS[i];
  }
  floating.frame = frame;
  ClearAll();
}

void CDockLayout::ClearAll() {
  for (CDockSideRows& side : sides) side.Clear();
  floating.Clear();
}

void CDockLayout::Collect(bool useStored) {
  ClearAll();
  if (list == nullptr) return;
  for (CControlBar* each : list->bars) {
    if (!each->IsKindOf(RUNTIME_CLASS(CAppToolbar))) continue;
    auto* bar = static_cast<CAppToolbar*>(each);
    const UINT id = BarDockBarId(bar, useStored);
    // A bar whose dock bar id matches none of the four sides is taken as floating.
    CBarPlacementList* target = &floating;
    for (CDockSideRows& side : sides)
      if (side.dockBarId == id) target = &side;
    target->Add(bar, useStored);
  }
}

void CDockLayout::ApplyStored() {
  if (layoutBusy || floating.frame == nullptr) return;
  // A nested call would clear the rows this pass is still walking, so the flag makes it return at
  // once.
  layoutBusy = 1;
  Collect(true);
  for (CDockSideRows& side : sides) side.ApplyStored();
  floating.ApplyStored();
  ClearAll();
  layoutBusy = 0;
}

void CDockLayout::WrapOverflow() {
  if (layoutBusy || floating.frame == nullptr) return;
  layoutBusy = 1;
  Collect(false);
  for (CDockSideRows& side : sides) side.WrapOverflow();
  ClearAll();
  layoutBusy = 0;
}

void FrameLeadBarRegister(CAppToolbar* bar) { LeadBars()[FrameOf(bar)] = bar; }

CAppToolbar* FrameLeadBar(CFrameWnd* frame) {
  auto it = LeadBars().find(frame);
  if (it == LeadBars().end() || it->second->m_hWnd == 0 || !it->second->IsWindowVisible())
    return nullptr;
  return it->second;
}

CAppToolbar* FrameLeadBarOn(CFrameWnd* frame, UINT dockBarId) {
  CAppToolbar* lead = FrameLeadBar(frame);
  return lead && BarDockBarId(lead, false) == dockBarId ? lead : nullptr;
}

CAppToolbar* FrameLeadBarOnSide(CFrameWnd* frame, int side) {
  return FrameLeadBarOn(frame, DockBarOfSide(side));
}

void RegisterLeadBarAndRedock(CAppToolbar* bar) {
  FrameLeadBarRegister(bar);
  if (HasFrameBarList(FrameOf(bar))) ReDockRows(FrameOf(bar));
}

void AvoidLeadBar(CAppToolbar* bar, RECT* rect, UINT dockBarId) {
  CAppToolbar* lead = FrameLeadBarOn(FrameOf(bar), dockBarId);
  if (lead == nullptr || lead == bar) return;
  CRect l;
  lead->GetWindowRect(l);
  RECT meet;
  if (!IntersectRect(&meet, rect, &l)) return;
  CRect r = *rect;
  // The shift leads away from the frame's edge and keeps the size: at the top, a lead bar ending
  // at 140 moves a rectangle from 120 to 150 down to 140 to 170.
  switch (dockBarId) {
    case DOCKBAR_TOP: r.OffsetRect(0, l.bottom - r.top); break;
    case DOCKBAR_LEFT: r.OffsetRect(l.right - r.left, 0); break;
    case DOCKBAR_RIGHT: r.OffsetRect(l.left - r.right, 0); break;
    case DOCKBAR_BOTTOM: r.OffsetRect(0, l.top - r.bottom); break;
    default: break;
  }
  *rect = r;
}

void ReDockRows(CFrameWnd* frame) {
  static bool running = false;
  // Needed besides layoutBusy, because each call makes its own CDockLayout whose flag starts at 0.
  // The static flag covers all frames together.
  if (running || g_arrangingToolbars || frame == nullptr) return;
  running = true;
  CDockLayout layout;
  layout.Init(frame, GetFrameBarList(frame));
  layout.WrapOverflow();
  running = false;
}
