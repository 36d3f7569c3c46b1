/*
 * Turns dialog settings into engine runs for a family of image effects. A command loads its fields
 * through a parameter table, saves them by the same table, and in BeginApply builds an engine
 * descriptor from the source type and the fields; Began stores that descriptor in sourceDesc and
 * hands control to the base class, which applies it. The sphere command differs: it has no
 * descriptor and calls the engine directly for a target. Commit writes the field values to the
 * automation record first and then lets the base class commit. Tables and field lists are matched
 * by position, so a row and its field must move together.
 */
#include "effects/engine_source_effects.h"

#include <algorithm>

#include "automation/auto_arguments.h"
#include "automation/dispatch_ids.h"
#include "color/convert.h"
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/effect_progress.h"
#include "effects/effect_record.h"
#include "effects/effect_settings.h"
#include "effects/engine/band_filter.h"
#include "effects/engine/block_effects.h"
#include "effects/engine/field_lines.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/halftone.h"
#include "effects/engine/noise.h"
#include "effects/engine/oil_paint.h"
#include "effects/engine/radial_blur.h"
#include "effects/engine/sphere.h"
#include "effects/engine/tap_blur.h"
#include "effects/engine/window_filter.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CEffect12107, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12109, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12138, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CNoiseEffect, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12141, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12129, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12167, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12169, CMaskedEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12179, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CWindowEffect12165, CSourceEffectCommand)

namespace {

// The lengths 1 and 4 of these two lists are repeated by hand in the constructors and CanApply
// methods, so a type added here needs those counts raised too.
constexpr int32_t RGB_ONLY[] = {1};
constexpr int32_t OIL_TYPES[] = {1, 3, 5, 99};

// A row holds the settings key, the default, the low end and the high end, so this one starts at 0
// and runs from 0 to 3.
const EffectParam FIELD_PARAMS[] = {{58, 0, 0, 3}};
const EffectParam HALFTONE_PARAMS[] = {
    {60, 5, 2, 10}, {61, 0, 0, 359}, {62, 30, 0, 359}, {63, 60, 0, 359}, {2655, 45, 0, 359}};
// The outer size's low end is the inner size. The first gain's key is a string of its own.
constexpr UINT STR_FOURIER_INSIDE_KEY = 34815;  // ID_STR_FOURIER_INSIDE_KEY
// LoadSettings takes rows 0 and 1 one by one and the gains from row 2 on, so the two sizes must
// stay in front.
const EffectParam BAND_PARAMS[] = {{98, 25, 1, 256},
                                   {99, 50, 1, 256},
                                   {STR_FOURIER_INSIDE_KEY, 100, 0, 100},
                                   {101, 100, 0, 100},
                                   {102, 100, 0, 100}};
const EffectParam NOISE_PARAMS[] = {{103, 50, 0, 100}, {104, 50, 0, 100}, {105, 0, 0, 2},
                                    {106, 0, 0, 1, true}};
const EffectParam SPHERE_PARAMS[] = {{114, 25, -100, 100}, {115, 0, 0, 2}};
// The own-colour switch is 1 for any positive value.
const EffectParam TINT_PARAMS[] = {{120, 40, 0, 100}, {121, 90, 0, 100}, {2569, 0, 0, 1}};
// The colour has a key outside the table because it is loaded and saved as a colour record, not as
// a ranged integer.
constexpr UINT TINT_COLOUR_KEY = 2570;
const EffectParam OIL_PARAMS[] = {{2535, 3, 1, 9}, {2536, 1, 0, 1, true}};
const EffectParam BLUR_PARAMS[] = {{2538, 5, 1, 50}, {2539, 0, 0, 360}};
constexpr UINT BLUR_EDGE_KEY = 2638;
const EffectParam RADIAL_PARAMS[] = {{2596, 0, 0, 1, true}, {2597, 5, 0, 100}};
// The row order is radius, angle, amount, colour mode. The top radius of 10 stays within
// FX_WINDOW_MAX_RADIUS, which is 20.
const EffectParam RELIEF_PARAMS[] = {
    {2531, 2, 1, 10}, {2532, 0, 0, 360}, {2572, 100, 1, 500}, {2533, 0, 0, 3}};

const ColorRec BLACK = ClrPlain(CLR_RGB, 0, 0, 0, 0);

// The descriptor is stored before it is tested, so after a failed creation sourceDesc is null, and
// a null for whatever cause is reported as EFFECT_NO_MEMORY. The base call is qualified on
// purpose: a virtual call would enter the derived BeginApply again and recurse without end.
int Began(CSourceEffectCommand* command, EffectDesc* made) {
  command->sourceDesc = made;
  return made ? command->CSourceEffectCommand::BeginApply() : EFFECT_NO_MEMORY;
}

ColorRec CurrentColour(int which) {
  ColorRec colour;
  DocHooksOf().getCurrentColor(which, &colour);
  return colour;
}

// Gives null when the document, its record, its objects or the bitmap is absent, so callers must
// test the result before reading a size or resolution.
const ImageHeader* BaseImage(const CImageDocument* doc) {
  const DocRecord* record = doc ? doc->record : nullptr;
  return record && record->objects ? record->objects->bitmap : nullptr;
}

}  // namespace

