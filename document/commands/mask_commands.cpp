/*
 * Runs the mask commands as variations of one path: Prepare merges the floating object, Commit
 * records the call with its parameters, Do takes undo data and alters the mask, and Done queues
 * redraws and notices. Border, grow, shrink, feather, blur, spread, threshold and hole filling
 * share one Do and Done and supply their own Operate step. Parameters come from saved settings, a
 * dialog or a script, whose lengths are scaled to the document. The edit mode switch alters no
 * mask pixels and makes no undo record. ViewMaskChanged does the redraws and notices for a change
 * given as an old and a new rect.
 */
#include "document/commands/mask_commands.h"

#include <new>

#include "automation/recording_driver.h"
#include "document/commands/mask_undo.h"
#include "document/commands/object_ids.h"
#include "document/dialogs/mask_dialogs.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/edit_modes.h"
#include "document/mask_edit.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/tool_ids.h"
#include "foundation/report.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/masks/mask_feather.h"
#include "raster/masks/mask_hills.h"
#include "raster/masks/mask_median.h"
#include "raster/masks/mask_region_utils.h"
#include "raster/masks/edge_similarity.h"
#include "raster/runs/mask_rec.h"

IMPLEMENT_DYNAMIC(CMaskAllCommand, CMaskCommand)
IMPLEMENT_DYNAMIC(CMaskInvertCommand, CMaskCommand)
IMPLEMENT_DYNAMIC(CMaskRemoveCommand, CMaskCommand)
IMPLEMENT_DYNAMIC(CMaskShapeCommand, CMaskCommand)
IMPLEMENT_DYNAMIC(CMaskBorderCommand, CMaskShapeCommand)
IMPLEMENT_DYNAMIC(CMaskGrowCommand, CMaskShapeCommand)
IMPLEMENT_DYNAMIC(CMaskShrinkCommand, CMaskGrowCommand)
IMPLEMENT_DYNAMIC(CMaskFeatherCommand, CMaskShapeCommand)
IMPLEMENT_DYNAMIC(CMaskBlurCommand, CMaskShapeCommand)
IMPLEMENT_DYNAMIC(CMaskSeedFillCommand, CMaskShapeCommand)
IMPLEMENT_DYNAMIC(CMaskThresholdCommand, CMaskShapeCommand)
IMPLEMENT_DYNAMIC(CMaskFillHolesCommand, CMaskShapeCommand)
IMPLEMENT_DYNAMIC(CMaskEditModeCommand, CMaskCommand)

namespace {

enum : UINT {
  STR_MASK_ALL = 5155,
  STR_MASK_INVERT = 5186,
  STR_MASK_REMOVE = 5129,
  STR_MASK_BORDER = 5157,
  STR_MASK_GROW = 5162,
  STR_MASK_SHRINK = 5163,
  STR_MASK_FEATHER = 5156,
  STR_MASK_BLUR = 5164,
  STR_MASK_SPREAD = 5182,
  STR_MASK_THRESHOLD = 5145,
  STR_MASK_FILL_HOLES = 5160,
  STR_GROW_CAPTION = 6418,
  STR_SHRINK_CAPTION = 6419,
};
constexpr int32_t FILL_HOLES_THRESHOLD = 128;

// A context that reports to the record's progress over one phase of 100 percent.
DrawContext* ProgressContext(DocRecord* record) {
  DrawContext* ctx = DocNewContext();
  if (!ctx) return nullptr;
  DocSetProgressBase(record, 0);
  DocSetProgressSpan(record, 100);
  DocSetProgressMode(record, 2);
  ctx->progress = DocProgressCallbackPart;
  ctx->progressData = record;
  return ctx;
}

}  // namespace

bool CMaskAllCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && doc->record->editMode != DOC_EDIT_MASK;
}

void CMaskAllCommand::Commit() {
  MaskRecordCall(document, AUTO_ID_MASK_ALL);
  CMaskCommand::Commit();
}

int CMaskAllCommand::Do() {
  DocRecord* record = Record();
  if (!record || record->editMode == DOC_EDIT_MASK) return 0;
  // Comes before DocGetMask and the fill, so that the undo record holds the earlier state. The
  // answer is not tested, as the command also runs when it keeps no undo data.
  MakeMaskUndo(STR_MASK_ALL, false);
  // Read before DocGetMask, which can make the mask; afterwards a new mask could no longer be told
  // from an old one.
  const bool made = record->mask == nullptr;
  ImageHeader* mask = DocGetMask(record, 0, 0);
  if (!mask || !ImgFill(mask, 255)) return 0;
  if (made) DocMaskChanged(record);
  DocSetModified(record, 1);
  return 1;
}

