// The grid page (template 21708) of the document-frame pane's options sheet: the grid's spacing
// on each axis, edited as a spacing or as a frequency (lines per unit), and the grid's check
// boxes. The numbers are plain values in the sheet's two units; the page reads those units,
// the resolutions and the drawing scale from its sheet whenever it is shown. GUI thread only.
#pragma once
#include <cstdint>

#include "ui/controls/help_sheet.h"

inline constexpr UINT PANE_GRID_PAGE = 21708;
inline constexpr UINT PANE_STR_FREQUENCY = 22003;  // the mode label while frequencies show
inline constexpr UINT PANE_STR_SPACING = 22004;    // ... while spacings show

inline constexpr int PANE_OPTIONS = 6;

class CSettingsPage21708 : public CHelpPage {
  DECLARE_DYNAMIC(CSettingsPage21708)
 public:
  CSettingsPage21708();

  static constexpr int ID_SPACING_X = 1052, ID_SPACING_Y = 1053, ID_FREQUENCY_X = 2096,
                       ID_FREQUENCY_Y = 2097, ID_UNIT_X = 1013, ID_UNIT_Y = 1014,
                       ID_PER_UNIT_X = 2092, ID_PER_UNIT_Y = 2093, ID_SPACING_LABEL_X = 2094,
                       ID_SPACING_LABEL_Y = 2095, ID_FREQUENCY_LABEL_X = 2088,
                       ID_FREQUENCY_LABEL_Y = 2089, ID_SPACING_MODE = 2085,
                       ID_FREQUENCY_MODE = 2086, ID_MODE_LABEL = 2087;
  // The check box of options 1 to 6 (0: option 3 has none).
  static constexpr int OPTION_BOXES[PANE_OPTIONS] = {1054, 1057, 0, 1004, 1005, 1003};

  BOOL OnInitDialog() override;
  // The sheet's units, resolutions and scale taken into the labels and the four fields.
  BOOL OnSetActive() override;
  // The controls back into the spacings and the options.
  void OnOK() override;
  // 1: spacings shown; 0: frequencies. The shown numbers follow the switch.
  void ShowMode(int spacing);

  double m_spacingX = 0, m_spacingY = 0;
  int32_t m_options[PANE_OPTIONS] = {};
  int32_t m_decimals = 4;
  int32_t m_spacingMode = 1;
  int32_t m_unitX = 0, m_unitY = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Limits, step, rounding, display factor and values of one axis's two fields in its unit.
  void SetAxis(int spacingId, int frequencyId, int unit, double resolution, double factor,
               double spacing, double frequency);
  // The sheet's units, resolutions and scale taken into the labels and the four fields, which
  // show the values given.
  void TakeSheetUnits(double spacingX, double spacingY, double frequencyX, double frequencyY);
  // The drawing scale the sheet reports, in the horizontal unit.
  double Scale() const;
};
