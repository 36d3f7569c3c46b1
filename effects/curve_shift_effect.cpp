/*
 * Runs a masked effect driven by a 256-entry curve, an amount, an edge mode and a direction. The
 * settings saved here are only the preset folder and name; the curve itself is carried by the
 * recording. Applying it brings the current colour into the form the destination uses, calls the
 * engine and turns its answer into an effect result.
 */
#include "effects/curve_shift_effect.h"

#include <algorithm>
#include <cstring>

#include "automation/dispatch_ids.h"
#include "color/convert.h"
#include "document/doc_hooks.h"
#include "effects/effect_files.h"
#include "effects/effect_progress.h"
#include "effects/effect_record.h"
#include "effects/effect_settings.h"
#include "effects/engine/curve_wave.h"
#include "raster/image.h"
#include "raster/palettes/palette_lookup.h"

IMPLEMENT_DYNAMIC(CEffect12112, CMaskedEffectCommand)

namespace {

constexpr UINT KEY_PRESET_FOLDER = 2568;
constexpr UINT KEY_PRESET_NAME = 2581;
constexpr UINT STR_PRESET_FOLDER = 7865;  // inside the configuration folder
constexpr UINT STR_PRESET_PATTERN = 7861;

}  // namespace

CEffect12112::CEffect12112(CImageDocument* doc)
    : CDialogEffect(doc, 5223, 12112, FX_TYPES_WITH_PALETTE, 6) {
  tiled = 1;
  // Fills bytes, so it relies on one-byte entries; a new command starts with a flat curve.
  std::memset(curve, 128, sizeof curve);
}

bool CEffect12112::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, FX_TYPES_WITH_PALETTE, 6);
}

int CEffect12112::LoadPresets() {
  return EffectLoadPresetPlace(KEY_PRESET_FOLDER, KEY_PRESET_NAME, STR_PRESET_FOLDER,
                               STR_PRESET_PATTERN, presetFolder, presetName);
}

void CEffect12112::SaveSettings() {
  EffectSaveText(KEY_PRESET_FOLDER, presetFolder);
  EffectSaveText(KEY_PRESET_NAME, presetName);
}

void CEffect12112::Commit() {
  EffectRecord(document, AUTO_ID_CURVE_SHIFT_BEGIN, {amount, edgeMode, direction});
  // A replay needs this order: the begin call, 256 entries, then the call that runs, 258 records
  // in all.
  for (int32_t i = 0; i < 256; ++i) EffectRecord(document, AUTO_ID_CURVE_SHIFT_ENTRY, {i, curve[i]});
  EffectRecord(document, AUTO_ID_CURVE_SHIFT, {});
  CMaskedEffectCommand::Commit();
}

int CEffect12112::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  FxProgress progress;
  FxProgress* engine = EffectEngineProgress(ctx, Record(), &progress);
  ColorRec colour = {};
  DocHooksOf().getCurrentColor(1, &colour);
  ImageHeader* dst = target->destination;
  // Pixels here are palette indices, so the colour is converted to RGB, matched to the nearest
  // entry and passed as that index.
  if (dst->type == IMG_PALETTED && dst->palette) {
    ColorRec rgb;
    ClrConvert(&rgb, CLR_RGB, &colour);
    colour = ClrPlain(CLR_PALETTE_INDEX, 0, 0, 0, 0);
    ClrSetWord(&colour, 0, PalNearestIndex(dst->palette, rgb.comp[2], rgb.comp[1], rgb.comp[0]));
  }
  // Values a script gave unchecked are held to what they mean.
  const int engineResult =
      FxCurveShiftRun(dst, &target->destinationRect, target->source, &target->sourceRect,
                      &target->bounds, engine, amount, direction == 1 ? 1 : 0,
                      std::clamp(edgeMode, 0, 2), curve, colour);
  // By the limits set in the call, an edge mode of 7 ran as 2, -3 as 0, and a direction other than
  // 1 as 0.
  if (engineResult == FX_DONE) return EFFECT_DONE;
  ReportEngineError(engineResult);
  // A cancel also went through ReportEngineError; only the result tells it from a failure.
  return engineResult == FX_CANCELLED ? EFFECT_CANCELLED : EFFECT_FAILED;
}
