#include "tools/brushes/fixed_stroke_engines.h"

#include "document/commands/undo_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/editable.h"
#include "document/selection.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_utils.h"
#include "tools/brushes/dab_paint.h"
#include "tools/tool_base.h"

IMPLEMENT_DYNAMIC(CEraseStrokeEngine, CDabStrokeEngine)
IMPLEMENT_DYNAMIC(CRestoreStrokeEngine, CDabStrokeEngine)

namespace {

inline constexpr uint32_t DAB_COMPOSITE_FLAGS = 0x30000;

// Composites the picture (document-sized, at the origin) into the record's edit targets over
// the dab, through the dab mask.
void CompositeThroughDab(DrawContext* ctx, DocRecord* target, ImageHeader* picture,
                         const RectL& targetRect, ImageHeader* mask, const RectL& maskRect) {
  const int w = RectWidth(maskRect), h = RectHeight(maskRect);
  const RectL area = RectOfBox(targetRect.x0, targetRect.bottom, w, h);
  ImageHeader* previous = nullptr;
  RectL previousRect;
  const RectL placed =
      RectOfBox(area.x0 - maskRect.x0, area.bottom - maskRect.bottom, mask->width, mask->height);
  ImgSetMask(&previous, &previousRect, picture, mask, &placed);
  DocDisplayState free = {};
  free.record = target;
  DocDisplayState* state = target->displayState ? target->displayState : &free;
  ImageHeader* bitmap;
  RectL clip;
  for (int more = DocFirstEditTarget(&bitmap, &clip, state, ctx, &area); more;
       more = DocNextEditTarget(&bitmap, &clip, state, ctx)) {
    const RectL& at = state->iterNode->rect;
    ImgComposite(ctx, bitmap, clip.x0, clip.bottom, RectWidth(clip), RectHeight(clip), nullptr,
                 picture, clip.x0 + at.x0, clip.bottom + at.bottom, RectWidth(clip),
                 RectHeight(clip), nullptr, DAB_COMPOSITE_FLAGS);
  }
  DocEndEditTargets(state, ctx);
  ImgSetMask(nullptr, nullptr, picture, previous, &previousRect);
}

}  // namespace

void CEraseStrokeEngine::PaintDab(POINT, const RectL&, POINT, const RectL& targetRect,
                                  ImageHeader* mask, const RectL& maskRect, int) {
  if (m_target == nullptr) return;
  MarkChanged(targetRect);
  if (ObjectNode* node = DocActiveObjectNode(m_target)) {
    // The dab takes the object's pixels away: its mask loses the dab's coverage.
    ImgMergeRect(nullptr, node->nodeMask, targetRect.x0 - node->rect.x0,
                 targetRect.bottom - node->rect.bottom, mask, maskRect.x0, maskRect.bottom,
                 RectWidth(maskRect), RectHeight(maskRect), 1);
    return;
  }
  ColorRec paper = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  if (m_owner && m_owner->m_ctx) CtxGetBackColor(&paper, m_owner->m_ctx);
  DabPaintColour(m_ctx, m_target, paper, targetRect, mask, maskRect);
}

CRestoreStrokeEngine::~CRestoreStrokeEngine() { FreePictures(); }

void CRestoreStrokeEngine::FreePictures() {
  ImgFree(m_savedImage);
  ImgFree(m_savedMask);
  m_savedImage = m_savedMask = nullptr;
}

void CRestoreStrokeEngine::AttachDocument(CImageDocument* document) {
  CDabStrokeEngine::AttachDocument(document);
  FreePictures();
  if (document && document->record) UndoTopCapture(&m_savedImage, &m_savedMask, document->record);
}

void CRestoreStrokeEngine::PaintDab(POINT, const RectL&, POINT, const RectL& targetRect,
                                    ImageHeader* mask, const RectL& maskRect, int) {
  if (!HasPicture() || m_target == nullptr) return;
  MarkChanged(targetRect);
  if (m_savedImage)
    CompositeThroughDab(m_ctx, m_target, m_savedImage, targetRect, mask, maskRect);
  ObjectNode* node = DocActiveObjectNode(m_target);
  if (m_savedMask && node && node->nodeMask) {
    const int w = RectWidth(maskRect), h = RectHeight(maskRect);
    ImageHeader* previous = nullptr;
    RectL previousRect;
    const RectL placed = RectOfBox(targetRect.x0 - maskRect.x0, targetRect.bottom - maskRect.bottom,
                                   mask->width, mask->height);
    ImgSetMask(&previous, &previousRect, m_savedMask, mask, &placed);
    ImgComposite(m_ctx, node->nodeMask, targetRect.x0 - node->rect.x0,
                 targetRect.bottom - node->rect.bottom, w, h, nullptr, m_savedMask, targetRect.x0,
                 targetRect.bottom, w, h, nullptr, DAB_COMPOSITE_FLAGS);
    ImgSetMask(nullptr, nullptr, m_savedMask, previous, &previousRect);
  }
}
