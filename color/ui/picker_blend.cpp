/*
 * Mixes four corner colours into a grid of cells and makes a cell the current colour or a palette
 * entry. PickerSetCorner just stores a corner; the cells change at the next PickerBuildBlendGrid,
 * which fills a new array through PickerBlendCells. That array and its count sit in the state,
 * where selection, search and appending read them, so a count of 0 must go with a null array.
 */
#include "color/ui/picker_blend.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "color/fill_desc.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/ramp.h"
#include "color/ui/picker_geometry.h"
#include "color/ui/picker_wnd.h"
#include "platform/user/cursor.h"
#include "platform/user/paint.h"

namespace {

// n colours from start to end into out (n >= 1).
bool Ramp(const PickerState* state, const ColorRec& start, const ColorRec& end, int n,
          ColorRec* out, int stride) {
  if (n == 1) {
    out[0] = end;
    return true;
  }
  FountainDesc fill = {};
  fill.blend = state->blendModel == CLR_HSB ? FILL_BLEND_HUE_UP : FILL_BLEND_DIRECT;
  fill.midpoint = 50;
  fill.stopCount = 2;
  fill.stops[0] = {start, 0};
  fill.stops[1] = {end, 100};
  MemBlock* block = nullptr;
  const int made = state->blendModel == CLR_CMYK_PERCENT ? ClrFountainRampCmyk(0, &fill, n, &block)
                                                         : ClrFountainRamp(0, &fill, n, &block);
  if (!made) return false;
  const auto* colours = static_cast<const ColorRec*>(MemBlockLock(block));
  // A stride of 1 fills a row and a stride of columns fills a column: with 5 columns, starting at
  // cell 2, the writes go to cells 2, 7 and 12. The copy has to come before the release, as
  // colours points into the block.
  for (int i = 0; i < n; ++i) out[i * stride] = colours[i];
  MemBlockRelease(&block);
  return true;
}

bool SameRecord(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && a.kind == b.kind && std::memcmp(a.comp, b.comp, 4) == 0;
}

}  // namespace

int PickerBlendModel(int model) {
  switch (model) {
    case CLR_CMYK_PERCENT:
    case CLR_HSB:
    case CLR_GRAY:
    case CLR_LAB:
    case CLR_XYZ: return model;
  }
  return CLR_RGB;
}

int PickerBlendCells(const PickerState* state, int rows, int columns, ColorRec* cells) {
  ColorRec* last = cells + (rows - 1) * columns;
  if (!Ramp(state, state->corners[0], state->corners[1], columns, cells, 1) ||
      !Ramp(state, state->corners[2], state->corners[3], columns, last, 1))
    return 0;
  // One or two rows are complete with the edge ramps.
  if (rows < 3) return 1;
  for (int x = 0; x < columns; ++x) {
    const ColorRec top = cells[x], bottom = last[x];
    if (!Ramp(state, top, bottom, rows, cells + x, columns)) return 0;
  }
  return 1;
}

int PickerBuildBlendGrid(PickerState* state) {
  const int size = std::clamp(state->gridSize, 0, PICKER_GRID_SIZES - 1);
  const int rows = g_mixerGridSizes[size][0], columns = g_mixerGridSizes[size][1];
  // The old grid goes first and the count drops to 0, so a failure below leaves an empty grid, not
  // a stale one.
  delete[] state->cellColors;
  state->cellColors = nullptr;
  state->rows = rows;
  state->columns = columns;
  state->cells = 0;
  state->cellHeight = state->height / rows;
  state->cellWidth = state->width / columns;
  auto* cells = new (std::nothrow) ColorRec[size_t(rows) * columns];
  if (!cells) return 0;
  if (!PickerBlendCells(state, rows, columns, cells)) {
    delete[] cells;
    return 0;
  }
  state->cellColors = cells;
  state->cells = rows * columns;
  // A smaller grid can end before the old selection: cell 600 of 25 x 25 becomes cell 8 of 3 x 3.
  state->selectedCell = std::clamp(state->selectedCell, 0, state->cells - 1);
  PickerSetColorEx(state, &cells[state->selectedCell], 1, 0, 1, 0);
  InvalidateRect(state->window, nullptr, TRUE);
  return 1;
}

void PickerSelectBlendCell(PickerState* state, int cell) {
  // With an empty grid each index is refused here, so the null array is not read.
  if (cell < 0 || cell >= state->cells || (cell == state->selectedCell && cell != 0)) return;
  state->selectedCell = cell;
  PickerSetColorEx(state, &state->cellColors[cell], 1, 0, 0, 0);
}

int PickerFindBlendCell(const PickerState* state, const ColorRec* color) {
  for (int i = 0; i < state->cells; ++i)
    if (SameRecord(state->cellColors[i], *color)) return i;
  return -1;
}

void PickerSetCorner(PickerState* state, int corner, const ColorRec* color) {
  // Grey, Lab and XYZ, which PickerBlendModel lets stand, give RGB corners.
  const int model = state->blendModel == CLR_HSB || state->blendModel == CLR_CMYK_PERCENT
                        ? state->blendModel
                        : CLR_RGB;
  // Corners count from 1, the array from 0.
  ColorRec c = state->corners[corner - 1];
  PickerConvertColor(state->owner, &c, model, color);
  c.name = nullptr;
  state->corners[corner - 1] = c;
}

int PickerAppendGridToCustom(PickerState* state) {
  if (!state->owner || !state->cellColors) return 0;
  const HCURSOR previous = SetCursor(LoadCursorA(0, IDC_WAIT));
  int appended = 0;
  for (int i = 0; i < state->cells; ++i) {
    ColorRec c = state->cellColors[i];
    c.name = nullptr;
    c.kind = int16_t(PAL_KIND_CUSTOM | (c.kind & 0xFF) << 8);
    // The lookup uses the changed kind, as stored entries have it, and runs after earlier appends,
    // so a colour repeated in the grid is found the second time.
    if (PalFindNamedColor(state->owner, PAL_KIND_CUSTOM, &c, "") >= 0) continue;
    if (PalCustomAppend(state->owner, &c, "") >= 0) ++appended;
  }
  SetCursor(previous);
  return appended;
}
