#include <algorithm>

#include "framework/bars/control_bar.h"
#include "framework/doc/frame.h"

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

namespace {

// The bar at `index`, null for a row's end.
CControlBar* BarAt(const CPtrArray& bars, INT_PTR index) {
  return static_cast<CControlBar*>(bars.GetAt(index));
}

bool Horizontal(DWORD style) { return (style & CBRS_ORIENT_HORZ) != 0; }

// A bar's rectangle in the client coordinates of `in`.
CRect RectIn(const CWnd* bar, const CWnd* in) {
  CRect r;
  bar->GetWindowRect(r);
  in->ScreenToClient(r);
  return r;
}

}  // namespace

INT_PTR CDockBar::InsertPosition(CControlBar* bar, const CRect& rect) const {
  // The row whose band (of its shown bars) holds the middle of `rect`, before its first bar
  // that starts after `rect` does; past the end for a new row.
  const bool horz = Horizontal(m_dwStyle);
  const int across = horz ? (rect.top + rect.bottom) / 2 : (rect.left + rect.right) / 2;
  const int along = horz ? rect.left : rect.top;
  INT_PTR rowStart = 0;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    CControlBar* other = BarAt(m_arrBars, i);
    if (other == nullptr) {
      rowStart = i + 1;
      continue;
    }
    if (other == bar || !other->IsVisible()) continue;  // a hidden bar holds no band
    const CRect r = RectIn(other, this);
    if (across < (horz ? r.top : r.left) || across >= (horz ? r.bottom : r.right)) continue;
    INT_PTR at = rowStart;
    while (at < m_arrBars.GetSize() && BarAt(m_arrBars, at)) {
      const CRect o = RectIn(BarAt(m_arrBars, at), this);
      if ((horz ? o.left : o.top) >= along) break;
      ++at;
    }
    return at;
  }
  return m_arrBars.GetSize();
}

CDockBar::CDockBar(BOOL floating) : m_bFloating(floating) {
  m_bAutoDelete = TRUE;
  m_arrBars.Add(nullptr);
}

int CDockBar::GetDockedCount() const {
  int count = 0;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) count += BarAt(m_arrBars, i) != nullptr;
  return count;
}

int CDockBar::GetDockedVisibleCount() const {
  int count = 0;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (CControlBar* bar = BarAt(m_arrBars, i)) count += bar->IsVisible();
  return count;
}

void CDockBar::DockControlBar(CControlBar* bar, LPCRECT rect) {
  if (bar->m_pDockBar == this && rect == nullptr) return;

  // The bar takes this side's alignment, with borders all round, and floats here or not.
  DWORD style =
      (bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
  if (m_bFloating)
    style |= CBRS_FLOATING;
  else
    style &= ~CBRS_FLOATING;
  bar->SetBarStyle(style);
  if (m_bFloating && (bar->m_dwDockStyle & CBRS_FLOAT_MULTI)) m_dwStyle |= CBRS_FLOAT_MULTI;
  if (m_bFloating && !(m_dwStyle & CBRS_FLOAT_MULTI)) {
    CString title;
    bar->GetWindowText(title);
    GetParent()->SetWindowText(title);
  }

  // Out of the dock bar it was in, then into a row here.
  CDockBar* old = bar->m_pDockBar;
  if (old == this) RemoveFromRows(bar);
  const bool wasVisible = bar->IsWindowVisible();
  if (old != this && wasVisible)
    bar->SetWindowPos(nullptr, 0, 0, 0, 0,
                      SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  INT_PTR at = m_arrBars.GetSize();  // a new last row
  if (rect) {
    CRect r = *rect;
    ScreenToClient(r);
    at = InsertPosition(bar, r);
  }
  if (at == m_arrBars.GetSize()) {
    m_arrBars.Add(bar);
    m_arrBars.Add(nullptr);
  } else {
    m_arrBars.InsertAt(at, bar);
  }
  if (bar->GetParent() != this) bar->SetParent(this);
  if (old && old != this) old->RemoveControlBar(bar);
  bar->m_pDockBar = this;
  if (old != this && wasVisible)
    bar->SetWindowPos(nullptr, 0, 0, 0, 0,
                      SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (CFrameWnd* frame = GetDockingFrame()) frame->RecalcLayout();
}

bool CDockBar::RemoveFromRows(CControlBar* bar) {
  INT_PTR at = -1;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (BarAt(m_arrBars, i) == bar) at = i;
  if (at < 0) return false;
  m_arrBars.RemoveAt(at);
  // A row left empty goes with its end.
  if (at > 0 && at < m_arrBars.GetSize() && BarAt(m_arrBars, at - 1) == nullptr &&
      BarAt(m_arrBars, at) == nullptr)
    m_arrBars.RemoveAt(at);
  return true;
}

BOOL CDockBar::RemoveControlBar(CControlBar* bar) {
  if (!RemoveFromRows(bar)) return FALSE;
  if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
  // A floating frame holds bars or goes.
  if (m_bFloating && m_hWnd && GetDockedCount() == 0) {
    if (CWnd* frame = GetParent()) frame->DestroyWindow();
  } else if (CFrameWnd* frame = GetDockingFrame(); frame && m_hWnd) {
    frame->DelayRecalcLayout();
  }
  return TRUE;
}

CSize CDockBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  // Rows one after the other across the side; bars one after the other along a row.
  int across = 0, longest = 0, rowThickness = 0, along = 0;
  const bool move = !m_bLayoutQuery;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    CControlBar* bar = BarAt(m_arrBars, i);
    if (bar == nullptr) {
      across += rowThickness;
      longest = std::max(longest, along);
      rowThickness = 0;
      along = 0;
      continue;
    }
    if (!bar->IsVisible()) continue;
    DWORD mode = horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
    if ((bar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (bar->m_dwStyle & CBRS_FLOATING))
      mode = LM_HORZ | LM_MRUWIDTH;
    const CSize size = bar->CalcDynamicLayout(-1, mode);
    CRect rect = horz ? CRect(CPoint(along, across), size) : CRect(CPoint(across, along), size);
    if (move) {
      bar->RecalcDelayShow();
      bar->MoveWindow(rect);
    }
    along += horz ? size.cx : size.cy;
    rowThickness = std::max<int>(rowThickness, horz ? size.cy : size.cx);
  }
  CSize size = horz ? CSize(longest, across) : CSize(across, longest);
  // Nothing shows: the side takes no room across, and still runs along the whole side.
  if (across == 0) return stretch ? (horz ? CSize(32767, 0) : CSize(0, 32767)) : CSize(0, 0);
  CRect inside;
  CalcInsideRect(inside, horz);
  size.cx -= inside.Width();
  size.cy -= inside.Height();
  if (stretch) {
    if (horz)
      size.cx = 32767;
    else
      size.cy = 32767;
  }
  return size;
}
