// The dialogs of the masked-area distortions with controls of their own: the twirl's angle as a
// sign, whole turns and degrees. The angle is the effect's own field, edited in place; the
// dialog owns nothing beyond its base.
#pragma once
#include "effects/dialogs/source_effect_dlg.h"

class CEffect12103;

inline constexpr int FXD_TWIRL_RIGHT = 120;  // the angle turns one way
inline constexpr int FXD_TWIRL_LEFT = 121;   // the other: the angle is negative
inline constexpr int FXD_TWIRL_DEGREES = 122;
inline constexpr int FXD_TWIRL_TURNS = 123;

class CEffectDlg12103 : public CMaskedEffectDlg {
 public:
  CEffectDlg12103(CEffect12103* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Back to 90 degrees when it was not there; nothing else when it was.
  void OnReset();

  CEffect12103* twirl;

 private:
  // The sign buttons and both sliders from the angle.
  void ShowAngle();
  bool Negative() const;
};

// Runs the dialog of the template modally when it is one of these: true, with the answer.
bool DistortDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
