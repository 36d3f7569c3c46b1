/*
 * Fills the edit area, cut to the mask, with a fill or a plain colour, if wanted through a
 * transparency image. AskParameters gets the block from the sheet and ChooseFill puts a fill into
 * the context; Prepare supplies what is still lacking, and Do renders and lays the result into the
 * targets. The context carries the fill, ownsFill tells whether this command frees it, and
 * block.fill only points at the same fill. The transparency image in the block is freed by the
 * destructor.
 */
#include "document/commands/fill_command.h"

#include <algorithm>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/apply_masked.h"
#include "document/commands/rect_undo.h"
#include "document/commands/record_selection.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/box_fill.h"
#include "raster/fills/fill_access.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/rect.h"

IMPLEMENT_DYNAMIC(CFillCommand, CImageCommand)

int FillTransparencyLevel(int32_t percent) { return (100 - std::clamp(percent, 0, 100)) * 255 / 100; }

// False means there is nothing to fill: no edit bounds, or a mask that misses them. The area is to
// be used only on true.
bool FillArea(RectL* area, const DocRecord* record) {
  if (!DocEditBounds(area, record)) return false;
  return !record->mask || RectIntersect(area, area, &record->maskBounds);
}

CFillCommand::CFillCommand(CImageDocument* doc, CView* fillView) : CImageCommand(doc), view(fillView) {
  block.words[FILL_WORD_SOURCE] = FILL_SOURCE_CURRENT;
  block.words[FILL_WORD_MERGE] = 6350;
  block.words[FILL_WORD_END] = 100;
  context = CtxCreate();
  // CtxSetFill hands back the fill it replaces, so the one the new context came with is freed and
  // the context starts empty.
  if (context) ImgFillFree(CtxSetFill(context, nullptr));
}

CFillCommand::~CFillCommand() {
  ImgFree(block.textureImage);
  if (context) {
    // The fill is taken out before the context is freed, and freed only if this command owns it.
    FillRec* fill = CtxSetFill(context, nullptr);
    if (ownsFill) ImgFillFree(fill);
    CtxFree(context);
  }
}

bool CFillCommand::MaskMeetsEditBounds() const {
  const DocRecord* record = document->record;
  // No mask, flag 2 or a node mask on the first object skips the comparison. True is therefore no
  // promise of an area, and Do tests again through FillArea.
  if (!record->mask || (document->objectModeFlags & 2) ||
      (record->objects && record->objects->nodeMask))
    return true;
  RectL bounds, meet;
  return DocEditBounds(&bounds, record) && RectIntersect(&meet, &bounds, &record->maskBounds);
}

bool CFillCommand::AskParameters() {
  if (!document || !document->record) return false;
  if (!MaskMeetsEditBounds()) {
    if (DocIsIdle(document->record)) DocHooksOf().frameWarning(ResLoadString(FILL_MASK_OUTSIDE));
    return false;
  }
  if (!DocHooksOf().runFillSheet(document, &block)) return false;
  return ChooseFill();
}

bool CFillCommand::ChooseFill() {
  if (!context) return false;
  // The old fill leaves the context and ownsFill is cleared before a new one is made, so a failure
  // below leaves no freed fill behind for the destructor.
  FillRec* old = CtxSetFill(context, nullptr);
  if (ownsFill) ImgFillFree(old);
  ownsFill = 0;
  // The current fill, copied; the paper colour, the paint colour, or the paint colour while
  // the program has no current fill.
  const int32_t source = block.words[FILL_WORD_SOURCE];
  const FillRec* current = source == FILL_SOURCE_CURRENT ? DocHooksOf().currentFill() : nullptr;
  FillRec* fill = nullptr;
  if (current) {
    fill = ImgFillCopy(current);
  } else {
    ColorRec colour;
    DocHooksOf().getCurrentColor(source == FILL_SOURCE_PAPER ? 0 : 1, &colour);
    fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &colour, nullptr, &colour, &colour, 0, 0, 0, 0,
                         nullptr, nullptr, 0);
  }
  if (!fill) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return false;
  }
  CtxSetFill(context, fill);
  ownsFill = 1;
  block.fill = fill;
  return true;
}

