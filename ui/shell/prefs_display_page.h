// The display page of the preferences: the snap distance, the colours of the markers, the grid
// and the mask overlay, the grid's line style, the two colours of the transparency
// checkerboard, the screen palette and channel tint switches and whether dialogs keep their
// places. GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "ui/controls/unit_spin.h"
#include "ui/shell/app_sheet.h"

inline constexpr UINT PREFS_DISPLAY_PAGE = 12223;

class CPrefsDisplayPage : public CAppPropertyPage {
 public:
  CPrefsDisplayPage();

  static constexpr int ID_SNAP = 142, ID_MARKER_COLOR = 141, ID_GRID_COLOR = 144,
                       ID_GRID_STYLE = 146, ID_MASK_COLOR = 148, ID_CHECKER_1 = 150,
                       ID_CHECKER_2 = 152, ID_PALETTE = 155, ID_CHANNEL_TINT = 156,
                       ID_PLACEMENT = 159;
  // The colours by drop-down: the markers, the grid, the mask overlay, the checkerboard's.
  enum { MARKER, GRID, MASK, CHECKER_1, CHECKER_2, COLORS };

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  ColorRec m_colors[COLORS];
  int m_snap;
  int m_gridStyle;
  int m_palette;
  int m_channelTint;
  int m_placement;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CUnitSpinField m_snapField;
};
