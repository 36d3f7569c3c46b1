/*
 * Shows a pattern grid in a dialog and lets the mouse paint it. A mouse message goes through
 * PaintAt, which finds the cells under the pen, changes their bits and invalidates just that area;
 * the following WM_PAINT draws the grid again from the bits. Drawing and invalidation share the
 * Line arithmetic, so their edges agree. OK turns the grid into a library record, and the
 * resulting index outlives the window in the editor object.
 */
#include "tools/settings/pattern_editor.h"

#include <algorithm>

#include "foundation/ui/context_help.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tools/settings/pattern_library.h"

namespace {

constexpr int32_t kSizes[] = {16, 32, 64};
constexpr int32_t kPens[] = {1, 2, 4, 8};

// Where line i of n lies between two edges.
int32_t Line(int32_t from, int32_t to, int32_t i, int32_t n) {
  // Multiplying before dividing spreads the rounding and lands exactly on `to` at i = n. An edge
  // of 100 pixels with 16 cells gives lines at 0, 6, 12, 18 and so on up to 100. The product is
  // taken in 64 bits so that it cannot overflow.
  return from + int32_t(int64_t{to - from} * i / n);
}

}  // namespace

CPatternEditor::CPatternEditor(CWnd* parent, const MemBlock* pattern)
    : CDialog(DLG_PATTERN_EDITOR, parent) {
  if (!PatternGridFromRecord(&m_grid, pattern)) PatternGridClear(&m_grid, 32);
  // Neither way of filling the grid sets the pen, which would otherwise stay 0 and paint nothing;
  // 1 also matches the button checked at the start.
  m_grid.pen = 1;
}

BOOL CPatternEditor::OnInitDialog() {
  CDialog::OnInitDialog();
  ::ShowWindow(::GetDlgItem(m_hWnd, PE_GRID), SW_HIDE);
  // The button ids must stay consecutive and in the order of kSizes, as OnCommand turns an id back
  // into an index the same way.
  for (int i = 0; i < 3; ++i)
    ::CheckDlgButton(m_hWnd, PE_SIZE_16 + i, kSizes[i] == m_grid.size ? BST_CHECKED : 0);
  ::CheckDlgButton(m_hWnd, PE_PEN_1, BST_CHECKED);
  return TRUE;
}

RECT CPatternEditor::GridRect() const {
  RECT r = {};
  ::GetWindowRect(::GetDlgItem(m_hWnd, PE_GRID), &r);
  // The control gives its rectangle in screen coordinates, while painting and mouse points use the
  // dialog's client area.
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ::ScreenToClient(m_hWnd, &corners[0]);
  ::ScreenToClient(m_hWnd, &corners[1]);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The client rect of `count` cells from the column and row, with the lines around them.
RECT CPatternEditor::CellsRect(int32_t column, int32_t row, int32_t count) const {
  // The pen may hang over an edge, so the range is clipped first: column -1 with 4 cells covers
  // cells 0 to 2. The added 1 takes in the closing line, which lies on the next cell's first
  // pixel.
  const RECT g = GridRect();
  const int32_t n = m_grid.size;
  return {Line(g.left, g.right, std::max(column, 0), n),
          Line(g.top, g.bottom, std::max(row, 0), n),
          Line(g.left, g.right, std::min(column + count, n), n) + 1,
          Line(g.top, g.bottom, std::min(row + count, n), n) + 1};
}

// Black cells, then the lines: every eighth inner line red, the others and the border blue.
void CPatternEditor::Paint(HDC dc) {
  const RECT g = GridRect();
  const int32_t n = m_grid.size;
  FillRect(dc, &g, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int32_t row = 0; row < n; ++row) {
    for (int32_t column = 0; column < n; ++column) {
      if (!PatternGridIsBlack(m_grid, column, row)) continue;
      const RECT cell = {Line(g.left, g.right, column, n), Line(g.top, g.bottom, row, n),
                         Line(g.left, g.right, column + 1, n), Line(g.top, g.bottom, row + 1, n)};
      FillRect(dc, &cell, black);
    }
  }
  const HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  const HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  const HGDIOBJ old = SelectObject(dc, blue);
  for (int32_t i = 0; i <= n; ++i) {
    // Only inner lines can be red: a grid of 16 has one at 8, a grid of 32 has them at 8, 16 and
    // 24.
    SelectObject(dc, i % 8 == 0 && i > 0 && i < n ? red : blue);
    const int32_t x = Line(g.left, g.right, i, n), y = Line(g.top, g.bottom, i, n);
    MoveToEx(dc, x, g.top, nullptr);
    // LineTo leaves out its end point, so one more pixel is needed to reach the border.
    LineTo(dc, x, g.bottom + 1);
    MoveToEx(dc, g.left, y, nullptr);
    LineTo(dc, g.right + 1, y);
  }
  // The pens must be out of the device context before they are deleted.
  SelectObject(dc, old);
  DeleteObject(blue);
  DeleteObject(red);
}

void CPatternEditor::PaintAt(LPARAM point, bool black) {
  int32_t column = 0, row = 0;
  if (!PatternGridPenAt(m_grid, GridRect(), GET_X_LPARAM(point), GET_Y_LPARAM(point), &column,
                        &row))
    return;
  PatternGridPaint(&m_grid, column, row, black);
  // Only these cells are invalidated, and without erasing, because Paint fills the background
  // itself.
  const RECT changed = CellsRect(column, row, m_grid.pen);
  ::InvalidateRect(m_hWnd, &changed, FALSE);
}

BOOL CPatternEditor::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= PE_SIZE_16 && id <= PE_SIZE_64) {
    // A new size starts a new white pattern.
    PatternGridClear(&m_grid, kSizes[id - PE_SIZE_16]);
    const RECT all = CellsRect(0, 0, m_grid.size);
    ::InvalidateRect(m_hWnd, &all, TRUE);
    return TRUE;
  }
  if (id >= PE_PEN_1 && id <= PE_PEN_8) {
    m_grid.pen = kPens[id - PE_PEN_1];
    return TRUE;
  }
  if (id == PE_HELP) {
    AppShowHelpTopic(m_hWnd, DLG_PATTERN_EDITOR);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CPatternEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = ::BeginPaint(m_hWnd, &ps);
      Paint(dc);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    // The second press of a quick pair can arrive as a double click, so it paints like any other
    // press.
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      PaintAt(lParam, message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      // With both buttons held the left one wins and the cells turn black.
      if (wParam & (MK_LBUTTON | MK_RBUTTON)) PaintAt(lParam, (wParam & MK_LBUTTON) != 0);
      return 0;
    default: return CDialog::WindowProc(message, wParam, lParam);
  }
}

void CPatternEditor::OnOK() {
  MemBlock* record = PatternGridRecord(m_grid);
  m_added = record ? PatternLibraryAdd(record) : -1;
  // The record is still the editor's after the library call, so it is freed whether or not it was
  // added.
  MemBlockFree(record);
  // The dialog closes with IDOK even when nothing was added; only the -1 in m_added tells the
  // caller.
  EndDialog(IDOK);
}

int PatternEditorRun(HWND parent, const MemBlock* pattern) {
  CPatternEditor editor(parent ? CWnd::FromHandle(parent) : nullptr, pattern);
  return editor.DoModal() == IDOK ? editor.Added() : -1;
}
