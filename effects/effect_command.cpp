/*
 * Runs an effect over the edited part of a document and keeps an undo record of the area it
 * changes. AskParameters, or Prepare for a command that was not asked, fixes editBounds, workRect
 * and, for several edited objects, workMask. Do then saves the area, calls BeginApply, sends each
 * edit target through ApplyToTarget and closes with EndApply and EndDo. Done drops the mask and
 * the asked mark. The EFFECT_ result passed between these steps decides whether FinishUndo keeps
 * the saved area or puts it back.
 */
#include "effects/effect_command.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "document/commands/command_strings.h"
#include "document/commands/effect_undo.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/editable.h"
#include "document/object_node.h"
#include "document/render.h"
#include "document/selection.h"
#include "effects/effect_checks.h"
#include "effects/effect_dialog.h"
#include "effects/effect_progress.h"
#include "effects/effect_strings.h"
#include "effects/engine/fx_run.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_bounds.h"

IMPLEMENT_DYNAMIC(CEffectCommand, CImageCommand)

namespace {

void Warn(UINT id) { FrameWarning(ResLoadString(id)); }

RectL WholeOf(const ImageHeader* image) {
  RectL rect;
  RectOfImage(&rect, image);
  return rect;
}

// Where the document mask lies on a part of a node's bitmap whose lower-left pixel is (x, y)
// of the bitmap, the node at `nodeRect` of a document of the mask's size.
RectL MaskPlacement(const ImageHeader* mask, const RectL& nodeRect, int32_t x, int32_t y) {
  // Both offsets are taken off: with the node at x0 10 and the part at x 64, left is -74, so the
  // part's first pixel meets column 74 of the mask. The top edge is inclusive, hence the - 1.
  const int32_t left = -nodeRect.x0 - x, bottom = -nodeRect.bottom - y;
  return {left, bottom + mask->height - 1, left + mask->width - 1, bottom};
}

}  // namespace

// Nodes are matched by pointer, so a copy of a node's bitmap finds none; ApplyToTarget relies on
// this to work copies whole.
ObjectNode* EffectNodeOfBitmap(DocRecord* record, const ImageHeader* bitmap) {
  if (!record || !bitmap) return nullptr;
  if (record->floating && record->floating->bitmap == bitmap) return record->floating;
  for (ObjectNode* node = record->objects; node; node = node->next) {
    if (node->bitmap == bitmap) return node;
  }
  return nullptr;
}

CEffectCommand::CEffectCommand(CImageDocument* doc, UINT id)
    : CImageCommand(doc), textId(int32_t(id)), workType(EffectBaseType(doc)) {
  keep = 1;
  text = ResLoadString(id);
}

// The command owns all four. An undo record that FinishUndo has not taken is dropped here without
// being toggled back.
CEffectCommand::~CEffectCommand() {
  ImgFree(workMask);
  ImgFree(resultImage);
  FxFree(desc);
  delete pendingUndo;
}

DocRecord* CEffectCommand::Record() const { return document ? document->record : nullptr; }

bool CEffectCommand::ActiveObjectCase() const {
  const DocRecord* record = Record();
  return record && (DocObjectModes(record) & DOC_OBJECTS_WHOLE) && record->objects &&
         !record->objects->editable && !record->floating;
}

ObjectNode* CEffectCommand::ActiveObject() const {
  return DocObjectAtPoint(Record(), nullptr, 0);
}

bool CEffectCommand::IsEnabled() { return EffectCheckWork(document); }

bool CEffectCommand::AcceptsImage() { return EffectHasWork(document); }

// A palette image passes only without a document mask and with all its objects editable; `tell`
// decides whether a refusal is shown. Without a document the type is 0, so the answer is true
// before `record` is read.
bool CEffectCommand::PaletteAllowed(bool tell) {
  const DocRecord* record = Record();
  if (EffectBaseType(document) != IMG_PALETTED) return true;
  if (record->mask) {
    if (tell) Warn(FX_STR_PALETTE_MASKED);
    return false;
  }
  if (DocCountEditable(record) != DocCountObjects(record)) {
    if (tell) Warn(FX_STR_PALETTE_LOCKED);
    return false;
  }
  return true;
}

// The order matters: GetWorkRect may cut editBounds to the base, and MasksOverlap is given both
// rects.
void CEffectCommand::ComputeRects() {
  DocRecord* record = Record();
  GetEditBounds(record, &editBounds);
  GetWorkRect(record, &workRect);
  // The answer is not needed: the run goes on either way.
  MasksOverlap();
}

