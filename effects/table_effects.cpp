/*
 * Binds the engine's small neighbourhood filters to effect classes through constant rows. A row
 * holds the effect's ids, its parameters with defaults and limits, the factory for the engine's
 * descriptor, a kernel for masks where there is one, and an optional test for parameters that
 * change nothing. The factories share one signature and put the parameters in the order the
 * engine's makers take. Parameters are known by position only, so moving one means changing its
 * row, its factory and its neutral test together.
 */
#include "effects/table_effects.h"

#include "automation/dispatch_ids.h"
#include "effects/engine/table3x3.h"

namespace {

// Leaves the fields after the upper limit at their defaults; a parameter that sets the fifth, as
// key 2530 below does, is written out in braces instead.
EffectParam P(UINT key, int32_t def, int32_t low, int32_t high) { return {key, def, low, high}; }

// The factories, each from (param1, param2) in the order its effect takes them.
EffectDesc* Table78(int32_t t, const int32_t* p, const ColorRec&) { return FxMakeTable78(t, p[0]); }
// Swaps the parameters, as Contour and FindEdges do: the defaults {1, 0}, gain 1 and background 0,
// reach the maker as 0, then 1.
EffectDesc* EdgeOnColour(int32_t t, const int32_t* p, const ColorRec& c) {
  return FxMakeEdgeOnColour(t, p[1], p[0], c);
}
EffectDesc* Contour(int32_t t, const int32_t* p, const ColorRec&) {
  return FxMakeContour(t, p[1], p[0]);
}
EffectDesc* LineContrast(int32_t t, const int32_t* p, const ColorRec&) {
  return FxMakeLineContrast(t, p[0]);
}
EffectDesc* EdgeEnhance(int32_t t, const int32_t* p, const ColorRec&) {
  return FxMakeEdgeEnhance(t, p[0], p[1]);
}
EffectDesc* FindEdges(int32_t t, const int32_t* p, const ColorRec&) {
  return FxMakeFindEdges(t, p[1], p[0]);
}
EffectDesc* Blur3(int32_t t, const int32_t* p, const ColorRec&) { return FxMakeBlur3(t, p[0]); }
EffectDesc* Soften3(int32_t t, const int32_t* p, const ColorRec&) { return FxMakeSoften3(t, p[0]); }
EffectDesc* LocalContrast(int32_t t, const int32_t* p, const ColorRec&) {
  return FxMakeLocalContrast(t, p[0]);
}
EffectDesc* Median3(int32_t t, const int32_t* p, const ColorRec&) {
  return FxMakeMedian3(t, p[0], p[1] != 0);
}
EffectDesc* LineSmooth(int32_t t, const int32_t* p, const ColorRec&) {
  return FxMakeLineSmooth(t, p[0]);
}

// Which parameters change nothing.
bool NoStrength(const int32_t* p) { return p[0] == 0; }
// Both values count: {0, 100} is neutral, {0, 150} is not.
bool NoDetail(const int32_t* p) { return p[0] == 0 && p[1] == 100; }
// Holds only with the median flag off: two bytes differ by 255 at most, so a threshold of 255
// cannot be exceeded.
bool MeanNeverDiffers(const int32_t* p) { return p[1] == 0 && p[0] == 255; }

// The 3 x 3 blurs' weights as 5 x 5 user kernels with their divisors.
constexpr int32_t KERNEL_12161[27] = {
    0, 0, 0, 0, 0,  //
    0, 1, 2, 1, 0,  //
    0, 2, 4, 2, 0,  //
    0, 1, 2, 1, 0,  //
    0, 0, 0, 0, 0,  //
    16, 0};
// The eight neighbours at 1 and the centre at 2 add up to the divisor 10, so an even area of 100
// gives 1000 / 10 = 100. Changed weights need a matching divisor, or the masks get lighter or
// darker.
constexpr int32_t KERNEL_12162[27] = {
    0, 0, 0, 0, 0,  //
    0, 1, 1, 1, 0,  //
    0, 1, 2, 1, 0,  //
    0, 1, 1, 1, 0,  //
    0, 0, 0, 0, 0,  //
    10, 0};

const FilterEffectRow ROW_12110 = {
    5219, 12110, 1, {P(64, 127, 0, 255)}, AUTO_ID_TABLE_EFFECT_12110,
    1, {0}, Table78,
    FX_MASKS_NONE, nullptr, nullptr, false, false};
// The only row that sets the last flag, and its factory is the only one that reads the colour.
const FilterEffectRow ROW_12136 = {
    5233, 12136, 2, {P(94, 1, 1, 10), P(95, 0, 0, 2)}, AUTO_ID_TABLE_EFFECT_12136,
    2, {1, 0}, EdgeOnColour,
    FX_MASKS_NONE, nullptr, nullptr, false, true};
const FilterEffectRow ROW_12137 = {
    5234, 12137, 2, {P(96, 127, 1, 255), P(97, 0, 0, 1)}, AUTO_ID_TABLE_EFFECT_12137,
    2, {0, 1}, Contour,
    FX_MASKS_NONE, nullptr, nullptr, false, false};
const FilterEffectRow ROW_12158 = {
    7907, 12158, 1, {P(2521, 50, 0, 100)}, AUTO_ID_TABLE_EFFECT_12158,
    1, {0}, LineContrast,
    FX_MASKS_NONE, nullptr, NoStrength, false, false};
const FilterEffectRow ROW_12159 = {
    7908, 12159, 2, {P(2522, 10, 0, 100), P(2523, 100, 0, 200)}, AUTO_ID_TABLE_EFFECT_12159,
    2, {0, 1}, EdgeEnhance,
    FX_MASKS_NONE, nullptr, NoDetail, false, false};
const FilterEffectRow ROW_12160 = {
    7909, 12160, 2, {P(2524, 50, 1, 100), P(2525, 0, 0, 1)}, AUTO_ID_TABLE_EFFECT_12160,
    2, {0, 1}, FindEdges,
    FX_MASKS_NONE, nullptr, nullptr, false, false};
const FilterEffectRow ROW_12161 = {
    7910, 12161, 1, {P(2526, 50, 0, 100)}, AUTO_ID_WINDOW_EFFECT_12161,
    1, {0}, Blur3,
    FX_MASKS_KERNEL, KERNEL_12161, NoStrength, false, false};
const FilterEffectRow ROW_12162 = {
    7911, 12162, 1, {P(2527, 50, 0, 100)}, AUTO_ID_WINDOW_EFFECT_12162,
    1, {0}, Soften3,
    FX_MASKS_KERNEL, KERNEL_12162, NoStrength, false, false};
const FilterEffectRow ROW_12163 = {
    7912, 12163, 1, {P(2528, 50, 0, 100)}, AUTO_ID_TABLE_EFFECT_12163,
    1, {0}, LocalContrast,
    FX_MASKS_NONE, nullptr, NoStrength, false, false};
const FilterEffectRow ROW_12164 = {
    7913, 12164, 2, {P(2529, 127, 0, 255), {2530, 1, 0, 1, true}}, AUTO_ID_TABLE_EFFECT_12164,
    2, {0, 1}, Median3,
    FX_MASKS_NONE, nullptr, MeanNeverDiffers, false, false};
const FilterEffectRow ROW_12166 = {
    7917, 12166, 1, {P(2534, 50, 0, 100)}, AUTO_ID_TABLE_EFFECT_12166,
    1, {0}, LineSmooth,
    FX_MASKS_NONE, nullptr, NoStrength, false, false};

}  // namespace

// A new effect needs its FX_ROW_EFFECT line in the header, a row above and a line here.
FX_ROW_EFFECT_BODY(CTableEffect12110, ROW_12110)
FX_ROW_EFFECT_BODY(CTableEffect12136, ROW_12136)
FX_ROW_EFFECT_BODY(CTableEffect12137, ROW_12137)
FX_ROW_EFFECT_BODY(CTableEffect12158, ROW_12158)
FX_ROW_EFFECT_BODY(CTableEffect12159, ROW_12159)
FX_ROW_EFFECT_BODY(CTableEffect12160, ROW_12160)
FX_ROW_EFFECT_BODY(CWindowEffect12161, ROW_12161)
FX_ROW_EFFECT_BODY(CWindowEffect12162, ROW_12162)
FX_ROW_EFFECT_BODY(CTableEffect12163, ROW_12163)
FX_ROW_EFFECT_BODY(CTableEffect12164, ROW_12164)
FX_ROW_EFFECT_BODY(CTableEffect12166, ROW_12166)
