// The parameter dialogs of the window filters, the neighbourhood table effects, the linked
// block effects, the drip and the spherize: one class over each source-copy dialog base that
// maps up to two sliders, and a radio group or a check box, onto the integer parameters of its
// effect as a row of the table says, asks for a preview after every change that alters the
// result and puts the effect's defaults back on Reset. The parameters are the effect's own
// fields, edited in place.
#pragma once
#include <cstdint>

#include "effects/dialogs/source_effect_dlg.h"

enum : int {
  FXP_NONE = 0,
  FXP_RADIO = 1,  // a radio group from modeId, `modeCount` buttons, selected index
  FXP_CHECK = 2,  // a check box, on = 1
  FXP_LINK = 3,   // a check box that makes the second slider's value the first's
};

struct ParamSlider {
  int id;  // 0: none
  int param;
  int32_t min, max;
};

struct ParamDialogRow {
  UINT templateId;
  bool masked;   // over the masked base, else the source base
  bool reduced;  // previews at screen resolution when the work area is larger
  ParamSlider sliders[2];
  int mode;
  int modeId;
  int modeParam;
  int modeCount;
  bool sliderFollowsMode;  // slider 120 enabled exactly while the mode's value is 0
  bool resetFirst;         // a click of the mode control shows the unprocessed preview first
};

// The row of a template, or null.
const ParamDialogRow* ParamDialogRowOf(UINT templateId);
const ParamDialogRow* ParamDialogRows(int* count);

template <class Base>
class CParamEffectDlg : public Base {
 public:
  CParamEffectDlg(CEffectCommand* effect, const ParamDialogRow& row);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnReset() override;

  const ParamDialogRow& row;

 private:
  int32_t* Param(int index) const;
  bool ResetDefaults();
  void ReadSliders();
  void MoveSliders();
  void ApplyModeRule();
  void OnSlider(int id);
  void OnModeClicked();
  bool IsModeControl(int id) const;
};

using CParamMaskedDlg = CParamEffectDlg<CMaskedEffectDlg>;
using CParamSourceDlg = CParamEffectDlg<CSourceEffectDlg>;