bool CEffectCommand::CheckWorkArea() {
  if (ActiveObjectCase()) {
    ObjectNode* active = ActiveObject();
    RectL bounds;
    // An object without a mask passes; only a mask in which no bounds are found stops the command.
    if (active && active->nodeMask && !ImgMaskBounds(&bounds, active->nodeMask)) {
      Warn(FX_STR_EMPTY_OBJECT);
      return false;
    }
  }
  if (!PrepareWorkMask()) {
    Warn(FX_STR_NO_WORK_MASK);
    return false;
  }
  return true;
}

bool CEffectCommand::AskParameters() {
  DocRecord* record = Record();
  if (!record) return false;
  asked = 1;
  compositeMode = record->compositeScope;
  // A value other than -1 overrides the document's scope for one ask. It is set back to -1 at
  // once, so that the next command follows the document again.
  if (g_effectSwitchComposite != -1) {
    compositeMode = g_effectSwitchComposite != 0 ? 1 : 0;
    g_effectSwitchComposite = -1;
  }
  ComputeRects();
  if (DocCountEditable(record) >= 2) {
    const std::string section = ResLoadString(FX_STR_NOTICE_SECTION);
    ShowNoticeDialog(0, FX_STR_SEVERAL_OBJECTS, section.c_str(),
                     ResLoadString(FX_STR_NOTICE_KEY));
  }
  return CheckWorkArea();
}

bool CEffectCommand::Prepare() {
  // After an ask the mode, the rects and the mask are already set, so only the merge is left. They
  // hold until Done clears `asked`.
  if (asked) return MergeFloating();
  DocRecord* record = Record();
  if (!record) return false;
  compositeMode = record->compositeScope;
  if (!AcceptsImage()) return false;
  ComputeRects();
  return CheckWorkArea() && MergeFloating();
}

void CEffectCommand::GetEditBounds(DocRecord* record, RectL* out) {
  // Several edited objects are worked over all of their rects, each as an edit target.
  if (ActiveObjectCase() && DocCountEditable(record) == 1) {
    const ObjectNode* active = ActiveObject();
    *out = active ? active->box : FX_NO_RECT;
    return;
  }
  if (!DocEditBounds(out, record)) *out = FX_NO_RECT;
}

// The document mask wins over everything else, then an editable base gives its whole rect.
// Otherwise the edit bounds are cut to the base: columns -20 to 50 over a base of 0 to 99 leave 0
// to 50. The record must have a base object and, for the last case, editBounds must be set.
void CEffectCommand::GetWorkRect(DocRecord* record, RectL* out) {
  const RectL whole = record->objects->rect;
  if (record->mask) {
    *out = record->maskBounds;
  } else if (record->objects->editable) {
    *out = whole;
  } else {
    RectIntersect(out, &editBounds, &whole);
  }
}

// True also when there is nothing to compare. One edited object is tested by its own mask at its
// rect, several by workMask at editBounds; while that mask is not made yet, several objects count
// as overlapping.
bool CEffectCommand::MasksOverlap() {
  DocRecord* record = Record();
  if (record->floating || record->objects->editable || !record->mask) return true;
  ImageHeader* mask = workMask;
  RectL at = editBounds;
  if (DocCountEditable(record) == 1) {
    const ObjectNode* only = ActiveObject();
    mask = only ? only->nodeMask : nullptr;
    at = only ? only->rect : FX_NO_RECT;
  }
  if (!mask) return true;
  const RectL documentRect = record->objects->rect;
  return ImgRegionsOverlap(mask, &at, record->mask, &documentRect, &workRect) != 0;
}

// Only two or more edited objects above a locked base need a mask, and one that exists is reused.
// True therefore does not promise that workMask is set.
bool CEffectCommand::PrepareWorkMask() {
  DocRecord* record = Record();
  if (record->floating || workMask || record->objects->editable ||
      DocCountEditable(record) < 2) {
    return true;
  }
  return MakeWorkMask();
}

bool CEffectCommand::MakeWorkMask() {
  workMask = ImgCreate(IMG_MASK8, RectWidth(editBounds), RectHeight(editBounds), 0, 0,
                       IMG_STORE_TILES, nullptr, nullptr);
  if (!workMask) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return false;
  }
  if (!DocRenderMask(workMask, 0, 0, Record(), &editBounds, DOC_RENDER_EDITABLE)) {
    // A mask that failed to render is dropped, since PrepareWorkMask would take any non-null one
    // as finished.
    ImgFree(workMask);
    workMask = nullptr;
    return false;
  }
  return true;
}

void CEffectCommand::Done(int value) {
  DocRecord* record = Record();
  if (value && record) {
    // Views are redrawn only while the document is idle, but the modified mark is set in either
    // case.
    if (DocIsIdle(record)) document->InvalidateViews(&workRect, 0);
    DocSetModified(record, 1);
  }
  ImgFree(workMask);
  workMask = nullptr;
  asked = 0;
  CImageCommand::Done(value);
}

