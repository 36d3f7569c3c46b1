/*
 * Works out the palette view: how many cells it shows, their size, the scroll range, the first
 * visible line, and what lies under a point. The functions build on each other through the state:
 * PalViewCounts sets the counts that PalViewMeasure divides the window by, PalViewScrollMax stores
 * the limit that PalViewFirstFromSelection clamps to, and that one sets the thumb value from which
 * the strip's marker is placed. Counts and cell sizes are held to at least 1, which the divisions
 * rely on.
 */
#include "color/ui/picker_palette.h"

#include <algorithm>

#include "color/ui/picker_geometry.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"

namespace {

// Default cells of every palette kind 0..16: rows, cells across, rows of the list layout.
struct KindCells {
  int down, across, listRows;
};
constexpr KindCells DEFAULT_CELLS = {8, 12, 8};

constexpr int STRIP_ROOM = 30;
constexpr int LIST_TEXT_MARGIN = 7;
constexpr int TEXT_HEIGHT_WITHOUT_DC = 12;

// Nearest whole number for positive values: 101 by 8 gives (101 + 4) / 8 = 13.
int Rounded(int value, int by) { return by > 0 ? (value + by / 2) / by : 0; }

int Held(int requested, int fallback) {
  // A request of 0 means the default; a negative one becomes 1.
  if (requested == 0) return std::min(fallback, PAL_VIEW_MAX_CELLS);
  return std::clamp(requested, 1, PAL_VIEW_MAX_CELLS);
}

int TextHeight(HWND window) {
  const HDC dc = window ? GetDC(window) : HDC(0);
  if (!dc) return TEXT_HEIGHT_WITHOUT_DC;
  const HGDIOBJ old = SelectObject(dc, UiGetFont());
  TEXTMETRICA metrics = {};
  const int height = GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : TEXT_HEIGHT_WITHOUT_DC;
  // The font must be selected out and the DC released on this path, whether or not the metrics
  // could be read.
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return height;
}

int CheckBoxHeight(const PickerState* state) {
  if (!state->settings.checkBox || !state->checkBox) return 0;
  RECT r;
  GetWindowRect(state->checkBox, &r);
  return r.bottom - r.top;
}

// The system scroll bar's thickness on its side: the bottom when the view scrolls across.
int BarThickness(const PickerSetup& s) {
  return GetSystemMetrics(s.scrollAcross ? SM_CXHSCROLL : SM_CYVSCROLL);
}

// The first line in list layout starts a page.
int SnappedFirst(const PickerState* state) {
  const int first = state->firstLine;
  return state->settings.listLayout && state->down > 0 ? first - first % state->down : first;
}

}  // namespace

void PalViewCounts(PickerState* state, const PickerSetup* setup) {
  const bool list = setup->listLayout != 0;
  state->down = Held(setup->down, list ? DEFAULT_CELLS.listRows : DEFAULT_CELLS.down);
  state->across = Held(setup->across, list ? 1 : DEFAULT_CELLS.across);
}

