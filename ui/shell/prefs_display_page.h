// The display page of the preferences: the snap distance, the colours of the markers, the grid
// and the mask overlay, the grid's line style, the two colours of the transparency
// checkerboard with a preview, the screen's calibration, the screen palette and channel tint
// switches and whether dialogs keep their places. GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "ui/controls/unit_spin.h"
#include "ui/shell/app_sheet.h"

struct ImageHeader;

inline constexpr UINT PREFS_DISPLAY_PAGE = 12223;

class CPrefsDisplayPage : public CAppPropertyPage {
 public:
  CPrefsDisplayPage();

  static constexpr int ID_SNAP = 142, ID_MARKER_COLOR = 141, ID_GRID_COLOR = 144,
                       ID_GRID_STYLE = 146, ID_MASK_COLOR = 148, ID_CHECKER_1 = 150,
                       ID_CHECKER_2 = 152, ID_PALETTE = 155, ID_CHANNEL_TINT = 156,
                       ID_PLACEMENT = 159, ID_PREVIEW = 154, ID_CALIBRATE = 158;
  // The colours by drop-down: the markers, the grid, the mask overlay, the checkerboard's.
  enum { MARKER, GRID, MASK, CHECKER_1, CHECKER_2, COLORS };

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  // A colour of a drop-down taken in RGB and shown; a checkerboard colour refills the preview.
  void SetColor(int which, const ColorRec& color);
  // Runs the screen calibration on the page's pair: per metre when the measuring unit chosen
  // on the general page is metric. The pair changes only when the dialog is confirmed.
  void Calibrate();
  const ImageHeader* Preview() const { return m_preview; }

  ColorRec m_colors[COLORS];
  int m_snap;
  int m_gridStyle;
  int m_palette;
  int m_channelTint;
  int m_placement;
  double m_calibration[2];  // the screen's dots per metre, horizontal and vertical
  const int* m_measureUnit = nullptr;  // the general page's choice, when the sheet has one

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

  bool FillPreview();

  CUnitSpinField m_snapField;
  ImageHeader* m_preview = nullptr;
};
