/*
 * Paints a figure, given as a rect with masks of the same size, into the document, and draws the
 * XOR band of a rectangle or ellipse drag. ReadShapeSettings gathers the settings, and PaintShape
 * colours a temporary image of the rect with them. That image then goes through PaintFigure into
 * the pixels being edited, or through MakeFigureObject and MakeShapeObject into a new object. The
 * record is reached through the attached view, and without a view or a paint context painting
 * returns 0.
 */
#include "tools/shape_tool_base.h"

#include <algorithm>
#include <new>

#include "document/commands/image_undo.h"
#include "document/commands/object_list_undo.h"
#include "document/commands/object_redraw.h"
#include "document/coverage.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/editable.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/box_fill.h"
#include "raster/fills/fill_access.h"
#include "raster/image.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/paint_rect.h"
#include "raster/painting/paint_region.h"
#include "raster/shapes/stroke.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CShapeToolBase, CPaintToolBase)

namespace {

bool BitsImage(const DocRecord* record) {
  return record->objects && record->objects->bitmap && record->objects->bitmap->type == IMG_BITS1;
}

}  // namespace

int ShapeJoinFlags(int joinStyle) {
  switch (std::clamp(joinStyle, JOIN_FIRST, JOIN_LAST)) {
    case JOIN_FIRST: return STROKE_BUTT;
    case JOIN_FIRST + 1: return STROKE_BEVEL;
    case JOIN_FIRST + 2: return STROKE_ROUND;
    default: return STROKE_MITER;
  }
}

CShapeToolBase::CShapeToolBase(int undoTextId, int variant)
    : CPaintToolBase(undoTextId), m_variant(variant) {
  m_usePaintCtx = 1;
}

DocRecord* CShapeToolBase::Record() const { return m_view ? ToolView()->GetRecord() : nullptr; }

// Changes the tool state itself, so ReadShapeSettings later reads the normal mode too. It runs on
// refresh and on attach, as the state and the view come by different calls, and does nothing while
// either is missing.
void CShapeToolBase::ResetMergeMode() {
  const DocRecord* record = Record();
  if (!record || !m_toolState) return;
  if (BitsImage(record) ||
      (record->editMode == DOC_EDIT_IMAGE && record->colorMode == DOC_MODE_PALETTED))
    ToolStateSetMergeModeId(m_toolState, MERGE_NAME_NORMAL);
}

void CShapeToolBase::OnRefresh(ToolState* state) {
  CPaintToolBase::OnRefresh(state);
  m_usePaintCtx = 1;
  ResetMergeMode();
}

int CShapeToolBase::OnApplyState(ToolState* state) {
  const int result = CPaintToolBase::OnApplyState(state);
  m_usePaintCtx = 1;
  return result;
}

void CShapeToolBase::OnAttachView(CView* view) {
  CPaintToolBase::OnAttachView(view);
  ResetMergeMode();
}

// The corner roundness is read at each draw, so it must be the same when a band is erased as when
// it was drawn, or the second XOR leaves pixels behind.
void CShapeToolBase::XorBand(const RectL& r) {
  if (m_variant == 2)
    DrawXorEllipse(0, r.x0, r.top, r.x1, r.bottom);
  else
    DrawXorRect(0, r.x0, r.top, r.x1, r.bottom, m_toolState ? m_toolState->cornerRoundness : 0);
}

// Relies on m_lastBand holding the band now on screen: XorBand does not store it, and a second
// erase would draw the band again.
void CShapeToolBase::EraseRubberBand() { XorBand(m_lastBand); }

ShapeSettings CShapeToolBase::ReadShapeSettings() const {
  ShapeSettings s;
  const ToolState* state = m_toolState;
  if (!state) return s;
  // The stored width: 0 draws no outline for every shape tool.
  s.pen = std::max(ToolStateSizeField(state), 0);
  s.transparency = std::clamp(ToolStateGetAttr7102(state), 0, 100);
  s.antiAlias = ToolStateGetAntiAlias(state);
  s.merge = MergeModeFromStringId(ToolStateGetMergeModeId(state));
  s.roundness = std::max<int>(state->cornerRoundness, 0);
  s.joinStyle = std::clamp<int>(state->joinStyle, JOIN_FIRST, JOIN_LAST);
  s.asObject = state->asObject != 0;
  const FillRec* fill = m_ctx ? CtxGetFill(m_ctx) : nullptr;
  // The fill stays null unless filling is on and the context has a real fill. The pointer is
  // borrowed from m_ctx, so the settings must not outlive that fill.
  if (state->fillOn && fill && fill->kind != FILL_NONE) s.fill = fill;
  if (const DocRecord* record = Record()) {
    if (BitsImage(record) ||
        (record->editMode == DOC_EDIT_IMAGE && record->colorMode == DOC_MODE_INKS))
      s.transparency = s.antiAlias = 0;
  }
  return s;
}