void PalViewMeasure(PickerState* state, const PickerSetup* setup, SIZE* size, int measure) {
  const PickerSetup& s = *setup;
  const int W = state->width, H = state->height;
  if (measure) {
    int usableW = W, usableH = H;
    // The conditional picks the variable to shrink, so strip and scroll bar each take room from
    // the one side they occupy, while the check box always takes height.
    if (s.scrollStrip) (s.stripAlongBottom ? usableH : usableW) -= STRIP_ROOM;
    if (!s.noScrollBar) (s.scrollAcross ? usableH : usableW) -= BarThickness(s);
    usableH -= CheckBoxHeight(state);
    if (s.listLayout) {
      // The list replaces the stored counts. The default 8 rows only suggest a row height, which
      // is raised to fit the text, and the rows are then counted again: usable height 161 suggests
      // 20, text of 16 needs 23, so 161 / 23 = 7 rows are shown.
      state->down = std::min(DEFAULT_CELLS.listRows, PAL_VIEW_MAX_CELLS);
      state->across = 1;
      state->viewCellWidth = usableW - 2;
      state->viewCellHeight = std::max(Rounded(usableH - 1, state->down),
                                       TextHeight(state->window) + LIST_TEXT_MARGIN);
      state->down = std::max(1, usableH / state->viewCellHeight);
    } else {
      state->viewCellHeight = Rounded(usableH - 1, state->down);
      state->viewCellWidth = Rounded(usableW - 1, state->across);
    }
    // Nothing divides by a cell of no size.
    state->viewCellWidth = std::max(1, state->viewCellWidth);
    state->viewCellHeight = std::max(1, state->viewCellHeight);
    // The strip is 15 pixels thick, and the 17 or so pixels left at each end hold the arrows of
    // PickerStripArrow.
    if (s.stripAlongBottom)
      state->strip = {17, H - 24, state->across * state->viewCellWidth - 16, H - 9};
    else
      state->strip = {W - 24, 17, W - 9, state->viewCellHeight * state->down - 17};
  }
  // The size is optional. With `measure` 0 it comes from the counts and cell sizes already in the
  // state.
  if (!size) return;
  const bool stripRight = s.scrollStrip && !s.stripAlongBottom;
  const bool stripBottom = s.scrollStrip && s.stripAlongBottom;
  size->cx = stripRight ? W : state->across * state->viewCellWidth;
  size->cy = stripBottom ? H : state->down * state->viewCellHeight;
  if (!s.noScrollBar) (s.scrollAcross ? size->cy : size->cx) += BarThickness(s);
  if (s.listLayout) ++size->cx, ++size->cy;
}

