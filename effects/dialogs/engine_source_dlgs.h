// The dialogs of the field lines (the rows rebuilt), the colour halftone (the dot radius and
// the screen angles of the image's channels), the noise (density, amplitude, kind and the
// per-channel switch), the soften and tint (its amounts, and its own colour from a drop-down or
// the paint colour) and the spin and zoom blur (its amount, the kind, and the centre placed in
// the preview), edited in place in their effects.
#pragma once
#include <array>
#include <cstdint>

#include "effects/dialogs/source_effect_dlg.h"

class CDataExchange;
class CEffect12107;
class CEffect12109;
class CEffect12129;
class CEffect12179;
class CNoiseEffect;

inline constexpr int FXD_FIELD_MODES = 120;  // 120..123: modes 0..3

inline constexpr int FXD_HALFTONE_RADIUS = 120;
inline constexpr int FXD_HALFTONE_ANGLES = 121;  // 121..124: the channels' screen angles
inline constexpr int FXD_HALFTONE_LABELS = 125;  // 125..128: their labels

inline constexpr int FXD_NOISE_DENSITY = 120;
inline constexpr int FXD_NOISE_AMPLITUDE = 121;
inline constexpr int FXD_NOISE_PER_CHANNEL = 122;
inline constexpr int FXD_NOISE_KINDS = 130;  // 130..132

inline constexpr int FXD_TINT_TINT = 120;
inline constexpr int FXD_TINT_SOFTEN = 121;
inline constexpr int FXD_TINT_PAINT = 130;  // the paint colour, 131 the dialog's own
inline constexpr int FXD_TINT_COLOUR = 140;

inline constexpr int FXD_RADIAL_AMOUNT = 120;
inline constexpr int FXD_RADIAL_SPIN = 121;  // 122 zoom

class CEffectDlg12107 : public CSourceEffectDlg {
 public:
  CEffectDlg12107(CEffect12107* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  // Mode 0, shown, and previewed when it was another.
  void OnReset() override;

  CEffect12107* lines;
  int index = 0;
};

class CEffectDlg12109 : public CSourceEffectDlg {
 public:
  CEffectDlg12109(CEffect12109* effect, CWnd* parent);

  // The angles of channels the source does not have are off: the fourth on RGB, the first
  // three on grey and masks.
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The defaults, shown, and previewed when they changed something.
  void OnReset() override;

  CEffect12109* halftone;

 private:
  // The radius, then the four angles.
  std::array<int32_t*, 5> Values() const;
};

class CNoiseDlg : public CSourceEffectDlg {
 public:
  CNoiseDlg(CNoiseEffect* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnReset() override;

  CNoiseEffect* noise;

 private:
  void ReadSliders();
};

class CEffectDlg12129 : public CSourceEffectDlg {
 public:
  CEffectDlg12129(CEffect12129* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnReset() override;

  CEffect12129* tint;

 protected:
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // A colour chosen in the drop-down: in the image's model, shown, made the one used, previewed.
  void OnColour(WPARAM wParam, LPARAM lParam);
  void ReadSliders();
  // The colour converted to the image's model and shown.
  void ShowColour();
};

class CEffectDlg12179 : public CSourceEffectDlg {
 public:
  CEffectDlg12179(CEffect12179* effect, CWnd* parent);

  // The source view's marker at the image's centre, which becomes the effect's centre.
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnMarkerPlaced(POINT point) override;
  // The defaults, the marker back at the centre with them.
  void OnReset() override;

  CEffect12179* radial;
};

// Runs the dialog of the template modally when it is one of these, the directional blur's or
// the relief's: true, with the answer.
bool EngineSourceDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
