/*
 * Turns an effect's fields into one engine descriptor, sourceDesc, and runs it over each target
 * with FxRun. BeginApply builds the descriptor from the fields and sourceType before it hands on
 * to the base, so the fields must hold their values by then. The ApplyToTarget methods here give
 * EFFECT_FAILED if there is still no descriptor. Loading, saving and resetting share a parameter
 * table whose rows pair by position with the list of field addresses passed beside it. Commit
 * records the values under the effect's automation id before the base commits.
 */
#include "effects/descriptor_effects.h"

#include <algorithm>
#include <cmath>

#include "automation/auto_arguments.h"
#include "automation/dispatch_ids.h"
#include "color/convert.h"
#include "document/docclass/image_document.h"
#include "document/doc_types.h"
#include "effects/effect_progress.h"
#include "effects/effect_record.h"
#include "effects/effect_settings.h"
#include "effects/effect_strings.h"
#include "effects/engine/flow_streaks.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/gaussian.h"
#include "effects/engine/mosaic.h"
#include "effects/engine/page_curl.h"
#include "effects/engine/smear.h"
#include "platform/base/tick.h"
#include "raster/draw_context.h"
#include "raster/masks/mask_bounds.h"

IMPLEMENT_DYNAMIC(CEffect12142, CMaskedEffectCommand)
IMPLEMENT_DYNAMIC(CWholeBoundsEffect, CMaskedEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12130, CWholeBoundsEffect)
IMPLEMENT_DYNAMIC(CEffect12144, CWholeBoundsEffect)
IMPLEMENT_DYNAMIC(CEffect12132, CMaskedEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12168, CWholeBoundsEffect)

namespace {

// A row holds the settings key, the default, the lowest and the highest value. The rows stand in
// the order width, height, direction, second, corner, and the field lists in LoadSettings and
// SaveSettings must keep that order.
const EffectParam CURL_PARAMS[] = {
    {2514, 50, 1, 100}, {2515, 50, 1, 100}, {2516, 0, 0, 1}, {2517, 0, 0, 1}, {2518, 0, 0, 3},
};
constexpr UINT CURL_FIRST_KEY = 2519, CURL_SECOND_KEY = 2520;
const ColorRec CURL_FIRST = ClrPlain(CLR_RGB, 127, 127, 127, 0);
const ColorRec CURL_SECOND = ClrPlain(CLR_RGB, 255, 255, 255, 0);

// Strength comes first here and amount second; the recorded call has these two the other way
// round.
const EffectParam SMEAR_PARAMS[] = {{71, 75, 1, 100}, {72, 10, 0, 100}, {2575, 0, 0, 360}};
const EffectParam CELL_PARAMS[] = {
    {77, 100, 1, 100}, {78, 10, 1, 100}, {79, 10, 1, 100}, {80, 0, 0, 2}};
const EffectParam BLUR_PARAMS[] = {{2537, 5, 1, 50}};

// The engine's result as a target's: 1 for 0, else reported, 2 for a cancel and the engine's
// own code otherwise.
int TargetResult(CEffectCommand* command, int engine) {
  if (engine == FX_DONE) return EFFECT_DONE;
  command->ReportEngineError(engine);
  return engine == FX_CANCELLED ? EFFECT_CANCELLED : engine;
}

// Compares three components after conversion, so a colour held in another model still counts as
// the default if it comes out at the same RGB. The fourth component plays no part.
bool SameInRgb(const ColorRec& a, const ColorRec& b) {
  ColorRec x, y;
  ClrConvert(&x, CLR_RGB, &a);
  ClrConvert(&y, CLR_RGB, &b);
  return std::equal(x.comp, x.comp + 3, y.comp);
}

}  // namespace

CEffect12142::CEffect12142(CImageDocument* doc)
    : CDialogEffect(doc, 7902, 12142, FX_TYPES_PIXELS, 5),
      firstColour(CURL_FIRST),
      secondColour(CURL_SECOND) {
  tiled = 1;
}

bool CEffect12142::CanApply(CImageDocument* doc) { return CanApplyTo(doc, FX_TYPES_PIXELS, 5); }

void CEffect12142::LoadSettings() {
  EffectLoadFields(CURL_PARAMS, {&widthPercent, &heightPercent, &direction, &second, &corner});
  EffectLoadColour(CURL_FIRST_KEY, &firstColour, CURL_FIRST);
  EffectLoadColour(CURL_SECOND_KEY, &secondColour, CURL_SECOND);
}

void CEffect12142::SaveSettings() {
  EffectSaveFields(CURL_PARAMS, {&widthPercent, &heightPercent, &direction, &second, &corner});
  EffectSaveColour(CURL_FIRST_KEY, firstColour);
  EffectSaveColour(CURL_SECOND_KEY, secondColour);
}

void CEffect12142::Commit() {
  // Slots 0 to 4 are the plain numbers, 5 to 9 the first colour and 10 to 14 the second. The
  // automation method PageCurl reads the same slots, so both must change together.
  int32_t v[15] = {corner, direction, widthPercent, heightPercent, second};
  AutoRecordedColour(firstColour, v + 5);
  AutoRecordedColour(secondColour, v + 10);
  EffectRecordValues(document, AUTO_ID_EFFECT_12142, v, 15);
  CMaskedEffectCommand::Commit();
}

