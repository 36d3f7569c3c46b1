// The filter effect classes that one row of a table describes: the window filters and the
// neighbourhood table effects, each a class over one engine factory with up to three integer
// parameters, kept in the settings file and recorded in one call. Their rows are in
// window_effects.cpp and table_effects.cpp.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/effect_class.h"
#include "effects/effect_settings.h"
#include "effects/filter_effect.h"
#include "platform/ole/dispatch.h"

// What recorded slot holds instead of a parameter: the constant 100.
inline constexpr int FX_RECORD_100 = -1;

// Which further descriptors a row's BeginApply makes beside the source descriptor.
enum : int {
  FX_MASKS_NONE = 0,    // the images' masks are copied
  FX_MASKS_SAME = 1,    // the factory for 8-bit masks and, in whole-image mode, for the type
  FX_MASKS_WHOLE = 2,   // the whole-image form alone: the masks are copied
  FX_MASKS_KERNEL = 3,  // the row's user kernel at the strength param1 for both
};

struct FilterEffectRow {
  UINT textId;
  UINT dialogId;
  int count;  // parameters, in field order
  EffectParam params[3];
  DISPID dispatchId;
  int recordedCount;
  int recorded[2];  // parameter indices in recorded order, or FX_RECORD_100
  // The factory from the type, the parameters and the background colour.
  EffectDesc* (*make)(int32_t type, const int32_t* params, const ColorRec& colour);
  int masks;
  const int32_t* maskKernel;  // FX_MASKS_KERNEL: 25 weights row after row, divisor, offset
  bool (*neutral)(const int32_t* params);  // null: never
  bool linked;       // height, width and a link flag that makes the width the height
  bool paintColour;  // param2 2 takes the paint colour current when the descriptor is made
};

class CRowFilterEffect : public CDialogEffect<CFilterEffectCommand> {
  DECLARE_DYNAMIC(CRowFilterEffect)
 public:
  CRowFilterEffect(CImageDocument* document, const FilterEffectRow& row);

  // SourceEffectCheck and a base image of type 1, 3, 5, 11 or 99.
  static bool CanApply(CImageDocument* document);
  // The row's keys held to their ranges; with the link set the width takes the height.
  void LoadSettings() override;
  void SaveSettings() override;
  // The row's recorded form, then the command base's commit.
  void Commit() override;
  int BeginApply() override;
  bool IsNeutral() override;
  // The row's defaults (a linked row sets its link first and compares the sizes alone);
  // false when they were set already.
  bool ResetDefaults();

  int32_t param[3] = {};  // param1, param2, ...
  const FilterEffectRow& row;
};

#define FX_ROW_EFFECT(name)                                                \
  class name : public CRowFilterEffect {                                   \
   public:                                                                 \
    explicit name(CImageDocument* document);                               \
    static const FilterEffectRow& Row();                                   \
  };

#define FX_ROW_EFFECT_BODY(name, rowName)                                  \
  name::name(CImageDocument* doc) : CRowFilterEffect(doc, rowName) {}      \
  const FilterEffectRow& name::Row() { return rowName; }
