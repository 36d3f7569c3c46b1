#include "document/commands/resample_command.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "document/commands/crop_commands.h"
#include "document/commands/swap_undo.h"
#include "document/dialogs/image_size_dialog.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "foundation/units.h"
#include "raster/draw_context.h"

IMPLEMENT_DYNAMIC(CResampleCommand, CWholeImageCommand)

namespace {

constexpr DISPID AUTO_ID_RESAMPLE = 1;
constexpr UINT STR_UNDO_RESAMPLE = 5172;

int32_t DotsPerInch(int32_t resolution) {
  return int32_t(std::lround(UnitConvertInverse(UNIT_INCH, UNIT_KILOMETRE, resolution)));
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
  if (!RunImageSizeDialog(document->record, &asked)) return false;
  resample = {asked.width, asked.height, asked.resolutionX, asked.resolutionY, asked.method};
  return true;
}

void CResampleCommand::ApplyArguments() {
  resample.width = WholeImageScaled(resample.width, document->scaleX);
  resample.height = WholeImageScaled(resample.height, document->scaleY);
}

void CResampleCommand::Commit() {
  WholeImageRecord(document, AUTO_ID_RESAMPLE,
                   {resample.width, resample.height, DotsPerInch(resample.resolutionX),
                    DotsPerInch(resample.resolutionY), resample.smooth});
  CCommand::Commit();
}

void CResampleCommand::PrepareTarget() {
  CtxSetResampleMode(workContext, resample.smooth ? CTX_RESAMPLE_SMOOTH : CTX_RESAMPLE_POINT);
  newWidth = resample.width;
  newHeight = resample.height;
  newResolutionX = resample.resolutionX;
  newResolutionY = resample.resolutionY;
  CWholeImageCommand::PrepareTarget();
}

void CResampleCommand::MapNodeRect(RectL* out, const ObjectNode* node) {
  const double sx = double(newWidth) / sourceRecord->width;
  const double sy = double(newHeight) / sourceRecord->height;
  const RectL& r = node->rect;
  out->x0 = ScaledLength(r.x0, sx);
  out->bottom = ScaledLength(r.bottom, sy);
  out->x1 = out->x0 + std::max(1, ScaledLength(RectWidth(r), sx)) - 1;
  out->top = out->bottom + std::max(1, ScaledLength(RectHeight(r), sy)) - 1;
}

int CResampleCommand::Do() {
  const DocRecord* record = document->record;
  if (resample.width < 1 || resample.height < 1) return 0;
  m_resolutionOnly = resample.width == record->width && resample.height == record->height;
  return m_resolutionOnly ? 1 : CWholeImageCommand::Do();
}

void CResampleCommand::Done(int value) {
  DocRecord* record = document->record;
  if (value && m_resolutionOnly) {
    if (ReleaseUndo()) {
      undoRecord = new (std::nothrow) CResolutionUndo(document, nullptr, undoTextId,
                                                      record->xResolution, record->yResolution);
      if (!undoRecord) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    }
    record->xResolution = resample.resolutionX;
    record->yResolution = resample.resolutionY;
    if (undoRecord) PrepareUndo();
    DocSetModified(record, 1);
  }
  CWholeImageCommand::Done(value);
}
