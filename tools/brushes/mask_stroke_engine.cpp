/*
 * Paints the mask value into the document's mask, dab by dab, and keeps the outline on screen in
 * step. The start of a stroke readies the mask and sets m_ready, without which dabs are ignored.
 * In the exclusive mode it also sets up two working images, and their presence selects the other
 * way of painting. Dabs add to both the dirty rect, used for refreshes during the stroke, and the
 * stroke rect, reported at its end.
 */
#include "tools/brushes/mask_stroke_engine.h"

#include "document/commands/mask_commands.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/mask_edit.h"
#include "foundation/report.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/paint_region.h"
#include "tools/tool_base.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CMaskStrokeEngine, CStrokeEngine)

namespace {

CImageDocument* OwnerDocument(CToolBase* owner) {
  return owner && owner->ToolView() ? owner->ToolView()->GetImageDocument() : nullptr;
}

CImageView* OwnerView(CToolBase* owner) {
  CImageDocument* doc = OwnerDocument(owner);
  return doc ? DocHooksOf().activeView(doc) : nullptr;
}

}  // namespace

void CMaskStrokeEngine::BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) {
  CStrokeEngine::BeginStroke(tool, source, target);
  // An empty rect, which the first dab replaces instead of joining.
  m_strokeRect = {0, -1, -1, 0};
  int merge = 0;
  m_ready = target && DocPrepareMaskRect(target, &m_maskValue, &merge, &m_maskRect);
  // The new mode redraws the whole of the earlier mask's bounds, because later refreshes reach no
  // further than the dirty rect of the dabs.
  if (m_ready && DocHooksOf().maskMode() == MASK_MODE_NEW)
    DocRedrawMask(OwnerView(m_owner), target, &m_maskRect, 0);
  if (m_ready && DocHooksOf().maskMode() == MASK_MODE_EXCLUSIVE) {
    // Dabs overlap: toggled one by one they would toggle each other back. The stroke's
    // coverage is gathered apart and toggles the mask as it was when the stroke began.
    m_startMask = ImgDuplicate(target->mask);
    m_coverage = ImageNewFilled(IMG_MASK8, target->mask->width, target->mask->height, 0);
    // The exclusive mode needs both images; if either is missing, both are freed and the stroke
    // paints nothing.
    if (!m_startMask || !m_coverage) {
      FreeExclusive();
      m_ready = 0;
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    }
  }
}

void CMaskStrokeEngine::FreeExclusive() {
  ImgFree(m_startMask);
  ImgFree(m_coverage);
  m_startMask = m_coverage = nullptr;
}

void CMaskStrokeEngine::PaintDab(POINT, const RectL&, POINT, const RectL& targetRect,
                                 ImageHeader* mask, const RectL& maskRect, int) {
  if (!m_ready || !m_target || !m_target->mask || !m_ctx) return;
  const int32_t w = RectWidth(maskRect), h = RectHeight(maskRect);
  const int32_t x = targetRect.x0, y = targetRect.bottom;
  if (m_coverage) {
    ImgPaintColorMasked(m_ctx, m_coverage, x, y, w, h, mask, maskRect.x0, maskRect.bottom,
                        &m_maskValue);
    // The dab's rect is put back to the starting mask before the whole coverage is applied. A
    // pixel that starts at 255 under coverage 255 becomes 0, and a second dab over it gives 0
    // again, not 255.
    ImgCompositeOp(m_ctx, m_target->mask, x, y, w, h, m_startMask, x, y, w, h,
                   MERGE_NORMAL | COMP_IGNORE_MASK);
    ImgCompositeOp(m_ctx, m_target->mask, x, y, w, h, m_coverage, x, y, w, h,
                   MERGE_XOR | COMP_IGNORE_MASK);
  } else {
    ImgPaintColorMasked(m_ctx, m_target->mask, x, y, w, h, mask, maskRect.x0, maskRect.bottom,
                        &m_maskValue);
  }
  AddDirty(targetRect);
  if (RectIsEmpty(&m_strokeRect))
    m_strokeRect = targetRect;
  else
    RectUnion(&m_strokeRect, &m_strokeRect, &targetRect);
}

void CMaskStrokeEngine::RefreshViews() {
  CImageDocument* doc = OwnerDocument(m_owner);
  // While the document is busy the dirty rect is left as it is, so a later refresh can still draw
  // it.
  if (!m_dirty || !doc || doc->IsBusy()) return;
  DocRedrawMask(OwnerView(m_owner), m_target, &m_dirtyRect, 0);
  InvalidateDirty();
}

void CMaskStrokeEngine::EndStroke() {
  CStrokeEngine::EndStroke();
  if (m_ready) ViewMaskChanged(OwnerView(m_owner), &m_strokeRect, &m_maskRect);
  // Coverage left behind would send the next stroke's dabs down the exclusive path, whatever its
  // mode.
  FreeExclusive();
  m_ready = 0;
}
