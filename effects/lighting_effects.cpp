/*
 * Runs two effects whose pixels come from rendering routines of their own, called from
 * ApplyToTarget. The lighting builds its texture at the first target, keeps it for the targets
 * after that and frees it in EndApply or the destructor. The glow copies the source to the
 * destination and then draws over it with a local copy of its parameters. Commit records the
 * values of either effect before the base commit.
 */
#include "effects/lighting_effects.h"

#include <algorithm>

#include "automation/auto_arguments.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/mask_channel_list.h"
#include "effects/effect_progress.h"
#include "effects/effect_record.h"
#include "effects/effect_settings.h"
#include "foundation/report.h"
#include "raster/composite/composite.h"

IMPLEMENT_DYNAMIC(CEffect12115, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CEffect12117, CSourceEffectCommand)

namespace {

// The constructor and CanApply pass the list's length as a plain 3, and 1 for the next list, so
// the numbers must change along with the lists.
constexpr int32_t LIGHT_TYPES[] = {1, 5, 99};
constexpr int32_t GLOW_TYPES[] = {1};
constexpr int32_t NO_LIGHTING_MODE = 6;

// Centre x and y, amount, style.
const EffectParam GLOW_PARAMS[] = {{2576, 33, 0, 100}, {2577, 33, 0, 100}, {2578, 100, 0, 200},
                                   {2579, 0, 0, 2}};
constexpr UINT GLOW_COLOUR_KEY = 2580;
const ColorRec WHITE = ClrPlain(CLR_RGB, 255, 255, 255, 0);

// The rect at the destination rect's origin with the source rect's size.
RectL DestinationOf(const EffectTarget& t) {
  // Both corners belong to the rect, hence the - 1. With the destination at 0, 0 and a source 40
  // wide and 30 high, the result is left 0, top 29, right 39, bottom 0.
  return {t.destinationRect.x0, t.destinationRect.bottom + RectHeight(t.sourceRect) - 1,
          t.destinationRect.x0 + RectWidth(t.sourceRect) - 1, t.destinationRect.bottom};
}

}  // namespace

int EffectRoutineResult(int routine) {
  return routine == FX_DONE ? EFFECT_DONE : routine == FX_CANCELLED ? EFFECT_CANCELLED
                                                                     : EFFECT_NO_MEMORY;
}

CEffect12115::CEffect12115(CImageDocument* doc)
    : CDialogEffect(doc, 7923, 12115, LIGHT_TYPES, 3) {
  // Each element points at this command's own shared values, so an element copied from elsewhere
  // needs its sharedRef set again.
  for (FxElementRec& e : elements) {
    FxElementDefaults(&e, FX_LIGHT_AMBIENT, nullptr);
    e.sharedRef = &shared;
  }
}

CEffect12115::~CEffect12115() { FxBumpMapFree(texture_); }

bool CEffect12115::CanApply(CImageDocument* doc) {
  // The type check comes first, so the colour mode is read only for a document that passed it.
  return CanApplyTo(doc, LIGHT_TYPES, 3) && doc->record->colorMode != NO_LIGHTING_MODE;
}

bool CEffect12115::IsEnabled() { return CanApply(document); }

void CEffect12115::Commit() {
  EffectRecord(document, AUTO_ID_EFFECT_12115_BEGIN, {elementCount});
  // The begin call carries only the count, so the four shared values travel with each element
  // call.
  for (int32_t i = 0; i < elementCount; ++i) {
    const FxElementRec& e = elements[i];
    int32_t rgb[3];
    FxElementRgb(e.colour, rgb);
    AutoInvoke(&document->recorder, AUTO_ID_EFFECT_12115_ELEMENT, DISPATCH_METHOD, VT_EMPTY,
               nullptr, VTS_I4 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4
               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
               i, double(e.posX), double(e.posY), e.kind, e.extent, e.angle, e.level1, e.level2,
               e.level3, e.level4, e.level5, shared.sharedLevel3, shared.source,
               shared.sharedLevel1, shared.sharedLevel2, rgb[0], rgb[1], rgb[2]);
  }
  EffectRecord(document, AUTO_ID_EFFECT_12115, {});
  CSourceEffectCommand::Commit();
}

