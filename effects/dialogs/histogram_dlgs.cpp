/*
 * Runs the dialogs that edit an image's tones against its histogram: Levels, Histogram Range, and
 * the small options dialog of the automatic range. A shared base owns the graph and its scaling
 * controls, which change the drawing but not the effect. In Levels an edit updates the effect's
 * settings, then UpdateTables rebuilds the tone tables, the output histogram, the graph and the
 * readouts, and then a preview is requested. Histogram Range keeps three ordered levels that its
 * fields and marker strip share. The free functions map image types to channels, components, names
 * and colours for both.
 */
#include "effects/dialogs/histogram_dlgs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "color/cms_convert.h"
#include "color/convert.h"
#include "effects/dialogs/gamma_map.h"
#include "effects/effect_checks.h"
#include "effects/tone_effects.h"
#include "foundation/res_module.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/ui/owner_button.h"
#include "foundation/ui/slider.h"
#include "foundation/ui/tri_marker.h"
#include "foundation/units.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/msg_map.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/combo_ids.h"
#include "ui/options/ramp_strip.h"
#include "ui/shell/image_app.h"

namespace {

// Levels' controls.
enum : int {
  // The numbering carries meaning. OnDrawItem tests the four pick buttons as one range, PICK_RANGE
  // is followed by its second radio button, and READ_IN and READ_OUT each start a run of four
  // readout rows.
  PICK_BLACK_1 = 150, PICK_WHITE_1 = 151, PICK_BLACK_2 = 152, PICK_WHITE_2 = 153,
  PICK_RANGE = 154, CHANNEL = 160, OPTION = 161, BLACK = 162, GAMMA = 163, WHITE = 164,
  INPUT_SLIDER = 165, GRAPH = 166, RAMP = 167, OUTPUT_SLIDER = 168, OUT_BLACK = 169,
  OUT_WHITE = 170, PERCENT = 171, MODE = 172, AUTO_RANGE = 173, GAMMA_SLIDER = 174,
  OPTIONS = 175, CHANNEL_LABEL = 176, READ_IN = 140, READ_OUT = 144,
};
constexpr uint32_t FIELD_STYLE = VF_NO_UNIT_MENU;

// Three characters are enough for the whole numbers used here, up to 100 or 255.
void IntField(HWND dialog, int id, int32_t min, int32_t max, int32_t value) {
  VfSetLimits(dialog, id, min, max, value, nullptr, UNIT_PLAIN, 0, 1, UNIT_PLAIN);
  VfSetRounding(dialog, id, 0);
  VfLimitText(dialog, id, 3);
}

}  // namespace

void HistogramRepaintItem(HWND dialog, int id) {
  // The test is needed: InvalidateRect with a null window would repaint all windows on the screen.
  if (const HWND item = ::GetDlgItem(dialog, id)) ::InvalidateRect(item, nullptr, TRUE);
}

// Rows are the lines of the readout. RGB components lie in reverse, so row 0 reads component 2 but
// belongs to channel 1. RGB and CMYK channels start at 1 because 0 is their composite; Lab has no
// composite and starts at 0. False means that the type has no such row, and the outputs are then
// unset.
bool HistogramReadoutOf(int32_t type, int row, int* component, int* channel) {
  switch (type) {
    case IMG_RGB24:
      if (row > 2) return false;
      *component = 2 - row;
      *channel = row + 1;
      return true;
    case IMG_CMYK32:
      *component = row;
      *channel = row + 1;
      return true;
    case IMG_LAB24:
      if (row > 2) return false;
      *component = *channel = row;
      return true;
    default:
      if (row > 0) return false;
      *component = *channel = 0;
      return true;
  }
}

// Channel 0 goes from 0..255 to 0..100, the other two to -60..60. The stored level 128 shows as
// 12928 / 255 = 50 on channel 0, and as 15488 / 255 - 60 = 0 on the others.
int32_t HistogramLabShown(int channel, int32_t v) {
  return channel == 0 ? (v * 100 + 128) / 255 : (v * 120 + 128) / 255 - 60;
}

void HistogramHideForType(HWND dialog, int32_t type, const HistogramHiddenItems& items) {
  const std::span<const int> hidden = type == IMG_CMYK32  ? items.cmyk
                                      : type == IMG_GRAY8 ? items.grey
                                      : type == IMG_LAB24 ? items.lab
                                                          : items.rgb;
  for (const int id : hidden) DlgItemShow(dialog, id, false);
  // Grey has a single channel, so there is nothing to choose.
  if (type == IMG_GRAY8) {
    DlgItemEnable(dialog, items.channel, false);
    DlgItemEnable(dialog, items.channelLabel, false);
  }
}

// Palette images are handled as RGB and masks as grey, which leaves the other functions here four
// types to tell apart.
int32_t HistogramDialogType(int32_t imageType) {
  switch (imageType) {
    case IMG_PALETTED: return IMG_RGB24;
    case IMG_MASK8: return IMG_GRAY8;
    default: return imageType;
  }
}

