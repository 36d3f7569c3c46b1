/*
 * Runs a filter effect from a constant table row: the row supplies the parameter defaults, the
 * settings keys, the recorded form and the factory. BeginApply makes the source descriptor and
 * then those for the masks, which decide how the base's ApplyToTarget treats attached masks. The
 * command keeps a reference to the row, so the row must outlive it.
 */
#include "effects/filter_classes.h"

#include "document/doc_hooks.h"
#include "effects/effect_record.h"
#include "effects/engine/window_filter.h"

IMPLEMENT_DYNAMIC(CRowFilterEffect, CFilterEffectCommand)

CRowFilterEffect::CRowFilterEffect(CImageDocument* doc, const FilterEffectRow& r)
    : CDialogEffect(doc, r.textId, r.dialogId, FX_TYPES_PIXELS, 5), row(r) {
  for (int i = 0; i < row.count; ++i) param[i] = row.params[i].def;
}

bool CRowFilterEffect::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, FX_TYPES_PIXELS, 5);
}

void CRowFilterEffect::LoadSettings() {
  EffectLoadParams(row.params, row.count, param);
  // Done after loading, so a stored height 7, width 3 and link 1 give 7 by 7.
  if (row.linked && param[2]) param[1] = param[0];
}

void CRowFilterEffect::SaveSettings() { EffectSaveParams(row.params, row.count, param); }

void CRowFilterEffect::Commit() {
  const auto value = [&](int slot) {
    const int index = row.recorded[slot];
    return index == FX_RECORD_100 ? 100 : param[index];
  };
  if (row.recordedCount == 1) {
    EffectRecord(document, row.dispatchId, {value(0)});
  } else {
    EffectRecord(document, row.dispatchId, {value(0), value(1)});
  }
  CFilterEffectCommand::Commit();
}

int CRowFilterEffect::BeginApply() {
  ColorRec colour = {};
  if (row.paintColour && param[1] == 2) DocHooksOf().getCurrentColor(1, &colour);
  if (!(sourceDesc = row.make(sourceType, param, colour))) return EFFECT_NO_MEMORY;
  int made = EFFECT_DONE;
  switch (row.masks) {
    // SAME also makes the 8-bit mask descriptor; WHOLE leaves it null, so the mask is copied after
    // the colour run. With neither descriptor, the default case, the colours run without the
    // masks.
    case FX_MASKS_SAME:
    case FX_MASKS_WHOLE:
      made = MakeMaskDescriptors([&](int32_t type) { return row.make(type, param, colour); },
                                 row.masks == FX_MASKS_SAME);
      break;
    case FX_MASKS_KERNEL:
      made = MakeMaskDescriptors([&](int32_t type) {
        return FxMakeUserKernelStrength(type, row.maskKernel, param[0]);
      });
      break;
    default:
      break;
  }
  return made == EFFECT_DONE ? CFilterEffectCommand::BeginApply() : made;
}

bool CRowFilterEffect::IsNeutral() { return row.neutral && row.neutral(param); }

bool CRowFilterEffect::ResetDefaults() {
  if (row.linked) {
    param[2] = 1;
    return EffectResetParams(row.params, 2, param);
  }
  return EffectResetParams(row.params, row.count, param);
}