CEffect12107::CEffect12107(CImageDocument* doc)
    : CDialogEffect(doc, 5216, 12107, FX_TYPES_PIXELS, 5) {}

// The type list and count repeat those given to the constructor; the two must agree.
bool CEffect12107::CanApply(CImageDocument* doc) { return CanApplyTo(doc, FX_TYPES_PIXELS, 5); }

void CEffect12107::LoadSettings() { EffectLoadFields(FIELD_PARAMS, {&mode}); }

void CEffect12107::SaveSettings() { EffectSaveFields(FIELD_PARAMS, {&mode}); }

void CEffect12107::Commit() {
  EffectRecord(document, AUTO_ID_EFFECT_12107, {mode});
  CSourceEffectCommand::Commit();
}

int CEffect12107::BeginApply() { return Began(this, FxCreateFieldLines(sourceType, mode)); }

CEffect12109::CEffect12109(CImageDocument* doc) : CDialogEffect(doc, 5218, 12109, RGB_ONLY, 1) {}

bool CEffect12109::CanApply(CImageDocument* doc) { return CanApplyTo(doc, RGB_ONLY, 1); }

void CEffect12109::LoadSettings() {
  EffectLoadFields(HALFTONE_PARAMS, {&radius, &angle1, &angle2, &angle3, &angle4});
}

void CEffect12109::SaveSettings() {
  EffectSaveFields(HALFTONE_PARAMS, {&radius, &angle1, &angle2, &angle3, &angle4});
}

void CEffect12109::Commit() {
  // Three of the angles are recorded, in the same order as the engine receives them.
  EffectRecord(document, AUTO_ID_EFFECT_12109, {radius, angle1, angle2, angle3});
  CSourceEffectCommand::Commit();
}

int CEffect12109::BeginApply() {
  return Began(this, FxCreateHalftone(sourceType, radius, angle1, angle2, angle3));
}

CEffect12138::CEffect12138(CImageDocument* doc)
    : CDialogEffect(doc, 5235, 12138, FX_TYPES_PIXELS, 5) {
  tiled = 0;
}

// The command owns the preview image: BeginApply lends the engine the address of this pointer, and
// the image it holds is released only here.
CEffect12138::~CEffect12138() { ImgFree(previewImage); }

bool CEffect12138::CanApply(CImageDocument* doc) { return CanApplyTo(doc, FX_TYPES_PIXELS, 5); }

void CEffect12138::LoadSettings() {
  inner = EffectLoadParam(BAND_PARAMS[0]);
  // The table is constant, so the row is copied before its low end is raised to the inner size
  // just loaded. With inner at 40 the outer size is loaded against 40 to 256 instead of 1 to 256,
  // which is why inner has to be read first.
  EffectParam outerParam = BAND_PARAMS[1];
  outerParam.low = inner;
  outer = EffectLoadParam(outerParam);
  EffectLoadFields(BAND_PARAMS + 2, {&gainA, &gainB, &gainC});
}

void CEffect12138::SaveSettings() {
  EffectSaveFields(BAND_PARAMS, {&inner, &outer, &gainA, &gainB, &gainC});
}

