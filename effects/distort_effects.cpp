/*
 * Implements eight image effects as table rows, each with a small adapter that calls its engine
 * function. CDistortEffect works from its row: it loads and saves the parameters by their keys,
 * resets them, records them at Commit, and runs the adapter on each target it is given. Subclasses
 * add what a row cannot express, such as values that depend on a mode or on the document's scale.
 * The offset effect goes furthest: its settings hold percentages while its parameters hold pixels,
 * so it must convert once, as soon as a work rect is known.
 */
#include "effects/distort_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "automation/dispatch_ids.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "effects/effect_progress.h"
#include "effects/effect_record.h"
#include "effects/engine/curve_wave.h"
#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/ripple.h"
#include "effects/engine/scatter_drip.h"
#include "effects/engine/spherize_offset.h"
#include "effects/engine/twirl.h"
#include "effects/engine/vignette.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/masks/mask_bounds.h"

IMPLEMENT_DYNAMIC(CDistortEffect, CMaskedEffectCommand)

namespace {

EffectParam P(UINT key, int32_t def, int32_t low, int32_t high) { return {key, def, low, high}; }
EffectParam Flag(UINT key, int32_t def = 0) { return {key, def, 0, 1, true}; }

// A value of a fixed table, held to the table, as the kernel's 1-based choice.
int32_t Choice(int32_t value, int32_t last) { return std::clamp(value, 0, last) + 1; }

// Asked for at each run and not kept among the parameters.
ColorRec PaintColour() {
  ColorRec colour = {};
  DocHooksOf().getCurrentColor(1, &colour);
  return colour;
}

// The destination's attached mask cleared, for kernels that write only the colours.
void ClearDestinationMask(const EffectTarget& t) {
  if (ImageHeader* mask = ImgGetMask(t.destination)) ImgFill(mask, 0);
}

// Both edges belong to the rect, in either order: x0 = 0 and x1 = 99 give 100.
int32_t Width(const RectL& r) { return std::abs(r.x1 - r.x0) + 1; }
int32_t Height(const RectL& r) { return std::abs(r.top - r.bottom) + 1; }

// Expands only where the target is called t and the progress is called progress, so each adapter
// has to keep these parameter names.
#define KERNEL_ARGS                                                                      \
  t.destination, &t.destinationRect, t.source, &t.sourceRect, &t.bounds, progress

int Twirl(CDistortEffect& e, EffectTarget& t, FxProgress* progress) {
  return FxTwirlRun(KERNEL_ARGS, e.param[0]);
}

int Wave(CDistortEffect& e, EffectTarget& t, FxProgress* progress) {
  const int32_t* p = e.param;
  // The engine takes the values in another order than the row stores them, and the stored mode
  // 0..2 goes in as 1..3.
  return FxWaveRun(KERNEL_ARGS, Choice(p[3], 2), p[4], p[1], p[0], p[2]);
}

int Drip(CDistortEffect& e, EffectTarget& t, FxProgress* progress) {
  // The seed is a member, so repeated runs of one command scatter the same way.
  return FxDripRun(KERNEL_ARGS, e.param[0], e.param[1], uint32_t(e.seed));
}

int Ripple(CDistortEffect& e, EffectTarget& t, FxProgress* progress) {
  ClearDestinationMask(t);
  const int32_t* p = e.param;
  return FxRippleRun(KERNEL_ARGS, p[0], p[1], p[2], p[3]);
}

int Tiles(CDistortEffect& e, EffectTarget& t, FxProgress* progress) {
  const int32_t* p = e.param;
  // The scatter divides by the tile sizes.
  return FxScatterRun(KERNEL_ARGS, std::max(1, p[0]), std::max(1, p[1]), p[2], Choice(p[3], 4),
                      PaintColour(), uint32_t(e.seed));
}

int Lens(CDistortEffect& e, EffectTarget& t, FxProgress* progress) {
  ClearDestinationMask(t);
  return FxSpherizeRun(KERNEL_ARGS, e.param[0]);
}

int Vignette(CDistortEffect& e, EffectTarget& t, FxProgress* progress) {
  const int32_t* p = e.param;
  const ColorRec paint = PaintColour();
  // A preview of the active object shapes the vignette on the object's mask.
  if (t.objectMaskBits) {
    const ObjectNode* node = DocObjectAtPoint(e.document->record, nullptr, 0);
    RectL bounds;
    // Without an object, a mask or any bounds in it, the target's own bounds stay in force.
    if (node && node->nodeMask && ImgMaskBounds(&bounds, node->nodeMask)) t.bounds = bounds;
  }
  return FxVignetteRun(KERNEL_ARGS, Choice(p[2], 2), Choice(p[3], 3), p[0], p[1], paint);
}

// The offset in pixels of the command's work rect scaled to the target's bounds.
int32_t ScaledOffset(int32_t offset, int32_t targetExtent, int32_t workExtent) {
  // A preview target is smaller than the work rect, so the shift shrinks with it: 100 pixels in a
  // work rect 400 wide become 25 in a target 100 wide. The product is taken in 64 bits, and a work
  // extent of 0 counts as 1.
  const int64_t scaled = int64_t(offset) * targetExtent / std::max(1, workExtent);
  // No shift goes beyond one whole extent in either direction.
  return int32_t(std::clamp<int64_t>(scaled, -targetExtent, targetExtent));
}

int Offset(CDistortEffect& e, EffectTarget& t, FxProgress* progress) {
  const int32_t* p = e.param;
  const int32_t dx = ScaledOffset(p[0], Width(t.bounds), Width(e.workRect));
  const int32_t dy = ScaledOffset(p[1], Height(t.bounds), Height(e.workRect));
  const int32_t edge = Choice(p[2], 2);
  uint8_t fill[4] = {};
  // Stored choice 2 arrives here as 3 and is the only one that needs a colour, converted to the
  // pixel layout of the destination.
  if (edge == 3) {
    const ColorRec paint = PaintColour();
    ColorRec pixel = paint;
    ClrToPixelColor(&pixel, t.destination, &paint);
    FxColorToPixelByType(pixel, fill, t.destination->type);
  }
  return FxOffsetRun(KERNEL_ARGS, dx, dy, 0, edge, edge == 3 ? fill : nullptr);
}

#undef KERNEL_ARGS

// After the parameters comes a bit mask of those that ResetTo compares, then the automation id and
// the parameters to record, in recording order, then the adapter. A last true appends the seed to
// the recorded values.
const DistortEffectRow ROW_12103 = {5207, 12103, FX_TYPES_WITH_PALETTE, 6, true,
                                    1, {P(45, 90, -3959, 3959)}, 0x1,
                                    AUTO_ID_EFFECT_12103, 1, {0}, Twirl};
// The direction mode is read as it is stored: its load rule fixes it.
const DistortEffectRow ROW_12134 = {
    5231, 12134, FX_TYPES_WITH_PALETTE, 6, true,
    5, {P(86, 20, 1, 100), P(87, 20, 1, 100), P(88, 90, 0, 180), P(89, 0, INT32_MIN, INT32_MAX),
        Flag(90)},
    0x17, AUTO_ID_EFFECT_12134, 4, {0, 1, 2, 4}, Wave};
// Recorded as param[1], param[0], then the seed.
const DistortEffectRow ROW_12119 = {5226, 12119, FX_TYPES_PIXELS, 5, false,
                                    2, {P(69, 100, 0, 100), P(70, 45, -50, 50)}, 0x3,
                                    AUTO_ID_EFFECT_12119, 2, {1, 0}, Drip, true};
// The amount's range in mode 2 is applied after the load.
const DistortEffectRow ROW_12145 = {
    7933, 12145, FX_TYPES_WITH_PALETTE, 6, false,
    4, {P(2565, 40, 1, 100), P(2566, 40, -100, 100), P(2567, 80, 1, 100), P(2598, 0, 0, 2)},
    0xf, AUTO_ID_EFFECT_12145, 4, {0, 1, 2, 3}, Ripple};
// The fifth parameter is loaded and saved, but the mask 0xf and the recorded list leave it out.
const DistortEffectRow ROW_12133 = {
    5230, 12133, FX_TYPES_PIXELS, 5, false,
    5, {P(81, 10, 1, 100), P(82, 10, 1, 100), P(83, 50, 0, 200), P(84, 0, 0, 4), Flag(85)},
    0xf, AUTO_ID_EFFECT_12133, 4, {0, 1, 2, 3}, Tiles, true};
const DistortEffectRow ROW_12143 = {5250, 12143, FX_TYPES_WITH_PALETTE, 6, false,
                                    1, {P(116, 100, -100, 100)}, 0x1,
                                    AUTO_ID_EFFECT_12143, 1, {0}, Lens};
// The two choices are recorded ahead of the two amounts.
const DistortEffectRow ROW_12127 = {
    5248, 12127, FX_TYPES_PIXELS, 5, false,
    4, {P(110, 100, 0, 140), P(111, 75, 0, 100), P(112, 0, 0, 2), P(113, 0, 0, 3)},
    0xf, AUTO_ID_EFFECT_12127, 4, {2, 3, 0, 1}, Vignette};
// The offsets' keys hold percentages.
const DistortEffectRow ROW_12131 = {
    5228, 12131, FX_TYPES_WITH_PALETTE, 6, true,
    4, {P(74, 50, -100, 100), P(75, 50, -100, 100), P(76, 0, 0, 2), Flag(73, 1)},
    0x7, AUTO_ID_EFFECT_12131, 4, {0, 1, 3, 2}, Offset};

}  // namespace

