/*
 * Defines most of its in-place effects as constant rows: ids, accepted image types, parameter
 * ranges and the function that makes the engine descriptor. Two effects go further. The self
 * composite has no descriptor and overrides the steps to merge the pixels itself, while the table
 * effect carries its own four tables, records them entry by entry and gives them to the engine in
 * BeginApply.
 */
#include "effects/level_effects.h"

#include <cstring>

#include "automation/dispatch_ids.h"
#include "effects/effect_files.h"
#include "effects/effect_record.h"
#include "effects/engine/level_tables.h"
#include "raster/composite/composite.h"

namespace {

// A row gives the length of its type list as a separate number, 5 for this list and 7 for the
// next, so adding a type means changing that number too.
constexpr int32_t TYPES_NOT_GREY[] = {1, 3, 10, 11, 99};
constexpr int32_t TYPES_WITH_BITS[] = {1, 3, 5, 6, 10, 11, 99};
constexpr uint32_t MERGE_SELF = 6;

constexpr UINT KEY_PRESET_FOLDER = 2571;
constexpr UINT KEY_PRESET_NAME = 2583;
constexpr UINT STR_PRESET_FOLDER = 7890;  // inside the configuration folder
constexpr UINT STR_PRESET_PATTERN = 7886;

// The order is key, default, lowest, highest: P(59, 100, -10, 1000) starts at 100 and runs from
// -10 to 1000.
EffectParam P(UINT key, int32_t def, int32_t low, int32_t high) { return {key, def, low, high}; }

// The values in p follow the order of the row's parameters, so p[0] is the one stored under the
// row's first key.
EffectDesc* Posterize(int32_t t, const int32_t* p) { return FxCreatePosterize(t, p[0]); }
EffectDesc* BitPlane(int32_t t, const int32_t* p) {
  return FxCreateBitPlane(t, p[0], p[1], p[2]);
}
EffectDesc* Gamma(int32_t t, const int32_t* p) { return FxCreateGamma(t, p[0]); }
EffectDesc* Solarize(int32_t t, const int32_t* p) { return FxCreateSolarize(t, p[0]); }
EffectDesc* NoDescriptor(int32_t, const int32_t*) { return nullptr; }

// The value is in hundredths, so 100 is a gamma of 1.0, which leaves the levels as they are.
bool GammaOne(const int32_t* p) { return p[0] == 100; }

const InPlaceEffectRow POSTERIZE = {5205, 12105, FX_TYPES_WITH_PALETTE, 6, 1,
                                    {P(46, 4, 2, 32)}, AUTO_ID_POSTERIZE, Posterize, nullptr};
const InPlaceEffectRow BIT_PLANE = {5215, 12106, TYPES_NOT_GREY, 5, 3,
                                    {P(55, 5, 0, 7), P(56, 5, 0, 7), P(57, 5, 0, 7)},
                                    AUTO_ID_BIT_PLANE, BitPlane, nullptr};
const InPlaceEffectRow GAMMA = {5217, 12108, FX_TYPES_WITH_PALETTE, 6, 1,
                                {P(59, 100, -10, 1000)}, AUTO_ID_GAMMA, Gamma, GammaOne};
const InPlaceEffectRow SOLARIZE = {5220, 12111, FX_TYPES_WITH_PALETTE, 6, 1,
                                   {P(65, 50, 0, 255)}, AUTO_ID_SOLARIZE, Solarize, nullptr};
const InPlaceEffectRow SELF_COMPOSITE = {5199, 0, TYPES_WITH_BITS, 7, 0, {},
                                         AUTO_ID_SELF_COMPOSITE, NoDescriptor, nullptr};

}  // namespace

FX_INPLACE_EFFECT_BODY(CPosterizeEffect, POSTERIZE)
FX_INPLACE_EFFECT_BODY(CBitPlaneEffect, BIT_PLANE)
FX_INPLACE_EFFECT_BODY(CGammaEffect, GAMMA)
FX_INPLACE_EFFECT_BODY(CSolarizeEffect, SOLARIZE)
FX_INPLACE_EFFECT_BODY(CSelfCompositeEffect, SELF_COMPOSITE)

CSelfCompositeEffect::CSelfCompositeEffect(CImageDocument* doc)
    : CRowInPlaceEffect(doc, SELF_COMPOSITE, SELF_COMPOSITE.textId) {}

// Calls the CInPlaceEffectCommand step directly, past CRowInPlaceEffect, because this row's
// function makes no descriptor.
int CSelfCompositeEffect::BeginApply() { return CInPlaceEffectCommand::BeginApply(); }

int CSelfCompositeEffect::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  // The same rect places both the source and the destination, by its lower-left corner, so the
  // pixels merge without a shift or a change of size.
  const RectL& r = target->bounds;
  const int32_t w = RectWidth(r), h = RectHeight(r);
  return ImgComposite(ctx, target->destination, r.x0, r.bottom, w, h, nullptr, target->source,
                      r.x0, r.bottom, w, h, nullptr, MERGE_SELF)
             ? EFFECT_DONE
             : EFFECT_FAILED;
}

CEffect12114::CEffect12114(CImageDocument* doc)
    : CDialogEffect(doc, 7916, 12114, FX_TYPES_WITH_PALETTE, 6) {
  // Starts each table as the identity, so entry 200 holds 200 and an unedited command maps each
  // level to itself.
  for (auto& table : tables)
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(i);
}

bool CEffect12114::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, FX_TYPES_WITH_PALETTE, 6);
}

int CEffect12114::LoadPresets() {
  return EffectLoadPresetPlace(KEY_PRESET_FOLDER, KEY_PRESET_NAME, STR_PRESET_FOLDER,
                               STR_PRESET_PATTERN, presetFolder, presetName);
}

void CEffect12114::SaveSettings() {
  EffectSaveText(KEY_PRESET_FOLDER, presetFolder);
  EffectSaveText(KEY_PRESET_NAME, presetName);
}

// The order matters to a replay: one begin call, 256 entry calls, then the run. With untouched
// tables entry 7 is recorded as 7, 7, 7, 7, 7, the index first.
void CEffect12114::Commit() {
  EffectRecord(document, AUTO_ID_TABLE_MAP_BEGIN, {});
  for (int32_t i = 0; i < 256; ++i) {
    EffectRecord(document, AUTO_ID_TABLE_MAP_ENTRY,
                 {i, tables[0][i], tables[1][i], tables[2][i], tables[3][i]});
  }
  EffectRecord(document, AUTO_ID_TABLE_MAP, {});
  CDialogEffect::Commit();
}

int CEffect12114::BeginApply() {
  // The tables lie one after another in memory, so the address of the first byte passes all 1024,
  // with table n at offset 256 * n. The descriptor must exist before the base step runs.
  if (!(desc = FxCreateTableMap(workType, &tables[0][0]))) return EFFECT_NO_MEMORY;
  return CDialogEffect::BeginApply();
}
