#include "tools/brushes/mask_stroke_engine.h"

#include "document/commands/mask_commands.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/mask_edit.h"
#include "raster/draw_context.h"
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
  m_strokeRect = {0, -1, -1, 0};
  int merge = 0;
  m_ready = target && DocPrepareMaskRect(target, &m_maskValue, &merge, &m_maskRect);
  if (m_ready && DocHooksOf().maskMode() == MASK_MODE_NEW)
    DocRedrawMask(OwnerView(m_owner), target, &m_maskRect, 0);
}

void CMaskStrokeEngine::PaintDab(POINT, const RectL&, POINT, const RectL& targetRect,
                                 ImageHeader* mask, const RectL& maskRect, int) {
  if (!m_ready || !m_target || !m_target->mask || !m_ctx) return;
  if (DocHooksOf().maskMode() == MASK_MODE_EXCLUSIVE) CtxSetMergeMode(m_ctx, MERGE_XOR);
  ImgPaintColorMasked(m_ctx, m_target->mask, targetRect.x0, targetRect.bottom,
                      RectWidth(maskRect), RectHeight(maskRect), mask, maskRect.x0,
                      maskRect.bottom, &m_maskValue);
  CtxSetMergeMode(m_ctx, MERGE_NORMAL);
  AddDirty(targetRect);
  if (RectIsEmpty(&m_strokeRect))
    m_strokeRect = targetRect;
  else
    RectUnion(&m_strokeRect, &m_strokeRect, &targetRect);
}

void CMaskStrokeEngine::RefreshViews() {
  CImageDocument* doc = OwnerDocument(m_owner);
  if (!m_dirty || !doc || doc->IsBusy()) return;
  DocRedrawMask(OwnerView(m_owner), m_target, &m_dirtyRect, 0);
  InvalidateDirty();
}

void CMaskStrokeEngine::EndStroke() {
  CStrokeEngine::EndStroke();
  if (m_ready) ViewMaskChanged(OwnerView(m_owner), &m_strokeRect, &m_maskRect);
  m_ready = 0;
}
