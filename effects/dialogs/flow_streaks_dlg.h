// The flow streaks' dialog: its scale, radius, angle, turbulence and one-sided switch, with
// named presets of the five values in the settings file, the last used one taken at the start.
#pragma once
#include <string>

#include "effects/dialogs/preset_list.h"
#include "effects/dialogs/source_effect_dlg.h"

class CDataExchange;
class CEffect12144;

inline constexpr int FXD_STREAK_SCALE = 150;  // 150..153: the four sliders
inline constexpr int FXD_STREAK_PRESETS = 154;
inline constexpr int FXD_STREAK_ADD = 155;
inline constexpr int FXD_STREAK_DELETE = 156;
inline constexpr int FXD_STREAK_ONE_SIDED = 157;

// The five values as their preset text, "5,3,0,0,0", and back: fields in order, one without
// digits read as 0, the values after a text's end kept, each held to its slider's range.
std::string FormatPresetText(const int32_t values[5]);
void ParsePresetText(const std::string& text, int32_t values[5]);

class CEffectDlg12144 : public CMaskedEffectDlg {
 public:
  CEffectDlg12144(CEffect12144* effect, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  // The default entry's values.
  void OnReset() override;

  CEffect12144* streaks;
  PresetList presets;

 private:
  // A preset's values into the effect and the controls, then a preview.
  void TakePreset(const std::string& text);
};

// Runs the flow streaks' dialog modally for its template: true, with the answer.
bool FlowStreaksDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
