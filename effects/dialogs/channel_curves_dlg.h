// The channel curves' dialog: a tone curve for each channel of the image and a master curve
// over them all, edited in the curve editor as smooth, straight, drawn or gamma curves, kept as
// preset files with a description, and a readout of what they make of a colour picked in the
// preview. The dialog owns its five curves; every exchange in turns them into the effect's
// four tables.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/dialogs/curve_set_preset.h"
#include "effects/dialogs/inplace_effect_dlg.h"

class CDataExchange;
class CEffect12114;
struct CurveRec;

inline constexpr int FXD_CURVES_KIND = 120;
inline constexpr int FXD_CURVES_CHANNEL = 121;
inline constexpr int FXD_CURVES_CHANNEL_LABEL = 122;
inline constexpr int FXD_CURVES_GAMMA_SLIDER = 125;
inline constexpr int FXD_CURVES_GAMMA = 126;
inline constexpr int FXD_CURVES_EDITOR = 130;
inline constexpr int FXD_CURVES_RAMP_SIDE = 135;
inline constexpr int FXD_CURVES_RAMP_FOOT = 136;
inline constexpr int FXD_CURVES_SMOOTH = 141;      // only for a curve drawn by hand
inline constexpr int FXD_CURVES_RESET_CURVE = 142; // the current curve back to a straight line
inline constexpr int FXD_CURVES_TURN = 150;        // the display toggle
inline constexpr int FXD_CURVES_SHOW_ALL = 155;
inline constexpr int FXD_CURVES_DESCRIPTION = 160;
inline constexpr int FXD_CURVES_LOAD = 161;
inline constexpr int FXD_CURVES_SAVE = 162;
inline constexpr int FXD_CURVES_IN = 190;   // 190..193: the readout colour's levels
inline constexpr int FXD_CURVES_OUT = 194;  // 194..197: those levels through the curves
inline constexpr UINT FXD_CURVES_BMP_TURN = 2931;

class CEffectDlg12114 : public CInPlaceEffectDlg {
 public:
  CEffectDlg12114(CEffect12114* effect, CWnd* parent);
  ~CEffectDlg12114() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The channel and kind by index; on the way in, the effect's tables from the curves.
  void DoDataExchange(CDataExchange* dx) override;
  // Fresh straight curves, the master shown, no description, the readout colour white.
  void OnReset() override;
  void OnColorPicked(const ColorRec* picked) override;

  // The curve set at `path` into the curves the image uses, its description shown; a refused
  // file is told and changes nothing. True when it was read.
  bool LoadPreset(LPCSTR path);
  // The curves and description written to `path`; the folder and name remembered on success.
  bool SavePreset(LPCSTR path, LPCSTR title);
  // The curve the channel selection edits: for Lab the selection itself, else 0 is the master
  // (curve 4) and 1..4 are curves 0..3.
  int CurrentCurve() const;

  CEffect12114* curves;
  int32_t type;  // RGB, CMYK, grey or Lab: paletted images count as RGB, masks as grey
  CurveRec* Curves[CURVE_SET_COUNT] = {};
  int channel = 0;
  int kind = 0;
  int32_t gamma = 100;
  int CurveDisplayToggle = 0;
  ColorRec readout;

 protected:
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnRampColors(WPARAM wParam, LPARAM lParam);
  LRESULT OnCurveChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnCurveDragging(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The five straight curves in the type's colours, replacing any before; false, the old ones
  // kept, when memory runs out.
  bool MakeCurves();
  void ShowChannel();
  void OnKind();
  void OnGammaSlider();
  void OnGammaField();
  void SetGamma(int32_t value, bool moveSlider, bool moveField);
  // A new gamma for the shown curve: the curve rebuilt, redrawn and previewed.
  void ApplyGamma(CurveRec* curve, int32_t value, bool moveSlider, bool moveField);
  void OnResetCurve();
  void OnSmooth();
  void OnShowAll();
  void OnTurn();
  void OnLoad();
  void OnSave();
  void EnableKindControls(int curveKind);
  void UpdateSaveButton();
  void RepaintItem(int id);
  void ShowReadout();
  ColorRec TypeWhite() const;
};

// Runs the channel curves' dialog modally for its template: true, with the answer.
bool ChannelCurvesDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
