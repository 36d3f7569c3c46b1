/*
 * Runs a list of filter steps one after another over the source and records the list for replay.
 * AddStep appends a node with the current values, and ApplyToTarget walks the list, alternating
 * between the destination and a scratch image, while ApplyStep turns each kind into an engine
 * descriptor for one run. Commit records the same list, with the seed when noise is in it.
 */
#include "effects/step_list_effect.h"

#include <algorithm>

#include "automation/dispatch_ids.h"
#include "document/doc_owner.h"
#include "document/image_like.h"
#include "effects/effect_checks.h"
#include "effects/effect_progress.h"
#include "effects/effect_record.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/gaussian.h"
#include "effects/engine/noise.h"
#include "effects/engine/table3x3.h"
#include "effects/engine/tap_blur.h"
#include "effects/engine/window_filter.h"
#include "foundation/memory/memory.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CStepListEffectCommand, CSourceEffectCommand)
IMPLEMENT_DYNAMIC(CStepListEffect, CStepListEffectCommand)

namespace {

bool Copy(ImageHeader* dst, const RectL& dstRect, ImageHeader* src, const RectL& srcRect) {
  // The size comes from srcRect and dstRect gives only the corner, so both rects need the same
  // size.
  const int32_t w = RectWidth(srcRect), h = RectHeight(srcRect);
  return ImgComposite(nullptr, dst, dstRect.x0, dstRect.bottom, w, h, nullptr, src, srcRect.x0,
                      srcRect.bottom, w, h, nullptr, 0);
}

// The descriptor of a step kind for the type; null for kind 0, 5 and unknown kinds.
EffectDesc* StepDescriptor(int32_t type, int32_t kind, int32_t a, int32_t b) {
  const int32_t half = std::max(1, a / 2);
  // b of 0 gives 1 and 50 gives 11, while 100 would give 21 and is held at 20.
  const int32_t radius = std::min(20, b / 5 + 1);
  switch (kind) {
    case 1: return FxMakeLineSmooth(type, a);
    case 2: return FxMakeSoften3(type, a);
    case 3: return FxMakeBlur3(type, a);
    case 4: return FxMakeGaussianBlur(type, half);
    case 6:
    case 7:
    case 8: return FxCreateNoise(type, kind - 5, a, b, 0);
    case 9: return FxMakeRingKernel(type, a);
    case 10: {
      // Twenty values of a share one size: 1 to 20 give 1, 21 gives 2, 100 gives 5. For 0 the
      // division truncates to 0, so n is 1 there too.
      const int32_t n = std::max(1, (a - 1) / 20 + 1);
      return FxMakeRectBlur(type, n, n);
    }
    case 11: return FxMakeMedian3(type, a * 255 / 100, 1);
    case 12: return FxMakeMinimum(type, radius, a);
    case 13: return FxMakeMedian(type, radius);
    case 14: return FxMakeMaximum(type, radius, a);
    case 15: return FxMakeLocalContrast(type, a);
    case 16: return FxMakeLineContrast(type, a);
    case 17: return FxMakeFindEdges(type, 0, a * 255 / 100);
    case 18: return FxMakeEdgeEnhance(type, a, 2 * b);
    case 19: return FxMakeWindowSharpen(type, 1, a);
    case 20: return FxMakeDirectionalBlur(type, b, half, 0, nullptr);
    default: return nullptr;
  }
}

}  // namespace

// The seed is drawn once for the command, so a repeated run uses the same one and Commit can
// record it.
CStepListEffectCommand::CStepListEffectCommand(CImageDocument* doc, UINT id)
    : CSourceEffectCommand(doc, id), seed(uint32_t(FxRandom64())) {
  // The steps need the whole area at once: in bands, a later step would find no pixels of the
  // neighbouring band in the intermediate image, and seams could show at the joins.
  tiled = 0;
}

CStepListEffectCommand::~CStepListEffectCommand() { ClearSteps(); }

bool CStepListEffectCommand::IsEnabled() { return StepEffectCheck(document); }

bool CStepListEffectCommand::AcceptsImage() { return StepImageCheck(document); }

void CStepListEffectCommand::AddStep(int32_t kind) {
  auto* node = static_cast<StepNode*>(MemAlloc(sizeof(StepNode)));
  if (!node) return;
  *node = {kind, stepValueA, stepValueB, stepValueC, nullptr};
  (stepNewest ? stepNewest->next : stepHead) = node;
  stepNewest = node;
}

