// The distortions of the masked area: twirl, wave, drip, ripple, block scatter, spherize,
// vignette and offset. Each runs one engine kernel from the composite's copy of the area into
// the result image, keeps its integer values in the settings file and records them in one call.
#pragma once
#include <cstdint>

#include "effects/effect_class.h"
#include "effects/effect_settings.h"
#include "effects/masked_effect.h"
#include "platform/ole/dispatch.h"

struct FxProgress;
class CDistortEffect;

inline constexpr int FX_DISTORT_MAX_PARAMS = 5;

struct DistortEffectRow {
  UINT textId;
  UINT dialogId;
  const int32_t* types;
  int typeCount;
  bool tiled;
  int count;  // parameters, in field order
  EffectParam params[FX_DISTORT_MAX_PARAMS];
  uint32_t compared;  // bit i: field i decides whether a reset changes something
  DISPID dispatchId;
  int recordedCount;
  int recorded[4];  // field indices in recorded order
  // The kernel over the target with the effect's fields: the engine's result.
  int (*run)(CDistortEffect& effect, EffectTarget& target, FxProgress* progress);
  // The kernel draws at random from the command's seed, recorded after the values.
  bool seeded = false;
};

class CDistortEffect : public CDialogEffect<CMaskedEffectCommand> {
  DECLARE_DYNAMIC(CDistortEffect)
 public:
  CDistortEffect(CImageDocument* document, const DistortEffectRow& row);

  // The row's keys held to their ranges.
  void LoadSettings() override;
  void SaveSettings() override;
  // The row's recorded form, then the command base's commit.
  void Commit() override;
  // The kernel of the row over the target, with the engine progress of the context.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  // True: every kernel writes each pixel of an unmasked destination.
  bool FillsTarget() override;
  // Every field to the row's default; false when the compared fields held them already.
  virtual bool ResetDefaults();

  int32_t param[FX_DISTORT_MAX_PARAMS] = {};
  int32_t seed;  // a new command's is drawn from the engine's generator
  const DistortEffectRow& row;

 protected:
  // The fields to `values`; false when the compared ones held them already.
  bool ResetTo(const int32_t* values);
};

#define FX_DISTORT_EFFECT(name, members)                 \
  class name : public CDistortEffect {                   \
   public:                                               \
    explicit name(CImageDocument* document);             \
    static const DistortEffectRow& Row();                \
    static bool CanApply(CImageDocument* document);      \
    members                                              \
  };

// angle
FX_DISTORT_EFFECT(CEffect12103, bool IsNeutral() override;)
// amplitude, wavelength, angle, direction mode, flag; mode 0 fixes the angle at 90, mode 1 at 0
FX_DISTORT_EFFECT(CEffect12134, void LoadSettings() override;)
// blend weight, carry threshold; at random from the seed
FX_DISTORT_EFFECT(CEffect12119, )
// ring count, amount, damping, mode; the amount of mode 2 is 1..100
FX_DISTORT_EFFECT(CEffect12145, void LoadSettings() override; bool ResetDefaults() override;)
// tile width, tile height, spread, background, flag; scripts give the sizes in the document's
// units; at random from the seed
FX_DISTORT_EFFECT(CEffect12133, void ApplyArguments() override;)
// strength
FX_DISTORT_EFFECT(CEffect12143, )
// size, softness, colour choice, shape
FX_DISTORT_EFFECT(CEffect12127, )

// horizontal and vertical offsets in pixels of the work rect, edge mode, percent flag; the
// settings hold the offsets in percent of the work rect, turned into pixels once it is known.
class CEffect12131 : public CDistortEffect {
 public:
  explicit CEffect12131(CImageDocument* document);
  static const DistortEffectRow& Row();
  static bool CanApply(CImageDocument* document);
  void LoadSettings() override;
  void SaveSettings() override;
  // The base's work rect, then the loaded percentages as pixels of it.
  void GetWorkRect(DocRecord* record, RectL* out) override;
  // With edge mode 2 on a type without a fill pixel: EFFECT_FAILED before the kernel runs.
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override;
  bool IsNeutral() override;
  bool ResetDefaults() override;

  bool percentLoaded = false;  // param0 and param1 still hold percentages

 private:
  void TakeLoadedPercent(const RectL& rect);
};

// A pixel count from a percentage of `extent` pixels, and back (integer division).
int32_t FxOffsetPixels(int32_t percent, int32_t extent);
int32_t FxOffsetPercent(int32_t pixels, int32_t extent);