int CEffect12115::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  RectL work;
  RectIntersect(&work, &editBounds, &workRect);
  // The flag is separate from the pointer because no texture is a valid outcome; testing texture_
  // alone would repeat the lookup at each target.
  if (!textureMade_) {
    textureMade_ = true;
    // The source number chooses the texture: -2 is mask channel 0 and -5 is channel 3, a positive
    // number is one of the image's own channels, and 0 or -1 gives none.
    if (shared.source <= -2) {
      const MaskChannel* channel = MaskChannelAt(Record(), -shared.source - 2);
      if (!channel) {
        // The renderer receives shared as well, so the source is cleared to agree with the missing
        // texture.
        shared.source = 0;
      } else if (ImageHeader* image = MaskChannelImage(channel); !image) {
        ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
        return EFFECT_NO_MEMORY;
      } else {
        texture_ = FxBumpMapBuild(image, &work, 1, shared.sharedLevel2);
      }
    } else if (shared.source > 0) {
      texture_ = FxBumpMapBuild(target->source, &work, shared.source, shared.sharedLevel2);
    }
  }
  FxProgress progress;
  const RectL dst = DestinationOf(*target);
  // elementCount is a public field, so the clamp keeps the renderer within the elements array
  // whatever was put there.
  return EffectRoutineResult(FxLightingRender(
      target->destination, &dst, target->source, &target->sourceRect, &work,
      EffectEngineProgress(ctx, Record(), &progress), elements,
      std::clamp(elementCount, 0, FX_MAX_ELEMENTS), shared, texture_));
}

// Clearing the flag along with the pointer makes the next run build a texture from the settings it
// then has.
int CEffect12115::EndApply() {
  FxBumpMapFree(texture_);
  texture_ = nullptr;
  textureMade_ = false;
  return CSourceEffectCommand::EndApply();
}

CEffect12117::CEffect12117(CImageDocument* doc)
    : CDialogEffect(doc, 7924, 12117, GLOW_TYPES, 1),
      glow{33, 33, 100, 0, WHITE, nullptr, nullptr} {
  tiled = 0;
}

bool CEffect12117::CanApply(CImageDocument* doc) { return CanApplyTo(doc, GLOW_TYPES, 1); }

void CEffect12117::LoadSettings() {
  int32_t v[4];
  // GLOW_PARAMS fixes the order of the array: centre x, centre y, amount, style. SaveSettings must
  // fill its array in the same order.
  EffectLoadParams(GLOW_PARAMS, 4, v);
  glow.centreX = v[0];
  glow.centreY = v[1];
  glow.amount = v[2];
  glow.style = v[3];
  EffectLoadColour(GLOW_COLOUR_KEY, &glow.colour, WHITE);
}

void CEffect12117::SaveSettings() {
  const int32_t v[4] = {glow.centreX, glow.centreY, glow.amount, glow.style};
  EffectSaveParams(GLOW_PARAMS, 4, v);
  EffectSaveColour(GLOW_COLOUR_KEY, glow.colour);
}

void CEffect12117::Commit() {
  // The first four slots hold the plain values, and the five from slot 4 on are for the colour.
  int32_t v[9] = {glow.centreX, glow.centreY, glow.amount, glow.style};
  AutoRecordedColour(glow.colour, v + 4);
  EffectRecordValues(document, AUTO_ID_EFFECT_12117, v, 9);
  CSourceEffectCommand::Commit();
}

int CEffect12117::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  // The render needs the centre in pixels while glow keeps percent, so the conversion is done on a
  // copy and a later target starts from the percent again. The two table pointers start out null
  // and belong to the copy.
  FxGlowParams copy = glow;
  copy.columnGlow = copy.rowGlow = nullptr;
  FxProgress progress;
  FxProgress* engine = EffectEngineProgress(ctx, Record(), &progress);
  // The centre in percent of the bounds, y upwards from their bottom, as the column from the
  // source rect's left and the row from its top.
  const RectL& b = target->bounds;
  const RectL& s = target->sourceRect;
  // Multiplies before dividing so that the percent is not lost to integer division. Bounds from 0
  // with a width of 200 and a centre of 33 give 66, and with the source rect starting at 50 the
  // column is 16.
  copy.centreX = b.x0 + RectWidth(b) * glow.centreX / 100 - s.x0;
  // Turns the upward y into a row counted from the top. With both bottoms at 0, a height of 100
  // and a centre of 33, the row is 99 - 33 + 1 = 67.
  copy.centreY =
      (s.top - s.bottom) - (RectHeight(b) * glow.centreY / 100 + b.bottom - s.bottom) + 1;
  const RectL dst = DestinationOf(*target);
  const int32_t w = RectWidth(s), h = RectHeight(s);
  // The glow routine is handed only the destination, so the source pixels must be there before it
  // runs.
  if (!ImgComposite(nullptr, target->destination, dst.x0, dst.bottom, w, h, nullptr,
                    target->source, s.x0, s.bottom, w, h, nullptr, 0)) {
    return EFFECT_NO_MEMORY;
  }
  const int routine = FxGlowRender(target->destination, &dst, engine, &copy);
  // Releases what the render left in the copy, whatever its result was.
  FxGlowRelease(&copy);
  return EffectRoutineResult(routine);
}

// These values repeat those in the constructor and in GLOW_PARAMS; change all three together.
void CEffect12117::ResetDefaults() {
  glow.centreX = glow.centreY = 33;
  glow.amount = 100;
  glow.style = 0;
  glow.colour = WHITE;
}