// The ids are in channel order, so an index in the filled combo is also the channel number. RGB
// and CMYK have one name more than they have colours, for the composite at index 0.
bool HistogramChannelNames(int32_t type, UINT* first, UINT* last) {
  switch (type) {
    case IMG_RGB24: *first = 5260, *last = 5263; return true;
    case IMG_CMYK32: *first = 5264, *last = 5268; return true;
    case IMG_GRAY8: *first = *last = 5269; return true;
    case IMG_LAB24: *first = 5272, *last = 5274; return true;
    default: return false;
  }
}

int HistogramColourModel(int32_t type) {
  switch (type) {
    case IMG_CMYK32: return CLR_CMYK;
    case IMG_GRAY8: return CLR_GRAY;
    case IMG_LAB24: return CLR_LAB_OFFSET;
    default: return CLR_RGB;
  }
}

// A colour already in the right model is returned as it is. Otherwise colour management is tried
// first, and the plain conversion steps in when there is no context or the call fails.
ColorRec HistogramConvertColour(const ColorRec& colour, int32_t type) {
  const int model = HistogramColourModel(type);
  ColorRec converted = colour;
  if (colour.model != model &&
      (!g_colorContext || !CmsConvertColor(g_colorContext, &converted, model, &colour)))
    ClrConvert(&converted, model, &colour);
  return converted;
}

// What the readouts show until a colour is hovered: full levels for RGB and grey, no ink for CMYK,
// and for Lab 255, 128, 128, which reads as 100, 0, 0.
ColorRec HistogramStartColour(int32_t type) {
  switch (type) {
    case IMG_CMYK32: return ClrPlain(CLR_CMYK, 0, 0, 0, 0);
    case IMG_GRAY8: return ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    case IMG_LAB24: return ClrPlain(CLR_LAB_OFFSET, 255, 128, 128, 0);
    default: return ClrPlain(CLR_RGB, 255, 255, 255, 0);
  }
}

// For Lab the level is on the scale of HistogramLabShown, not the stored byte.
int32_t HistogramLevelOf(const ColorRec& colour, int32_t type, int channel) {
  switch (type) {
    case IMG_RGB24:
    case IMG_CMYK32: {
      if (channel > 0)
        return type == IMG_RGB24 ? colour.comp[3 - channel] : colour.comp[channel - 1];
      ColorRec grey;
      ClrConvert(&grey, CLR_GRAY, &colour);
      // CMYK levels count ink, so the composite is turned round: white converts to grey 255 and
      // gives level 0.
      return type == IMG_RGB24 ? grey.comp[0] : 255 - grey.comp[0];
    }
    case IMG_LAB24:
      return HistogramLabShown(channel, colour.comp[std::clamp(channel, 0, 2)]);
    default:
      return colour.comp[0];
  }
}

// Predicts the histogram after the tone tables without touching the image: the count at each input
// level is added at the level its table gives, so inputs that meet at one output add up. Series
// and tables are blocks of 256, one per channel or table. The output is cleared first, so it must
// not be the input series.
void HistogramOutputSeries(int32_t type, const uint32_t* series, const uint8_t* tables,
                           uint32_t* out) {
  std::fill(out, out + HIST_SERIES * HIST_ENTRIES, 0u);
  // The loops below index the result without a test, so each channel they ask for needs a table.
  const auto table = [&](int channel) {
    const int t = FxToneTableOf(type, channel);
    return t < 0 ? nullptr : tables + 256 * t;
  };
  const int colours = type == IMG_RGB24 ? 3 : type == IMG_CMYK32 ? 4 : 0;
  for (int i = 0; i < HIST_ENTRIES; ++i) {
    if (colours) {
      int sum = 0;
      for (int c = 1; c <= colours; ++c) {
        const uint8_t level = table(c)[i];
        sum += level;
        out[256 * c + level] += series[256 * c + i];
      }
      // The composite count moves to the rounded mean of the colours' outputs. Three outputs that
      // add up to 62 give (62 + 1) / 3 = 21, where plain division would give 20.
      out[(sum + colours / 2) / colours] += series[i];
      continue;
    }
    // Lab has three series and grey one, none of them a composite.
    for (int c = 0; c < (type == IMG_LAB24 ? 3 : 1); ++c)
      out[256 * c + table(c)[i]] += series[256 * c + i];
  }
}

// The histogram dialog base.

CHistogramEffectDlg::CHistogramEffectDlg(CHistogramEffectCommand* e, UINT id, CWnd* parent,
                                         int graphId, int modeId, int percentId)
    : CInPlaceEffectDlg(e, id, parent),
      histEffect(e),
      graphId_(graphId),
      modeId_(modeId),
      percentId_(percentId) {
  graph.SetData(e->histogram, nullptr, HIST_ENTRIES);
}

CHistogramEffectDlg::~CHistogramEffectDlg() {
  // The graph is a member, so it lets go of its window before it is destroyed. Without
  // OnInitDialog there is no window to release.
  if (graph.m_hWnd) graph.UnsubclassWindow();
}

BOOL CHistogramEffectDlg::OnInitDialog() {
  VfAttach(m_hWnd, percentId_, FIELD_STYLE, 0, 0, 0, nullptr);
  IntField(m_hWnd, percentId_, 0, 100, graph.GetPercent());
  CInPlaceEffectDlg::OnInitDialog();
  // From here on the graph has a window; RepaintGraph and UpdateTables test for that, as they can
  // be called earlier.
  graph.SubclassDlgItem(UINT(graphId_), this);
  ShowScaling();
  return TRUE;
}

