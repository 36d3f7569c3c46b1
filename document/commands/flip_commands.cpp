/*
 * Turns each image by letting the whole-image base class copy it and then reversing the copy in
 * place. One flag, set at construction, picks the undo text, the recorded call, the turn and the
 * arithmetic for node rects, so these stay in step.
 */
#include "document/commands/flip_commands.h"

#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "raster/composite/flip.h"
#include "raster/image_rec.h"

IMPLEMENT_DYNAMIC(CImageFlipCommand, CWholeImageCommand)
IMPLEMENT_DYNAMIC(CFlipHorizontalCommand, CImageFlipCommand)
IMPLEMENT_DYNAMIC(CFlipVerticalCommand, CImageFlipCommand)

namespace {

constexpr DISPID AUTO_ID_FLIP_VERTICAL = 118;
constexpr DISPID AUTO_ID_MIRROR = 119;
constexpr UINT STR_UNDO_MIRROR = 5176;
constexpr UINT STR_UNDO_FLIP = 5177;

}  // namespace

CImageFlipCommand::CImageFlipCommand(CImageDocument* doc, int vertical)
    : CWholeImageCommand(doc), m_vertical(vertical) {
  undoTextId = vertical ? STR_UNDO_FLIP : STR_UNDO_MIRROR;
}

void CImageFlipCommand::Commit() {
  WholeImageRecord(document, m_vertical ? AUTO_ID_FLIP_VERTICAL : AUTO_ID_MIRROR, {});
  CCommand::Commit();
}

bool CImageFlipCommand::TransformImage(ImageHeader* dst, ImageHeader* src) {
  // The copy takes the first half of the span, the turn the second.
  const double base = DocGetProgressBase(sourceRecord), span = DocGetProgressSpan(sourceRecord);
  // With base 0 and span 100 the copy gets 0 to 50 and the turn 50 to 100; both values are put
  // back below even after a failure.
  DocSetProgressSpan(sourceRecord, span / 2);
  bool done = CWholeImageCommand::TransformImage(dst, src);
  if (done) {
    DocSetProgressBase(sourceRecord, base + span / 2);
    done = (m_vertical ? ImgFlipVertical(workContext, dst, nullptr)
                       : ImgMirrorHorizontal(workContext, dst, nullptr)) != 0;
    if (!done) NoteFailure();
  }
  DocSetProgressBase(sourceRecord, base);
  DocSetProgressSpan(sourceRecord, span);
  return done;
}

void CImageFlipCommand::MapNodeRect(RectL* out, const ObjectNode* node) {
  const RectL& r = node->rect;
  *out = r;
  // Edges are inclusive, hence the -1: at height 100 a rect with bottom 10 and top 29 moves to
  // bottom 70 and top 89, still 20 rows.
  if (m_vertical) {
    out->bottom = sourceRecord->height - 1 - r.top;
    out->top = out->bottom + (r.top - r.bottom);
  } else {
    out->x0 = sourceRecord->width - 1 - r.x1;
    out->x1 = out->x0 + (r.x1 - r.x0);
  }
}
