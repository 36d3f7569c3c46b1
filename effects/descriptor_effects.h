// The masked effects that build one engine descriptor in BeginApply and run it with FxRun over
// each target: the page curl (a lifted corner with two colours), the smear along a direction
// the noise flow streaks with their seed, the cells and the bell blur. Each keeps its values
// in the settings file (the streaks keep none) and records them in one call.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/effect_class.h"
#include "effects/masked_effect.h"

class CEffect12142 : public CDialogEffect<CMaskedEffectCommand> {
  DECLARE_DYNAMIC(CEffect12142)
 public:
  explicit CEffect12142(CImageDocument* document);

  // SourceEffectCheck and a base image of type 1, 3, 5, 11 or 99.
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  // The corner, the switches and sizes, then each colour by its model.
  void Commit() override;
  int BeginApply() override;
  // Made again for a target whose values differ from those the held descriptor was made of
  // (or with none held); reports 100 of 100 once the engine is done.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // The base's, cut to the topmost editable object's mask when that object alone is edited.
  void GetWorkRect(DocRecord* record, RectL* out) override;
  // True, as for the flow streaks, the cells and the bell blur: their descriptors write every
  // pixel of an unmasked destination.
  bool FillsTarget() override { return true; }
  // The defaults, the colours compared in RGB; false when they were set already.
  bool ResetDefaults();

  int32_t widthPercent = 50;
  int32_t heightPercent = 50;
  int32_t direction = 0;  // 0 the lines are rows, 1 columns
  int32_t second = 0;     // 1 lets the image show through the back
  int32_t corner = 0;     // 0..3
  ColorRec firstColour;   // the back of the flap
  ColorRec secondColour;  // the ground the flap uncovers

 private:
  static constexpr int kMadeOfCount = 18;
  // The values the factory takes, as they are now.
  void FactoryValues(int32_t out[kMadeOfCount]) const;
  // Those the held descriptor was made of.
  int32_t madeOf[kMadeOfCount] = {};
};

// The descriptor effects that run over the whole source image as their bounds.
class CWholeBoundsEffect : public CDialogEffect<CMaskedEffectCommand> {
  DECLARE_DYNAMIC(CWholeBoundsEffect)
 public:
  CWholeBoundsEffect(CImageDocument* document, UINT textId, UINT dialogId);
  static bool CanApply(CImageDocument* document);
  // 4 without a descriptor; an engine failure reported, cancelling as 2.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
};

// The smear: strength, amount and angle in degrees, drawn from a seed that a new command takes
// from the engine's generator and records.
class CEffect12130 : public CWholeBoundsEffect {
  DECLARE_DYNAMIC(CEffect12130)
 public:
  explicit CEffect12130(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  int BeginApply() override;
  // True: the run copies the source over the whole rect before it smears.
  bool FillsTarget() override { return true; }
  bool ResetDefaults();

  int32_t strength = 75;
  int32_t amount = 10;
  int32_t angle = 0;
  int32_t seed;
};

// The flow streaks: scale, radius, angle, turbulence and the one-sided switch, drawn from a seed
// that a new command takes from the tick count.
class CEffect12144 : public CWholeBoundsEffect {
  DECLARE_DYNAMIC(CEffect12144)
 public:
  explicit CEffect12144(CImageDocument* document);
  // Always 5, 3, 0, 0, 0; nothing is kept.
  void LoadSettings() override;
  void SaveSettings() override {}
  // The five values and the seed, so that a replay draws the same pattern.
  void Commit() override;
  int BeginApply() override;
  bool FillsTarget() override { return true; }

  int32_t value[5] = {5, 3, 0, 0, 0};  // scale, radius, angle, turbulence, one-sided
  uint32_t seed;
};

// The cells: strength in percent, cell width and height, and the cell mode (0 square, 1
// rectangular, 2 polar).
class CEffect12132 : public CDialogEffect<CMaskedEffectCommand> {
  DECLARE_DYNAMIC(CEffect12132)
 public:
  explicit CEffect12132(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  // The cell sizes times the document's scale factors, rounded.
  void ApplyArguments() override;
  void Commit() override;
  int BeginApply() override;
  bool FillsTarget() override { return true; }
  bool ResetDefaults();

  int32_t strength = 100;
  int32_t cellWidth = 10;
  int32_t cellHeight = 10;
  int32_t cellMode = 0;
};

// The bell-shaped blur of a radius.
class CEffect12168 : public CWholeBoundsEffect {
  DECLARE_DYNAMIC(CEffect12168)
 public:
  explicit CEffect12168(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  void Commit() override;
  int BeginApply() override;
  bool FillsTarget() override { return true; }
  bool ResetDefaults();

  int32_t radius = 5;
};