void CHistogramEffectDlg::ShowScaling() {
  const bool meanSd = graph.GetMode() == HGRAPH_MEAN_SD;
  ::CheckDlgButton(m_hWnd, modeId_, meanSd ? BST_CHECKED : BST_UNCHECKED);
  VfSetValue(m_hWnd, percentId_, graph.GetPercent(), UNIT_PLAIN);
  // The percent has no part in the mean mode, so its field is off there.
  DlgItemEnable(m_hWnd, percentId_, !meanSd);
}

void CHistogramEffectDlg::RepaintGraph() {
  if (graph.m_hWnd) ::InvalidateRect(graph.m_hWnd, nullptr, FALSE);
}

// Both controls change just how the graph is drawn, so neither requests a preview. The percent is
// taken when the field commits it, not while it is being typed, and the field's other notices end
// here.
BOOL CHistogramEffectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == modeId_ && code == BN_CLICKED) {
    graph.SetMode(::IsDlgButtonChecked(m_hWnd, modeId_) == BST_CHECKED ? HGRAPH_MEAN_SD
                                                                          : HGRAPH_CLIP_PERCENT);
    ShowScaling();
    RepaintGraph();
    return TRUE;
  }
  if (id == percentId_) {
    if (code == VFN_COMMITTED) {
      graph.SetPercent(int32_t(VfGetValue(m_hWnd, percentId_, UNIT_PLAIN)));
      RepaintGraph();
    }
    return TRUE;
  }
  return CInPlaceEffectDlg::OnCommand(wParam, lParam);
}

void CHistogramEffectDlg::OnOK() {
  // The scaling is saved on OK, so leaving the dialog by Cancel does not store it.
  graph.SaveSettings();
  CInPlaceEffectDlg::OnOK();
}

// Levels.

BEGIN_MESSAGE_MAP(CEffectDlg12156, CHistogramEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CEffectDlg12156::OnDrawItem)
  ON_MESSAGE(RAMP_MSG_COLORS, &CEffectDlg12156::OnRampColors)
END_MESSAGE_MAP()

CEffectDlg12156::CEffectDlg12156(CHistogramEffect12156* e, CWnd* parent)
    : CHistogramEffectDlg(e, 12156, parent, GRAPH, MODE, PERCENT),
      levels(e),
      type(HistogramDialogType(EffectBaseType(e->document))) {
  autoPreview = 1;
  colour = HistogramStartColour(type);
  // Marks the readouts as not yet written. In Lab -1 is also a real reading (level 126 gives 59 -
  // 60), which is why OnInitDialog forces the first update.
  std::fill(std::begin(shown_), std::end(shown_), -1);
}

// Black stops one below the upper limit and white starts one above the lower, so a gap of one
// level fits anywhere: with limits 0..255, black takes 0..254 and white 1..255. The limits belong
// to the channel, so this must run after each change of channel and before its values are shown.
void CEffectDlg12156::SetChannelLimits() {
  const FxLevelSettings& s = levels->levels;
  const int32_t lo = s.limitLow[channel], hi = s.limitHigh[channel];
  IntField(m_hWnd, BLACK, lo, hi - 1, s.inLow[channel]);
  IntField(m_hWnd, WHITE, lo + 1, hi, s.inHigh[channel]);
  IntField(m_hWnd, OUT_BLACK, lo, hi - 1, s.outLow[channel]);
  IntField(m_hWnd, OUT_WHITE, lo + 1, hi, s.outHigh[channel]);
  inputSlider.SetRange(lo, hi);
  outputSlider.SetRange(lo, hi);
}

BOOL CEffectDlg12156::OnInitDialog() {
  for (int id : {BLACK, GAMMA, WHITE, OUT_BLACK, OUT_WHITE})
    VfAttach(m_hWnd, id, FIELD_STYLE, 0, 0, 0, nullptr);
  SetChannelLimits();
  // The field shows gamma itself, while the settings hold hundredths.
  VfSetLimits(m_hWnd, GAMMA, 0.10, 10.00, levels->levels.gamma[channel] / 100.0, nullptr,
              UNIT_PLAIN, 0, 0.01, UNIT_PLAIN);
  VfLimitText(m_hWnd, GAMMA, 4);
  VfSetRounding(m_hWnd, GAMMA, 2);
  SliderSetRange(m_hWnd, GAMMA_SLIDER, 0, 100, 1,
                 GammaValueToSlider(levels->levels.gamma[channel]));
  CHistogramEffectDlg::OnInitDialog();
  const HWND option = ::GetDlgItem(m_hWnd, OPTION);
  ::SendMessageA(option, CB_ADDSTRING, 0, LPARAM("Each Channel"));
  ::SendMessageA(option, CB_ADDSTRING, 0, LPARAM("Composite"));
  UINT first = 0, last = 0;
  if (HistogramChannelNames(type, &first, &last)) ComboFillIds(m_hWnd, CHANNEL, first, last, first);
  // The hidden readouts have to agree with HistogramReadoutOf. RGB and Lab lose row 3 (143 and
  // 147), grey keeps just 140 and 144, and CMYK keeps all eight.
  static const int RGB_HIDDEN[] = {120, 121, 122, 123, 127, 128, 129, 133, 137, 143, 147, 148};
  static const int CMYK_HIDDEN[] = {124, 125, 126, 127, 128, 129, 148};
  static const int GREY_HIDDEN[] = {120, 121, 122, 123, 124, 125, 126, 128, 129, 131, 132,
                                    133, 135, 136, 137, 141, 142, 143, 145, 146, 147, 148};
  static const int LAB_HIDDEN[] = {120, 121, 122, 123, 124, 125, 126, 127, 133, 137, 143, 147};
  HistogramHideForType(m_hWnd, type,
                       {RGB_HIDDEN, CMYK_HIDDEN, GREY_HIDDEN, LAB_HIDDEN, CHANNEL, CHANNEL_LABEL});
  RampStripSubclass(::GetDlgItem(m_hWnd, RAMP));
  // Comes before the graph gets its data, because it fills the output series handed over next.
  UpdateTables(false);
  graph.SetData(levels->histogram + HIST_ENTRIES * channel, output + HIST_ENTRIES * channel,
                HIST_ENTRIES);
  UpdateData(FALSE);
  MoveSliders();
  UpdateReadouts(true);
  return TRUE;
}

