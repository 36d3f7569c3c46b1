// The colour adjustments in place: hue, saturation and lightness, desaturation, brightness and
// contrast, colour balance (two menu forms), the shift around a reference colour, and the
// combined hue and brightness change that runs two of them as one command.
#pragma once
#include "effects/inplace_classes.h"

// hue, saturation, lightness
FX_INPLACE_EFFECT(CHueSatLightEffect, CRowInPlaceEffect)
// Hue 0, saturation -100, lightness 0: no dialog, nothing kept, recorded without arguments.
class CDesaturateEffect : public CHueSatLightEffect {
 public:
  explicit CDesaturateEffect(CImageDocument* document);
  static bool CanApply(CImageDocument* document);
  static const InPlaceEffectRow& Row();
};
// brightness, contrast, intensity
FX_INPLACE_EFFECT(CBrightContrastEffect, CRowInPlaceEffect)
// red, green, blue balances; shadows, midtones, highlights, keep-luminosity switches
FX_INPLACE_EFFECT(CColorBalanceEffect, CRowInPlaceEffect)
FX_INPLACE_EFFECT(CColorBalanceEffect5165, CColorBalanceEffect)
// reference hue (0..6144 a turn), saturation and lightness (0..1024), never kept; hue,
// saturation and lightness shifts; range
FX_INPLACE_EFFECT(CEffect12113, CRowInPlaceEffect)

// A hue, saturation and lightness change, then a brightness, contrast and intensity change,
// over one undo record; the first takes FX_COMBINED_FIRST_SHARE of the progress. Owns both.
class CCombinedColorEffect : public CDialogEffect<CInPlaceEffectCommand> {
 public:
  explicit CCombinedColorEffect(CImageDocument* document);
  ~CCombinedColorEffect() override;

  static bool CanApply(CImageDocument* document);
  // Form 292: the first's three values, then the second's.
  void Commit() override;
  // Both descriptors, for the work type; a missing part answers 3.
  int BeginApply() override;
  // The first over the target, then the second; 4 when the first did not finish.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  int EndApply() override;

  CHueSatLightEffect* hueSatLight;
  CBrightContrastEffect* brightContrast;
};

inline constexpr double FX_COMBINED_FIRST_SHARE = 0.5;
