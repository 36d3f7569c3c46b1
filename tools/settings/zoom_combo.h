// The property bar's zoom combo: the view's zoom choices, the active view's zoom shown, a zoom
// typed or picked posted as command 35055 to the active frame, whose handler reads it back from
// the instance used last. The view's zoom code shows each new zoom in every instance. The bar
// owns each one; GUI thread only.
#pragma once
#include <string>

#include "tools/settings/bar_edit_combo.h"
#include "tools/settings/bar_list_base.h"

inline constexpr UINT ID_BAR_ZOOM = 35052;
inline constexpr UINT CMD_APPLY_ZOOM = 35055;

class CZoomCombo : public CBarListOf<CZoomCombo, 56, CBarEditCombo> {
  DECLARE_DYNAMIC(CZoomCombo)
 public:
  void Fill();
  UINT ApplyCommand() const override { return CMD_APPLY_ZOOM; }
  std::string LastText() const override;
  void ShowLast() override;
  void ShowLastAll() override;

  static inline int lastZoom = 0;  // percent
};

// Shows `percent` (with its sign) in one combo: its entry selected, or the text in the field.
void ZoomComboSelectValue(CZoomCombo* combo, int percent);
// Shows the text in every zoom combo (an empty text empties the field); the number it starts
// with becomes the zoom last shown.
void ZoomComboSelectTextAll(const char* text);
// The zoom chosen in the combo used last, as its text; false without a combo.
bool ZoomComboTakeText(std::string* text);

CBarItem* CreateZoomCombo();
