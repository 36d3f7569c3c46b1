// Sample Colours (12178): the grid of each row's picked source and its target, the pick
// buttons, the channel and all-channels choice, the readouts, and the tables and histograms
// after them.
#include <cstdio>
#include <string>

#include "color/cms_convert.h"
#include "color/ui/color_dialog.h"
#include "effects/dialogs/histogram_dlgs.h"
#include "effects/effect_checks.h"
#include "effects/tone_effects.h"
#include "foundation/res_string.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/ui/owner_button.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/msg_map.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "ui/controls/grid_text_column.h"
#include "ui/options/combo_ids.h"
#include "ui/options/ramp_strip.h"
#include "ui/shell/image_app.h"

namespace {

// Edits a tone mapping built from up to three pairs of colours, a picked source and its target,
// which live in the effect's own sample array. A pick, a grid click or a changed channel option
// updates the effect first, then UpdateTables rebuilds the tone tables and the output histogram,
// and the graph and readouts are redrawn from those before a new preview is requested.
// mappingActive gates this chain: while it is zero no output series is drawn and the output
// numbers stay blank. The picked flag of a row decides whether its cells can be edited.
enum : int {
  PICK_ROW_1 = 144, PICK_ROW_2 = 147, READ_IN = 136, READ_OUT = 140, GRID = 150, CHANNEL = 151,
  ALL_CHANNELS = 152, GRAPH = 160, RAMP = 161, ROW_LEVELS = 170, PERCENT = 180, MODE = 181,
  CHANNEL_LABEL = 182,
};
constexpr int ROWS = 3;
constexpr UINT STR_TITLES = 7850;      // three: the label, source and target columns
constexpr UINT STR_ROW_LABELS = 7853;  // three
constexpr UINT STR_TARGET_CAPTION = 8586;
// The glyph of each row's pick button.
constexpr int GLYPH_X[ROWS] = {0, 2 * HIST_PICK_GLYPH, HIST_PICK_GLYPH};

// Each row has two buttons, one per layout, so ids 144 and 147 both give row 0 and 146 and 149
// both give row 2. Any other id gives -1, which callers use to pass the message on.
int PickRowOf(int id) {
  if (id >= PICK_ROW_1 && id < PICK_ROW_1 + ROWS) return id - PICK_ROW_1;
  if (id >= PICK_ROW_2 && id < PICK_ROW_2 + ROWS) return id - PICK_ROW_2;
  return -1;
}

// With shown false the field is cleared instead of showing 0, but the caller's value expression is
// still evaluated.
void SetNumber(HWND dialog, int id, bool shown, int32_t value) {
  char text[16] = "";
  if (shown) std::snprintf(text, sizeof text, "%d", int(value));
  ::SetDlgItemTextA(dialog, id, text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CEffectDlg12178, CHistogramEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CEffectDlg12178::OnDrawItem)
  ON_MESSAGE(RAMP_MSG_COLORS, &CEffectDlg12178::OnRampColors)
END_MESSAGE_MAP()

CEffectDlg12178::CEffectDlg12178(CHistogramEffect12178* e, CWnd* parent)
    : CHistogramEffectDlg(e, 12178, parent, GRAPH, MODE, PERCENT),
      samples(e),
      type(HistogramDialogType(EffectBaseType(e->document))) {
  autoPreview = 1;
  // The effect may arrive with rows already picked; one picked row is enough to start with the
  // mapping active.
  for (int r = 0; r < ROWS; ++r) mappingActive |= e->picked[r] != 0;
  hovered = HistogramStartColour(type);
}

BOOL CEffectDlg12178::OnInitDialog() {
  CHistogramEffectDlg::OnInitDialog();
  // The grid: the row labels, then each row's source and target colours.
  std::string labels[ROWS];
  const char* labelTexts[ROWS];
  ColorCellItem cells[2][ROWS];
  for (int r = 0; r < ROWS; ++r) {
    const char* label = ResLoadString(STR_ROW_LABELS + UINT(r));
    labels[r] = label ? label : "";
    labelTexts[r] = labels[r].c_str();
    // The effect keeps each row as a pair: the source at 2 * r and the target at 2 * r + 1, so row
    // 1 uses entries 2 and 3. Both cells carry the row's picked flag.
    cells[0][r] = {samples->sample[2 * r], samples->picked[r]};
    cells[1][r] = {samples->sample[2 * r + 1], samples->picked[r]};
  }
  GridColumnDesc descs[3] = {};
  for (int c = 0; c < 3; ++c) {
    descs[c].titleId = STR_TITLES + UINT(c);
    descs[c].minWidth = descs[c].width = 10;
    descs[c].rowCount = ROWS;
  }
  descs[0].create = GridColumnNew<CTextColumn>;
  descs[0].items = labelTexts;
  descs[1].create = descs[2].create = GridColumnNew<CColorGridColumn>;
  descs[1].items = cells[0];
  descs[2].items = cells[1];
  if (grid.SubclassItem(GRID, this) && grid.AddColumns(3, descs) == 3) {
    // The colour columns share what the label column leaves. The second takes the remainder, so an
    // odd rest of 101 splits into 50 and 51 and no pixel is lost.
    const int rest = grid.CellArea().right - grid.AutoSizeColumn(0, true);
    grid.SetColumnMinWidth(1, rest / 2);
    grid.SetColumnMinWidth(2, rest - rest / 2);
  }
  UINT first = 0, last = 0;
  if (HistogramChannelNames(type, &first, &last))
    ComboFillIds(m_hWnd, CHANNEL, first, last, first + UINT(samples->channel));
  static const int RGB_HIDDEN[] = {123, 124, 125, 126, 127, 131, 135, 139, 143};
  static const int CMYK_HIDDEN[] = {120, 121, 122, 127};
  static const int GREY_HIDDEN[] = {120, 121, 122, 123, 124, 125, 126, 129, 130, 131, 133, 134,
                                    135, 137, 138, 139, 141, 142, 143};
  // The empty fourth list means that Lab hides nothing. Grey keeps only the first input and output
  // readout, 136 and 140.
  HistogramHideForType(m_hWnd, type, {RGB_HIDDEN, CMYK_HIDDEN, GREY_HIDDEN, {}, CHANNEL,
                                      CHANNEL_LABEL});
  RampStripSubclass(::GetDlgItem(m_hWnd, RAMP));
  // The tables must be built before the series and readouts below, which read them; without a
  // picked row there is nothing to map.
  if (mappingActive) UpdateTables();
  ShowChannelSeries();
  UpdateReadouts();
  UpdateRowReadouts();
  UpdateData(FALSE);
  return TRUE;
}

// The controls are bound directly to the effect's fields, so UpdateData(TRUE) changes the effect
// itself and must run before anything that reads its channel or allChannels.
void CEffectDlg12178::DoDataExchange(CDataExchange* dx) {
  CHistogramEffectDlg::DoDataExchange(dx);
  DDX_CBIndex(dx, CHANNEL, samples->channel);
  DDX_Check(dx, ALL_CHANNELS, samples->allChannels);
}

void CEffectDlg12178::ShowRow(int row) {
  const ColorCellItem source = {samples->sample[2 * row], samples->picked[row]};
  const ColorCellItem target = {samples->sample[2 * row + 1], samples->picked[row]};
  grid.SetCellValue(1, row, &source);
  grid.SetCellValue(2, row, &target);
}

void CEffectDlg12178::ShowChannelSeries() {
  const int c = samples->channel;
  graph.SetData(samples->histogram + HIST_ENTRIES * c,
                mappingActive ? output + HIST_ENTRIES * c : nullptr, HIST_ENTRIES);
  RepaintGraph();
}

// Rows without a pick are passed along too, with their flag at zero. The output series is derived
// from the tone tables, so it has to follow the table build.
void CEffectDlg12178::UpdateTables() {
  FxSampleGroup groups[ROWS];
  for (int r = 0; r < ROWS; ++r)
    groups[r] = {samples->picked[r], samples->sample[2 * r], samples->sample[2 * r + 1]};
  FxBuildSampleTables(samples->toneTables, type, samples->allChannels == 1 ? 0 : samples->channel,
                      groups, ROWS);
  HistogramOutputSeries(type, samples->histogram, samples->toneTables, output);
}

void CEffectDlg12178::UpdateReadouts() {
  if (!m_hWnd) return;
  for (int row = 0; row < 4; ++row) {
    int component = 0, channel = 0;
    if (!HistogramReadoutOf(type, row, &component, &channel)) continue;
    // This value indexes a 256-entry table below and must lie in 0..255. With table 1 and input
    // 200 the output is entry 456; a negative table number means that the channel has no table and
    // the input is shown unchanged.
    const int32_t in = hovered.comp[component];
    const int t = FxToneTableOf(type, channel);
    SetNumber(m_hWnd, READ_IN + row, true, in);
    SetNumber(m_hWnd, READ_OUT + row, mappingActive != 0,
              t < 0 ? in : samples->toneTables[256 * t + in]);
  }
}

// The levels are those of the current channel, so this must run again when the channel changes.
// Source and target alternate in the ids: row 1 fills 172 and 173.
void CEffectDlg12178::UpdateRowReadouts() {
  if (!m_hWnd) return;
  for (int r = 0; r < ROWS; ++r) {
    const bool shown = mappingActive && samples->picked[r];
    for (int k = 0; k < 2; ++k)
      SetNumber(m_hWnd, ROW_LEVELS + 2 * r + k, shown,
                HistogramLevelOf(samples->sample[2 * r + k], type, samples->channel));
  }
}

void CEffectDlg12178::OnColorHover(const ColorRec* colour) {
  if (!colour) return;
  hovered = HistogramConvertColour(*colour, type);
  UpdateReadouts();
}

void CEffectDlg12178::OnColorPicked(const ColorRec* colour) {
  if (!colour) return;
  // Converts the colour into the dialog's model and leaves it in hovered, from which the row is
  // filled below.
  OnColorHover(colour);
  const int r = pickRow;
  // The first pick of a row gives it its target too; a later one only a new source.
  if (!samples->picked[r]) samples->sample[2 * r + 1] = hovered;
  samples->sample[2 * r] = hovered;
  // Set only after the target was decided above, since that test depends on the old flag.
  // mappingActive must also be on before the series and readouts are refreshed, or they would omit
  // the output.
  samples->picked[r] = 1;
  mappingActive = 1;
  ShowRow(r);
  UpdateTables();
  ShowChannelSeries();
  UpdateReadouts();
  UpdateRowReadouts();
  RequestPreview();
}

void CEffectDlg12178::OnGridClick(int column, int row) {
  if (row < 0 || row >= ROWS || !samples->picked[row]) return;
  ColorRec& target = samples->sample[2 * row + 1];
  if (column == 1) {
    target = samples->sample[2 * row];
  } else if (column == 2) {
    // The dialog works on a copy, so cancelling it leaves the effect's target untouched and skips
    // the refresh.
    ColorRec chosen = target;
    if (!ColorDialogRun(g_colorContext, m_hWnd, ResLoadString(STR_TARGET_CAPTION), &chosen, nullptr,
                        0))
      return;
    target = HistogramConvertColour(chosen, type);
  } else {
    return;
  }
  ShowRow(row);
  UpdateTables();
  ShowChannelSeries();
  UpdateReadouts();
  UpdateRowReadouts();
  RequestPreview();
}

BOOL CEffectDlg12178::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* note = reinterpret_cast<const GridNotify*>(lParam);
  if (note && note->id == GRID && note->window == grid.m_hWnd) {
    // A click on a cell, or Space or F2 on it, begins an edit there.
    if (note->code == UINT(GN_BEGINEDIT)) OnGridClick(note->column, note->row);
    *result = 0;
    return TRUE;
  }
  return CHistogramEffectDlg::OnNotify(wParam, lParam, result);
}

void CEffectDlg12178::OnReset() {
  UpdatePreview();
  UpdateData(TRUE);
  if (graph.ResetScaling()) {
    ShowScaling();
    RepaintGraph();
  }
  // If the defaults can't be set, the rows and the mapping stay as they are, though the graph
  // scaling has already been reset.
  if (!samples->InitDefaults()) return;
  // Cleared before the refreshes below, so that the graph drops its output series and the output
  // and row numbers go blank.
  mappingActive = 0;
  UpdateData(FALSE);
  ShowChannelSeries();
  hovered = samples->sample[0];
  UpdateReadouts();
  UpdateRowReadouts();
  for (int r = 0; r < ROWS; ++r) ShowRow(r);
  HistogramRepaintItem(m_hWnd, RAMP);
  RequestPreview();
}

BOOL CEffectDlg12178::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  const int row = PickRowOf(id);
  if (row >= 0) {
    if (code == BN_CLICKED) {
      // OnColorPicked stores into pickRow, so the row is set before picking starts. The buttons
      // are repainted together because the previously pushed one must be released.
      pickRow = row;
      StartPicking();
      RepaintPickButtons();
    }
    return TRUE;
  }
  switch (id) {
    case CHANNEL:
      if (code == CBN_SELCHANGE) {
        UpdateData(TRUE);
        if (mappingActive) UpdateTables();
        UpdateRowReadouts();
        ShowChannelSeries();
        // The ramp's colours depend on the channel, so it is repainted here; the all-channels
        // choice below affects neither the ramp nor the row levels and refreshes neither.
        HistogramRepaintItem(m_hWnd, RAMP);
        RequestPreview();
      }
      return TRUE;
    case ALL_CHANNELS:
      if (code == BN_CLICKED) {
        UpdateData(TRUE);
        if (mappingActive) UpdateTables();
        ShowChannelSeries();
        UpdateReadouts();
        RequestPreview();
      }
      return TRUE;
    default:
      return CHistogramEffectDlg::OnCommand(wParam, lParam);
  }
}

