/*
 * Turns one colour into another across a whole image and offers that as an undoable command. The
 * command's Do first has BeginChange mark the area dirty and keep an undo record, then
 * ColorReplaceApply works on the document's composite and passes the result on to the edit
 * targets. The pixel work is done by ReplaceColors, which reuses the brush dab code by treating
 * each image row as a dab one pixel high. Commit records the two colours before the call itself,
 * so that a playback finds them set.
 */
#include "tools/color_replace_apply.h"

#include <new>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/apply_masked.h"
#include "document/commands/record_selection.h"
#include "document/commands/rect_undo.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/mask_edit.h"
#include "foundation/report.h"
#include "raster/draw_context.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tools/brushes/dab_effects.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CColorFillCommand, CCommand)

namespace {

// Rows count from the bottom, so top is the larger number: an image of 100 x 50 pixels gives {0,
// 49, 99, 0}.
RectL WholeImage(const DocRecord* record) {
  return {0, record->height - 1, record->width - 1, 0};
}

}  // namespace

int ReplaceColors(ImageHeader* image, const ColorRec& paint, const ColorRec& paper,
                  const ToolState* state) {
  const bool paletted8 = image->type == IMG_PALETTED && image->bitsPerPixel == 8 && image->palette;
  if (image->type != IMG_RGB24 && image->type != IMG_CMYK32 && image->type != IMG_GRAY8 &&
      image->type != IMG_MASK8 && image->type != IMG_LAB24 && !paletted8)
    return 0;
  // One row, replaced as a dab whose mask is open everywhere.
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ImageHeader* row = CreateImageLike(image, image->width, 1);
  ImageHeader* mask = ImgCreate(IMG_MASK8, image->width, 1, 0, 0, IMG_STORE_STRIP, &open, nullptr);
  // The row buffer must be in strip storage because one pixel address stands for the whole row in
  // the read and write below.
  int result = row && mask && row->storage == IMG_STORE_STRIP;
  const int32_t stride = int32_t(ImgRowBytesFor(image->width, image->bitsPerPixel));
  for (int32_t y = 0; result && y < image->height; ++y) {
    uint8_t* pixels = ImgPixelAddress(row, 0, 0);
    const ImgReadRequest read = {image, 0, y, image->width, 1, pixels};
    // A row that cannot be read is passed over and keeps its pixels; the loop goes on.
    if (!ImgReadRect(&read)) continue;
    DabColorReplace({row, mask, 0, 0, image->width - 1, 0}, state, paint, paper);
    if (!ImgWriteRect(image, 0, y, image->width, 1, stride, pixels, COMP_PLAIN)) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      result = 0;
    }
  }
  ImgFree(mask);
  ImgFree(row);
  return result;
}

void ColorReplaceApply(CImageDocument* document, DrawContext* ctx) {
  DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr || ctx == nullptr || !DocBuildComposite(record, 1)) return;
  ImageHeader* image = record->composite;
  if (image == nullptr) return;
  ColorRec paint, paper;
  CtxGetForeColor(&paint, ctx);
  CtxGetBackColor(&paper, ctx);
  // Taken before the document is changed; the views are invalidated below only when it was idle at
  // this point.
  const bool idle = DocIsIdle(record);
  // The whole image is processed, not only the composite's mask.
  ImageHeader* kept = nullptr;
  RectL keptRect;
  ImgSetMask(&kept, &keptRect, image, nullptr, nullptr);
  ReplaceColors(image, paint, paper, GetToolState());
  // The mask goes back with its own rect before DocApplyMasked gets the image; the composite would
  // otherwise lose it.
  ImgSetMask(nullptr, nullptr, image, kept, &keptRect);
  const RectL all = WholeImage(record);
  DocApplyMasked(record, image, &all, 0, 0);
  DocAddDirtyRect(record, &all);
  DocAddFlatDirtyRect(record, &all);
  DocSetModified(record, 1);
  if (idle) document->InvalidateViews(&all, 0);
}

CColorFillCommand::CColorFillCommand(CImageDocument* document, CImageView* view)
    : CCommand(document), view(view ? view : document ? DocHooksOf().activeView(document) : nullptr) {}

bool CColorFillCommand::BeginChange() {
  DocRecord* record = document->record;
  RectL rect = WholeImage(record);
  // With a mask both the dirty area and the undo record shrink to its rect.
  if (record->mask) DocGetMaskRect(&rect, record);
  DocAddDirtyRect(record, &rect);
  // Has to run before undoRecord is overwritten below; a refusal ends the change here.
  if (!ReleaseUndo()) return false;
  undoRecord = new (std::nothrow)
      CRectUndo(document, nullptr, COLOR_FILL_UNDO_TEXT, rect, 1, nullptr, nullptr);
  if (undoRecord == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return false;
  }
  return PrepareUndo();
}

int CColorFillCommand::Do() {
  if (document == nullptr || document->record == nullptr) return 0;
  // An undo that could not be kept has been told of: the image stays as it is.
  if (!BeginChange() && IsUndoable()) return 0;
  ColorReplaceApply(document, view ? DocHooksOf().viewContext(view) : nullptr);
  return 1;
}

void CColorFillCommand::Commit() {
  // The current colours, which the views' contexts carry.
  ColorRec paint, paper;
  DocHooksOf().getCurrentColor(1, &paint);
  DocHooksOf().getCurrentColor(0, &paper);
  RecordColorSelection(1, document, &paint, 0);
  RecordColorSelection(0, document, &paper, 0);
  AutoInvoke(&document->recorder, AUTO_ID_COLOR_FILL, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CCommand::Commit();
}