void CEffect12138::Commit() {
  EffectRecord(document, AUTO_ID_EFFECT_12138, {inner, outer, gainA, gainB, gainC});
  CSourceEffectCommand::Commit();
}

int CEffect12138::BeginApply() {
  return Began(this, FxCreateBandFilter(sourceType, inner, outer, gainA, gainB, gainC,
                                        &previewImage, previewFlag));
}

bool CEffect12138::ResetDefaults() {
  return EffectResetFields(BAND_PARAMS, {&inner, &outer, &gainA, &gainB, &gainC});
}

// The seed is drawn once for the life of the command, so repeated BeginApply calls give the engine
// the same seed, and Commit records that same value.
CNoiseEffect::CNoiseEffect(CImageDocument* doc)
    : CDialogEffect(doc, 5246, 12125, FX_TYPES_PIXELS, 5), seed(int32_t(FxRandom64())) {}

bool CNoiseEffect::CanApply(CImageDocument* doc) { return CanApplyTo(doc, FX_TYPES_PIXELS, 5); }

void CNoiseEffect::LoadSettings() {
  EffectLoadFields(NOISE_PARAMS, {&valueA, &valueB, &kind, &flag});
}

void CNoiseEffect::SaveSettings() {
  EffectSaveFields(NOISE_PARAMS, {&valueA, &valueB, &kind, &flag});
}

void CNoiseEffect::Commit() {
  // The recorded order differs from the settings order: valueB comes before valueA and flag before
  // kind. Kind is recorded as 0 to 2, without the shift that BeginApply adds.
  EffectRecord(document, AUTO_ID_NOISE, {valueB, valueA, flag, kind, seed});
  CSourceEffectCommand::Commit();
}

int CNoiseEffect::BeginApply() {
  // The engine counts kinds from 1, so the stored 0 to 2 becomes 1 to 3. The seed is given only to
  // a descriptor that exists; Began deals with the null.
  EffectDesc* made = FxCreateNoise(sourceType, kind + 1, valueB, valueA, flag);
  if (made) FxGiveSeed(made, uint32_t(seed));
  return Began(this, made);
}

bool CNoiseEffect::ResetDefaults() {
  return EffectResetFields(NOISE_PARAMS, {&valueA, &valueB, &kind, &flag});
}

CEffect12141::CEffect12141(CImageDocument* doc)
    : CDialogEffect(doc, 5249, 12141, FX_TYPES_WITH_PALETTE, 6) {}

bool CEffect12141::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, FX_TYPES_WITH_PALETTE, 6);
}

void CEffect12141::LoadSettings() { EffectLoadFields(SPHERE_PARAMS, {&amount, &mode}); }

void CEffect12141::SaveSettings() { EffectSaveFields(SPHERE_PARAMS, {&amount, &mode}); }

void CEffect12141::Commit() {
  EffectRecord(document, AUTO_ID_EFFECT_12141, {mode, amount});
  CSourceEffectCommand::Commit();
}

// The progress record lives on the stack and is valid only during this call, so the sphere has to
// finish or stop before the method returns.
int CEffect12141::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  FxProgress progress;
  return StepResult(FxSphereRun(target->destination, &target->destinationRect, target->source,
                                &target->sourceRect, &target->bounds,
                                EffectEngineProgress(ctx, Record(), &progress), amount, mode, 0,
                                1, 2));
}

bool CEffect12141::ResetDefaults() { return EffectResetFields(SPHERE_PARAMS, {&amount, &mode}); }

CEffect12129::CEffect12129(CImageDocument* doc)
    : CDialogEffect(doc, 7900, 12129, FX_TYPES_PIXELS, 5), colour(BLACK) {}

bool CEffect12129::CanApply(CImageDocument* doc) { return CanApplyTo(doc, FX_TYPES_PIXELS, 5); }

void CEffect12129::LoadSettings() {
  EffectLoadFields(TINT_PARAMS, {&tint, &soften, &ownColour});
  EffectLoadColour(TINT_COLOUR_KEY, &colour, BLACK);
}

void CEffect12129::SaveSettings() {
  EffectSaveFields(TINT_PARAMS, {&tint, &soften, &ownColour});
  EffectSaveColour(TINT_COLOUR_KEY, colour);
}

