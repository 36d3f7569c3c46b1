// The curve shift's dialog: the shift drawn as a curve in the curve editor (smooth through its
// points, in straight pieces or by hand, a drawn one smoothed on request), its amount, edge mode
// and direction, and the curves kept as preset files with a description. The dialog owns its
// curve; every exchange in turns the curve into the effect's table.
#pragma once
#include <cstdint>

#include "effects/dialogs/source_effect_dlg.h"

class CDataExchange;
class CEffect12112;
struct CurveRec;

inline constexpr int FXD_SHIFT_AMOUNT = 120;
inline constexpr int FXD_SHIFT_EDGES = 125;  // 125..127: wrap, repeat the edge, the paint colour
inline constexpr int FXD_SHIFT_DESCRIPTION = 130;
inline constexpr int FXD_SHIFT_SAVE = 131;
inline constexpr int FXD_SHIFT_LOAD = 132;
inline constexpr int FXD_SHIFT_CURVE = 135;   // the curve editor
inline constexpr int FXD_SHIFT_SMOOTH = 136;  // only for a curve drawn by hand
inline constexpr int FXD_SHIFT_DIRECTIONS = 140;  // 140 rows move sideways, 141 columns up and down
inline constexpr int FXD_SHIFT_KIND = 145;

class CEffectDlg12112 : public CMaskedEffectDlg {
 public:
  CEffectDlg12112(CEffect12112* effect, CWnd* parent);
  ~CEffectDlg12112() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The choices, the direction and the curve's kind; on the way in, the effect's table from the
  // curve, read backwards for direction 0.
  void DoDataExchange(CDataExchange* dx) override;
  // A fresh flat curve, amount 50, the first edge mode, direction 1, no description.
  void OnReset() override;

  // The preset at `path` into the curve, its description shown; a refused file is told and
  // changes nothing. True when it was read.
  bool LoadPreset(LPCSTR path);
  // The curve and description written to `path`; the folder and name remembered on success.
  bool SavePreset(LPCSTR path, LPCSTR title);

  CEffect12112* shift;
  CurveRec* curve = nullptr;
  int32_t curveKind = 0;

 protected:
  LRESULT OnCurveChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void OnLoad();
  void OnSave();
  void OnKind();
  void OnSmooth();
  void RepaintCurve();
  void EnableItem(int id, bool enabled);
  void UpdateSaveButton();
  // The remembered preset loaded, when there is one.
  void LoadRemembered();
};

// Runs the curve shift's dialog modally for its template: true, with the answer.
bool CurveShiftDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
