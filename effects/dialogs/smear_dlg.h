// The smear's dialog: its strength and amount on sliders, and its angle both in a field and on
// a hue ramp kept in step, the ramp's drag shown in the field at once and previewed on release.
#pragma once
#include "effects/dialogs/source_effect_dlg.h"

class CDataExchange;
class CEffect12130;

inline constexpr int FXD_SMEAR_STRENGTH = 120;
inline constexpr int FXD_SMEAR_AMOUNT = 121;
inline constexpr int FXD_SMEAR_ANGLE = 122;  // the value field
inline constexpr int FXD_SMEAR_RAMP = 123;

class CEffectDlg12130 : public CMaskedEffectDlg {
 public:
  CEffectDlg12130(CEffect12130* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The ramp's drag: the angle shown in the field, no preview until the ramp is released.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnReset() override;

  CEffect12130* smear;

 private:
  void ReadSliders();
};
