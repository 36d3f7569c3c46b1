// The window-filter effects: nine filter effects over one neighbourhood filter of the engine
// each (sharpen, minimum, maximum, median, ring, mean, high pass, despeckle, rectangle blur),
// alike but for the row of one table that gives their texts, dialog, parameters, recorded form
// and factory. They run over the images and over the images' attached masks (the high pass
// not over masks).
#pragma once
#include <cstdint>

#include "effects/effect_settings.h"
#include "effects/filter_effect.h"
#include "platform/ole/dispatch.h"

// What recorded slot holds instead of a parameter: the constant 100.
inline constexpr int FX_RECORD_100 = -1;

struct WindowEffectRow {
  UINT textId;
  UINT dialogId;
  int count;  // parameters, in field order
  EffectParam params[3];
  DISPID dispatchId;
  int recordedCount;
  int recorded[2];  // parameter indices in recorded order, or FX_RECORD_100
  EffectDesc* (*make)(int32_t type, const int32_t* params);
  bool masks;         // the filter also runs over the attached masks
  int strengthIndex;  // the blend whose 0 changes nothing; -1 for none
  bool linked;        // height, width and the link flag
};

class CWindowFilterEffect : public CFilterEffectCommand {
  DECLARE_DYNAMIC(CWindowFilterEffect)
 public:
  CWindowFilterEffect(CImageDocument* document, const WindowEffectRow& row);

  // SourceEffectCheck and a base image of type 1, 3, 5, 11 or 99.
  static bool CanApply(CImageDocument* document);
  bool IsEnabled() override;
  bool AcceptsImage() override;
  // The row's keys held to their ranges; with the link set the width takes the height.
  void LoadSettings() override;
  void SaveSettings() override;
  // The base's ask, then the row's dialog: true on OK.
  bool AskParameters() override;
  // The row's recorded form, then the command base's commit.
  void Commit() override;
  // The descriptors for the source type, for 8-bit masks and in whole-image mode.
  int BeginApply() override;
  bool IsNeutral() override;
  // The row's defaults (the rectangle blur sets its link first and compares the sizes
  // alone); false when they were set already.
  bool ResetDefaults();

  int32_t param[3] = {};
  const WindowEffectRow& row;
};

#define FX_WINDOW_EFFECT(name)                                             \
  class name : public CWindowFilterEffect {                                \
   public:                                                                 \
    explicit name(CImageDocument* document);                               \
    static const WindowEffectRow& Row();                                   \
  };

FX_WINDOW_EFFECT(CWindowEffect12146)  // sharpen: strength, radius
FX_WINDOW_EFFECT(CWindowEffect12147)  // minimum: strength, radius
FX_WINDOW_EFFECT(CWindowEffect12148)  // maximum: strength, radius
FX_WINDOW_EFFECT(CWindowEffect12149)  // median: radius
FX_WINDOW_EFFECT(CWindowEffect12150)  // ring: strength
FX_WINDOW_EFFECT(CWindowEffect12151)  // mean: strength, radius
FX_WINDOW_EFFECT(CWindowEffect12152)  // high pass: strength, radius
FX_WINDOW_EFFECT(CWindowEffect12153)  // despeckle: threshold, radius
FX_WINDOW_EFFECT(CWindowEffect12154)  // rectangle blur: height, width, link

#undef FX_WINDOW_EFFECT