CDistortEffect::CDistortEffect(CImageDocument* doc, const DistortEffectRow& r)
    : CDialogEffect(doc, r.textId, r.dialogId, r.types, r.typeCount),
      seed(int32_t(FxRandom64())),
      row(r) {
  tiled = r.tiled ? 1 : 0;
}

void CDistortEffect::LoadSettings() { EffectLoadParams(row.params, row.count, param); }

void CDistortEffect::SaveSettings() { EffectSaveParams(row.params, row.count, param); }

void CDistortEffect::Commit() {
  // Five slots are just enough for the longest case, ROW_12133 with four parameters and the seed.
  // A row that records more needs a larger array.
  int32_t values[5];
  for (int slot = 0; slot < row.recordedCount; ++slot) values[slot] = param[row.recorded[slot]];
  if (row.seeded) values[row.recordedCount] = seed;
  EffectRecordValues(document, row.dispatchId, values, row.recordedCount + (row.seeded ? 1 : 0));
  CMaskedEffectCommand::Commit();
}

int CDistortEffect::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  FxProgress progress;
  return StepResult(row.run(*this, *target, EffectEngineProgress(ctx, Record(), &progress)));
}

bool CDistortEffect::FillsTarget() { return true; }

// Returns whether a compared parameter changed, so each one is tested before it is overwritten.
// Parameters outside the mask are set as well but don't count: 0x17 has bits 0, 1, 2 and 4, so a
// change of param[3] alone returns false.
bool CDistortEffect::ResetTo(const int32_t* values) {
  bool same = true;
  for (int i = 0; i < row.count; ++i) {
    if ((row.compared >> i & 1) && param[i] != values[i]) same = false;
    param[i] = values[i];
  }
  return !same;
}

