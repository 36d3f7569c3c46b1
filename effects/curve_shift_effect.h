// The curve shift: rows or columns of the masked area moved by a 256-entry curve that the user
// edits and keeps in a preset folder. The class remembers only the folder and the current
// preset's name; the dialog reads and writes the presets.
#pragma once
#include <cstdint>

#include "effects/effect_class.h"
#include "effects/masked_effect.h"
#include "platform/base/types.h"

class CEffect12112 : public CDialogEffect<CMaskedEffectCommand> {
  DECLARE_DYNAMIC(CEffect12112)
 public:
  explicit CEffect12112(CImageDocument* document);

  // SourceEffectCheck and a base image of type 1, 3, 5, 10, 11 or 99.
  static bool CanApply(CImageDocument* document);
  // The folder (by default the configuration folder's curve folder) and the name; without a
  // remembered name the first curve of the folder, sorted, becomes it. -1 when there is none,
  // else 0.
  int LoadPresets();
  void LoadSettings() override { LoadPresets(); }
  void SaveSettings() override;
  // Form 275 with the amount, edge mode and direction, 309 for each curve entry, then 310.
  void Commit() override;
  // FxCurveShiftRun over the target with the paint colour for edge mode 2 (on a paletted
  // destination, the index of its nearest entry).
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // The run writes every pixel it is given.
  bool FillsTarget() override { return true; }

  int32_t amount = 100;   // percent
  int32_t edgeMode = 0;   // 0 wraps, 1 repeats the edge, 2 the paint colour
  int32_t direction = 0;  // 0 rows move sideways, 1 columns up and down
  uint8_t curve[256];     // 128 moves nothing
  char presetFolder[MAX_PATH] = {};
  char presetName[MAX_PATH] = {};
};
