#include "effects/window_effects.h"

#include "automation/dispatch_ids.h"
#include "effects/effect_checks.h"
#include "effects/effect_dialog.h"
#include "effects/effect_record.h"
#include "effects/engine/window_filter.h"

IMPLEMENT_DYNAMIC(CWindowFilterEffect, CFilterEffectCommand)

namespace {

// The parameters: strength then radius, a single value, or height, width and the link.
EffectParam Strength(UINT key, int32_t def, int32_t high = 100) { return {key, def, 0, high}; }
EffectParam Radius(UINT key) { return {key, 1, 1, 20}; }

EffectDesc* Sharpen(int32_t type, const int32_t* p) { return FxMakeWindowSharpen(type, p[1], p[0]); }
EffectDesc* Minimum(int32_t type, const int32_t* p) { return FxMakeMinimum(type, p[1], p[0]); }
EffectDesc* Maximum(int32_t type, const int32_t* p) { return FxMakeMaximum(type, p[1], p[0]); }
EffectDesc* Median(int32_t type, const int32_t* p) { return FxMakeMedian(type, p[0]); }
EffectDesc* Ring(int32_t type, const int32_t* p) { return FxMakeRingKernel(type, p[0]); }
EffectDesc* Mean(int32_t type, const int32_t* p) { return FxMakeWindowMean(type, p[1], p[0]); }
EffectDesc* HighPass(int32_t type, const int32_t* p) { return FxMakeHighPass(type, p[1], p[0]); }
EffectDesc* Despeckle(int32_t type, const int32_t* p) {
  return FxMakeDespeckle(type, p[1], p[0]);
}
EffectDesc* RectBlur(int32_t type, const int32_t* p) { return FxMakeRectBlur(type, p[0], p[1]); }

const WindowEffectRow ROW_12146 = {5236, 12146, 2, {Strength(122, 50), Radius(123)},
                                   AUTO_ID_WINDOW_EFFECT_12146, 2, {1, 0}, Sharpen, true, 0,
                                   false};
const WindowEffectRow ROW_12147 = {5237, 12147, 2, {Strength(2500, 100), Radius(2501)},
                                   AUTO_ID_WINDOW_EFFECT_12147, 2, {1, 0}, Minimum, true, 0,
                                   false};
const WindowEffectRow ROW_12148 = {5238, 12148, 2, {Strength(2502, 100), Radius(2503)},
                                   AUTO_ID_WINDOW_EFFECT_12148, 2, {1, 0}, Maximum, true, 0,
                                   false};
const WindowEffectRow ROW_12149 = {5239, 12149, 1, {Radius(124)}, AUTO_ID_WINDOW_EFFECT_12149,
                                   2, {0, FX_RECORD_100}, Median, true, -1, false};
const WindowEffectRow ROW_12150 = {5240, 12150, 1, {Strength(2504, 50)},
                                   AUTO_ID_WINDOW_EFFECT_12150, 1, {0}, Ring, true, 0, false};
const WindowEffectRow ROW_12151 = {5241, 12151, 2, {Strength(2505, 100), Radius(2506)},
                                   AUTO_ID_WINDOW_EFFECT_12151, 2, {1, 0}, Mean, true, 0, false};
const WindowEffectRow ROW_12152 = {5242, 12152, 2, {Strength(2507, 100), Radius(2508)},
                                   AUTO_ID_WINDOW_EFFECT_12152, 2, {1, 0}, HighPass, false, 0,
                                   false};
const WindowEffectRow ROW_12153 = {5243, 12153, 2, {Strength(2509, 127, 255), Radius(2510)},
                                   AUTO_ID_WINDOW_EFFECT_12153, 2, {0, 1}, Despeckle, true, -1,
                                   false};
const WindowEffectRow ROW_12154 = {
    5245, 12154, 3, {{2511, 3, 1, 5}, {2512, 3, 1, 5}, {2513, 1, 0, 1, true}},
    AUTO_ID_WINDOW_EFFECT_12154, 2, {0, 1}, RectBlur, true, -1, true};

}  // namespace

CWindowFilterEffect::CWindowFilterEffect(CImageDocument* doc, const WindowEffectRow& r)
    : CFilterEffectCommand(doc, r.textId), row(r) {
  for (int i = 0; i < row.count; ++i) param[i] = row.params[i].def;
}

bool CWindowFilterEffect::CanApply(CImageDocument* doc) {
  return SourceEffectCheck(doc) && EffectTypeIn(EffectBaseType(doc), FX_TYPES_PIXELS);
}

bool CWindowFilterEffect::IsEnabled() { return CanApply(document); }

bool CWindowFilterEffect::AcceptsImage() {
  return EffectTypeIn(EffectBaseType(document), FX_TYPES_PIXELS);
}

void CWindowFilterEffect::LoadSettings() {
  EffectLoadParams(row.params, row.count, param);
  if (row.linked && param[2]) param[1] = param[0];
}

void CWindowFilterEffect::SaveSettings() { EffectSaveParams(row.params, row.count, param); }

bool CWindowFilterEffect::AskParameters() {
  return CEffectCommand::AskParameters() && EffectRunDialog(this, row.dialogId) == FX_DIALOG_OK;
}

void CWindowFilterEffect::Commit() {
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

int CWindowFilterEffect::BeginApply() {
  const int made = MakeDescriptors(row.make, param, row.masks);
  return made == EFFECT_DONE ? CFilterEffectCommand::BeginApply() : made;
}

bool CWindowFilterEffect::IsNeutral() {
  return row.strengthIndex >= 0 && param[row.strengthIndex] == 0;
}

bool CWindowFilterEffect::ResetDefaults() {
  if (row.linked) {
    param[2] = 1;
    return EffectResetParams(row.params, 2, param);
  }
  return EffectResetParams(row.params, row.count, param);
}

#define FX_WINDOW_EFFECT(name, rowName)                                        \
  name::name(CImageDocument* doc) : CWindowFilterEffect(doc, rowName) {}       \
  const WindowEffectRow& name::Row() { return rowName; }

FX_WINDOW_EFFECT(CWindowEffect12146, ROW_12146)
FX_WINDOW_EFFECT(CWindowEffect12147, ROW_12147)
FX_WINDOW_EFFECT(CWindowEffect12148, ROW_12148)
FX_WINDOW_EFFECT(CWindowEffect12149, ROW_12149)
FX_WINDOW_EFFECT(CWindowEffect12150, ROW_12150)
FX_WINDOW_EFFECT(CWindowEffect12151, ROW_12151)
FX_WINDOW_EFFECT(CWindowEffect12152, ROW_12152)
FX_WINDOW_EFFECT(CWindowEffect12153, ROW_12153)
FX_WINDOW_EFFECT(CWindowEffect12154, ROW_12154)

#undef FX_WINDOW_EFFECT