void CEffect12129::Commit() {
  // Slots 0 to 2 hold the numbers and slots 3 to 7 are left for the colour, eight in all. The
  // initialiser zeroes the slots that AutoRecordedColour does not write.
  int32_t v[8] = {tint, soften, ownColour};
  AutoRecordedColour(colour, v + 3);
  EffectRecordValues(document, AUTO_ID_EFFECT_12129, v, 8);
  CSourceEffectCommand::Commit();
}

// The colour must be in the model of the pixels before the engine gets it, so the source type
// picks the model; types 5 and 99 both use grey. An unlisted type fails before a descriptor is
// made.
int CEffect12129::BeginApply() {
  int model;
  switch (sourceType) {
    case 1: model = CLR_RGB; break;
    case 3: model = CLR_CMYK; break;
    case 5:
    case 99: model = CLR_GRAY; break;
    case 11: model = CLR_LAB_OFFSET; break;
    default: return EFFECT_FAILED;
  }
  const ColorRec chosen = ownColour ? colour : CurrentColour(1);
  ColorRec converted = {};
  ClrConvert(&converted, model, &chosen);
  return Began(this, FxMakeSoftenTint(sourceType, tint, soften, converted));
}

// Returns whether the settings differed from the defaults, so the comparison comes before the
// reset. The colour is compared in RGB, so a black held in another model counts as the default if
// its components convert to 0. The literals 40 and 90 repeat the defaults in TINT_PARAMS and must
// change with them.
bool CEffect12129::ResetDefaults() {
  ColorRec rgb;
  ClrConvert(&rgb, CLR_RGB, &colour);
  const bool set = tint == 40 && soften == 90 && !ownColour && !rgb.comp[0] && !rgb.comp[1] &&
                   !rgb.comp[2];
  EffectResetFields(TINT_PARAMS, {&tint, &soften, &ownColour});
  colour = BLACK;
  return !set;
}

CEffect12167::CEffect12167(CImageDocument* doc)
    : CDialogEffect(doc, 7918, 12167, OIL_TYPES, 4) {}

bool CEffect12167::CanApply(CImageDocument* doc) { return CanApplyTo(doc, OIL_TYPES, 4); }

void CEffect12167::LoadSettings() { EffectLoadFields(OIL_PARAMS, {&size, &flag}); }

void CEffect12167::SaveSettings() { EffectSaveFields(OIL_PARAMS, {&size, &flag}); }

void CEffect12167::Commit() {
  EffectRecord(document, AUTO_ID_EFFECT_12167, {size, flag});
  CSourceEffectCommand::Commit();
}

int CEffect12167::BeginApply() {
  const ImageHeader* base = BaseImage(document);
  // Without a base image the resolution is passed as 0.
  return Began(this, FxCreateOilPaint(sourceType, size, flag, base ? base->resolutionX : 0));
}

bool CEffect12167::ResetDefaults() { return EffectResetFields(OIL_PARAMS, {&size, &flag}); }

CEffect12169::CEffect12169(CImageDocument* doc)
    : CDialogEffect(doc, 7920, 12169, FX_TYPES_PIXELS, 5), colour(BLACK) {}

bool CEffect12169::CanApply(CImageDocument* doc) {
  return SourceEffectCheck(doc) && EffectTypeIn(EffectBaseType(doc), FX_TYPES_PIXELS);
}

void CEffect12169::LoadSettings() {
  EffectLoadFields(BLUR_PARAMS, {&length, &angle});
  // The full integer range lets any stored number through, and the next line then turns one
  // outside 0 to 2 into 0; a stored 7 gives 0, not 2.
  edgeMode = EffectLoadParam({BLUR_EDGE_KEY, 0, INT32_MIN, INT32_MAX});
  if (edgeMode < 0 || edgeMode > 2) edgeMode = 0;
}

void CEffect12169::SaveSettings() {
  EffectSaveFields(BLUR_PARAMS, {&length, &angle});
  EffectSaveInt(BLUR_EDGE_KEY, edgeMode);
}

void CEffect12169::Commit() {
  EffectRecord(document, AUTO_ID_EFFECT_12169, {length, angle, edgeMode});
  CMaskedEffectCommand::Commit();
}

