// The dialogs of the directional blur (its length, the angle typed or set on a hue ramp, and
// the edge mode) and of the relief (its radius, the angle as the blur's, the amount and the
// colour mode), edited in place in their effects. The ramp's drag shows in the angle field at
// once and is previewed when released.
#pragma once
#include "effects/dialogs/source_effect_dlg.h"

class CDataExchange;
class CEffect12169;
class CWindowEffect12165;

inline constexpr int FXD_DIRBLUR_LENGTH = 120;
inline constexpr int FXD_DIRBLUR_ANGLE = 121;  // the value field
inline constexpr int FXD_DIRBLUR_RAMP = 122;
inline constexpr int FXD_DIRBLUR_EDGES = 123;  // 123..125: edge modes 0..2

inline constexpr int FXD_RELIEF_RADIUS = 120;
inline constexpr int FXD_RELIEF_RAMP = 121;
inline constexpr int FXD_RELIEF_ANGLE = 122;  // the value field
inline constexpr int FXD_RELIEF_AMOUNT = 123;
inline constexpr int FXD_RELIEF_MODES = 130;  // 130..133: colour modes 0..3

class CEffectDlg12169 : public CMaskedEffectDlg {
 public:
  CEffectDlg12169(CEffect12169* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;
  // The edge mode's return to 0 counts as a change, so that the buttons show it.
  void OnReset() override;

  CEffect12169* blur;
};

class CEffectDlg12165 : public CSourceEffectDlg {
 public:
  CEffectDlg12165(CWindowEffect12165* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnReset() override;

  CWindowEffect12165* relief;
};
