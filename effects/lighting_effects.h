// The two effects that render with routines of their own rather than an engine descriptor: the
// lighting of up to twenty placed lights over a surface that a texture embosses (its elements
// kept in the preset file by its dialog, not in the settings), and the glow around one point,
// kept in the settings file. Each records its values in the calls a replay builds it from.
#pragma once
#include <cstdint>

#include "effects/effect_class.h"
#include "effects/engine/glow.h"
#include "effects/engine/lighting.h"
#include "effects/engine/light_elements.h"
#include "effects/source_effect.h"

// A rendering routine's result as a step's: 0 done, 1 stopped through the progress, any other
// a failure (3).
int EffectRoutineResult(int routine);

class CEffect12115 : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CEffect12115)
 public:
  explicit CEffect12115(CImageDocument* document);
  ~CEffect12115() override;

  // EffectCheckWork, a base image of type 1, 5 or 99, and a colour mode other than 6.
  static bool CanApply(CImageDocument* document);
  bool IsEnabled() override;
  // The count, each element with the shared values, then the run.
  void Commit() override;
  // The texture, made at the first target from a mask channel (a vanished one leaves none; one
  // without an image is an internal error) or from the image's own channels; then the lights
  // over the work area.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // The texture freed, then the base's.
  int EndApply() override;

  int32_t elementCount = 0;
  FxElementShared shared = {};
  FxElementRec elements[FX_MAX_ELEMENTS] = {};

 private:
  FxBumpMap* texture_ = nullptr;
  bool textureMade_ = false;
};

class CEffect12117 : public CDialogEffect<CSourceEffectCommand> {
  DECLARE_DYNAMIC(CEffect12117)
 public:
  explicit CEffect12117(CImageDocument* document);

  // EffectCheckWork and a 24-bit RGB base image.
  static bool CanApply(CImageDocument* document);
  // The four integers held to their ranges and the colour (white when missing).
  void LoadSettings() override;
  void SaveSettings() override;
  // The four values and the colour by its model.
  void Commit() override;
  // The area copied, then the glow around the centre turned from percent of the bounds into
  // the destination's column and row.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // The defaults of the centre, intensity, style and colour.
  void ResetDefaults();

  FxGlowParams glow;  // centreX, centreY in percent here
};