void CEffectDlg12156::DoDataExchange(CDataExchange* dx) {
  CHistogramEffectDlg::DoDataExchange(dx);
  RangeSliderExchange(dx, INPUT_SLIDER, inputSlider);
  RangeSliderExchange(dx, OUTPUT_SLIDER, outputSlider);
  FxLevelSettings& s = levels->levels;
  DDX_Radio(dx, PICK_RANGE, pickRange);
  // The channel is exchanged before the level fields, which index by it. When saving, the fields
  // therefore go to the channel that the combo shows.
  DDX_CBIndex(dx, CHANNEL, channel);
  DDX_CBIndex(dx, OPTION, s.mode);
  DDX_Check(dx, AUTO_RANGE, s.useAuto);
  EffectDdxValue(dx, BLACK, &s.inLow[channel]);
  EffectDdxValue(dx, WHITE, &s.inHigh[channel]);
  EffectDdxValue(dx, OUT_BLACK, &s.outLow[channel]);
  EffectDdxValue(dx, OUT_WHITE, &s.outHigh[channel]);
  // Gamma is read from the field and never from the slider, whose 101 positions are too coarse to
  // hold each hundredth.
  if (dx->m_bSaveAndValidate) {
    s.gamma[channel] = GammaFromField(VfGetValue(m_hWnd, GAMMA, UNIT_PLAIN));
  } else {
    VfSetValue(m_hWnd, GAMMA, std::min(s.gamma[channel] / 100.0, 10.0), UNIT_PLAIN);
    SliderSetValue(m_hWnd, GAMMA_SLIDER, GammaValueToSlider(s.gamma[channel]));
  }
}

// Here SelEnd takes the low level and SelStart the high one. The low end is set twice in case the
// slider holds one end against the other: going from 0..50 to 100..200, the first call could be
// stopped by the old 50, and the last one succeeds once the high end has moved.
void CEffectDlg12156::MoveSliders() {
  const FxLevelSettings& s = levels->levels;
  inputSlider.SetSelEnd(s.inLow[channel]);
  inputSlider.SetSelStart(s.inHigh[channel]);
  inputSlider.SetSelEnd(s.inLow[channel]);
  outputSlider.SetSelEnd(s.outLow[channel]);
  outputSlider.SetSelStart(s.outHigh[channel]);
  outputSlider.SetSelEnd(s.outLow[channel]);
}

// Everything derived from the settings is rebuilt in order of dependence: the tone tables, the
// output series made with them, the graph that shows the series, then the readouts that look
// levels up in the tables. Code that changes a level, a gamma or the automatic range calls this
// before it requests a preview.
void CEffectDlg12156::UpdateTables(bool repaint) {
  const FxLevelSettings& s = levels->levels;
  if (levels->autoOnly)
    FxBuildAutoLevelTables(levels->toneTables, type, levels->histogram, s.autoLow, s.autoHigh);
  else
    FxBuildLevelTables(levels->toneTables, type, levels->histogram, s);
  HistogramOutputSeries(type, levels->histogram, levels->toneTables, output);
  if (graph.m_hWnd) {
    graph.SetData(levels->histogram + HIST_ENTRIES * channel, output + HIST_ENTRIES * channel,
                  HIST_ENTRIES);
    if (repaint) RepaintGraph();
  }
  UpdateReadouts(false);
}

// Shows the current colour before and after the tables, one row per component. The lookup uses the
// stored byte, and Lab values are converted for display afterwards. A channel without a table
// shows its input as its output.
void CEffectDlg12156::UpdateReadouts(bool force) {
  if (!m_hWnd) return;
  for (int row = 0; row < 4; ++row) {
    int component = 0, ch = 0;
    if (!HistogramReadoutOf(type, row, &component, &ch)) continue;
    const int32_t in = colour.comp[component];
    const int t = FxToneTableOf(type, ch);
    const int32_t out = t < 0 ? in : levels->toneTables[256 * t + in];
    const int32_t values[2] = {type == IMG_LAB24 ? HistogramLabShown(row, in) : in,
                               type == IMG_LAB24 ? HistogramLabShown(row, out) : out};
    for (int k = 0; k < 2; ++k) {
      // The first four entries remember the input texts and the next four the output texts; row 2
      // of the output is entry 6 and item 146. Unchanged texts are skipped, which spares needless
      // redraws while the pointer moves.
      int32_t& last = shown_[4 * k + row];
      if (!force && last == values[k]) continue;
      last = values[k];
      char text[16];
      std::snprintf(text, sizeof text, "%d", int(values[k]));
      ::SetDlgItemTextA(m_hWnd, (k ? READ_OUT : READ_IN) + row, text);
    }
  }
}