void CStepListEffectCommand::UndoStep() {
  if (!stepNewest) return;
  StepNode* before = nullptr;
  // The links run forwards only, so the node before the newest is found from the head. With a
  // single step the loop does not run, before stays null and the head is cleared.
  for (StepNode* n = stepHead; n != stepNewest; n = n->next) before = n;
  MemFree(stepNewest);
  stepNewest = before;
  (before ? before->next : stepHead) = nullptr;
}

void CStepListEffectCommand::ClearSteps() {
  while (stepHead) {
    StepNode* next = stepHead->next;
    MemFree(stepHead);
    stepHead = next;
  }
  // Left set, it would make the next AddStep write into freed memory.
  stepNewest = nullptr;
}

int CStepListEffectCommand::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  ImageHeader* dst = target->destination;
  ImageHeader* src = target->source;
  const RectL& dstRect = target->destinationRect;
  const RectL& srcRect = target->sourceRect;
  DocRecord* record = Record();
  int n = 0;
  for (const StepNode* s = stepHead; s; s = s->next) ++n;
  if (n == 0) return Copy(dst, dstRect, src, srcRect) ? EFFECT_DONE : EFFECT_FAILED;
  if (n == 1) {
    if (ctx) DocSetProgressSpan(record, 100);
    const int result = ApplyStep(ctx, dst, dstRect, src, srcRect, stepHead->kind, stepHead->a,
                                 stepHead->b, stepHead->c);
    if (ctx && result == EFFECT_DONE) DocSetProgressBase(record, 100);
    return result;
  }
  // The steps write the destination and the scratch image in turn, starting so that the last
  // writes the destination. The first reads a copy of the source rect, or the source itself
  // when both rects are their images' whole and the source is a plain one of the destination's
  // type: the copy would hold the same pixels over the same bounds.
  ImageHeader* scratch = CreateImageLike(dst, dst->width, dst->height);
  if (!scratch) return EFFECT_NO_MEMORY;
  ImageHeader* images[2] = {dst, scratch};
  if (ctx) DocSetProgressSpan(record, 100.0 / n);
  RectL wholeSource, wholeDestination;
  RectOfImage(&wholeSource, src);
  RectOfImage(&wholeDestination, dst);
  const bool direct = src != dst && src->type == dst->type && !src->palette && !src->mask &&
                      !src->transparency && RectEqual(&srcRect, &wholeSource) &&
                      RectEqual(&dstRect, &wholeDestination);
  // images[0] is the destination. With three steps i starts at 1: the copy goes to the scratch
  // image, and the steps write destination, scratch, destination. With two it starts at 0: the
  // copy goes to the destination, and the steps write scratch, then destination.
  int i = n % 2;
  int result = direct || Copy(images[i], dstRect, src, srcRect) ? EFFECT_DONE : EFFECT_FAILED;
  double base = 0;
  for (const StepNode* s = stepHead; s && result == EFFECT_DONE; s = s->next) {
    const bool first = s == stepHead && direct;
    result = ApplyStep(ctx, images[(i + 1) % 2], dstRect, first ? src : images[i % 2],
                       first ? srcRect : dstRect, s->kind, s->a, s->b, s->c);
    if (result != EFFECT_DONE) break;
    if (ctx) DocSetProgressBase(record, base += 100.0 / n);
    // Counted only after success, so the parity of i still names the image a failed step was
    // writing: odd means the destination.
    ++i;
  }
  if (ctx) DocSetProgressBase(record, 100);
  // A walk stopped with the destination holding a partial step gets the source back.
  if (result != EFFECT_DONE && i % 2) Copy(dst, dstRect, src, srcRect);
  ImgFree(scratch);
  return result;
}

// Holds because no step reads the destination before the copy or an earlier step has written it,
// and an empty list copies the source there. Do may then pass in an image still holding old undo
// pixels, so a change to ApplyToTarget has to keep to this.
bool CStepListEffectCommand::FillsTarget() { return true; }