// Lends the coverage to the image as its mask and sets the context's merge mode and transparency
// for the composite, then puts all three back on success and failure alike.
int CShapeToolBase::PaintFigure(const RectL& rect, ImageHeader* image, ImageHeader* coverage,
                                const ShapeSettings& s) {
  DocRecord* record = Record();
  if (!record || !m_ctx) return 0;
  const int w = RectWidth(rect), h = RectHeight(rect);
  AddChangedArea(rect);
  ImageHeader* previousMask = nullptr;
  RectL previousRect;
  // Rects are inclusive and count upwards from the bottom: a 10 by 4 figure gives x 0 to 9, bottom
  // 0 and top 3.
  const RectL local = {0, h - 1, w - 1, 0};
  ImgSetMask(&previousMask, &previousRect, image, coverage, &local);
  const int merge = CtxSetMergeMode(m_ctx, 0);
  const int kept = CtxSetTransparency(m_ctx, uint8_t(s.transparency * 255 / 100));
  const uint32_t code = uint32_t(s.merge) | COMP_SOURCE_MASK | COMP_SOURCE_TRANSPARENCY;
  int ok = 1;
  // An active object with a bitmap is painted alone, in its own coordinates: a figure at x 120 on
  // an object at x 100 starts at 20 in the bitmap.
  if (ObjectNode* node = DocActiveObjectNode(record); node && node->bitmap) {
    ok = ImgCompositeMasked(m_ctx, node->bitmap, rect.x0 - node->rect.x0,
                            rect.bottom - node->rect.bottom, w, h, node->nodeMask, 0, image, 0, 0,
                            code);
  } else {
    DocDisplayState free = {};
    free.record = record;
    DocDisplayState* state = record->displayState ? record->displayState : &free;
    ImageHeader* bitmap;
    RectL clip;
    for (int more = DocFirstEditTarget(&bitmap, &clip, state, m_ctx, &rect); ok && more;
         more = DocNextEditTarget(&bitmap, &clip, state, m_ctx)) {
      // The target's clip in document pixels, and where that lies in the figure.
      const RectL& at = state->iterNode->rect;
      // With the target at x 100, its clip starting at 20 and the figure at 110, sx is 20 + 100 -
      // 110 = 10, so the figure is read from its eleventh column.
      const int sx = clip.x0 + at.x0 - rect.x0, sy = clip.bottom + at.bottom - rect.bottom;
      ok = ImgCompositeOp(m_ctx, bitmap, clip.x0, clip.bottom, RectWidth(clip), RectHeight(clip),
                          image, sx, sy, RectWidth(clip), RectHeight(clip), code);
    }
    DocEndEditTargets(state, m_ctx);
  }
  CtxSetMergeMode(m_ctx, merge);
  CtxSetTransparency(m_ctx, uint8_t(kept));
  ImgSetMask(nullptr, nullptr, image, previousMask, &previousRect);
  // Set even on failure, since targets before the failing one are already painted.
  DocSetModified(record, 1);
  return ok;
}