void CMaskAllCommand::Done(int value) {
  DocRecord* record = Record();
  QueueMaskRedraw(view, record, nullptr, 0);
  if (DocIsIdle(record)) {
    MaskTellChanged(record);
    if (DocHooksOf().currentToolId() == TOOL_PATH_EDIT) DocHooksOf().notifyPanels1233();
  }
  CCommand::Done(value);
  FlushRefreshes();
}

void CMaskInvertCommand::Commit() {
  MaskRecordCall(document, AUTO_ID_MASK_INVERT);
  CMaskCommand::Commit();
}

// Makes the undo record for Do. Inverting twice gives the mask back (200 becomes 55 and then 200
// again), so a CMaskInvertUndo stands in for the CMaskUndo of MakeMaskUndo, and PrepareUndo is not
// called.
bool CMaskInvertCommand::BeginChange() {
  if (!ReleaseUndo()) return false;
  undoRecord = new (std::nothrow) CMaskInvertUndo(document, nullptr, STR_MASK_INVERT);
  if (!undoRecord) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return false;
  }
  return true;
}

int CMaskInvertCommand::Do() {
  DocRecord* record = Record();
  if (!record || !record->mask) return 0;
  BeginChange();
  DrawContext* ctx = ProgressContext(record);
  if (!ctx) return 0;
  const int done = DocInvertImage(ctx, record->mask);
  ctx->progress = nullptr;
  CtxFree(ctx);
  // A cancelled run fails in the same way as a real error but is the user's choice, so it is not
  // reported.
  if (!done) {
    if (!DocCheckCancel(record)) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  DocMaskAreaChanged(record, nullptr);
  DocSetModified(record, 1);
  return 1;
}

void CMaskInvertCommand::Done(int value) {
  DocRecord* record = Record();
  QueueMaskRedraw(view, record, nullptr, 0);
  // The redraw runs here, before an empty mask may be removed below and before the base Done.
  FlushRefreshes();
  if (value && record && record->mask && RectIsEmpty(&record->maskBounds)) {
    // Nothing is left masked: the mask goes, uncommitted and without undo data.
    auto* remove = new (std::nothrow) CMaskRemoveCommand(document, view);
    if (!remove) {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    } else if (!remove->Run(0)) {
      // Deleted here only when Run answered false; after a success the object is no longer this
      // method's to free.
      delete remove;
    }
  }
  MaskTellChanged(record);
  CImageCommand::Done(value);
}

void CMaskRemoveCommand::Commit() {
  MaskRecordCall(document, AUTO_ID_MASK_REMOVE);
  CMaskCommand::Commit();
}

// Done still reads maskBounds as the area to redraw, so the bounds must outlast this method
// although the mask leaves the record.
int CMaskRemoveCommand::Do() {
  DocRecord* record = Record();
  if (!record || !record->mask) return 0;
  MakeMaskUndo(STR_MASK_REMOVE, false);
  // Read before the mask is parked, since Done needs the display mode that held while the mask was
  // there.
  wholeView = (DocGetDisplayMode(record) & DOC_SHOW_MASK) ? 1 : 0;
  DocParkMask(record);
  DocMaskChanged(record);
  return 1;
}

void CMaskRemoveCommand::Done(int value) {
  DocRecord* record = Record();
  if (value && record) {
    const RectL bounds = record->maskBounds;
    QueueMaskRedraw(view, record, &bounds, 0);
    DocSetModified(record, 1);
    if (DocIsIdle(record)) {
      QueueViewInvalidate(view, wholeView ? nullptr : &bounds, 0);
      MaskTellChanged(record);
      DocHooksOf().notifyPanels1233();
    }
    // The empty rect: edges are inclusive, so its width is -1 - 0 + 1 = 0.
    record->maskBounds = {0, 0, -1, 0};
  }
  CCommand::Done(value);
  FlushRefreshes();
}

CMaskShapeCommand::CMaskShapeCommand(CImageDocument* doc, CImageView* target, UINT textId)
    : CMaskCommand(doc, target), undoTextId(textId) {}

// The frame around Operate: it refuses a record without a mask, takes the undo data, runs the step
// under a progress context and tells the document the outcome. Operate's answer becomes the
// command's own, and 0 leaves the document not marked as modified.
int CMaskShapeCommand::Do() {
  DocRecord* record = Record();
  if (!record) return 0;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  if (!record->mask) {
    CtxFree(ctx);
    return 0;
  }
  MakeMaskUndo(undoTextId, false);
  CtxFree(ctx);
  ctx = ProgressContext(record);
  if (!ctx) return 0;
  const int done = Operate(ctx, record);
  ctx->progress = nullptr;
  // Also done after a failed Operate, which may have written part of the mask before it stopped.
  DocMaskAreaChanged(record, nullptr);
  CtxFree(ctx);
  if (done) DocSetModified(record, 1);
  return done;
}

void CMaskShapeCommand::Done(int value) {
  DocRecord* record = Record();
  QueueMaskRedraw(view, record, RedrawRect(), 0);
  if (value) MaskTellChanged(record);
  CImageCommand::Done(value);
  FlushRefreshes();
}

CMaskBorderCommand::CMaskBorderCommand(CImageDocument* doc, CImageView* target)
    : CMaskShapeCommand(doc, target, STR_MASK_BORDER) {}

void CMaskBorderCommand::LoadSettings() {
  width = MaskSettingLoad(MASK_KEY_BORDER_WIDTH);
  kind = MaskSettingLoad(MASK_KEY_BORDER_KIND);
}

bool CMaskBorderCommand::AskParameters() { return MaskBorderDialog(&width, &kind) != 0; }

// A script's width is scaled to the document, while kind is a choice and stays: 20 with factors
// 0.5 and 0.8 becomes 10.
void CMaskBorderCommand::ApplyArguments() { width = MaskScaledLength(document, width); }

void CMaskBorderCommand::Commit() {
  // The VTS_I4 entries must match the variadic arguments in number, type and order, because the
  // compiler does not check them.
  AutoInvoke(&document->recorder, AUTO_ID_MASK_BORDER, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, width, kind);
  CMaskShapeCommand::Commit();
}

void CMaskBorderCommand::SaveSettings() {
  MaskSettingSave(MASK_KEY_BORDER_WIDTH, width);
  MaskSettingSave(MASK_KEY_BORDER_KIND, kind);
}

int CMaskBorderCommand::Operate(DrawContext* ctx, DocRecord* record) {
  // Null both without an outline and when the conversion fails; the two are reported alike, and
  // the border step is not run.
  MaskRec* outline = record->maskOutline ? MaskRecFromImage(record->maskOutline) : nullptr;
  if (!outline) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  const int done = ImgMaskBorder(ctx, record->mask, outline, width, kind);
  MaskRecFree(outline);
  if (!done && !DocCheckCancel(record))
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  return done;
}

// One class serves both directions: shrink picks the undo text, the dialog caption, the recorded
// id and the operation.
CMaskGrowCommand::CMaskGrowCommand(CImageDocument* doc, CImageView* target, int shrinks)
    : CMaskShapeCommand(doc, target, shrinks ? STR_MASK_SHRINK : STR_MASK_GROW), shrink(shrinks) {}

void CMaskGrowCommand::LoadSettings() { distance = MaskSettingLoad(MASK_KEY_DISTANCE); }

bool CMaskGrowCommand::AskParameters() {
  // This dialog answers 0 for accepted, the reverse of the other parameter dialogs here, which
  // answer nonzero.
  return RunMaskAmountDialog(shrink ? STR_SHRINK_CAPTION : STR_GROW_CAPTION, &distance) == 0;
}

void CMaskGrowCommand::ApplyArguments() { distance = MaskScaledLength(document, distance); }

void CMaskGrowCommand::Commit() {
  AutoInvoke(&document->recorder, shrink ? AUTO_ID_MASK_SHRINK : AUTO_ID_MASK_GROW,
             DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, distance);
  CMaskShapeCommand::Commit();
}

void CMaskGrowCommand::SaveSettings() { MaskSettingSave(MASK_KEY_DISTANCE, distance); }

int CMaskGrowCommand::Operate(DrawContext* ctx, DocRecord* record) {
  return shrink ? ImgMaskShrinkRows(ctx, record->mask, distance)
                : ImgMaskSpreadRows(ctx, record->mask, distance);
}

CMaskFeatherCommand::CMaskFeatherCommand(CImageDocument* doc, CImageView* target)
    : CMaskShapeCommand(doc, target, STR_MASK_FEATHER) {}

void CMaskFeatherCommand::LoadSettings() {
  amount = MaskSettingLoad(MASK_KEY_FEATHER_AMOUNT);
  mode = MaskSettingLoad(MASK_KEY_FEATHER_MODE);
  flag = MaskSettingLoad(MASK_KEY_FEATHER_FLAG);
}

bool CMaskFeatherCommand::AskParameters() { return MaskFeatherDialog(&amount, &mode, &flag) != 0; }

void CMaskFeatherCommand::ApplyArguments() { amount = MaskScaledLength(document, amount); }

void CMaskFeatherCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_FEATHER, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4, amount, mode, flag);
  CMaskShapeCommand::Commit();
}