// Takes ownership of `made`, which is deleted if it cannot be saved. The previous pending record
// is replaced only after the new one has been saved. Null stands for a failed allocation.
bool CEffectCommand::KeepPending(CUndoRecord* made) {
  if (!made) {
    DocNoMemory();
    return false;
  }
  if (!made->Save()) {
    UndoMessage(Record(), CMD_STR_UNDO_NOT_SAVED);
    delete made;
    return false;
  }
  delete pendingUndo;
  pendingUndo = made;
  return true;
}

// Has to run before any pixel changes, because FinishUndo toggles this record to restore the area
// after a failure.
bool CEffectCommand::MakeAreaUndo(PaletteRec*, const RectL& rect) {
  ReleaseUndo();
  DocAddDirtyRect(Record(), &rect);
  return KeepPending(new (std::nothrow) CTargetAreaUndo(document, nullptr, UINT(textId), rect));
}

bool CEffectCommand::PrepareArea() { return MakeAreaUndo(nullptr, workRect); }

void CEffectCommand::FinishUndo(int value) {
  CUndoRecord* record = pendingUndo;
  // Cleared first, so that a second call does nothing and the destructor cannot delete the same
  // record again.
  pendingUndo = nullptr;
  if (!record) return;
  if (value == EFFECT_DONE && IsUndoable()) {
    delete undoRecord;
    undoRecord = record;
    return;
  }
  // A failed or cancelled application leaves the area as it was; a run that keeps no undo
  // data drops what it kept for that.
  if (value != EFFECT_DONE) record->Toggle();
  delete record;
}

// Cancelling gives false just as a failure does, but without a report here. StepResult does not
// return EFFECT_NO_MEMORY, so an engine shortage is not reported twice.
bool CEffectCommand::EndDo(int value) {
  if (value == EFFECT_NO_MEMORY) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  FinishUndo(value);
  return value == EFFECT_DONE;
}

int CEffectCommand::BeginApply() { return EFFECT_DONE; }

// Do calls this even when BeginApply failed, so overrides must cope with a half-built state.
// Clearing `desc` keeps the destructor from freeing it again.
int CEffectCommand::EndApply() {
  FxFree(desc);
  desc = nullptr;
  return EFFECT_DONE;
}

bool CEffectCommand::IsNeutral() { return false; }

void CEffectCommand::ReportEngineError(int engineResult) {
  UINT cause = 0;
  switch (engineResult) {
    case FX_NO_MEMORY:
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
      return;
    case FX_EMPTY_MAPPING: cause = FX_STR_EMPTY_MAPPING; break;
    case FX_NO_MASKS: cause = FX_STR_MASKS_MISSING; break;
    case FX_LOCK_FAILED: cause = FX_STR_TILE_LOCK; break;
    // Cancelling and unknown results end without a message.
    default: return;
  }
  FrameError(ResLoadString(cause));
}

int CEffectCommand::StepResult(int engineResult) {
  if (engineResult == FX_DONE) return EFFECT_DONE;
  ReportEngineError(engineResult);
  // Memory is reported once, above: the step fails without a second report.
  return engineResult == FX_CANCELLED ? EFFECT_CANCELLED : EFFECT_FAILED;
}

int CEffectCommand::Do() {
  DocRecord* record = Record();
  DrawContext* ctx = CtxCreate();
  if (!ctx) return EndDo(EFFECT_NO_MEMORY);
  // Stays in force when the undo data cannot be kept: the effect is then not applied at all.
  int result = EFFECT_FAILED;
  if (MakeAreaUndo(nullptr, workRect)) {
    // In-place work does not use the work mask.
    if (workMask && !asked) {
      ImgFree(workMask);
      workMask = nullptr;
    }
    // Each edited object gets an equal share, 25 for four of them. The lower limit of 1 covers a
    // document whose only work is a floating object.
    EffectProgressBegin(ctx, record, 100.0 / std::max(1, DocCountEditable(record)));
    result = BeginApply();
    if (result == EFFECT_DONE) {
      DocDisplayState* state = record->displayState;
      ImageHeader* bitmap = nullptr;
      RectL clip;
      // With no edit target in the work rect the loop is skipped and the result of BeginApply,
      // EFFECT_DONE, stands.
      for (bool more = DocFirstEditTarget(&bitmap, &clip, state, ctx, &workRect); more;
           more = DocNextEditTarget(&bitmap, &clip, state, ctx)) {
        EffectTarget target = {bitmap, clip, clip, WholeOf(bitmap), bitmap, clip, {}, 0, {}, 0};
        result = ApplyToTarget(ctx, &target);
        if (result != EFFECT_DONE) break;
        DocAdvanceProgress(record, DocGetProgressSpan(record));
      }
      DocEndEditTargets(state, ctx);
    }
    EndApply();
    EffectProgressEnd(ctx);
  }
  CtxFree(ctx);
  return EndDo(result);
}