int CShapeToolBase::PaintShape(const RectL& rect, ImageHeader* coverage, ImageHeader* outline,
                               const ShapeSettings& s) {
  DocRecord* record = Record();
  if (!record || !m_ctx || !record->objects || !record->objects->bitmap) return 0;
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  ImageHeader* image = CreateImageLike(record->objects->bitmap, w, h);
  DrawContext* work = CtxCreate();
  int ok = image && work;
  if (!ok) ReportNoMemoryAt(__FILE__, __LINE__);
  const RectL local = {0, h - 1, w - 1, 0};
  ColorRec paint;
  CtxGetForeColor(&paint, m_ctx);
  if (ok && s.fill) {
    if (s.fill->kind == FILL_UNIFORM) {
      ok = ImgPaintRect(work, image, &local, &s.fill->stops[0]);
    } else if (FillRec* copy = ImgFillCopy(s.fill)) {
      ImgFillFree(CtxSetFill(work, copy));
      if (s.antiAlias) work->qualityMode = 1;
      ok = ImgFillRectGraded(work, image, &local);
      work->qualityMode = 0;
    } else {
      ok = ReportNoMemoryAt(__FILE__, __LINE__);
    }
  }
  // Comes after the fill so that the outline lies on top. Without a fill the whole rect takes the
  // paint colour, as the coverage alone then gives the figure its form.
  if (ok && s.pen > 0)
    ok = s.fill && outline ? ImgPaintColorMasked(work, image, 0, 0, w, h, outline, 0, 0, &paint)
                           : ImgPaintRect(work, image, &local, &paint);
  if (ok && s.asObject) {
    // MakeFigureObject uses up the image even when it fails, so the pointer is cleared before the
    // shared ImgFree below; the coverage stays the caller's.
    ok = MakeFigureObject(rect, image, coverage, s);
    image = nullptr;  // taken over
  } else if (ok) {
    ok = PaintFigure(rect, image, coverage, s);
  }
  CtxFree(work);
  ImgFree(image);
  return ok;
}

int CShapeToolBase::MakeFigureObject(const RectL& rect, ImageHeader* image,
                                     ImageHeader* coverage, const ShapeSettings& s) {
  CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr;
  if (!doc) {
    ImgFree(image);
    return 0;
  }
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  // The object's mask: the coverage at the figure's opacity.
  ImageHeader* mask = ImageNewFilled(IMG_MASK8, w, h, (100 - s.transparency) * 255 / 100);
  // At transparency 40 the mask starts at 60 * 255 / 100 = 153 everywhere, and the coverage is
  // merged into that.
  if (!mask || !ImgMergeRect(nullptr, mask, 0, 0, coverage, 0, 0, w, h, 0)) {
    ImgFree(mask);
    ImgFree(image);
    return ReportNoMemoryAt(__FILE__, __LINE__);
  }
  // The undo takes the new object out of the list again: the list is kept as it is now, and
  // no image area is.
  delete m_undo;
  m_undo = nullptr;
  delete m_maskUndo;
  m_maskUndo = nullptr;
  if (IsUndoEnabled()) {
    auto* undo = new (std::nothrow) CObjectListUndo(doc, nullptr, UINT(m_undoTextId));
    if (!undo) {
      ImgFree(mask);
      ImgFree(image);
      return ReportNoMemoryAt(__FILE__, __LINE__);
    }
    if (undo->Save())
      m_maskUndo = undo;
    else
      delete undo;  // reported; the object is made all the same
  }
  RectL changed;
  // From this call on the image and the mask belong to MakeShapeObject, which frees both on
  // failure, so only the undo record is left to drop.
  if (!MakeShapeObject(image, mask, rect, s.merge, &changed)) {
    delete m_maskUndo;
    m_maskUndo = nullptr;
    return 0;
  }
  ObjectsRedraw(doc, changed);
  return 1;
}

int CShapeToolBase::MakeShapeObject(ImageHeader* image, ImageHeader* mask, const RectL& rect,
                                    int mergeCode, RectL* changed) {
  DocRecord* record = Record();
  ObjectNode* node = record && record->objects
                         ? NodeCreateLike(record, NodeTop(record->objects), &rect, 1)
                         : nullptr;
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  const int ok = node && node->bitmap && image && mask &&
                 ImgComposite(nullptr, node->bitmap, 0, 0, w, h, nullptr, image, 0, 0, w, h,
                              nullptr, MERGE_NORMAL);
  ImgFree(image);
  if (!ok) {
    NodeFree(&node);
    ImgFree(mask);
    return ReportNoMemoryAt(__FILE__, __LINE__);
  }
  ImgFree(node->nodeMask);
  node->nodeMask = mask;
  node->box = node->rect;
  NodeComputeBox(node, record->width, record->height);
  node->mergeMode = mergeCode & 0xFFFF;
  DocAppendObject(record, node);
  DocAttachMask(record, node);
  DocSelectAll(record, 0);
  // DocSelectAll clears the new object along with the rest, as it is in the list by now, so its
  // flag is set afterwards.
  node->selected = 1;
  DocSetModified(record, 1);
  *changed = node->rect;
  RectL taken;
  // An area reported while the object becomes the only editable one joins the object's rect, so
  // that the coverage update and the caller's redraw take in both.
  if (DocMakeOnlyEditable(&taken, record, node)) RectUnion(changed, changed, &taken);
  DocUpdateCoverage(record, changed);
  return 1;
}