void CMaskFeatherCommand::SaveSettings() {
  MaskSettingSave(MASK_KEY_FEATHER_AMOUNT, amount);
  MaskSettingSave(MASK_KEY_FEATHER_MODE, mode);
  MaskSettingSave(MASK_KEY_FEATHER_FLAG, flag);
}

int CMaskFeatherCommand::Operate(DrawContext* ctx, DocRecord* record) {
  const RectL bounds = record->maskBounds;
  return ImgFeatherMask(ctx, record->mask, amount, mode, flag, 0, &bounds);
}

CMaskBlurCommand::CMaskBlurCommand(CImageDocument* doc, CImageView* target)
    : CMaskShapeCommand(doc, target, STR_MASK_BLUR) {}

void CMaskBlurCommand::LoadSettings() { radius = MaskSettingLoad(MASK_KEY_BLUR_RADIUS); }

bool CMaskBlurCommand::AskParameters() { return MaskNumberDialog(DLG_MASK_BLUR, &radius) != 0; }

void CMaskBlurCommand::ApplyArguments() { radius = MaskScaledLength(document, radius); }

void CMaskBlurCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_BLUR, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4,
             radius);
  CMaskShapeCommand::Commit();
}

void CMaskBlurCommand::SaveSettings() { MaskSettingSave(MASK_KEY_BLUR_RADIUS, radius); }