int CEffectCommand::ApplyToTarget(DrawContext* ctx, EffectTarget* target) {
  // An effect that does not override this method must have built `desc` by now, for instance in
  // BeginApply.
  if (!desc) return EFFECT_FAILED;
  DocRecord* record = Record();
  FxProgress progress;
  // The document's selection lies over the document's own bitmaps; any other image worked in
  // place (a preview's copy, a palette's row) is worked whole.
  const ObjectNode* node = EffectNodeOfBitmap(record, target->source);
  // The masked way needs all three: work in place, a bitmap of the document's own, and a document
  // mask. Anything else goes to the engine in one call.
  if (target->source != target->destination || !node || !record->mask) {
    DocSetProgressSpan(record, std::floor(DocGetProgressSpan(record)));
    return StepResult(FxRun(target->destination, target->source, &target->destinationRect,
                            &target->sourceRect, &target->bounds, desc,
                            EffectEngineProgress(ctx, record, &progress)));
  }
  // Through the document mask: tile by tile in a scratch block that carries the mask placed
  // for the tile when it goes back, so that only masked pixels change.
  ImageHeader* source = target->source;
  const RectL& bounds = target->bounds;
  // An image without tiles counts as one tile of its full size. The scratch block is no larger
  // than the bounds: 100 columns with tiles of 256 need only 100.
  const int32_t tileW = source->tileWidth > 0 ? source->tileWidth : source->width;
  const int32_t tileH = source->tileHeight > 0 ? source->tileHeight : source->height;
  ImageHeader* scratch = ImgCreate(source->type, std::min(RectWidth(bounds), tileW),
                                   std::min(RectHeight(bounds), tileH), source->resolutionX,
                                   source->resolutionY, IMG_STORE_STRIP, nullptr, nullptr);
  if (!scratch) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return EFFECT_FAILED;
  }
  const RectL nodeRect = node->rect;
  const double base = DocGetProgressBase(record), span = DocGetProgressSpan(record);
  TileIter walk;
  TileIterInit(&walk);
  const int32_t tiles = TileIterFirstFn(&walk, source, &bounds, nullptr) ? TileIterCount(&walk) : 0;
  // A span of 40 over 8 tiles gives 5 for each; the lower limit of 1 avoids a division by zero
  // when no tile is met.
  DocSetProgressSpan(record, span / std::max(tiles, 1));
  int result = EFFECT_DONE;
  for (int32_t i = 0; i < tiles && result == EFFECT_DONE; ++i) {
    // The iterator already stands on the first tile after TileIterFirstFn, so it moves on only
    // from the second round.
    if (i > 0 && !TileIterNext(&walk)) break;
    const RectL part = walk.currentRect;
    const int32_t w = RectWidth(part), h = RectHeight(part);
    // Rows count upwards and the edges are inclusive: a part of 64 by 32 gives {0, 31, 63, 0}. A
    // part smaller than the scratch block thus keeps the kernel off pixels left from an earlier
    // tile.
    const RectL local = {0, h - 1, w - 1, 0};
    ImgComposite(nullptr, scratch, 0, 0, w, h, nullptr, source, part.x0, part.bottom, w, h,
                 nullptr, 0);
    // The kernel sees this tile alone, so a pixel's result cannot draw on neighbours across the
    // tile's edge.
    result = StepResult(FxRun(scratch, scratch, &local, &local, &local, desc,
                              EffectEngineProgress(ctx, record, &progress)));
    // Leaves before the copy back, so the failed tile stays unwritten. Tiles already written are
    // restored by FinishUndo.
    if (result != EFFECT_DONE) break;
    const RectL at = MaskPlacement(record->mask, nodeRect, part.x0, part.bottom);
    ImgSetMask(nullptr, nullptr, scratch, record->mask, &at);
    const int copied =
        ImgComposite(nullptr, source, part.x0, part.bottom, w, h, nullptr, scratch, 0, 0, w, h,
                     nullptr, COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK | COMP_PLAIN);
    // Taken off before the block is filled again or freed, because the mask belongs to the
    // document.
    ImgSetMask(nullptr, nullptr, scratch, nullptr, nullptr);
    if (!copied) result = EFFECT_FAILED;
    DocAdvanceProgress(record, DocGetProgressSpan(record));
  }
  TileIterEnd(&walk);
  ImgFree(scratch);
  // The phase is left as the caller set it.
  DocSetProgressBase(record, base);
  DocSetProgressSpan(record, span);
  return result;
}