int CEffect12142::BeginApply() {
  // ApplyToTarget can call this again while a descriptor is held, so the old one goes first. The
  // factory takes the opposite of second: a value of 1 is passed as 0, and 0 as 1.
  FxFree(sourceDesc);
  // Values a script gave unchecked are held to what the switches and corners mean.
  sourceDesc = FxCreatePageCurl(sourceType, std::clamp(direction, 0, 1), widthPercent,
                                heightPercent, std::clamp(corner, 0, 3),
                                std::clamp(second, 0, 1) ? 0 : 1, firstColour, secondColour, 0);
  if (!sourceDesc) return EFFECT_NO_MEMORY;
  // Taken once the descriptor exists, so that madeOf describes the one now held and ApplyToTarget
  // can tell when it is out of date.
  FactoryValues(madeOf);
  return CMaskedEffectCommand::BeginApply();
}

// Fills all 18 slots: six numbers, then model, kind and four components for each of two colours, 6
// + 2 x 6. A further factory value needs a place here and a larger kMadeOfCount, or a change to it
// would not cause a rebuild.
void CEffect12142::FactoryValues(int32_t out[kMadeOfCount]) const {
  int32_t* at = out;
  for (int32_t value : {sourceType, direction, widthPercent, heightPercent, corner, second}) {
    *at++ = value;
  }
  for (const ColorRec* colour : {&firstColour, &secondColour}) {
    *at++ = colour->model;
    *at++ = colour->kind;
    // std::copy returns the place after the last component, so the second colour starts at slot
    // 12.
    at = std::copy(colour->comp, colour->comp + 4, at);
  }
}

int CEffect12142::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  int32_t now[kMadeOfCount];
  FactoryValues(now);
  // If the factory fails in this rebuild, sourceDesc is null afterwards and the next test ends the
  // target.
  if (!sourceDesc || !std::equal(now, now + kMadeOfCount, madeOf)) BeginApply();
  if (!sourceDesc) return EFFECT_FAILED;
  const int engine = FxRun(target->destination, target->source, &target->destinationRect,
                           &target->sourceRect, &target->bounds, sourceDesc, nullptr);
  // The engine got no progress block, so the caller is asked just once, after the run. A zero
  // answer turns the result into a cancel.
  if (ctx && ctx->progress && !ctx->progress(100, 100, ctx->progressData)) {
    return EFFECT_CANCELLED;
  }
  return TargetResult(this, engine);
}

void CEffect12142::GetWorkRect(DocRecord* record, RectL* out) {
  CMaskedEffectCommand::GetWorkRect(record, out);
  if (!ActiveObjectCase()) return;
  ObjectNode* active = ActiveObject();
  RectL bounds;
  // Without a mask, or when no bounds are found in it, the base's rectangle stands uncut.
  if (!active || !active->nodeMask || !ImgMaskBounds(&bounds, active->nodeMask)) return;
  // The mask lies over the object's bitmap.
  RectOffset(&bounds, active->rect.x0, active->rect.bottom);
  RectIntersect(out, out, &bounds);
}

bool CEffect12142::ResetDefaults() {
  // Must be worked out before the assignments below, since the return value tells whether they
  // changed anything.
  const bool set = widthPercent == 50 && heightPercent == 50 && !direction && !second &&
                   !corner && SameInRgb(firstColour, CURL_FIRST) &&
                   SameInRgb(secondColour, CURL_SECOND);
  widthPercent = heightPercent = 50;
  direction = second = corner = 0;
  firstColour = CURL_FIRST;
  secondColour = CURL_SECOND;
  return !set;
}

CWholeBoundsEffect::CWholeBoundsEffect(CImageDocument* doc, UINT textId, UINT dialogId)
    : CDialogEffect(doc, textId, dialogId, FX_TYPES_PIXELS, 5) {}

bool CWholeBoundsEffect::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, FX_TYPES_PIXELS, 5);
}

int CWholeBoundsEffect::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  // The engine may use this block during the run, so it has to live until FxRun returns.
  FxProgress progress;
  FxProgress* engine = EffectEngineProgress(ctx, Record(), &progress);
  if (!sourceDesc) return EFFECT_FAILED;
  // Replaces the bounds in the caller's own target, so the run takes the whole source image as its
  // limits and the caller sees the new bounds afterwards.
  target->bounds = target->sourceImage;
  return TargetResult(this, FxRun(target->destination, target->source,
                                  &target->destinationRect, &target->sourceRect,
                                  &target->bounds, sourceDesc, engine));
}

// The 64-bit random number is cut to 32 bits, the width in which the seed is recorded and
// replayed.
CEffect12130::CEffect12130(CImageDocument* doc)
    : CWholeBoundsEffect(doc, 5227, 12130), seed(int32_t(FxRandom64())) {
  tiled = 0;
}

