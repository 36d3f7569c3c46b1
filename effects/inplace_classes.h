// The in-place effect classes that one row describes: up to seven integer parameters, those
// with a key kept in the settings file, all recorded in one call, and a factory over the
// work type. The colour adjustments and the level tables are built on it.
#pragma once
#include <cstdint>

#include "effects/effect_class.h"
#include "effects/effect_settings.h"
#include "effects/inplace_effect.h"
#include "platform/ole/dispatch.h"

inline constexpr int FX_ROW_PARAMS = 7;

struct InPlaceEffectRow {
  UINT textId;
  UINT dialogId;  // 0: the in-place ask alone
  const int32_t* types;
  int typeCount;
  int count;  // parameters, in field order
  EffectParam params[FX_ROW_PARAMS];  // key 0: neither loaded nor saved
  DISPID dispatchId;
  // The factory from the work type and the parameters; null when memory runs out.
  EffectDesc* (*make)(int32_t type, const int32_t* params);
  bool (*neutral)(const int32_t* params);  // null: the base's answer
};

class CRowInPlaceEffect : public CDialogEffect<CInPlaceEffectCommand> {
 public:
  CRowInPlaceEffect(CImageDocument* document, const InPlaceEffectRow& row, UINT textId);

  // EffectCheckWork and a base image of one of the row's types.
  static bool CanApplyRow(CImageDocument* document, const InPlaceEffectRow& row);
  // The base's ask, then the dialog when the row has one.
  bool AskParameters() override;
  // The keyed parameters held to their ranges.
  void LoadSettings() override;
  void SaveSettings() override;
  // Every parameter at its default; false when each had it already.
  bool ResetDefaults();
  // Every parameter in field order as the row's call, then the command commit.
  void Commit() override;
  int BeginApply() override;
  bool IsNeutral() override;

  int32_t param[FX_ROW_PARAMS] = {};
  const InPlaceEffectRow& row;
};

// A class over its row with a static CanApply; `base` CRowInPlaceEffect or a class made so,
// whose protected constructor takes the row of a class derived from it.
#define FX_INPLACE_EFFECT(name, base)                                 \
  class name : public base {                                          \
   public:                                                            \
    explicit name(CImageDocument* document) : base(document, Row(), Row().textId) {} \
    static bool CanApply(CImageDocument* document);                   \
    static const InPlaceEffectRow& Row();                             \
                                                                      \
   protected:                                                         \
    name(CImageDocument* document, const InPlaceEffectRow& row, UINT textId) \
        : base(document, row, textId) {}                              \
  };

// The class's CanApply and Row over its row.
#define FX_INPLACE_EFFECT_BODY(name, rowName)                                      \
  bool name::CanApply(CImageDocument* doc) { return CanApplyRow(doc, rowName); } \
  const InPlaceEffectRow& name::Row() { return rowName; }