bool CFillCommand::Prepare() {
  if (!document || !document->record) return false;
  // A command that skipped AskParameters has no fill yet and gets one here.
  if (!ownsFill && !ChooseFill()) return false;
  // Taken from the context again, so that the block names the fill that will be drawn, whatever it
  // held before.
  block.fill = CtxGetFill(context);
  // The floating object is merged before the area is measured, so the size test below sees the
  // state that Do will fill.
  if (!MergeFloating()) return false;
  if (block.words[FILL_WORD_TYPE] == FILL_TRANSPARENCY_NONE) return true;
  // The sheet laid its mask out over the area it saw; anything else is made again from the
  // block, as a played block needs.
  RectL area;
  const ImageHeader* mask = block.textureImage;
  if (!FillArea(&area, document->record)) return false;
  // Only the size is compared: for an area of 40 by 30, a 40 by 30 image is kept and a 41 by 30
  // one is made again.
  if (mask && mask->width == RectWidth(area) && mask->height == RectHeight(area)) return true;
  return DocHooksOf().applyFillSheet(document, &block) != 0 && block.textureImage != nullptr;
}

void CFillCommand::Commit() {
  // The merge mode is recorded as an offset, so 6350 goes out as 0 and 6353 as 3. The other ten
  // values follow in the order of FILL_RECORDED_WORDS.
  int32_t v[11] = {block.words[FILL_WORD_MERGE] - 6350};
  for (int i = 0; i < 10; ++i) v[i + 1] = block.words[FILL_RECORDED_WORDS[i]];
  AutoInvoke(&document->recorder, AUTO_ID_EDIT_FILL_SETTINGS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, v[0],
             v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
  // The fill selection is recorded between the settings and the call that runs the fill, so a
  // replay has both in place by then.
  if (block.fill) RecordFillSelection(block.fill, document, 0);
  AutoInvoke(&document->recorder, AUTO_ID_EDIT_FILL, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CCommand::Commit();
}

int CFillCommand::Do() {
  DocRecord* record = document->record;
  RectL area;
  if (!FillArea(&area, record)) return 0;
  const int32_t w = RectWidth(area), h = RectHeight(area);
  if (ReleaseUndo()) {
    // The fill reaches under the objects' soft edges, so each target's own pixels are kept.
    undoRecord = new (std::nothrow)
        CRectUndo(document, nullptr, FILL_UNDO_TEXT, area,
                  UNDO_CAPTURE_AREA | UNDO_CAPTURE_ACTIVE_MASK | UNDO_CAPTURE_BY_TARGET, nullptr,
                  nullptr);
    if (!undoRecord) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    // A failure here ends the command before any pixel has changed.
    if (!PrepareUndo()) return 0;
  }
  // The fill, rendered once into an image of the area's size, then laid with the merge mode
  // into every edit target, through the transparency when there is one.
  ImageHeader* image = CreateImageLike(record->objects->bitmap, w, h);
  // The image covers just the area, so the box starts at its own (0, 0); the area places it when
  // it is composited.
  const POINT origin = {0, 0};
  int ok = image && ImgFillBox(context, image, &origin, w, h);
  ImageHeader* transparency =
      block.words[FILL_WORD_TYPE] != FILL_TRANSPARENCY_NONE ? block.textureImage : nullptr;
  // The transparency is only lent to the image as its mask. It is detached again below, also after
  // a failed composite, because the block still owns it when the image is freed.
  if (ok && transparency) ImgSetMask(nullptr, nullptr, image, transparency, nullptr);
  const int code = MergeModeFromStringId(block.words[FILL_WORD_MERGE]);
  if (ok) ok = DocCompositeIntoTargets(record, image, &area, uint32_t(code));
  if (image && transparency) ImgSetMask(nullptr, nullptr, image, nullptr, nullptr);
  ImgFree(image);
  if (!ok) {
    // A cancelled fill returns 0 without an error report.
    if (!DocCheckCancel(record)) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return 0;
  }
  // Reached only on success, so a failed fill does not mark the document modified here.
  DocAddDirtyRect(record, &area);
  DocSetModified(record, 1);
  return 1;
}

void CFillCommand::Done(int value) {
  if (value && document && DocIsIdle(document->record)) document->InvalidateViews(nullptr, 0);
  CImageCommand::Done(value);
}
