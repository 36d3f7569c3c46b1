// The dialogs of the three step-list effects: a row of thumbnail buttons, one per step kind,
// each showing the current result with its step applied once more, captions under them, and
// the two step values on sliders (the angle of the first dialog typed or set on a hue ramp).
// A click on a thumbnail queues its step with the current values and applies it to the result.
#pragma once
#include <cstdint>

#include "effects/dialogs/point_list_effect_dlg.h"

class CDataExchange;
class CStepListEffect;

inline constexpr int FXD_STEP_THUMB = 120;    // 120..128: the thumbnails
inline constexpr int FXD_STEP_CAPTION = 220;  // 220..228: their captions
inline constexpr int FXD_STEP_VALUE_A = 130;  // slider
inline constexpr int FXD_STEP_VALUE_B = 131;  // slider; the angle's value field in 12173
inline constexpr int FXD_STEP_RAMP = 132;     // the angle's hue ramp in 12173

// The step kind behind a thumbnail of the template's dialog; 0 for any other id.
int32_t StepKindOf(UINT templateId, int id);

class CStepListDlg : public CPointListEffectDlg {
 public:
  CStepListDlg(CStepListEffect* effect, UINT templateId, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Every thumbnail drawn again.
  void RefreshChoices() override;
  // The effect's defaults with an empty list, and the preview built again; nothing when the
  // list was empty and the values were the defaults already.
  void OnReset() override;

  CStepListEffect* stepEffect;

 protected:
  // The values from the controls, and the controls moved to the values.
  virtual void ReadValues();
  virtual void ShowValues();
  // A command of a value control: true when handled.
  virtual bool OnValueCommand(int id, int code);
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int thumbCount_;
  void OnThumbnail(int id);
  void DrawThumbnail(const DRAWITEMSTRUCT* item);
};

// Smoothing and blurs; the second value is the directional blur's angle.
class CEffectDlg12173 : public CStepListDlg {
 public:
  CEffectDlg12173(CStepListEffect* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void ReadValues() override;
  void ShowValues() override;
  bool OnValueCommand(int id, int code) override;
};

// Noise, dust and rank filters.
class CEffectDlg12174 : public CStepListDlg {
 public:
  CEffectDlg12174(CStepListEffect* effect, CWnd* parent);
};

// Contrast, edges and sharpening; previews at screen resolution over a large work area.
class CEffectDlg12175 : public CStepListDlg {
 public:
  CEffectDlg12175(CStepListEffect* effect, CWnd* parent);
};

// Runs the step-list dialog of its template modally: true, with the answer.
bool StepListDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