int CMaskBlurCommand::Operate(DrawContext* ctx, DocRecord* record) {
  return ImgMaskMedian(ctx, record->mask, radius);
}

CMaskSeedFillCommand::CMaskSeedFillCommand(CImageDocument* doc, CImageView* target)
    : CMaskShapeCommand(doc, target, STR_MASK_SPREAD) {}

void CMaskSeedFillCommand::LoadSettings() {
  tolerance = MaskSettingLoad(MASK_KEY_SPREAD_TOLERANCE);
}

bool CMaskSeedFillCommand::AskParameters() {
  return MaskNumberDialog(DLG_MASK_SPREAD, &tolerance) != 0;
}

void CMaskSeedFillCommand::Commit() {
  // The tolerance is a percentage and not a length, so unlike a width or radius it does not go
  // through MaskScaledLength.
  AutoInvoke(&document->recorder, AUTO_ID_MASK_SPREAD, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4,
             tolerance);
  CMaskShapeCommand::Commit();
}

void CMaskSeedFillCommand::SaveSettings() {
  MaskSettingSave(MASK_KEY_SPREAD_TOLERANCE, tolerance);
}

int CMaskSeedFillCommand::Operate(DrawContext* ctx, DocRecord* record) {
  // The colours come from the first entry of the record's objects, not from the composite. With no
  // image to read, the mask stays as it is.
  ImageHeader* shown = DocNodeShownImage(record, record->objects);
  if (!shown) return 0;
  // Turns percent into the 0 to 255 scale: 20 gives 20 * 255 / 100 = 51. Multiplying first
  // matters, as 20 / 100 is 0 in integers.
  return ImgMaskEdgeSimilarity(ctx, record->mask, nullptr, shown, 0, 0, record->width,
                               record->height, tolerance * 255 / 100);
}

CMaskThresholdCommand::CMaskThresholdCommand(CImageDocument* doc, CImageView* target)
    : CMaskShapeCommand(doc, target, STR_MASK_THRESHOLD) {}

void CMaskThresholdCommand::LoadSettings() { level = MaskSettingLoad(MASK_KEY_THRESHOLD_LEVEL); }

bool CMaskThresholdCommand::AskParameters() {
  return MaskNumberDialog(DLG_MASK_THRESHOLD, &level) != 0;
}

void CMaskThresholdCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_THRESHOLD, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4, level);
  CMaskShapeCommand::Commit();
}

void CMaskThresholdCommand::SaveSettings() { MaskSettingSave(MASK_KEY_THRESHOLD_LEVEL, level); }

int CMaskThresholdCommand::Operate(DrawContext* ctx, DocRecord* record) {
  rect = record->maskBounds;
  // Empty bounds leave nothing to threshold, and answering 0 keeps the document from being marked
  // as modified.
  if (RectIsEmpty(&rect)) return 0;
  return ImgMaskThresholdRect(ctx, record->mask, rect.x0, rect.bottom, RectWidth(rect),
                              RectHeight(rect), level);
}