// No tables are rebuilt here, since the output array already holds the series of all channels.
void CEffectDlg12156::ShowChannel() {
  graph.SetData(levels->histogram + HIST_ENTRIES * channel, output + HIST_ENTRIES * channel,
                HIST_ENTRIES);
  MoveSliders();
  RepaintGraph();
  HistogramRepaintItem(m_hWnd, RAMP);
}

// The end that was typed wins and pushes the other one to keep a gap of one. With black 20 and
// white 100, typing black 130 moves white to 131. The field limits from SetChannelLimits leave
// room for that push.
void CEffectDlg12156::OnLevelTyped(int id) {
  FxLevelSettings& s = levels->levels;
  const int32_t value = int32_t(VfGetValue(m_hWnd, id, UNIT_PLAIN));
  const bool input = id == BLACK || id == WHITE;
  int32_t& low = input ? s.inLow[channel] : s.outLow[channel];
  int32_t& high = input ? s.inHigh[channel] : s.outHigh[channel];
  const int32_t oldLow = low, oldHigh = high;
  if (id == BLACK || id == OUT_BLACK) {
    low = value;
    if (low >= high) high = low + 1;
  } else {
    high = value;
    if (low >= high) low = high - 1;
  }
  // A commit without a change ends here, which saves a rebuild and a preview.
  if (low == oldLow && high == oldHigh) return;
  VfSetValue(m_hWnd, input ? BLACK : OUT_BLACK, low, UNIT_PLAIN);
  VfSetValue(m_hWnd, input ? WHITE : OUT_WHITE, high, UNIT_PLAIN);
  MoveSliders();
  UpdateTables(true);
  RequestPreview();
}

void CEffectDlg12156::OnGammaSlider() {
  int32_t& gamma = levels->levels.gamma[channel];
  const int32_t position = SliderGetValue(m_hWnd, GAMMA_SLIDER);
  // The slider also reports when it takes the focus; a gamma typed between two of its
  // positions stays until the slider moves.
  if (position == GammaValueToSlider(gamma)) return;
  gamma = GammaSliderToValue(position);
  VfSetValue(m_hWnd, GAMMA, gamma / 100.0, UNIT_PLAIN);
  UpdateTables(true);
  RequestPreview();
}

void CEffectDlg12156::OnGammaTyped() {
  int32_t& gamma = levels->levels.gamma[channel];
  const int32_t typed = GammaFromField(VfGetValue(m_hWnd, GAMMA, UNIT_PLAIN));
  if (typed == gamma) return;
  gamma = typed;
  // The slider goes to the nearest position at or below the typed gamma, while the settings keep
  // the exact hundredths.
  SliderSetValue(m_hWnd, GAMMA_SLIDER, GammaValueToSlider(gamma));
  UpdateTables(true);
  RequestPreview();
}

// The settings hold hundredths and the options dialog edits floats, which it writes back on OK
// alone.
void CEffectDlg12156::OnOptions() {
  FxLevelSettings& s = levels->levels;
  float low = float(s.autoLow / 100.0), high = float(s.autoHigh / 100.0);
  COptionsDlg12183 options(&low, &high, this);
  if (options.DoModal() != IDOK) return;
  // Rounded, not cut: 0.29 as a float times 100 is just under 29 and would become 28.
  s.autoLow = int32_t(std::lround(low * 100.0));
  s.autoHigh = int32_t(std::lround(high * 100.0));
  // With the automatic range off, the new numbers are kept for later and nothing is redrawn.
  if (!s.useAuto) return;
  UpdateTables(true);
  RequestPreview();
}

void CEffectDlg12156::OnReset() {
  UpdatePreview();
  // Must come before the channel is set to 0, as it reads the channel back from the combo and
  // stores the fields under it.
  UpdateData(TRUE);
  channel = 0;
  SetChannelLimits();
  ShowChannel();
  if (levels->ResetDefaults()) {
    UpdateTables(true);
    RequestPreview();
  }
  // Moves the combo to channel 0 and fills the fields, which still hold the values from before the
  // reset.
  UpdateData(FALSE);
  MoveSliders();
}

