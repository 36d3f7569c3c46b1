/*
 * Applies a filter to images that may carry attached masks. BeginApply in a derived class fills up
 * to three descriptors, ApplyToTarget picks its path by which of them exist, and EndApply frees
 * them. Without masks on both images the plain source run is used; with masks but no whole-image
 * descriptor, the masks are detached for the run; otherwise the colours and then the mask are
 * processed.
 */
#include "effects/filter_effect.h"

#include <algorithm>

#include "document/doc_owner.h"
#include "document/docclass/image_document.h"
#include "effects/effect_checks.h"
#include "effects/effect_progress.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/window_filter.h"
#include "raster/composite/composite.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CFilterEffectCommand, CMaskedEffectCommand)

namespace {

// Shifts a rectangle into coordinates whose origin is the left and bottom of `by`. With `by`
// starting at x0 4 and bottom 2, x 10..30 and y 5..25 become 6..26 and 3..23.
RectL Moved(const RectL& rect, const RectL& by) {
  return {rect.x0 - by.x0, rect.top - by.bottom, rect.x1 - by.x0, rect.bottom - by.bottom};
}

// The area of the source's mask into the destination's mask: EFFECT_DONE, or EFFECT_FAILED.
int CopyMask(ImageHeader* dstMask, const RectL& dstRect, ImageHeader* srcMask,
             const RectL& srcRect) {
  // Both sides take the source's size, so nothing is scaled; dstRect gives only the position.
  const int32_t w = RectWidth(srcRect), h = RectHeight(srcRect);
  return ImgComposite(nullptr, dstMask, dstRect.x0, dstRect.bottom, w, h, nullptr, srcMask,
                      srcRect.x0, srcRect.bottom, w, h, nullptr, 0)
             ? EFFECT_DONE
             : EFFECT_FAILED;
}

}  // namespace

CFilterEffectCommand::CFilterEffectCommand(CImageDocument* doc, UINT id)
    : CMaskedEffectCommand(doc, id) {
  tiled = 1;
}

CFilterEffectCommand::~CFilterEffectCommand() {
  FxFree(maskDesc);
  FxFree(wholeDesc);
}

int CFilterEffectCommand::MakeDescriptors(const Factory& make, bool masks) {
  if (!(sourceDesc = make(sourceType))) return EFFECT_NO_MEMORY;
  return MakeMaskDescriptors(make, masks);
}

int CFilterEffectCommand::MakeMaskDescriptors(const Factory& make, bool masks) {
  if (masks && !(maskDesc = make(IMG_MASK8))) return EFFECT_NO_MEMORY;
  // A second descriptor of the same type, because the whole-image setting changes it while
  // sourceDesc must stay usable for images without masks.
  if (!(wholeDesc = make(sourceType))) return EFFECT_NO_MEMORY;
  FxSetWholeImage(wholeDesc);
  return EFFECT_DONE;
}

int CFilterEffectCommand::EndApply() {
  // The pointers are cleared because the destructor frees them too, and because ApplyToTarget
  // chooses its path by them.
  FxFree(maskDesc);
  maskDesc = nullptr;
  FxFree(wholeDesc);
  wholeDesc = nullptr;
  return CMaskedEffectCommand::EndApply();
}

int CFilterEffectCommand::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  ImageHeader* dst = target->destination;
  ImageHeader* src = target->source;
  ImageHeader* dstMask = ImgGetMask(dst);
  ImageHeader* srcMask = ImgGetMask(src);
  if (!dstMask || !srcMask) return CSourceEffectCommand::ApplyToTarget(ctx, target);
  const RectL dstOnMask = Moved(target->destinationRect, dst->maskRect);
  const RectL srcOnMask = Moved(target->sourceRect, src->maskRect);
  if (!wholeDesc) {
    // The colours alone, the masks kept aside; then the source's mask copied.
    ImageHeader* keptDst = nullptr;
    ImageHeader* keptSrc = nullptr;
    RectL dstAt, srcAt;
    ImgSetMask(&keptDst, &dstAt, dst, nullptr, nullptr);
    ImgSetMask(&keptSrc, &srcAt, src, nullptr, nullptr);
    int result = CSourceEffectCommand::ApplyToTarget(ctx, target);
    // A failed run must not return here: the result is held until both masks are attached again
    // below.
    if (result == EFFECT_DONE) result = CopyMask(dstMask, dstOnMask, srcMask, srcOnMask);
    ImgSetMask(nullptr, nullptr, dst, keptDst, &dstAt);
    ImgSetMask(nullptr, nullptr, src, keptSrc, &srcAt);
    return result;
  }
  // The colour run takes the first half of the progress, the mask run the second; the
  // document's phase stays as it is.
  DocRecord* record = Record();
  FxProgress progress;
  FxProgress* engine = EffectEngineProgress(ctx, record, &progress);
  if (engine) {
    engine->span = 50;
    // Kept at 1 or more: a progress span of 200 gives 20 steps, while 5 would divide down to 0.
    engine->stepCount = std::max(1, int32_t(DocGetProgressSpan(record)) / 10);
  }
  target->bounds = target->sourceImage;
  int result = StepResult(FxRun(dst, src, &target->destinationRect, &target->sourceRect,
                                &target->bounds, wholeDesc, engine));
  if (result != EFFECT_DONE) return result;
  if (engine) engine->start = 50;
  if (!maskDesc) return CopyMask(dstMask, dstOnMask, srcMask, srcOnMask);
  // The bounds in the source mask's coordinates, within it.
  RectL maskBounds = Moved(target->bounds, src->maskRect), maskWhole;
  // The image can reach beyond its mask. Bounds of x 0..100 with a mask 50 wide at x0 20 move to
  // -20..80 and are cut to 0..50.
  RectOfImage(&maskWhole, srcMask);
  RectIntersect(&maskBounds, &maskBounds, &maskWhole);
  return StepResult(
      FxRun(dstMask, srcMask, &dstOnMask, &srcOnMask, &maskBounds, maskDesc, engine));
}
