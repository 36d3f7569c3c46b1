/*
 * Describes the in-place colour adjustments as constant rows and ties each row to its class
 * through FX_INPLACE_EFFECT_BODY, so an adjustment is mostly data. A row brings together the image
 * types accepted, the parameters with their defaults and limits, a function that turns the
 * parameter array into an engine descriptor and, where given, a test for values that change
 * nothing. The combined command owns two such effects: it hands both its work type, lets each
 * build its descriptor, then runs them one after the other over the same target.
 */
#include "effects/colour_effects.h"

#include <new>

#include "automation/dispatch_ids.h"
#include "document/doc_owner.h"
#include "document/docclass/image_document.h"
#include "effects/effect_record.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"

namespace {

// The lengths are written by hand at each use (2 here, 5 for TYPES_NOT_GREY), so a type added to a
// list needs those counts changed too.
constexpr int32_t TYPES_HUE[] = {1, 10};
constexpr int32_t TYPES_NOT_GREY[] = {1, 3, 10, 11, 99};

EffectParam P(UINT key, int32_t def, int32_t low, int32_t high) { return {key, def, low, high}; }
EffectParam Switch(UINT key) { return {key, 1, 0, 1, true}; }
// Holds a slot's place so that later parameters keep their index: SelectiveHsl reads the reference
// colour from slots 0 to 2.
constexpr EffectParam NOT_KEPT = {0, 0, 0, 0};

EffectDesc* HueSatLight(int32_t t, const int32_t* p) {
  return FxCreateHueSatLight(t, p[0], p[1], p[2]);
}
EffectDesc* BrightContrast(int32_t t, const int32_t* p) {
  return FxCreateBrightContrast(t, p[0], p[1], p[2]);
}
EffectDesc* ColorBalance(int32_t t, const int32_t* p) {
  return FxCreateColorBalance(t, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
}
// The reference colour as HLS: the hue in degrees as a word, the lightness and saturation
// bytes.
EffectDesc* SelectiveHsl(int32_t t, const int32_t* p) {
  // Lightness (p[2]) goes before saturation (p[1]), the reverse of the parameter order. The
  // division rounds down: 512 gives 127, 1024 gives 255.
  ColorRec target = ClrPlain(CLR_HLS, 0, 0, p[2] * 255 / 1024, p[1] * 255 / 1024);
  // 1024 gives 60 degrees; a full 6144 gives 360 and is not wrapped to 0.
  ClrSetWord(&target, 0, p[0] * 360 / 6144);
  return FxCreateSelectiveHsl(t, p[3], p[4], p[5], p[6], target);
}

bool NoHueChange(const int32_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
// Intensity changes the table too.
bool NoBrightnessChange(const int32_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
// The four switches are not looked at: with all three balances 0 they count as no change.
bool NoBalance(const int32_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

// Slots 0 to 2 in HUE_SAT_LIGHT but 3 to 5 in EFFECT_12113, as each row's descriptor function
// expects.
#define HSL_KEYS P(29, 0, -180, 180), P(30, 0, -100, 100), P(42, 0, -100, 100)
#define BALANCE_KEYS                                                                   \
  P(47, 0, -100, 100), P(48, 0, -100, 100), P(49, 0, -100, 100), Switch(50), Switch(51), \
      Switch(52), Switch(53)

const InPlaceEffectRow HUE_SAT_LIGHT = {5200, 12101, TYPES_HUE, 2, 3, {HSL_KEYS},
                                        AUTO_ID_HUE_SAT_LIGHT, HueSatLight, NoHueChange};
// With a count of 0 a script's arguments fill nothing, yet HueSatLight still reads three
// parameters, which the object itself must hold.
const InPlaceEffectRow DESATURATE = {5144, 0, TYPES_HUE, 2, 0, {},
                                     AUTO_ID_DESATURATE, HueSatLight, NoHueChange};
const InPlaceEffectRow BRIGHT_CONTRAST = {
    5202, 12102, FX_TYPES_WITH_PALETTE, 6,
    3, {P(31, 0, -100, 100), P(43, 0, -100, 100), P(44, 0, -100, 100)},
    AUTO_ID_BRIGHT_CONTRAST, BrightContrast, NoBrightnessChange};
const InPlaceEffectRow COLOR_BALANCE = {5206, 12104, TYPES_NOT_GREY, 5, 7, {BALANCE_KEYS},
                                        AUTO_ID_COLOR_BALANCE, ColorBalance, NoBalance};
// Shares its automation id with COLOR_BALANCE, and the method table runs CColorBalanceEffect for
// that id.
const InPlaceEffectRow COLOR_BALANCE_5165 = {5165, 12124, TYPES_NOT_GREY, 5, 7, {BALANCE_KEYS},
                                             AUTO_ID_COLOR_BALANCE, ColorBalance, NoBalance};
const InPlaceEffectRow EFFECT_12113 = {
    7915, 12113, TYPES_HUE, 2,
    7, {NOT_KEPT, NOT_KEPT, NOT_KEPT, HSL_KEYS, P(68, 50, 1, 100)},
    AUTO_ID_EFFECT_12113, SelectiveHsl, nullptr};

}  // namespace

FX_INPLACE_EFFECT_BODY(CHueSatLightEffect, HUE_SAT_LIGHT)
FX_INPLACE_EFFECT_BODY(CDesaturateEffect, DESATURATE)
FX_INPLACE_EFFECT_BODY(CBrightContrastEffect, BRIGHT_CONTRAST)
FX_INPLACE_EFFECT_BODY(CColorBalanceEffect, COLOR_BALANCE)
FX_INPLACE_EFFECT_BODY(CColorBalanceEffect5165, COLOR_BALANCE_5165)
FX_INPLACE_EFFECT_BODY(CEffect12113, EFFECT_12113)

CDesaturateEffect::CDesaturateEffect(CImageDocument* doc)
    : CHueSatLightEffect(doc, DESATURATE, DESATURATE.textId) {
  // The saturation slot; being non-zero, it also keeps NoHueChange from answering true.
  param[1] = -100;
}

// A failed allocation leaves a part null, so the methods test both pointers before using them.
CCombinedColorEffect::CCombinedColorEffect(CImageDocument* doc)
    : CDialogEffect(doc, 7901, 12155, TYPES_HUE, 2),
      hueSatLight(new (std::nothrow) CHueSatLightEffect(doc)),
      brightContrast(new (std::nothrow) CBrightContrastEffect(doc)) {}

CCombinedColorEffect::~CCombinedColorEffect() {
  delete hueSatLight;
  delete brightContrast;
}

bool CCombinedColorEffect::CanApply(CImageDocument* doc) { return CanApplyTo(doc, TYPES_HUE, 2); }

// The parts' own Commit is not called, so the two changes are recorded as one call with six
// values.
void CCombinedColorEffect::Commit() {
  const int32_t* a = hueSatLight ? hueSatLight->param : nullptr;
  const int32_t* b = brightContrast ? brightContrast->param : nullptr;
  if (a && b) EffectRecord(document, AUTO_ID_COMBINED_COLOUR, {a[0], a[1], a[2], b[0], b[1], b[2]});
  CDialogEffect::Commit();
}

// The work type must reach both parts before their BeginApply, which builds for it. The second is
// not begun when the first fails.
int CCombinedColorEffect::BeginApply() {
  if (!hueSatLight || !brightContrast) return EFFECT_NO_MEMORY;
  hueSatLight->workType = workType;
  brightContrast->workType = workType;
  const int first = hueSatLight->BeginApply();
  return first == EFFECT_DONE ? brightContrast->BeginApply() : first;
}

int CCombinedColorEffect::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  if (!hueSatLight || !brightContrast) return EFFECT_NO_MEMORY;
  // The phase (a base and a width) splits between the two; it is left as the caller set it.
  DocRecord* record = Record();
  const double base = DocGetProgressBase(record), span = DocGetProgressSpan(record);
  // With base 20 and span 60, the first part gets 20 and 30, the second 50 and 30.
  const double first = span * FX_COMBINED_FIRST_SHARE;
  DocSetProgressSpan(record, first);
  // Any other result of the first part, a cancel included, becomes EFFECT_FAILED; the second's
  // result is passed on unchanged.
  int result = hueSatLight->ApplyToTarget(ctx, target) == EFFECT_DONE ? EFFECT_DONE : EFFECT_FAILED;
  if (result == EFFECT_DONE) {
    DocSetProgressBase(record, base + first);
    DocSetProgressSpan(record, span - first);
    result = brightContrast->ApplyToTarget(ctx, target);
  }
  DocSetProgressBase(record, base);
  DocSetProgressSpan(record, span);
  return result;
}

// Both parts are ended even when the first reports an error, and the first error is the one
// answered.
int CCombinedColorEffect::EndApply() {
  const int first = hueSatLight ? hueSatLight->EndApply() : EFFECT_DONE;
  const int second = brightContrast ? brightContrast->EndApply() : EFFECT_DONE;
  return first == EFFECT_DONE ? second : first;
}
