// The neighbourhood table effects: eleven filter effects over one 3 x 3 filter of the engine
// each, alike but for the row of one table that gives their texts, dialog, one or two
// parameters, recorded form and factory. Two of them (the 3 x 3 blurs) also run over the
// images' attached masks, through the same weights as a user kernel.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/effect_settings.h"
#include "effects/filter_effect.h"
#include "platform/ole/dispatch.h"

struct TableEffectRow {
  UINT textId;
  UINT dialogId;
  int count;  // parameters: param1 and, with 2, param2
  EffectParam params[2];
  DISPID dispatchId;
  int recorded[2];  // parameter indices in recorded order (count of them)
  // The factory from the type, the parameters and the background colour.
  EffectDesc* (*make)(int32_t type, const int32_t* params, const ColorRec& colour);
  bool paintColour;  // param2 2 takes the paint colour current when the descriptor is made
  // The 5 x 5 kernel (weights row after row, divisor, offset) the masks and the whole-image
  // form run through, or null.
  const int32_t* maskKernel;
  bool (*neutral)(const int32_t* params);  // null: never
};

class CTableFilterEffect : public CFilterEffectCommand {
  DECLARE_DYNAMIC(CTableFilterEffect)
 public:
  CTableFilterEffect(CImageDocument* document, const TableEffectRow& row);

  // SourceEffectCheck and a base image of type 1, 3, 5, 11 or 99.
  static bool CanApply(CImageDocument* document);
  bool IsEnabled() override;
  bool AcceptsImage() override;
  void LoadSettings() override;
  void SaveSettings() override;
  bool AskParameters() override;
  void Commit() override;
  // The row's descriptor for the source type; with the row's mask kernel also the mask and
  // whole-image descriptors of that kernel at the strength param1.
  int BeginApply() override;
  bool IsNeutral() override;
  // False when the parameters had their defaults, else sets them.
  bool ResetDefaults();

  int32_t param[2] = {};  // param1, param2
  const TableEffectRow& row;
};

#define FX_TABLE_EFFECT(name)                                              \
  class name : public CTableFilterEffect {                                 \
   public:                                                                 \
    explicit name(CImageDocument* document);                               \
    static const TableEffectRow& Row();                                    \
  };

FX_TABLE_EFFECT(CTableEffect12110)   // sum-based correction: level
FX_TABLE_EFFECT(CTableEffect12136)   // edge lines: gain, background (white, black, paint)
FX_TABLE_EFFECT(CTableEffect12137)   // contour: level, side
FX_TABLE_EFFECT(CTableEffect12158)   // line contrast: strength
FX_TABLE_EFFECT(CTableEffect12159)   // Laplacian sharpening: detail, keep
FX_TABLE_EFFECT(CTableEffect12160)   // edge outline: level, threshold mode
FX_TABLE_EFFECT(CWindowEffect12161)  // 3 x 3 blur: strength
FX_TABLE_EFFECT(CWindowEffect12162)  // 3 x 3 soften: strength
FX_TABLE_EFFECT(CTableEffect12163)   // local contrast: amount
FX_TABLE_EFFECT(CTableEffect12164)   // median or thresholded mean: threshold, median flag
FX_TABLE_EFFECT(CTableEffect12166)   // line smoothing: strength

#undef FX_TABLE_EFFECT
