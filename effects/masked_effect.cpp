/*
 * Runs a source effect from the document's composite into a separate result image and brings that
 * result back under the masks in force. Do builds the composite, prepares undo, lends masks to the
 * images, runs ApplyToTarget over the whole area or band by band, and writes or exchanges each
 * part. When the active object is edited alone, its mask travels through the effect in a scratch
 * mask, so that its shape can change with its pixels. Lent masks must go back before anything is
 * freed.
 */
#include "effects/masked_effect.h"

#include <new>

#include "document/commands/apply_masked.h"
#include "document/commands/effect_undo.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "effects/effect_checks.h"
#include "effects/effect_progress.h"
#include "effects/quad_paper.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CMaskedEffectCommand, CSourceEffectCommand)

namespace {

// The writes into the active object: through the source's items (the document mask placed on
// it), past what the object carries.
constexpr uint32_t kObjectWrite = COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK | COMP_PLAIN;

bool ObjectMode(const DocRecord* record) {
  return (DocObjectModes(record) & DOC_OBJECTS_WHOLE) != 0;
}

// The active object alone is edited: object mode, no floating object, the background locked
// and no other object editable. Several edited objects each keep their own shape.
bool ActiveObjectAlone(const DocRecord* record) {
  return ObjectMode(record) && !record->floating && !record->objects->editable &&
         DocCountEditable(record) == 1;
}

// What an image carried attached before a Do lent it another mask.
struct Lent {
  ImageHeader* image = nullptr;
  ImageHeader* mask = nullptr;
  RectL rect = {};

  // ImgSetMask stores what the image carried in mask and rect while it attaches the lent one. Each
  // Attach needs a GiveBack before the lent mask is freed.
  void Attach(ImageHeader* to, ImageHeader* lentMask, const RectL* at) {
    image = to;
    ImgSetMask(&mask, &rect, to, lentMask, at);
  }
  void GiveBack() {
    // Does nothing when no mask was lent, and clearing image makes a second call harmless, so Do
    // can call it after any early exit.
    if (image) ImgSetMask(nullptr, nullptr, image, mask, &rect);
    image = nullptr;
  }
};

}  // namespace

CMaskedEffectCommand::CMaskedEffectCommand(CImageDocument* doc, UINT id)
    : CSourceEffectCommand(doc, id) {
  // The default is one pass over the whole area; with tiled set, Do works band by band.
  tiled = 0;
}

bool CMaskedEffectCommand::IsEnabled() { return SourceEffectCheck(document); }

void CMaskedEffectCommand::GetEditBounds(DocRecord* record, RectL* out) {
  if (!DocEditBounds(out, record)) *out = FX_NO_RECT;
}

bool CMaskedEffectCommand::MasksOverlap() {
  DocRecord* record = Record();
  if (!ObjectMode(record) || record->floating) return CEffectCommand::MasksOverlap();
  // Without a document mask, or with the background editable, no overlap is required. Otherwise
  // the edit bounds must meet the mask's bounds.
  if (!record->mask || record->objects->editable) return true;
  return RectIntersect(nullptr, &editBounds, &record->maskBounds);
}

bool CMaskedEffectCommand::PrepareWorkMask() {
  DocRecord* record = Record();
  if (record->floating || workMask) return true;
  const bool objects = !record->objects->editable && DocCountEditable(record) >= 2;
  // The whole or-expression is the condition of the choice. A work mask is made for two or more
  // edited objects over a locked background, or for a tiled run in object mode; in the other cases
  // true means that none is needed.
  return objects || (tiled && ObjectMode(record)) ? MakeWorkMask() : true;
}

bool CMaskedEffectCommand::PrepareArea() {
  DocRecord* record = Record();
  ObjectNode* active = ActiveObject();
  // WriteBack changes both the pixels and the mask of a lone masked object, so the undo record is
  // made for the object itself. In the other cases undo covers the work area.
  if (!ActiveObjectAlone(record) || !active || !active->nodeMask) {
    return MakeAreaUndo(nullptr, workRect);
  }
  DocAddDirtyRect(record, &workRect);
  ReleaseUndo();
  return KeepPending(new (std::nothrow) CEffectUndo(document, nullptr, UINT(textId), active));
}