void CEffect12130::LoadSettings() { EffectLoadFields(SMEAR_PARAMS, {&strength, &amount, &angle}); }

void CEffect12130::SaveSettings() { EffectSaveFields(SMEAR_PARAMS, {&strength, &amount, &angle}); }

void CEffect12130::Commit() {
  // This order is the slot order that the automation method Smear reads.
  EffectRecord(document, AUTO_ID_EFFECT_12130, {amount, strength, angle, seed});
  CMaskedEffectCommand::Commit();
}

int CEffect12130::BeginApply() {
  if (!(sourceDesc = FxCreateSmear(sourceType, strength, amount, angle))) return EFFECT_NO_MEMORY;
  // The factory takes no seed, so it is set on the finished descriptor, before any target runs.
  // The cast keeps the bits: -1 goes in as 4294967295.
  FxGiveSeed(sourceDesc, uint32_t(seed));
  return CMaskedEffectCommand::BeginApply();
}

bool CEffect12130::ResetDefaults() {
  return EffectResetFields(SMEAR_PARAMS, {&strength, &amount, &angle});
}

CEffect12144::CEffect12144(CImageDocument* doc)
    : CWholeBoundsEffect(doc, 7935, 12144), seed(GetTickCount()) {
  tiled = 1;
}

void CEffect12144::LoadSettings() {
  static constexpr int32_t START[5] = {5, 3, 0, 0, 0};
  std::copy(START, START + 5, value);
}

void CEffect12144::Commit() {
  // The recorder takes signed values. The cast back in FlowStreaks restores the same 32 bits, so
  // large seeds survive the round trip.
  const int32_t v[6] = {value[0], value[1], value[2], value[3], value[4], int32_t(seed)};
  EffectRecordValues(document, AUTO_ID_EFFECT_12144, v, 6);
  CMaskedEffectCommand::Commit();
}

int CEffect12144::BeginApply() {
  // The factory's order differs from that of value: turbulence, angle, scale, radius, one-sided.
  // The starting values 5, 3, 0, 0, 0 are passed as 0, 0, 5, 3, 0.
  sourceDesc = FxCreateFlowStreaks(sourceType, value[3], value[2], value[0], value[1], value[4],
                                   seed);
  if (!sourceDesc) return EFFECT_NO_MEMORY;
  return CMaskedEffectCommand::BeginApply();
}

CEffect12132::CEffect12132(CImageDocument* doc)
    : CDialogEffect(doc, 5229, 12132, FX_TYPES_PIXELS, 5) {
  tiled = 1;
}

bool CEffect12132::CanApply(CImageDocument* doc) { return CanApplyTo(doc, FX_TYPES_PIXELS, 5); }

void CEffect12132::LoadSettings() {
  EffectLoadFields(CELL_PARAMS, {&strength, &cellWidth, &cellHeight, &cellMode});
}

void CEffect12132::SaveSettings() {
  EffectSaveFields(CELL_PARAMS, {&strength, &cellWidth, &cellHeight, &cellMode});
}

// Scales the fields in place, so a second call would scale them again. Halves round away from
// zero: a width of 10 at a scale of 1.25 gives 12.5 and becomes 13.
void CEffect12132::ApplyArguments() {
  cellWidth = int32_t(std::lround(cellWidth * document->scaleX));
  cellHeight = int32_t(std::lround(cellHeight * document->scaleY));
}

void CEffect12132::Commit() {
  EffectRecord(document, AUTO_ID_EFFECT_12132, {cellWidth, cellHeight, strength, cellMode});
  CMaskedEffectCommand::Commit();
}

int CEffect12132::BeginApply() {
  // A script can set any cell mode: -1 runs as 0 and 7 as 2, while Commit records the number as
  // given.
  sourceDesc = FxCreateMosaic(sourceType, std::clamp(cellMode, 0, 2), cellWidth, cellHeight,
                              strength);
  return sourceDesc ? CMaskedEffectCommand::BeginApply() : EFFECT_NO_MEMORY;
}

bool CEffect12132::ResetDefaults() {
  return EffectResetFields(CELL_PARAMS, {&strength, &cellWidth, &cellHeight, &cellMode});
}

CEffect12168::CEffect12168(CImageDocument* doc) : CWholeBoundsEffect(doc, 7919, 12168) {
  tiled = 1;
}

void CEffect12168::LoadSettings() { EffectLoadFields(BLUR_PARAMS, {&radius}); }

void CEffect12168::SaveSettings() { EffectSaveFields(BLUR_PARAMS, {&radius}); }

void CEffect12168::Commit() {
  EffectRecord(document, AUTO_ID_EFFECT_12168, {radius});
  CMaskedEffectCommand::Commit();
}

// The blur draws on no seed; sourceType and the radius alone decide the descriptor.
int CEffect12168::BeginApply() {
  if (!(sourceDesc = FxMakeGaussianBlur(sourceType, radius))) return EFFECT_NO_MEMORY;
  return CMaskedEffectCommand::BeginApply();
}

bool CEffect12168::ResetDefaults() { return EffectResetFields(BLUR_PARAMS, {&radius}); }
