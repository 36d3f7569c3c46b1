// The dialogs of the colour adjustments that work in place: hue, saturation and lightness;
// brightness, contrast and intensity; posterize; colour balance; bit planes; gamma; solarize.
// Each maps its sliders, check boxes and value field onto its effect's own parameters (edited in
// place, nothing copied or put back), asks for a preview after every change and, on Reset, puts
// the effect's defaults back when they were not all there already. They own nothing beyond their
// base.
#pragma once
#include <cstdint>

#include "effects/dialogs/inplace_effect_dlg.h"

class CDataExchange;
class CRowInPlaceEffect;
class CHueSatLightEffect;
class CBrightContrastEffect;
class CPosterizeEffect;
class CColorBalanceEffect;
class CBitPlaneEffect;
class CGammaEffect;
class CSolarizeEffect;

// The hue bars of the hue dialog: the fixed spectrum and where each hue goes.
inline constexpr int FXD_HUE_SPECTRUM = 123;
inline constexpr int FXD_HUE_SHIFTED = 124;

// A slider over the effect parameter of that index.
struct AdjustSlider {
  int id;
  int param;
  int32_t min, max;
};

// What the seven dialogs share: sliders read all together on any slider's command, Reset by the
// effect's defaults, the preview asked for after each change.
class CAdjustEffectDlg : public CInPlaceEffectDlg {
 public:
  CAdjustEffectDlg(CRowInPlaceEffect* effect, UINT templateId, CWnd* parent,
                   const AdjustSlider* sliders, int sliderCount);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // UpdatePreview; then, only when the defaults changed something, the controls moved and one
  // preview asked for.
  void OnReset() override;

  CRowInPlaceEffect* adjust;

 protected:
  int32_t& Param(int index) const;
  void ReadSliders();
  void MoveSliders();
  // A slider's command; by default every slider read into its parameter.
  virtual void OnSliderMoved(int id);
  // The dialog's own controls; true when handled.
  virtual bool OnOwnCommand(int, int) { return false; }
  // The controls beyond the sliders shown after Reset changed the parameters.
  virtual void ShowResetExtras() {}

 private:
  const AdjustSlider* sliders_;
  int sliderCount_;
};

class CHueSatLightDlg : public CAdjustEffectDlg {
 public:
  CHueSatLightDlg(CHueSatLightEffect* effect, CWnd* parent);

 protected:
  void OnSliderMoved(int id) override;
  void ShowResetExtras() override;
  // Items 123 and 124 when the whole item is to be drawn; the others go to the base.
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class CBrightContrastDlg : public CAdjustEffectDlg {
 public:
  CBrightContrastDlg(CBrightContrastEffect* effect, CWnd* parent);
};

class CPosterizeDlg : public CAdjustEffectDlg {
 public:
  CPosterizeDlg(CPosterizeEffect* effect, CWnd* parent);
};

class CColorBalanceDlg : public CAdjustEffectDlg {
 public:
  CColorBalanceDlg(CColorBalanceEffect* effect, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnSliderMoved(int id) override;
  bool OnOwnCommand(int id, int code) override;
  void ShowResetExtras() override;
};

class CBitPlaneDlg : public CAdjustEffectDlg {
 public:
  CBitPlaneDlg(CBitPlaneEffect* effect, CWnd* parent);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  int LinkChannels = 1;

 protected:
  // The moved slider's channel; with the link on the other two follow it.
  void OnSliderMoved(int id) override;
  bool OnOwnCommand(int id, int code) override;
  void ShowResetExtras() override;
};

// Slider 120 in positions of the gamma scale and value field 121 showing the gamma itself.
class CGammaDlg : public CAdjustEffectDlg {
 public:
  CGammaDlg(CGammaEffect* effect, CWnd* parent);
  BOOL OnInitDialog() override;

 protected:
  bool OnOwnCommand(int id, int code) override;
  void ShowResetExtras() override;
};

class CSolarizeDlg : public CAdjustEffectDlg {
 public:
  CSolarizeDlg(CSolarizeEffect* effect, CWnd* parent);
};

// The answer of the dialog of `templateId` run modally over the command (IDOK, IDCANCEL or the
// switch answer) into `answer`; false when the template is none of these dialogs or the command
// is not its effect.
bool AdjustDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