int CMaskedEffectCommand::ApplyImages(DrawContext*, ImageHeader*, ImageHeader*, const RectL&) {
  return 0;
}

int CMaskedEffectCommand::WriteBack(DrawContext*, DocRecord* record, ImageHeader* result,
                                    const RectL& rect) {
  ObjectNode* active = ActiveObject();
  ImageHeader* scratch = ImgGetMask(result);
  // Only a result that carries a scratch mask, for an active object with a mask of its own, is
  // written into the object. Everything else is applied to the document through its masks.
  if (!ObjectMode(record) || record->floating || !scratch || !active || !active->nodeMask) {
    return DocApplyMasked(record, result, &rect, 0, 0) ? EFFECT_DONE : EFFECT_FAILED;
  }
  // The result goes into the active object itself, its mask first, both through the document
  // mask placed with the rect's lower-left corner at the blocks' origin.
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  // Moves the rect's lower-left corner into the object's own coordinates: a rect starting at 120
  // in an object starting at 100 gives x = 20.
  const int32_t x = rect.x0 - active->rect.x0, y = rect.bottom - active->rect.bottom;
  ImageHeader* documentMask = record->mask;
  RectL at = {};
  if (documentMask) {
    // Shifts the document mask so that the rect's corner falls on 0, 0. A mask 400 wide and 300
    // high with the rect at 50, 20 is placed at left -50, top 279, right 349, bottom -20.
    at = {-rect.x0, documentMask->height - 1 - rect.bottom, documentMask->width - 1 - rect.x0,
          -rect.bottom};
  }
  Lent onScratch, onResult;
  onScratch.Attach(scratch, documentMask, documentMask ? &at : nullptr);
  int ok = ImgComposite(nullptr, active->nodeMask, x, y, w, h, nullptr, scratch, 0, 0, w, h,
                        nullptr, kObjectWrite);
  onScratch.GiveBack();
  // The document mask takes the place of the scratch mask on the result for this one write;
  // GiveBack then restores the scratch mask for the next band.
  onResult.Attach(result, documentMask, documentMask ? &at : nullptr);
  // The pixels are skipped if the mask write failed, but the lent masks still go back and the
  // coverage is still updated.
  ok = ok && ImgComposite(nullptr, active->bitmap, x, y, w, h, nullptr, result, 0, 0, w, h,
                          nullptr, kObjectWrite);
  onResult.GiveBack();
  DocAttachMask(record, active);
  DocUpdateCoverage(record, &rect);
  return ok ? EFFECT_DONE : EFFECT_FAILED;
}