int CEffect12169::BeginApply() {
  // The current colour is read afresh at each start. It is kept in a member because its address is
  // passed on, and a member outlives this call where a local would not.
  colour = CurrentColour(0);
  return Began(this, FxMakeDirectionalBlur(sourceType, angle, length, edgeMode, &colour));
}

// The kernel is chosen for this pair of destination and source, so the choice must come before the
// base class runs the descriptor on them.
int CEffect12169::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  if (sourceDesc) FxTapSelectKernel(sourceDesc, target->destination, target->source);
  return CMaskedEffectCommand::ApplyToTarget(ctx, target);
}

bool CEffect12169::ResetDefaults() {
  const bool changed = EffectResetFields(BLUR_PARAMS, {&length, &angle});
  edgeMode = 0;
  return changed;
}

CEffect12179::CEffect12179(CImageDocument* doc)
    : CDialogEffect(doc, 7946, 12179, FX_TYPES_PIXELS, 5) {
  if (const ImageHeader* base = BaseImage(doc)) {
    // The centre pixel is rounded down: a width of 100 gives 49 and 101 gives 50. Without a base
    // image the members keep their initial values.
    centreX = (base->width - 1) / 2;
    centreY = (base->height - 1) / 2;
  }
}

bool CEffect12179::CanApply(CImageDocument* doc) { return CanApplyTo(doc, FX_TYPES_PIXELS, 5); }

void CEffect12179::LoadSettings() { EffectLoadFields(RADIAL_PARAMS, {&mode, &amount}); }

void CEffect12179::SaveSettings() { EffectSaveFields(RADIAL_PARAMS, {&mode, &amount}); }

void CEffect12179::Commit() {
  // The centre is recorded but has no row in RADIAL_PARAMS, so it is not kept in the settings and
  // a new command starts from the image centre.
  EffectRecord(document, AUTO_ID_EFFECT_12179, {mode, amount, centreX, centreY});
  CSourceEffectCommand::Commit();
}

int CEffect12179::BeginApply() {
  return Began(this, FxMakeRadialBlur(sourceType, mode, amount, centreX, centreY));
}

bool CEffect12179::ResetDefaults() {
  // The centre returns to the middle of the work rectangle, not of the image; edges 10 and 30 give
  // 20.
  const int32_t x = (workRect.x0 + workRect.x1) / 2, y = (workRect.top + workRect.bottom) / 2;
  // EffectResetFields must stay first in this condition: placed after the comparisons, it would be
  // skipped whenever the centre had moved.
  const bool changed = EffectResetFields(RADIAL_PARAMS, {&mode, &amount}) || centreX != x ||
                       centreY != y;
  centreX = x;
  centreY = y;
  return changed;
}

CWindowEffect12165::CWindowEffect12165(CImageDocument* doc)
    : CDialogEffect(doc, 7914, 12165, FX_TYPES_PIXELS, 5) {
  tiled = 0;
}

bool CWindowEffect12165::CanApply(CImageDocument* doc) {
  return CanApplyTo(doc, FX_TYPES_PIXELS, 5);
}

void CWindowEffect12165::LoadSettings() {
  EffectLoadFields(RELIEF_PARAMS, {&radius, &angle, &amount, &colourMode});
}

void CWindowEffect12165::SaveSettings() {
  EffectSaveFields(RELIEF_PARAMS, {&radius, &angle, &amount, &colourMode});
}

void CWindowEffect12165::Commit() {
  // Amount is recorded before angle, the reverse of the settings order.
  EffectRecord(document, AUTO_ID_WINDOW_EFFECT_12165, {radius, amount, angle, colourMode});
  CSourceEffectCommand::Commit();
}

int CWindowEffect12165::BeginApply() {
  // Only mode 3 uses a chosen colour, read when the effect starts; the other modes pass a zeroed
  // record.
  const ColorRec colour = colourMode == 3 ? CurrentColour(0) : ColorRec{};
  return Began(this, FxMakeRelief(sourceType, radius, amount, angle, colourMode, colour));
}

bool CWindowEffect12165::ResetDefaults() {
  return EffectResetFields(RELIEF_PARAMS, {&radius, &angle, &amount, &colourMode});
}