bool CDistortEffect::ResetDefaults() {
  int32_t values[FX_DISTORT_MAX_PARAMS];
  for (int i = 0; i < row.count; ++i) values[i] = row.params[i].def;
  return ResetTo(values);
}

// Binds the constructor, Row and CanApply of a class to the same row, so the types tested
// beforehand are those the effect is built with.
#define DISTORT_BODY(name, rowName)                                                 \
  name::name(CImageDocument* doc) : CDistortEffect(doc, rowName) {}                 \
  const DistortEffectRow& name::Row() { return rowName; }                           \
  bool name::CanApply(CImageDocument* doc) {                                        \
    return CanApplyTo(doc, rowName.types, rowName.typeCount);                       \
  }

DISTORT_BODY(CEffect12103, ROW_12103)
DISTORT_BODY(CEffect12134, ROW_12134)
DISTORT_BODY(CEffect12119, ROW_12119)
DISTORT_BODY(CEffect12145, ROW_12145)
DISTORT_BODY(CEffect12133, ROW_12133)
DISTORT_BODY(CEffect12143, ROW_12143)
DISTORT_BODY(CEffect12127, ROW_12127)
DISTORT_BODY(CEffect12131, ROW_12131)

bool CEffect12103::IsNeutral() { return param[0] == 0; }