BOOL CEffectDlg12156::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  FxLevelSettings& s = levels->levels;
  switch (id) {
    case BLACK:
    case WHITE:
    case OUT_BLACK:
    case OUT_WHITE:
      if (code == VFN_COMMITTED) OnLevelTyped(id);
      return TRUE;
    case GAMMA:
      if (code == VFN_COMMITTED) OnGammaTyped();
      return TRUE;
    case GAMMA_SLIDER:
      OnGammaSlider();
      return TRUE;
    case CHANNEL:
      if (code == CBN_SELCHANGE) {
        const int picked = int(::SendDlgItemMessageA(m_hWnd, CHANNEL, CB_GETCURSEL, 0, 0));
        if (picked >= 0 && picked != channel) {
          channel = picked;
          // The new limits go in before the values, so that the fields are not filled under the
          // old channel's range. The old channel needs no saving, because its levels were stored
          // when they were committed.
          SetChannelLimits();
          UpdateData(FALSE);
          ShowChannel();
          UpdateReadouts(false);
        }
      }
      return TRUE;
    case OPTION:
      if (code == CBN_SELCHANGE) {
        const int picked = int(::SendDlgItemMessageA(m_hWnd, OPTION, CB_GETCURSEL, 0, 0));
        if (picked >= 0) s.mode = picked;
        RequestPreview();
      }
      return TRUE;
    case AUTO_RANGE:
      if (code == BN_CLICKED) {
        const int32_t on = ::IsDlgButtonChecked(m_hWnd, AUTO_RANGE) == BST_CHECKED;
        if (on != s.useAuto) {
          s.useAuto = on;
          UpdateTables(true);
          RequestPreview();
        }
      }
      return TRUE;
    case PICK_RANGE:
    case PICK_RANGE + 1:
      if (code == BN_CLICKED) pickRange = id - PICK_RANGE;
      return TRUE;
    case PICK_BLACK_1:
    case PICK_BLACK_2:
    case PICK_WHITE_1:
    case PICK_WHITE_2:
      if (code == BN_CLICKED) {
        // Two pairs of buttons, one for each pane layout, share this state: 0 picks black, 1 picks
        // white.
        pickPoint = id == PICK_WHITE_1 || id == PICK_WHITE_2;
        StartPicking();
        RepaintPickButtons();
      }
      return TRUE;
    case OPTIONS:
      if (code == BN_CLICKED) OnOptions();
      return TRUE;
    default:
      return CHistogramEffectDlg::OnCommand(wParam, lParam);
  }
}

// A slider reports both of its ends, and each one that differs is stored and copied to its field.
// The slider itself is not moved, as it already stands there, and an unchanged pair causes no
// rebuild.
BOOL CEffectDlg12156::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == RSN_CHANGED &&
      (header->idFrom == INPUT_SLIDER || header->idFrom == OUTPUT_SLIDER)) {
    const auto* note = reinterpret_cast<const RangeSliderNotify*>(lParam);
    FxLevelSettings& s = levels->levels;
    const bool input = header->idFrom == INPUT_SLIDER;
    int32_t& low = input ? s.inLow[channel] : s.outLow[channel];
    int32_t& high = input ? s.inHigh[channel] : s.outHigh[channel];
    bool changed = false;
    if (note->lower != low) {
      low = note->lower;
      VfSetValue(m_hWnd, input ? BLACK : OUT_BLACK, low, UNIT_PLAIN);
      changed = true;
    }
    if (note->upper != high) {
      high = note->upper;
      VfSetValue(m_hWnd, input ? WHITE : OUT_WHITE, high, UNIT_PLAIN);
      changed = true;
    }
    if (changed) {
      UpdateTables(true);
      RequestPreview();
    }
    *result = 0;
    return TRUE;
  }
  return CHistogramEffectDlg::OnNotify(wParam, lParam, result);
}

void CEffectDlg12156::OnColorHover(const ColorRec* picked) {
  // Without a colour the readouts keep the last one.
  if (!picked) return;
  colour = HistogramConvertColour(*picked, type);
  UpdateReadouts(false);
}

// The picked colour's level on the current channel becomes black or white, of the input or output
// range as the radio buttons say.
void CEffectDlg12156::OnColorPicked(const ColorRec* picked) {
  if (!picked) return;
  OnColorHover(picked);
  FxLevelSettings& s = levels->levels;
  const int32_t v = HistogramLevelOf(colour, type, channel);
  int32_t& low = pickRange == 0 ? s.inLow[channel] : s.outLow[channel];
  int32_t& high = pickRange == 0 ? s.inHigh[channel] : s.outHigh[channel];
  if (pickPoint == 0) {
    // Held one below the upper limit so that the other end still fits. With limits 0..255, picking
    // level 255 as black gives 254 and pushes white to 255; picking 0 as white gives 1 and pulls
    // black to 0.
    low = std::min(v, s.limitHigh[channel] - 1);
    high = std::max(high, low + 1);
  } else {
    high = std::max(v, s.limitLow[channel] + 1);
    low = std::min(low, high - 1);
  }
  MoveSliders();
  UpdateData(FALSE);
  UpdateTables(true);
  RequestPreview();
}

void CEffectDlg12156::RepaintPickButtons() {
  for (int id : {PICK_BLACK_1, PICK_WHITE_1, PICK_BLACK_2, PICK_WHITE_2}) HistogramRepaintItem(m_hWnd, id);
}

void CEffectDlg12156::OnZoomModeChanged() {
  CHistogramEffectDlg::OnZoomModeChanged();
  // The pushed look depends on the zoom mode, so the buttons are redrawn when the mode changes.
  RepaintPickButtons();
}