int PalViewScrollMax(PickerState* state) {
  const int count = state->entryCount;
  int maximum;
  if (state->settings.scrollAcross) {
    // Rounded up, so a partly filled column counts: 50 entries at 8 down make 7 columns, and with
    // 5 in view the maximum is 2.
    const int columns = (count + state->down - 1) / state->down;
    maximum = std::max(0, columns - state->across);
  } else {
    const int lastRow = std::max(0, count - 1) / state->across;
    // Scrolling down ends with the last row at the top, not at the bottom: 100 entries at 12
    // across have last row 8, which is also the maximum when 8 rows are in view.
    maximum = state->down - 1 >= lastRow ? 0 : lastRow;
  }
  state->scrollMax = maximum;
  if (!state->settings.noScrollBar && state->window) {
    const int bar = state->settings.scrollAcross ? SB_HORZ : SB_VERT;
    EnableScrollBar(state->window, bar, maximum == 0 ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    // The range is kept at 0..1 or more because a standard scroll bar with equal ends is hidden;
    // one with nothing to scroll is disabled instead.
    SetScrollRange(state->window, bar, 0, std::max(maximum, 1), TRUE);
  }
  return maximum;
}

int PalViewFirstFromSelection(PickerState* state, int centre) {
  const bool acrossLines = state->settings.scrollAcross != 0;
  const int perLine = acrossLines ? state->down : state->across;
  int line = std::max(0, state->selection) / perLine;
  if (centre) line -= (acrossLines ? state->across : state->down) / 2;
  // scrollMax must be current, so PalViewScrollMax comes first. The page snap after the clamp can
  // only lower the line, which keeps it in range.
  line = std::clamp(line, 0, std::max(0, state->scrollMax));
  if (state->settings.listLayout) line -= line % state->down;
  state->firstLine = line;
  state->thumb = state->entryCount - line * perLine;
  return state->thumb;
}

int PalViewHitCell(const PickerState* state, int x, int y) {
  RECT client = {};
  if (state->window) GetClientRect(state->window, &client);
  const int dx = x - (client.left + 1), dy = y - (client.top + 1);
  // Tested before dividing, since division truncates towards zero and a point just outside would
  // land in cell 0.
  if (dx < 0 || dy < 0) return -1;
  const int row = dy / state->viewCellHeight, column = dx / state->viewCellWidth;
  if (row >= state->down || column >= state->across) return -1;
  const int first = SnappedFirst(state);
  const int entry = state->settings.scrollAcross ? (column + first) * state->down + row
                                                 : (row + first) * state->across + column;
  return entry < state->entryCount ? entry : -1;
}

int BlendGridHitCell(const PickerState* state, int x, int y) {
  RECT client = {};
  if (state->window) GetClientRect(state->window, &client);
  const int dx = x - (client.left + 1), dy = y - (client.top + 1);
  if (dy < 0 || state->cellHeight <= 0 || state->rows <= 0) return -1;
  const int row = dy / state->cellHeight;
  // Anywhere below the grid counts as the last cell, whatever x is, because this comes before the
  // column tests.
  if (row >= state->rows) return state->rows * state->columns - 1;
  if (dx < 0 || state->cellWidth <= 0) return -1;
  const int column = dx / state->cellWidth;
  if (column >= state->columns) return -1;
  return row * state->columns + column;
}

int PalViewStripValue(const PickerState* state, int x, int y) {
  const RECT& r = state->strip;
  const int count = state->entryCount;
  int value;
  if (state->settings.stripAlongBottom) {
    // From the far (right) end to the near (left) one.
    const int cy = (r.top + r.bottom) / 2;
    value = ValueOnSegment(r.right, cy, r.left, cy, std::clamp(x, r.left, r.right), cy, 0, count);
  } else {
    const int cx = (r.left + r.right) / 2;
    value = ValueOnSegment(cx, r.bottom, cx, r.top, cx, std::clamp(y, r.top, r.bottom), 0, count);
  }
  // The segment is measured from the far end, so the subtraction gives 0 at the top or left and
  // the entry count at the bottom or right.
  return count - value;
}

bool PickerPaletteScrolls(const PickerState* state) {
  return state->entryCount > state->across * state->down;
}

int PalViewThumbAt(const PickerState* state, int thumb) {
  const RECT& r = state->strip;
  const bool bottom = state->settings.stripAlongBottom != 0;
  const int far = bottom ? r.right : r.bottom, near = bottom ? r.left : r.top;
  // An empty palette would divide by zero below.
  if (state->entryCount <= 0) return near;
  // A thumb of 0 sits at the far end and a full one a pixel before the near end. For a strip from
  // 17 to 117 with 100 entries, thumb 64 gives 117 + 64 * -101 / 100 = 53.
  return far + thumb * (near - far - 1) / state->entryCount;
}

RECT PalViewThumbRect(const PickerState* state) {
  const RECT& r = state->strip;
  const int t = PalViewThumbAt(state, state->thumb);
  if (state->settings.stripAlongBottom) return {t - 4, r.top - 2, t + 3, r.bottom + 2};
  return {r.left - 2, t - 4, r.right + 2, t + 3};
}

RECT PalViewPointerRect(const PickerState* state, int thumb) {
  // Uses the thumb value passed in, not the state's, and starts where the thumb's 2 pixel overhang
  // ends, so the two rectangles do not overlap.
  const RECT& r = state->strip;
  const int t = PalViewThumbAt(state, thumb);
  if (state->settings.stripAlongBottom) return {t - 4, r.bottom + 2, t + 7, r.bottom + 9};
  return {r.right + 2, t - 4, r.right + 9, t + 7};
}

RECT PickerStripArrow(const PickerState* state, int forward) {
  // Forward is the right or bottom end, the side where fewer entries remain.
  const RECT& r = state->strip;
  if (state->settings.stripAlongBottom)
    return forward ? RECT{r.right + 1, r.top - 1, r.right + 15, r.bottom + 2}
                   : RECT{r.left - 16, r.top - 1, r.left, r.bottom + 2};
  return forward ? RECT{r.left - 1, r.bottom + 2, r.left + 17, r.bottom + 18}
                 : RECT{r.left - 1, r.top - 17, r.left + 17, r.top - 1};
}
