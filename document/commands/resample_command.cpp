/*
 * Resamples the document to a new size and resolution held in one parameter block. Do chooses
 * between two paths: a changed size runs the base's whole-image step, for which PrepareTarget and
 * MapNodeRect supply the target size, the resample mode and the object rects; an unchanged size
 * builds nothing and leaves Done to set the record's resolution. Both paths pass the asked
 * resolution through KeptResolution, so a finer value in the record is not lost to rounding.
 */
#include "document/commands/resample_command.h"

#include <algorithm>
#include <new>

#include "document/commands/crop_commands.h"
#include "document/commands/swap_undo.h"
#include "document/dialogs/image_size_dialog.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/dots_per_inch.h"
#include "foundation/report.h"
#include "raster/draw_context.h"

IMPLEMENT_DYNAMIC(CResampleCommand, CWholeImageCommand)

namespace {

constexpr DISPID AUTO_ID_RESAMPLE = 1;
constexpr UINT STR_UNDO_RESAMPLE = 5172;

// The resolution asked, unless it is the record's own in whole dots per inch, as the dialog and
// a script give it: the record then keeps its own, which a file may have given finer (3780 dots
// per metre is 96.012 dots per inch), and a recording replays to what the live run left.
int32_t KeptResolution(int32_t asked, int32_t current) {
  // In dots per 1000 m, 96 dots per inch asked is 3779528; a record at 3780000 also shows 96 and
  // keeps its 3780000, while 300 asked would replace it.
  return DotsPerInchOf(asked) == DotsPerInchShown(current) ? current : asked;
}

// A length scaled by a ratio, plus one half, truncated.
int32_t ScaledLength(int32_t value, double ratio) { return int32_t(value * ratio + 0.5); }

}  // namespace

CResampleCommand::CResampleCommand(CImageDocument* doc) : CWholeImageCommand(doc) {
  undoTextId = STR_UNDO_RESAMPLE;
  resample = {newWidth, newHeight, newResolutionX, newResolutionY, 1};
}

bool CResampleCommand::AskParameters() {
  if (!CWholeImageCommand::AskParameters()) return false;
  ImageSizeResult asked = {};
  if (!RunImageSizeDialog(document->record, document->GetUnitX(), &asked)) return false;
  resample = {asked.width, asked.height, asked.resolutionX, asked.resolutionY, asked.method};
  return true;
}

void CResampleCommand::ApplyArguments() {
  resample.width = WholeImageScaled(resample.width, document->scaleX);
  resample.height = WholeImageScaled(resample.height, document->scaleY);
}

void CResampleCommand::Commit() {
  WholeImageRecord(document, AUTO_ID_RESAMPLE,
                   {resample.width, resample.height, DotsPerInchOf(resample.resolutionX),
                    DotsPerInchOf(resample.resolutionY), resample.smooth});
  CCommand::Commit();
}

void CResampleCommand::PrepareTarget() {
  CtxSetResampleMode(workContext, resample.smooth ? CTX_RESAMPLE_SMOOTH : CTX_RESAMPLE_POINT);
  newWidth = resample.width;
  newHeight = resample.height;
  newResolutionX = KeptResolution(resample.resolutionX, document->record->xResolution);
  newResolutionY = KeptResolution(resample.resolutionY, document->record->yResolution);
  CWholeImageCommand::PrepareTarget();
}

void CResampleCommand::MapNodeRect(RectL* out, const ObjectNode* node) {
  const double sx = double(newWidth) / sourceRecord->width;
  const double sy = double(newHeight) / sourceRecord->height;
  const RectL& r = node->rect;
  // Position and size are scaled separately, so objects of equal size stay equal wherever they
  // lie. The ends are inclusive, hence the - 1: at ratio 0.5, x0 1 and width 3 give x0 1, width 2
  // and x1 2.
  out->x0 = ScaledLength(r.x0, sx);
  out->bottom = ScaledLength(r.bottom, sy);
  out->x1 = out->x0 + std::max(1, ScaledLength(RectWidth(r), sx)) - 1;
  out->top = out->bottom + std::max(1, ScaledLength(RectHeight(r), sy)) - 1;
}

int CResampleCommand::Do() {
  const DocRecord* record = document->record;
  if (resample.width < 1 || resample.height < 1) return 0;
  // Done relies on this flag to know that a result of 1 came without a new record.
  m_resolutionOnly = resample.width == record->width && resample.height == record->height;
  return m_resolutionOnly ? 1 : CWholeImageCommand::Do();
}

void CResampleCommand::Done(int value) {
  DocRecord* record = document->record;
  if (value && m_resolutionOnly) {
    // The undo record is given the old resolutions, so it is made before the assignments below
    // overwrite them. When its allocation fails, the error is reported and the new resolution is
    // still set.
    if (ReleaseUndo()) {
      undoRecord = new (std::nothrow) CResolutionUndo(document, nullptr, undoTextId,
                                                      record->xResolution, record->yResolution);
      if (!undoRecord) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    }
    record->xResolution = KeptResolution(resample.resolutionX, record->xResolution);
    record->yResolution = KeptResolution(resample.resolutionY, record->yResolution);
    if (undoRecord) PrepareUndo();
    DocSetModified(record, 1);
  }
  CWholeImageCommand::Done(value);
}
