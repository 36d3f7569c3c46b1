// The dialogs of the histogram effects: the base that owns the histogram graph and its scaling
// controls, Levels (12156) with its channels, ranges, gamma, picked levels and the histograms
// after its tables, Histogram Range (12157) with its strip of three levels, Sample Colours
// (12178, histogram_dlgs_samples.cpp) with its grid of picked and target colours, and the
// options of Levels' automatic range (12183). The dialogs edit their effect in place; they own
// their graph, range sliders, grid and output histograms.
#pragma once
#include <cstdint>
#include <span>

#include "color/color_rec.h"
#include "effects/dialogs/histogram_graph.h"
#include "effects/dialogs/inplace_effect_dlg.h"
#include "effects/grid_columns.h"
#include "ui/controls/grid_wnd.h"
#include "ui/shell/range_slider.h"

class CHistogramEffectCommand;
class CHistogramEffect12156;
class CHistogramEffect12157;
class CHistogramEffect12178;

inline constexpr int HIST_SERIES = 5;
inline constexpr int HIST_ENTRIES = 256;
inline constexpr UINT HIST_BMP_PICK = 2934;  // the pick buttons' glyphs
inline constexpr int HIST_PICK_GLYPH = 20;    // each 20 x 20

// The type the histogram dialogs treat an image as: paletted as RGB, masks as grey.
int32_t HistogramDialogType(int32_t imageType);
// A Lab byte of channel 0, 1 or 2 as the dialogs show it: L as 0..100, a and b as -60..60.
int32_t HistogramLabShown(int channel, int32_t v);
// The string ids of the channel names of a type; false for none.
bool HistogramChannelNames(int32_t type, UINT* first, UINT* last);
// The items a dialog of channel readouts hides for each image type (in the dialog's type);
// grey also disables the channel list and its label.
struct HistogramHiddenItems {
  std::span<const int> rgb, cmyk, grey, lab;
  int channel, channelLabel;
};
void HistogramHideForType(HWND dialog, int32_t type, const HistogramHiddenItems& items);
// The level of a colour (in the image's model) for a channel, in the channel's own units.
int32_t HistogramLevelOf(const ColorRec& colour, int32_t type, int channel);
// The colour model the histogram dialogs convert picked colours to.
int HistogramColourModel(int32_t type);
// A picked or chosen colour in that model, through the application's colour context.
ColorRec HistogramConvertColour(const ColorRec& colour, int32_t type);
// The picked and hovered colour a dialog of the type starts with: white, or no ink in CMYK.
ColorRec HistogramStartColour(int32_t type);
// The component of a colour that readout row `row` of the type shows and the channel whose
// table maps it; false for a row the type does not have.
bool HistogramReadoutOf(int32_t type, int row, int* component, int* channel);
// The text of a dialog item invalidated.
void HistogramRepaintItem(HWND dialog, int id);
// The effect's five series passed through the four tables into `out` (HIST_SERIES x 256).
void HistogramOutputSeries(int32_t type, const uint32_t* series, const uint8_t* tables,
                           uint32_t* out);

// The in-place dialog with the histogram graph subclassed onto `graphId`, its mode box and
// its percent field.
class CHistogramEffectDlg : public CInPlaceEffectDlg {
 public:
  CHistogramEffectDlg(CHistogramEffectCommand* effect, UINT templateId, CWnd* parent,
                      int graphId, int modeId, int percentId);
  ~CHistogramEffectDlg() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The graph's scaling written, then the framework's OK.
  void OnOK() override;

  CHistogramGraph graph;

 protected:
  // The mode box and the percent field from the graph, the field enabled only in clip mode.
  void ShowScaling();
  void RepaintGraph();

  CHistogramEffectCommand* histEffect;
  int graphId_, modeId_, percentId_;
};

class CEffectDlg12156 : public CHistogramEffectDlg {
 public:
  CEffectDlg12156(CHistogramEffect12156* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnColorPicked(const ColorRec* colour) override;
  void OnColorHover(const ColorRec* colour) override;
  void OnZoomModeChanged() override;
  void UpdateLayoutControls() override;

  // The tables from the levels, the output histograms, the graph and the readouts.
  void UpdateTables(bool repaint);
  void UpdateReadouts(bool force);
  void OnReset() override;

  CHistogramEffect12156* levels;
  int32_t type;
  int32_t pickPoint = 0;  // 0 black, 1 white
  int32_t pickRange = 0;  // 0 input, 1 output
  int32_t channel = 0;
  ColorRec colour = {};
  CRangeSliderWnd inputSlider;
  CRangeSliderWnd outputSlider;
  uint32_t output[HIST_SERIES * HIST_ENTRIES] = {};

 protected:
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnRampColors(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetChannelLimits();
  void ShowChannel();
  void MoveSliders();
  void RepaintPickButtons();
  void OnLevelTyped(int id);
  void OnGammaSlider();
  void OnGammaTyped();
  void OnOptions();
  int32_t shown_[8];
};

// The low, middle and high level of one channel, typed or dragged on the level strip.
class CEffectDlg12157 : public CHistogramEffectDlg {
 public:
  // The strip's class registered for the program and the resource module for the dialog's
  // life.
  CEffectDlg12157(CHistogramEffect12157* effect, CWnd* parent);
  ~CEffectDlg12157() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnChannel();
  void OnReset() override;

  CHistogramEffect12157* range;
  int32_t type;
  int32_t strip[3];  // low, middle, high as the strip edits them

 private:
  // The effect's three levels onto the strip, repainted.
  void CopyToStrip();
  void ShowChannelSeries();
  void OnLevelTyped(int id);
  void OnStripMoved();
  bool registered_[2] = {};
};

// Sample Colours: three rows of a picked source colour and its target in a grid, each row
// picked with its own button, the target copied from the source (a click on the source cell)
// or chosen in the colour dialog (a click on the target cell), per channel or for all.
class CEffectDlg12178 : public CHistogramEffectDlg {
 public:
  CEffectDlg12178(CHistogramEffect12178* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnColorPicked(const ColorRec* colour) override;
  void OnColorHover(const ColorRec* colour) override;
  void OnZoomModeChanged() override;
  void UpdateLayoutControls() override;
  void OnReset() override;
  // A click on row `row` of column 1 (the source into the target) or 2 (the colour dialog).
  void OnGridClick(int column, int row);
  // The tables from the picked rows, the output histograms and the graph.
  void UpdateTables();
  void UpdateReadouts();
  void UpdateRowReadouts();

  CHistogramEffect12178* samples;
  CGridWnd grid;
  int32_t type;
  ColorRec hovered = {};
  int32_t mappingActive = 0;
  int32_t pickRow = 0;
  uint32_t output[HIST_SERIES * HIST_ENTRIES] = {};

 protected:
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnRampColors(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Row r's two colour cells from the effect.
  void ShowRow(int row);
  void ShowChannelSeries();
  void RepaintPickButtons();
};

// Two decimals of the caller, 0 .. 9.99, in fields 120 and 121.
class COptionsDlg12183 : public CAppDialog {
 public:
  COptionsDlg12183(float* first, float* second, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  float* first_;
  float* second_;
};

// The answer of the histogram dialog of `templateId` over the command into `answer`; false
// when the template is none of these dialogs or the command is not its effect.
bool HistogramDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
