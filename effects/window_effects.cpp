/*
 * Describes nine effects as constant rows, one for each class, and binds them with the
 * FX_ROW_EFFECT_BODY lines at the end. A row holds the parameters with their ranges, the function
 * that makes the engine descriptor, the mask mode and, in six rows, the test for a setting without
 * effect. The values reach these functions as p, in the order of the row's parameter list, so a
 * list, its builder and its test have to be changed together.
 */
#include "effects/window_effects.h"

#include "automation/dispatch_ids.h"
#include "effects/engine/window_filter.h"

namespace {

// The parameters: strength then radius, a single value, or height, width and the link.
EffectParam Strength(UINT key, int32_t def, int32_t high = 100) { return {key, def, 0, high}; }
EffectParam Radius(UINT key) { return {key, 1, 1, 20}; }

// Whose blend leaves the image as it is at strength 0.
bool NoStrength(const int32_t* p) { return p[0] == 0; }

using C = const ColorRec&;
// The engine call takes the radius before the strength, the reverse of the parameter list: p =
// {50, 3} becomes radius 3, strength 50.
EffectDesc* Sharpen(int32_t t, const int32_t* p, C) {
  return FxMakeWindowSharpen(t, p[1], p[0]);
}
EffectDesc* Minimum(int32_t t, const int32_t* p, C) { return FxMakeMinimum(t, p[1], p[0]); }
EffectDesc* Maximum(int32_t t, const int32_t* p, C) { return FxMakeMaximum(t, p[1], p[0]); }
// The row lists the radius alone, so it sits in p[0] here and not in p[1].
EffectDesc* Median(int32_t t, const int32_t* p, C) { return FxMakeMedian(t, p[0]); }
EffectDesc* Ring(int32_t t, const int32_t* p, C) { return FxMakeRingKernel(t, p[0]); }
EffectDesc* Mean(int32_t t, const int32_t* p, C) { return FxMakeWindowMean(t, p[1], p[0]); }
EffectDesc* HighPass(int32_t t, const int32_t* p, C) { return FxMakeHighPass(t, p[1], p[0]); }
EffectDesc* Despeckle(int32_t t, const int32_t* p, C) { return FxMakeDespeckle(t, p[1], p[0]); }
// Height and width go through in list order; the link in p[2] is not passed to the engine.
EffectDesc* RectBlur(int32_t t, const int32_t* p, C) { return FxMakeRectBlur(t, p[0], p[1]); }

// Strength has to stay first: NoStrength reads p[0], and a radius there, which starts at 1, would
// never count as neutral.
const FilterEffectRow ROW_12146 = {
    5236, 12146, 2, {Strength(122, 50), Radius(123)}, AUTO_ID_WINDOW_EFFECT_12146,
    2, {1, 0}, Sharpen,
    FX_MASKS_SAME, nullptr, NoStrength, false, false};
const FilterEffectRow ROW_12147 = {
    5237, 12147, 2, {Strength(2500, 100), Radius(2501)}, AUTO_ID_WINDOW_EFFECT_12147,
    2, {1, 0}, Minimum,
    FX_MASKS_SAME, nullptr, NoStrength, false, false};
const FilterEffectRow ROW_12148 = {
    5238, 12148, 2, {Strength(2502, 100), Radius(2503)}, AUTO_ID_WINDOW_EFFECT_12148,
    2, {1, 0}, Maximum,
    FX_MASKS_SAME, nullptr, NoStrength, false, false};
// Without a strength there is no blend to switch off, so the row has no neutral test.
const FilterEffectRow ROW_12149 = {
    5239, 12149, 1, {Radius(124)}, AUTO_ID_WINDOW_EFFECT_12149,
    2, {0, FX_RECORD_100}, Median,
    FX_MASKS_SAME, nullptr, nullptr, false, false};
const FilterEffectRow ROW_12150 = {
    5240, 12150, 1, {Strength(2504, 50)}, AUTO_ID_WINDOW_EFFECT_12150,
    1, {0}, Ring,
    FX_MASKS_SAME, nullptr, NoStrength, false, false};
const FilterEffectRow ROW_12151 = {
    5241, 12151, 2, {Strength(2505, 100), Radius(2506)}, AUTO_ID_WINDOW_EFFECT_12151,
    2, {1, 0}, Mean,
    FX_MASKS_SAME, nullptr, NoStrength, false, false};
// The high pass runs in whole-image form but copies the masks.
const FilterEffectRow ROW_12152 = {
    5242, 12152, 2, {Strength(2507, 100), Radius(2508)}, AUTO_ID_WINDOW_EFFECT_12152,
    2, {1, 0}, HighPass,
    FX_MASKS_WHOLE, nullptr, NoStrength, false, false};
// The first value is a threshold from 0 to 255, not a blend, so NoStrength does not apply to it.
const FilterEffectRow ROW_12153 = {
    5243, 12153, 2, {Strength(2509, 127, 255), Radius(2510)}, AUTO_ID_WINDOW_EFFECT_12153,
    2, {0, 1}, Despeckle,
    FX_MASKS_SAME, nullptr, nullptr, false, false};
const FilterEffectRow ROW_12154 = {
    5245, 12154, 3, {{2511, 3, 1, 5}, {2512, 3, 1, 5}, {2513, 1, 0, 1, true}},
    AUTO_ID_WINDOW_EFFECT_12154, 2, {0, 1}, RectBlur,
    FX_MASKS_SAME, nullptr, nullptr, true, false};

}  // namespace

FX_ROW_EFFECT_BODY(CWindowEffect12146, ROW_12146)
FX_ROW_EFFECT_BODY(CWindowEffect12147, ROW_12147)
FX_ROW_EFFECT_BODY(CWindowEffect12148, ROW_12148)
FX_ROW_EFFECT_BODY(CWindowEffect12149, ROW_12149)
FX_ROW_EFFECT_BODY(CWindowEffect12150, ROW_12150)
FX_ROW_EFFECT_BODY(CWindowEffect12151, ROW_12151)
FX_ROW_EFFECT_BODY(CWindowEffect12152, ROW_12152)
FX_ROW_EFFECT_BODY(CWindowEffect12153, ROW_12153)
FX_ROW_EFFECT_BODY(CWindowEffect12154, ROW_12154)