void CEffectDlg12178::RepaintPickButtons() {
  for (int r = 0; r < ROWS; ++r) {
    HistogramRepaintItem(m_hWnd, PICK_ROW_1 + r);
    HistogramRepaintItem(m_hWnd, PICK_ROW_2 + r);
  }
}

// The pushed look of a pick button is derived from the zoom mode, so leaving or entering picking
// has to redraw them.
void CEffectDlg12178::OnZoomModeChanged() {
  CHistogramEffectDlg::OnZoomModeChanged();
  RepaintPickButtons();
}

// Shows exactly one of the two button sets: 144 to 146 in the single-pane layout, 147 to 149 with
// two panes.
void CEffectDlg12178::UpdateLayoutControls() {
  CHistogramEffectDlg::UpdateLayoutControls();
  for (int r = 0; r < ROWS; ++r) {
    DlgItemShow(m_hWnd, PICK_ROW_1 + r, !twoPane);
    DlgItemShow(m_hWnd, PICK_ROW_2 + r, twoPane);
  }
  RepaintPickButtons();
}

LRESULT CEffectDlg12178::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  const int row = item ? PickRowOf(int(item->CtlID)) : -1;
  if (row < 0) return CEffectDlg::OnDrawItem(wParam, lParam);
  // A button looks pushed only while picking is on and for the row being picked. Both buttons of a
  // row share a glyph; row 1 takes the one at x = 40.
  const int pushed = zoomMode == IV_PICK && pickRow == row;
  DrawOwnerButton(uiKit, item, HIST_BMP_PICK, GLYPH_X[row], 0, HIST_PICK_GLYPH, HIST_PICK_GLYPH,
                  pushed);
  return TRUE;
}

// The message carries a pointer to the colours to fill in for the current channel; a null pointer
// is ignored.
LRESULT CEffectDlg12178::OnRampColors(WPARAM, LPARAM lParam) {
  if (auto* pair = reinterpret_cast<ColorRec*>(lParam))
    ChannelRampColors(pair, type, samples->channel, false);
  return 0;
}