int CStepListEffectCommand::ApplyStep(DrawContext* ctx, ImageHeader* dst, const RectL& dstRect,
                                      ImageHeader* src, const RectL& srcRect, int32_t kind,
                                      int32_t a, int32_t b, int32_t) {
  DrawContext* own = nullptr;
  if (!ctx && !(ctx = own = CtxCreate())) return EFFECT_NO_MEMORY;
  const int result = [&] {
    // Kind 0 has no descriptor, so it is handled before StepDescriptor, whose null means failure.
    if (kind == 0) return Copy(dst, dstRect, src, srcRect) ? int(EFFECT_DONE) : int(EFFECT_NO_MEMORY);
    EffectDesc* step = StepDescriptor(src->type, kind, a, b);
    if (!step) return int(EFFECT_FAILED);
    if (StepKindIsNoise(kind)) FxGiveSeed(step, seed);
    FxProgress progress;
    RectL bounds;
    RectOfImage(&bounds, src);
    const int engine = FxRun(dst, src, &dstRect, &srcRect, &bounds, step,
                             EffectEngineProgress(ctx, Record(), &progress));
    FxFree(step);
    if (engine == FX_DONE) return int(EFFECT_DONE);
    ReportEngineError(engine);
    return engine == FX_CANCELLED ? int(EFFECT_CANCELLED) : int(EFFECT_FAILED);
  }();
  if (own) CtxFree(own);
  return result;
}

// params is kept as a pointer to two entries, so the table has to outlive the effect; the tables
// below last for the whole program.
CStepListEffect::CStepListEffect(CImageDocument* doc, UINT textId, UINT dialogId,
                                 const EffectParam* p, DISPID id)
    : CDialogEffect(doc, textId, dialogId, FX_TYPES_PIXELS, 5), params(p), dispatchId(id) {
  stepValueA = params[0].def;
  stepValueB = params[1].def;
}

void CStepListEffect::LoadSettings() {
  stepValueA = EffectLoadParam(params[0]);
  stepValueB = EffectLoadParam(params[1]);
}

void CStepListEffect::SaveSettings() {
  EffectSaveInt(params[0].key, stepValueA);
  EffectSaveInt(params[1].key, stepValueB);
}

// A full call with noise among its steps carries the seed after them.
static_assert(FX_STEPS_PER_CALL * 3 + 1 <= FX_RECORD_MOST_VALUES, "a call records all its values");

void CStepListEffect::Commit() {
  const StepNode* node = stepHead;
  // The body runs at least once, so an empty list is recorded as a call with no values. One step
  // more than FX_STEPS_PER_CALL makes two calls, the second with 3 values, or 4 when its own step
  // is noise.
  do {
    int32_t values[FX_STEPS_PER_CALL * 3 + 1] = {};
    int count = 0;
    bool noise = false;
    for (; node && count < FX_STEPS_PER_CALL * 3; node = node->next) {
      values[count++] = node->kind;
      values[count++] = node->a;
      values[count++] = node->b;
      noise = noise || StepKindIsNoise(node->kind);
    }
    // Steps take three values each, so a count of 3k + 1 shows that a seed ends the call.
    if (noise) values[count++] = int32_t(seed);
    EffectRecordValues(document, dispatchId, values, count);
  } while (node);
  CStepListEffectCommand::Commit();
}

bool CStepListEffect::ResetDefaults() {
  // False tells the caller that the steps and values were at their defaults already and nothing
  // changed.
  if (!stepHead && stepValueA == params[0].def && stepValueB == params[1].def) return false;
  ClearSteps();
  stepValueA = params[0].def;
  stepValueB = params[1].def;
  return true;
}

namespace {

const EffectParam PARAMS_12173[] = {{2558, 10, 0, 100}, {2559, 0, 0, 360}};
const EffectParam PARAMS_12174[] = {{2560, 10, 0, 100}, {2561, 10, 0, 100}};
const EffectParam PARAMS_12175[] = {{2562, 10, 0, 100}, {2563, 50, 0, 100}};

}  // namespace

// The last argument is the dispatch id under which Commit records the steps.
CStepEffect12173::CStepEffect12173(CImageDocument* doc)
    : CStepListEffect(doc, 7930, 12173, PARAMS_12173, AUTO_ID_STEP_EFFECT_12173) {}
CStepEffect12174::CStepEffect12174(CImageDocument* doc)
    : CStepListEffect(doc, 7931, 12174, PARAMS_12174, AUTO_ID_STEP_EFFECT_12174) {}
CStepEffect12175::CStepEffect12175(CImageDocument* doc)
    : CStepListEffect(doc, 7932, 12175, PARAMS_12175, AUTO_ID_STEP_EFFECT_12175) {}