// One pair of pick buttons is shown for the single pane and the other pair for two panes.
void CEffectDlg12156::UpdateLayoutControls() {
  CHistogramEffectDlg::UpdateLayoutControls();
  DlgItemShow(m_hWnd, PICK_BLACK_1, !twoPane);
  DlgItemShow(m_hWnd, PICK_WHITE_1, !twoPane);
  DlgItemShow(m_hWnd, PICK_BLACK_2, twoPane);
  DlgItemShow(m_hWnd, PICK_WHITE_2, twoPane);
  RepaintPickButtons();
}

LRESULT CEffectDlg12156::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (!item || item->CtlID < PICK_BLACK_1 || item->CtlID > PICK_WHITE_2)
    return CEffectDlg::OnDrawItem(wParam, lParam);
  const int target = item->CtlID == PICK_WHITE_1 || item->CtlID == PICK_WHITE_2;
  // A button looks pushed while picking is on and its point is the one being picked, so it comes
  // up again once the mode ends.
  const int pushed = zoomMode == IV_PICK && pickPoint == target;
  DrawOwnerButton(uiKit, item, HIST_BMP_PICK, target * HIST_PICK_GLYPH, 0, HIST_PICK_GLYPH,
                  HIST_PICK_GLYPH, pushed);
  return TRUE;
}

LRESULT CEffectDlg12156::OnRampColors(WPARAM, LPARAM lParam) {
  // The strip passes room for its colours in lParam, and they are filled in for the channel being
  // edited; ShowChannel repaints the strip for that reason.
  if (auto* pair = reinterpret_cast<ColorRec*>(lParam))
    ChannelRampColors(pair, type, channel, false);
  return 0;
}

// Histogram Range.

namespace {

enum : int {
  RANGE_GRAPH = 120, RANGE_STRIP = 121, RANGE_LOW = 122, RANGE_MID = 123, RANGE_HIGH = 124,
  RANGE_POWER = 125, RANGE_CHANNEL = 126, RANGE_PERCENT = 127, RANGE_MODE = 128,
};

}  // namespace

CEffectDlg12157::CEffectDlg12157(CHistogramEffect12157* e, CWnd* parent)
    : CHistogramEffectDlg(e, 12157, parent, RANGE_GRAPH, RANGE_MODE, RANGE_PERCENT),
      range(e),
      type(HistogramDialogType(EffectBaseType(e->document))) {
  autoPreview = 1;
  // The marker strip's window class must exist before the dialog is created, since a control of an
  // unknown class makes the creation fail. It is registered for the program and for the resource
  // module, once if they are the same, and each success is noted for the destructor.
  const HINSTANCE modules[2] = {g_hInstance, HINSTANCE(g_resModule)};
  for (int k = 0; k < 2; ++k)
    if (modules[k] && (k == 0 || modules[1] != modules[0]))
      registered_[k] = TriMarkerRegister(modules[k]) != 0;
  strip[0] = e->rangeLow, strip[1] = e->rangeMid, strip[2] = e->rangeHigh;
}

CEffectDlg12157::~CEffectDlg12157() {
  const HINSTANCE modules[2] = {g_hInstance, HINSTANCE(g_resModule)};
  // Just the registrations made by this object are undone. This suits the destructor, as Windows
  // refuses to unregister a class that still has windows.
  for (int k = 0; k < 2; ++k)
    if (registered_[k]) ::UnregisterClassA(TRI_MARKER_CLASS, modules[k]);
}

BOOL CEffectDlg12157::OnInitDialog() {
  for (int id : {RANGE_LOW, RANGE_MID, RANGE_HIGH}) {
    VfAttach(m_hWnd, id, FIELD_STYLE, 0, 0, 0, nullptr);
    IntField(m_hWnd, id, 0, 255, 0);
  }
  strip[0] = range->rangeLow, strip[1] = range->rangeMid, strip[2] = range->rangeHigh;
  // The strip control works on this array directly, so the array has to outlive the window, and a
  // change made here needs a repaint to be seen.
  if (const HWND item = ::GetDlgItem(m_hWnd, RANGE_STRIP))
    ::SetWindowLongPtrA(item, TRI_MARKER_VALUES_INDEX, LONG_PTR(strip));
  CHistogramEffectDlg::OnInitDialog();
  UINT first = 0, last = 0;
  if (HistogramChannelNames(type, &first, &last))
    ComboFillIds(m_hWnd, RANGE_CHANNEL, first, last, first + UINT(range->channel));
  if (type == IMG_GRAY8) DlgItemEnable(m_hWnd, RANGE_CHANNEL, false);
  ShowChannelSeries();
  UpdateData(FALSE);
  return TRUE;
}

void CEffectDlg12157::DoDataExchange(CDataExchange* dx) {
  CHistogramEffectDlg::DoDataExchange(dx);
  DDX_CBIndex(dx, RANGE_CHANNEL, range->channel);
  DDX_Check(dx, RANGE_POWER, range->rangeOption);
  EffectDdxValue(dx, RANGE_LOW, &range->rangeLow);
  EffectDdxValue(dx, RANGE_MID, &range->rangeMid);
  EffectDdxValue(dx, RANGE_HIGH, &range->rangeHigh);
}

void CEffectDlg12157::CopyToStrip() {
  strip[0] = range->rangeLow, strip[1] = range->rangeMid, strip[2] = range->rangeHigh;
  HistogramRepaintItem(m_hWnd, RANGE_STRIP);
}