// Modes 0 and 1 force the angle to 90 and 0 whatever was stored; any other mode becomes 2 and
// keeps its angle. A stored mode 7 with angle 30 loads as mode 2 with 30.
void CEffect12134::LoadSettings() {
  CDistortEffect::LoadSettings();
  if (param[3] == 0) {
    param[2] = 90;
  } else if (param[3] == 1) {
    param[2] = 0;
  } else {
    param[3] = 2;
  }
}

void CEffect12145::LoadSettings() {
  CDistortEffect::LoadSettings();
  // Mode 2 takes no negative or zero amount, so a stored -30 loads as 1.
  if (param[3] == 2) param[1] = std::clamp(param[1], 1, 100);
}

bool CEffect12145::ResetDefaults() {
  // Differs from the row's defaults in the last value: a reset chooses mode 1, while a missing
  // setting loads as 0.
  const int32_t values[] = {40, 40, 80, 1};
  return ResetTo(values);
}

// Tile sizes given as arguments are scaled to the document: 10 at a scale of 0.5 becomes 5. A size
// that rounds to 0 is raised to 1 in Tiles.
void CEffect12133::ApplyArguments() {
  param[0] = int32_t(std::lround(param[0] * document->scaleX));
  param[1] = int32_t(std::lround(param[1] * document->scaleY));
}

int32_t FxOffsetPixels(int32_t percent, int32_t extent) {
  // Adding 100 before dividing by 200 rounds positive values to the nearest pixel: 50 percent of
  // 333 is 33400 / 200 = 167.
  return int32_t((int64_t(percent) * extent * 2 + 100) / 200);
}

int32_t FxOffsetPercent(int32_t pixels, int32_t extent) {
  // Takes 167 of 333 back to 16783 / 333 = 50. The divisor is at least 1, so an extent of 0 does
  // no harm.
  return int32_t((int64_t(pixels) * 100 + pixels / 2) / std::max(1, extent));
}

void CEffect12131::TakeLoadedPercent(const RectL& rect) {
  // The flag lets the conversion happen only once, since a second pass would read pixels as
  // percentages. An empty rect leaves the percentages waiting.
  if (!percentLoaded || RectIsEmpty(&rect)) return;
  param[0] = FxOffsetPixels(param[0], Width(rect));
  param[1] = FxOffsetPixels(param[1], Height(rect));
  percentLoaded = false;
}

void CEffect12131::LoadSettings() {
  CDistortEffect::LoadSettings();
  percentLoaded = true;
  // Converts at once if the work rect is already known; otherwise GetWorkRect does it later.
  TakeLoadedPercent(workRect);
}

void CEffect12131::GetWorkRect(DocRecord* record, RectL* out) {
  // The base class must fill the rect first, as the conversion measures it.
  CDistortEffect::GetWorkRect(record, out);
  TakeLoadedPercent(*out);
}

int CEffect12131::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  // The fill colour has a pixel only in these types.
  if (std::clamp(param[2], 0, 2) == 2 &&
      !EffectTypeIn(target->destination->type, FX_TYPES_WITH_PALETTE)) {
    return EFFECT_FAILED;
  }
  return CDistortEffect::ApplyToTarget(ctx, target);
}

void CEffect12131::SaveSettings() {
  int32_t values[4] = {param[0], param[1], param[2], param[3]};
  // Values still waiting for a rect are already percentages and are saved as they are.
  if (!percentLoaded) {
    values[0] = FxOffsetPercent(param[0], Width(workRect));
    values[1] = FxOffsetPercent(param[1], Height(workRect));
  }
  EffectSaveParams(row.params, row.count, values);
}

bool CEffect12131::IsNeutral() { return param[0] == 0 && param[1] == 0; }

bool CEffect12131::ResetDefaults() {
  // Works out to half the extent, rounded up: a width of 101 gives (400 + 8) * 25 / 200 = 51.
  const int32_t values[] = {(std::abs(workRect.x1 - workRect.x0) * 4 + 8) * 25 / 200,
                            (std::abs(workRect.top - workRect.bottom) * 4 + 8) * 25 / 200, 0, 1};
  // The defaults are in pixels, so a pending conversion must be cancelled or the next GetWorkRect
  // would scale them.
  percentLoaded = false;
  return ResetTo(values);
}
