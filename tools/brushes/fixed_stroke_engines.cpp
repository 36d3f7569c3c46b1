/*
 * Paints dabs whose content is fixed before the stroke: the background colour for erasing, or
 * pictures captured from the undo record for restoring. Both engines mark the target rect as
 * changed before they paint, and both treat the active object's mask in the object's own
 * coordinates. The restore engine captures its pictures when a document is attached, and its dabs
 * do nothing if there was none to capture.
 */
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
  // White stands in when there is no tool or context to give a back colour.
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
  // The pictures held before are already freed here, so without a document or record HasPicture
  // turns 0.
  if (document && document->record) UndoTopCapture(&m_savedImage, &m_savedMask, document->record);
}

void CRestoreStrokeEngine::PaintDab(POINT, const RectL&, POINT, const RectL& targetRect,
                                    ImageHeader* mask, const RectL& maskRect, int) {
  if (!HasPicture() || m_target == nullptr) return;
  MarkChanged(targetRect);
  if (m_savedImage)
    DabCompositeImage(m_ctx, m_target, m_savedImage, {0, 0}, targetRect, mask, maskRect,
                      DAB_COMPOSITE_FLAGS);
  ObjectNode* node = DocActiveObjectNode(m_target);
  if (m_savedMask && node && node->nodeMask) {
    const int w = RectWidth(maskRect), h = RectHeight(maskRect);
    ImageHeader* previous = nullptr;
    RectL previousRect;
    // Places the nib in document coordinates, where the saved mask is read: with targetRect.x0 =
    // 50 and maskRect.x0 = 4 its left edge is at 46, so nib column 4 falls on 50.
    const RectL placed = RectOfBox(targetRect.x0 - maskRect.x0, targetRect.bottom - maskRect.bottom,
                                   mask->width, mask->height);
    ImgSetMask(&previous, &previousRect, m_savedMask, mask, &placed);
    ImgComposite(m_ctx, node->nodeMask, targetRect.x0 - node->rect.x0,
                 targetRect.bottom - node->rect.bottom, w, h, nullptr, m_savedMask, targetRect.x0,
                 targetRect.bottom, w, h, nullptr, DAB_COMPOSITE_FLAGS);
    // The nib was attached for this dab alone; the saved mask outlives it and gets its previous
    // mask back.
    ImgSetMask(nullptr, nullptr, m_savedMask, previous, &previousRect);
  }
}
