// The dialogs of the masked-area distortions: the twirl's angle as a sign, whole turns and
// degrees, and the wave, ripple, tiles, vignette and offset over sliders, radio groups and a
// check box with the rules of each. The values are the effect's own fields, edited in place;
// the dialogs own nothing beyond their base.
#pragma once
#include <cstdint>

#include "effects/dialogs/source_effect_dlg.h"

class CDataExchange;
class CDistortEffect;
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
  void OnReset() override;

  CEffect12103* twirl;

 private:
  // The sign buttons and both sliders from the angle.
  void ShowAngle();
  bool Negative() const;
};

// The sliders, radio groups and check box of a distortion's dialog over its fields.
struct DistortDlgControls {
  struct Slider {
    int id;
    int param;
    int32_t min, max;
  } sliders[3];
  int sliderCount;
  struct Radio {
    int firstId;
    int count;
    int param;
  } radios[2];
  int radioCount;
  int checkId;  // 0: none
  int checkParam;
};

// What they share: every slider read on any slider's command, a click of a radio button or the
// check box asking for a preview only when its value changed, and Reset by the effect's
// defaults, the controls shown again and one preview asked when that changed something.
class CDistortEffectDlg : public CMaskedEffectDlg {
 public:
  CDistortEffectDlg(CDistortEffect* effect, UINT templateId, const DistortDlgControls& controls);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnReset() override;

  CDistortEffect* distort;
  const DistortDlgControls& controls;

 protected:
  int32_t& Param(int index) const;
  void ReadSliders();
  void MoveSliders();
  // A slider's command: every slider read, then a preview.
  virtual void OnSlider(int id);
  // A radio button or the check box: the new value, a preview when it changed.
  virtual void OnChoice(int id);
  // After the controls are set up at init, and after a Reset that changed something.
  virtual void ShowExtras() {}
  bool IsSlider(int id) const;
  bool IsChoice(int id) const;
};

// Angle modes: 0 fixes the angle at 90, 1 at 0, 2 leaves it to its slider.
class CEffectDlg12134 : public CDistortEffectDlg {
 public:
  CEffectDlg12134(CDistortEffect* effect, CWnd* parent);
  void OnReset() override;

 protected:
  void OnSlider(int id) override;
  void OnChoice(int id) override;
};

// Modes 0 and 1 move pixels, mode 2 turns them, with its own ranges and the damping slider.
class CEffectDlg12145 : public CDistortEffectDlg {
 public:
  CEffectDlg12145(CDistortEffect* effect, CWnd* parent);
  void OnReset() override;
  // The label, the damping controls and the ranges of the mode, the values held to them; a
  // preview asked in every case.
  void ApplyModeLayout();

 protected:
  void OnChoice(int id) override;
  void ShowExtras() override { ApplyModeLayout(); }
};

// Tile sizes linked by the check box; the backgrounds are disabled in object mode.
class CEffectDlg12133 : public CDistortEffectDlg {
 public:
  CEffectDlg12133(CDistortEffect* effect, CWnd* parent);
  BOOL OnInitDialog() override;

 protected:
  void OnSlider(int id) override;
  void OnChoice(int id) override;
};

class CEffectDlg12127 : public CDistortEffectDlg {
 public:
  CEffectDlg12127(CDistortEffect* effect, CWnd* parent);
};

// The positions in pixels of the work rect, shown in percent while the check box is on.
class CEffectDlg12131 : public CDistortEffectDlg {
 public:
  CEffectDlg12131(CDistortEffect* effect, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnReset() override;
  // The sliders' ranges and values in percent or in pixels.
  void SetOffsetRanges();

 protected:
  void OnSlider(int id) override;
  void OnChoice(int id) override;

 private:
  // |right - left| + 1 of the work rect, or of its height.
  int32_t Span(bool vertical) const;
  // The positions from the sliders, in percent or in pixels.
  void ReadPositions();
};

// Runs the dialog of the template modally when it is one of these: true, with the answer.
bool DistortDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