void CEffectDlg12157::ShowChannelSeries() {
  graph.SetData(range->histogram + HIST_ENTRIES * range->channel, nullptr, HIST_ENTRIES);
  RepaintGraph();
}

// Keeps low <= mid <= high by letting the typed level push its neighbours. From 50, 100, 200,
// typing 120 as low gives 120, 120, 200, and typing 40 as high gives 40, 40, 40. Equal levels are
// allowed here, where Levels demands a gap.
void CEffectDlg12157::OnLevelTyped(int id) {
  const int32_t v = std::clamp(int32_t(VfGetValue(m_hWnd, id, UNIT_PLAIN)), 0, 255);
  int32_t &low = range->rangeLow, &mid = range->rangeMid, &high = range->rangeHigh;
  const int32_t before[3] = {low, mid, high};
  if (id == RANGE_LOW) {
    low = v;
    mid = std::max(mid, low);
    high = std::max(high, mid);
  } else if (id == RANGE_HIGH) {
    high = v;
    mid = std::min(mid, high);
    low = std::min(low, mid);
  } else {
    mid = v;
    low = std::min(low, mid);
    high = std::max(high, mid);
  }
  if (before[0] == low && before[1] == mid && before[2] == high) return;
  UpdateData(FALSE);
  CopyToStrip();
  RequestPreview();
}

// The control has already changed the array, so the values travel from it to the effect and the
// fields, and no repaint of the strip is needed. A notice without movement is dropped.
void CEffectDlg12157::OnStripMoved() {
  if (strip[0] == range->rangeLow && strip[1] == range->rangeMid && strip[2] == range->rangeHigh)
    return;
  range->rangeLow = strip[0], range->rangeMid = strip[1], range->rangeHigh = strip[2];
  UpdateData(FALSE);
  RequestPreview();
}

void CEffectDlg12157::OnChannel() {
  const int picked = int(::SendDlgItemMessageA(m_hWnd, RANGE_CHANNEL, CB_GETCURSEL, 0, 0));
  if (picked < 0 || picked == range->channel) return;
  range->channel = picked;
  // Fields, strip and graph are all refreshed afterwards, since the levels can differ with the
  // channel.
  range->RangeOfChannel(picked);
  UpdateData(FALSE);
  CopyToStrip();
  ShowChannelSeries();
  RequestPreview();
}

void CEffectDlg12157::OnReset() {
  UpdatePreview();
  UpdateData(TRUE);
  // The graph's scaling is reset apart from the levels, as it can have changed when they have not.
  if (graph.ResetScaling()) {
    ShowScaling();
    RepaintGraph();
  }
  if (!range->AutoRange()) return;
  UpdateData(FALSE);
  CopyToStrip();
  ShowChannelSeries();
  RequestPreview();
}

BOOL CEffectDlg12157::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case RANGE_LOW:
    case RANGE_MID:
    case RANGE_HIGH:
      if (code == VFN_COMMITTED) OnLevelTyped(id);
      return TRUE;
    case RANGE_STRIP:
      OnStripMoved();
      return TRUE;
    case RANGE_CHANNEL:
      if (code == CBN_SELCHANGE) OnChannel();
      return TRUE;
    case RANGE_POWER:
      if (code == BN_CLICKED) {
        const int32_t on = ::IsDlgButtonChecked(m_hWnd, RANGE_POWER) == BST_CHECKED;
        if (on != range->rangeOption) {
          range->rangeOption = on;
          RequestPreview();
        }
      }
      return TRUE;
    default:
      return CHistogramEffectDlg::OnCommand(wParam, lParam);
  }
}

// The options of the automatic range.

COptionsDlg12183::COptionsDlg12183(float* first, float* second, CWnd* parent)
    : CAppDialog(12183, parent), first_(first), second_(second) {}

// Fields 120 and 121 show the two numbers with two decimals, from 0.00 to 9.99.
BOOL COptionsDlg12183::OnInitDialog() {
  CAppDialog::OnInitDialog();
  const float* values[] = {first_, second_};
  for (int k = 0; k < 2; ++k) {
    VfAttach(m_hWnd, 120 + k, FIELD_STYLE, 0, 0, 0, nullptr);
    VfSetLimits(m_hWnd, 120 + k, 0.0, 9.99, *values[k], nullptr, UNIT_PLAIN, 0, 0.01, UNIT_PLAIN);
    VfSetRounding(m_hWnd, 120 + k, 2);
  }
  return TRUE;
}

// The caller's floats are written here and nowhere else, so Cancel leaves them as they were.
void COptionsDlg12183::OnOK() {
  *first_ = float(VfGetValue(m_hWnd, 120, UNIT_PLAIN));
  *second_ = float(VfGetValue(m_hWnd, 121, UNIT_PLAIN));
  CAppDialog::OnOK();
}

// False means that the template belongs to none of these dialogs, and the answer is then
// untouched.
bool HistogramDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  switch (templateId) {
    case 12156: return EffectDialogModalAs<CEffectDlg12156, CHistogramEffect12156>(command, answer);
    case 12157: return EffectDialogModalAs<CEffectDlg12157, CHistogramEffect12157>(command, answer);
    case 12178: return EffectDialogModalAs<CEffectDlg12178, CHistogramEffect12178>(command, answer);
    default: return false;
  }
}