int CMaskedEffectCommand::Do() {
  DocRecord* record = Record();
  DrawContext* ctx = CtxCreate();
  if (!ctx) return EndDo(EFFECT_NO_MEMORY);
  const bool objectWork = ObjectMode(record) && !record->floating;
  ImageHeader* scratch = nullptr;
  Lent onResult, onComposite;
  // The steps run inside a lambda so that each early return still passes through the cleanup below
  // it.
  const int result = [&] {
    // The image and the composite report their own failures.
    if (!DocBuildComposite(record, 1) || !record->composite) return int(EFFECT_FAILED);
    ImageHeader* composite = record->composite;
    const RectL area = workRect;
    int32_t width, height;
    BlockSize(area, &width, &height);
    const bool handed = HandedResult(width, height) && !objectWork;
    // On the exchange path PrepareArea is skipped, an image from ReleaseAreaUndo may be reused as
    // the result, and each finished part goes to ExchangeResult instead of WriteBack.
    const bool exchange = !handed && ResultExchanged(area);
    // Untiled, the paper is painted over the whole result first.
    ImageHeader* reused = exchange ? ReleaseAreaUndo(area, !tiled || FillsTarget()) : nullptr;
    if (!exchange && !PrepareArea()) return int(EFFECT_FAILED);
    // A work mask takes precedence and is placed by the edit bounds. Without one, and with the
    // background locked, the active object's mask is used with the object's own rect.
    ImageHeader* objectMask = workMask;
    RectL objectRect = editBounds;
    if (!objectMask && !record->objects->editable) {
      if (const ObjectNode* active = ActiveObject()) {
        objectMask = active->nodeMask;
        objectRect = active->rect;
      }
    }
    if (handed) {
      EffectProgressBegin(ctx, record, 100);
      return PutResult(area);
    }
    ImgFree(resultImage);
    resultImage = reused ? reused : CreateImageLike(record->objects->bitmap, width, height);
    if (!resultImage) return int(EFFECT_FAILED);
    if (ActiveObjectAlone(record)) {
      // Made to the size of the result so that the object's shape lines up with its pixels, block
      // by block.
      scratch = ImgCreate(IMG_MASK8, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
      if (!scratch) return int(EFFECT_NO_MEMORY);
    }
    // The paper shows where a run leaves pixels unwritten; one that writes them all without
    // masks leaves the result's new tiles for it alone.
    if (!tiled && (scratch || !FillsTarget())) {
      ColorRec paper;
      DocHooksOf().getCurrentColor(0, &paper);
      FxPaperOver(ctx, resultImage, &paper);
    }
    const int began = BeginApply();
    if (began != EFFECT_DONE) return began;
    RectL composed;
    RectOfImage(&composed, composite);
    // The object mask rides on the composite through the effect into the scratch mask.
    if (scratch) {
      onResult.Attach(resultImage, scratch, nullptr);
      onComposite.Attach(composite, objectMask, objectMask ? &objectRect : nullptr);
    }
    const auto apply = [&](const RectL& part) {
      // A band above the lowest gets renewed tiles before it runs. With the area's bottom at 10,
      // the band at 10 uses the tiles as they are and a band at 266 renews them.
      if (part.bottom > area.bottom && !ImgRenewTiles(resultImage)) return int(EFFECT_NO_MEMORY);
      // Cleared for each part, or the shape left by one band would show in the next.
      if (scratch) ImgFillLevel(scratch, 0);
      // The part is read at its place in the composite but written from 0, 0 in the result: a part
      // 200 wide and 64 high goes to left 0, top 63, right 199, bottom 0.
      EffectTarget target = {composite, part, workRect, composed, resultImage,
                             {0, RectHeight(part) - 1, RectWidth(part) - 1, 0}, {}, 0, {}, 0};
      const int applied = ApplyToTarget(ctx, &target);
      if (applied != EFFECT_DONE) return applied;
      return exchange ? ExchangeResult(part) : WriteBack(ctx, record, resultImage, part);
    };
    EffectProgressBegin(ctx, record, 100);
    return tiled ? ForEachBand(area, apply) : apply(area);
  }();
  // Ends the run before the masks go back. The composite may be carrying workMask, so both
  // GiveBack calls must come before that mask is freed and the composite is rebuilt.
  EndApply();
  onResult.GiveBack();
  onComposite.GiveBack();
  const bool done = EndDo(result);
  ImgFree(workMask);
  workMask = nullptr;
  // The run built the composite in mode 1; this builds it again in the command's own mode.
  DocBuildComposite(record, compositeMode);
  EffectProgressEnd(ctx);
  CtxFree(ctx);
  // The result and the scratch mask are freed separately, so the result must not still carry the
  // scratch mask at that point.
  if (resultImage && ImgGetMask(resultImage) == scratch) {
    ImgSetMask(nullptr, nullptr, resultImage, nullptr, nullptr);
  }
  ImgFree(resultImage);
  resultImage = nullptr;
  ImgFree(scratch);
  return done;
}

void CMaskedEffectCommand::Done(int value) {
  DocRecord* record = Record();
  // Does not look at value, so the outlines are refreshed after a failed run too. They depend on
  // the object's mask, which WriteBack may have changed.
  if (record && DocIsIdle(record) && ObjectMode(record) && !record->floating) {
    const ObjectNode* active = ActiveObject();
    if (active && active->nodeMask) DocRefreshOutlines(DocGetActiveView(record), record, &workRect);
  }
  CSourceEffectCommand::Done(value);
}