CMaskFillHolesCommand::CMaskFillHolesCommand(CImageDocument* doc, CImageView* target)
    : CMaskShapeCommand(doc, target, STR_MASK_FILL_HOLES) {}

void CMaskFillHolesCommand::Commit() {
  MaskRecordCall(document, AUTO_ID_MASK_FILL_HOLES);
  CMaskShapeCommand::Commit();
}

int CMaskFillHolesCommand::Operate(DrawContext* ctx, DocRecord* record) {
  return ImgMaskFillHoles(ctx, record->mask, FILL_HOLES_THRESHOLD);
}

// The parameter target is the view and hides the member target, which is the edit mode wanted and
// gets its value from `mode`.
CMaskEditModeCommand::CMaskEditModeCommand(CImageDocument* doc, CImageView* target,
                                           int32_t mode)
    : CMaskCommand(doc, target), target(mode) {}

bool CMaskEditModeCommand::Prepare() {
  DocRecord* record = Record();
  if (!record) return false;
  const int current = DocGetEditMode(record);
  // 0 asks for a toggle: from mask editing to image editing, from another mode to mask editing.
  if (target == 0) target = current == DOC_EDIT_MASK ? DOC_EDIT_IMAGE : DOC_EDIT_MASK;
  // Tested before the base Prepare, so a switch to the present mode ends without merging the
  // floating object.
  if (target == current) return false;
  return CMaskCommand::Prepare();
}

void CMaskEditModeCommand::Commit() {
  // Records target as it stands: the mode Prepare settled on, or 0 for a toggle once Done has
  // cleared it.
  AutoInvoke(&document->recorder, AUTO_ID_MASK_EDIT_MODE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4, target);
  CMaskCommand::Commit();
}

int CMaskEditModeCommand::Do() {
  DocRecord* record = Record();
  if (!record) return 0;
  if (DocGetEditMode(record) != target && !DocSetEditMode(record, target)) return 0;
  return 1;
}

void CMaskEditModeCommand::Done(int value) {
  // Back to 0, so that preparing this object again toggles the mode.
  target = 0;
  DocRecord* record = Record();
  if (DocIsIdle(record)) {
    QueueViewInvalidate(view, nullptr, 0);
    // What the document is edited as changed: the colour panel shows greys while the mask is.
    ShellHooksOf().notifyPanels(PANEL_DOCUMENT_CHANGED, 0);
    MaskTellChanged(record);
    document->panelsStale = 1;
  }
  CCommand::Done(value);
  FlushRefreshes();
}

// Brings the screen, the record and the panels up to date after a view's mask changed from oldRect
// to newRect; a null rect counts as empty. While the record is busy its mask state is still
// updated, but the panels are not told.
void ViewMaskChanged(CImageView* view, const RectL* newRect, const RectL* oldRect) {
  if (!view) return;
  DocRecord* record = DocHooksOf().viewRecord(view);
  if (!record) return;
  const bool idle = DocIsIdle(record) != 0;
  // Redraws go to the record's active view, which need not be the view passed in; the target is
  // null while the record is busy.
  CImageView* redraw = idle ? DocGetActiveView(record) : nullptr;
  const bool oldEmpty = !oldRect || RectIsEmpty(oldRect);
  const bool newEmpty = !newRect || RectIsEmpty(newRect);
  // The old area gets its own redraw when a new mask replaces it or the pick tool is in use;
  // otherwise just the new area is redrawn.
  if ((DocHooksOf().maskMode() == MASK_MODE_NEW ||
       DocHooksOf().currentToolId() == TOOL_MASK_PICK) && !oldEmpty) {
    DocRedrawMask(redraw, record, oldRect, 0);
  }
  if (!newEmpty) DocRedrawMask(redraw, record, newRect, 0);
  // An empty mask is removed through the command, as after an invert; a record without a mask
  // takes the other branch.
  if (record->mask && RectIsEmpty(&record->maskBounds)) {
    auto* remove = new (std::nothrow) CMaskRemoveCommand(record->document, view);
    if (!remove) {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    } else if (!remove->Run(0)) {
      delete remove;
    }
  } else {
    // The changed area is the box around both rects: x 10 to 19 and 30 to 39 give 10 to 39. Two
    // empty rects leave it empty.
    RectL both = newEmpty ? RectL{0, 0, -1, 0} : *newRect;
    if (!oldEmpty) RectUnion(&both, &both, oldRect);
    DocMaskAreaChanged(record, &both);
  }
  if (!idle) return;
  ShellHooksOf().maskChanged();
  // The last notice goes out only when both the old and the new area hold something.
  if (oldEmpty || newEmpty) return;
  DocHooksOf().notifyPanels1233();
}
