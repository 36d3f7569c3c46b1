/*
 * Runs each dab as a cycle: fill the work image from the source, give it a mask, let the
 * subclass's Hook change it in place, then composite it into the target through the dab mask.
 * CaptureFrom supplies the snapshot and BeginStroke the work images and coverage before dabs
 * arrive. In snapshot mode the dabs of a stroke share the coverage, which EndStroke clears; with
 * the live source neither snapshot nor coverage is read for the pixels. Subclasses differ only in
 * Hook, which reaches the work image through Area.
 */
#include "tools/brushes/effect_stroke_engines.h"

#include <algorithm>

#include "document/composite.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "document/render.h"
#include "foundation/report.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_region.h"
#include "tools/brushes/brush_nib.h"
#include "tools/brushes/dab_effects.h"
#include "tools/brushes/dab_paint.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/effect_brush_tool.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

// The second name must be the direct base, since IsKindOf climbs this chain.
IMPLEMENT_DYNAMIC(CEffectStrokeEngine, CStrokeEngine)
IMPLEMENT_DYNAMIC(CPixelBlendStrokeEngine, CEffectStrokeEngine)
IMPLEMENT_DYNAMIC(CDiffuseStrokeEngine, CPixelBlendStrokeEngine)
IMPLEMENT_DYNAMIC(CBrightnessStrokeEngine, CEffectStrokeEngine)
IMPLEMENT_DYNAMIC(CContrastStrokeEngine, CEffectStrokeEngine)
IMPLEMENT_DYNAMIC(CHueShiftStrokeEngine, CEffectStrokeEngine)
IMPLEMENT_DYNAMIC(CColorizeStrokeEngine, CEffectStrokeEngine)
IMPLEMENT_DYNAMIC(CSaturationStrokeEngine, CEffectStrokeEngine)
IMPLEMENT_DYNAMIC(CTintStrokeEngine, CEffectStrokeEngine)
IMPLEMENT_DYNAMIC(CAverageStrokeEngine, CEffectStrokeEngine)
IMPLEMENT_DYNAMIC(CColorReplaceStrokeEngine, CEffectStrokeEngine)

namespace {

bool SameSize(const ImageHeader* image, int width, int height) {
  return image && image->width == width && image->height == height;
}

// Black stands in when there is no context; PaperColour falls back to white.
ColorRec PaintColour(void* ctx) {
  ColorRec colour = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  if (ctx) CtxGetForeColor(&colour, static_cast<DrawContext*>(ctx));
  return colour;
}

ColorRec PaperColour(void* ctx) {
  ColorRec colour = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  if (ctx) CtxGetBackColor(&colour, static_cast<DrawContext*>(ctx));
  return colour;
}

}  // namespace

CEffectStrokeEngine::~CEffectStrokeEngine() {
  ImgFree(m_work);
  ImgFree(m_workMask);
  ImgFree(m_coverage);
  FreeSnapshot();
}

// A borrowed composite belongs to its record and is only forgotten here; freeing it would leave
// the record with a dangling pointer.
void CEffectStrokeEngine::FreeSnapshot() {
  if (m_snapshotOwned) ImgFree(m_snapshot);
  m_snapshot = nullptr;
  m_snapshotOwned = 0;
}

// The nib settings are copied, so a later change to the state reaches the dabs only through
// another Setup.
void CEffectStrokeEngine::Setup(ToolState* s) {
  CStrokeEngine::Setup(s);
  if (s == nullptr) return;
  m_amount = s->nib.amount;
  m_mergeModeId = s->nib.mergeModeId;
  m_liveSource = s->nib.liveSource;
}

// Coverage and snapshot survive this; only the work images go, and FitWork makes them again when
// needed.
void CEffectStrokeEngine::Release() {
  ImgFree(m_work);
  ImgFree(m_workMask);
  m_work = m_workMask = nullptr;
  CStrokeEngine::Release();
}

void CEffectStrokeEngine::AttachDocument(CImageDocument* document) {
  ImgFree(m_coverage);
  m_coverage = nullptr;
  if (document && document->record) {
    m_coverage = NibMaskCreate(document->record->width, document->record->height);
    if (m_coverage == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  }
  CStrokeEngine::AttachDocument(document);
}

void CEffectStrokeEngine::CaptureSource(CToolBase* tool) {
  if (tool == nullptr || tool->m_view == nullptr) return;
  DocRecord* record = static_cast<CToolView*>(tool->m_view)->GetRecord();
  if (record == nullptr) return;
  const bool effectTool = tool->IsKindOf(RUNTIME_CLASS(CEffectBrushTool));
  // m_compositeFlag exists only in the effect brush tool, hence the class test before the cast;
  // any other tool takes the composite.
  CaptureFrom(record, effectTool ? static_cast<CEffectBrushTool*>(tool)->m_compositeFlag : 1);
}

void CEffectStrokeEngine::CaptureFrom(DocRecord* record, int composite) {
  if (record == nullptr || record->objects == nullptr) return;
  if (composite) {
    // Tested before FreeSnapshot, so a failed build leaves the earlier snapshot in place.
    if (!DocBuildComposite(record, 1) || record->composite == nullptr) return;
    FreeSnapshot();
    m_snapshot = record->composite;
    return;
  }
  FreeSnapshot();
  m_snapshot = CreateImageLike(record->objects->bitmap, record->width, record->height);
  if (m_snapshot == nullptr) return;  // reported
  // Set only once the copy exists, because FreeSnapshot and Snapshot both go by this flag.
  m_snapshotOwned = 1;
  DocRender(m_snapshot, 0, 0, record, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_PAPER);
}

// For a borrowed snapshot m_snapshot only tells that one was captured; the image returned is the
// source record's, so without a source the result is null.
ImageHeader* CEffectStrokeEngine::Snapshot() const {
  // The composite is the record's and may be made anew between dabs: taken where it lies now.
  if (!m_snapshotOwned) return m_snapshot && m_source ? m_source->composite : nullptr;
  return m_snapshot;
}

// The type and palette come from the snapshot or, without one, from the target's first object.
// Existing images are reused only if size, type and, for paletted ones, the palette pointer all
// match.
int CEffectStrokeEngine::FitWork(int w, int h) {
  const ImageHeader* picture = Snapshot();
  if (picture == nullptr && m_target && m_target->objects) picture = m_target->objects->bitmap;
  if (picture == nullptr) return 0;
  const bool paletted = picture->type == IMG_PALETTED;
  if (SameSize(m_work, w, h) && SameSize(m_workMask, w, h) && m_work->type == picture->type &&
      (!paletted || m_work->palette == picture->palette))
    return 1;
  ImgFree(m_work);
  ImgFree(m_workMask);
  m_work = paletted ? ImgCreatePaletted(picture->palette, w, h, 8, 1, 0, 0, IMG_STORE_STRIP,
                                        nullptr, nullptr)
                    : ImgCreate(picture->type, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  m_workMask = NibMaskCreate(w, h);
  // PaintDab can come here in mid-stroke when the dab mask changes size; the coverage then starts
  // again from zero.
  if (m_coverage) ImgFill(m_coverage, 0);
  if (m_work && m_workMask) return 1;
  // One image without the other is of no use, so both go; PaintDab takes a null m_work as the sign
  // to do nothing.
  ImgFree(m_work);
  ImgFree(m_workMask);
  m_work = m_workMask = nullptr;
  ReportNoMemoryAt(__FILE__, __LINE__);
  return 0;
}

// Source and target are set first because FitWork reads them, through Snapshot and through the
// fallback to the target's objects.
void CEffectStrokeEngine::BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) {
  m_source = source;
  m_target = target;
  if (target && !SameSize(m_coverage, target->width, target->height)) {
    ImgFree(m_coverage);
    m_coverage = NibMaskCreate(target->width, target->height);
    if (m_coverage == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  }
  int w = 1, h = 1;
  // Without a nib size the work image starts as a single pixel, and PaintDab refits it to the
  // first mask.
  if (m_nib && !m_nib->GetMaskSize(&w, &h)) w = h = 1;
  FitWork(w, h);
  CStrokeEngine::BeginStroke(tool, source, target);
}

void CEffectStrokeEngine::EndStroke() {
  if (m_coverage) ImgFill(m_coverage, 0);
  CStrokeEngine::EndStroke();
}

// Bounds are inclusive and relative to the rect. With W = 100, a rect from -3 to 6 gives columns
// 3..9, and one from 95 to 104 gives 0..4. A rect wholly outside leaves the previous bounds
// untouched.
int CEffectStrokeEngine::FindInside(const RectL& r) {
  const int W = m_target->width, H = m_target->height;
  if (r.bottom >= H || r.top < 0 || r.x1 < 0 || r.x0 >= W) return 0;
  m_firstRow = r.bottom < 0 ? -r.bottom : 0;
  m_lastRow = r.top - r.bottom - std::max(0, r.top - (H - 1));
  m_firstColumn = r.x0 < 0 ? -r.x0 : 0;
  m_lastColumn = r.x1 - r.x0 - std::max(0, r.x1 - (W - 1));
  m_dabRect = r;
  return 1;
}

// The snapshot must not be null. Image pixels beyond its edge are not written and keep their
// former content, which is why the effects need the inside part.
void CEffectStrokeEngine::CopySnapshot(ImageHeader* image, const RectL& rect) {
  ImageHeader* snapshot = Snapshot();
  const RectL whole = {0, snapshot->height - 1, snapshot->width - 1, 0};
  RectL inside;
  if (!RectIntersect(&inside, &rect, &whole)) return;
  const int w = RectWidth(inside), h = RectHeight(inside);
  ImgComposite(nullptr, image, inside.x0 - rect.x0, inside.bottom - rect.bottom, w, h, nullptr,
               snapshot, inside.x0, inside.bottom, w, h, nullptr, COMP_PLAIN);
}

// Each dab starts again from unchanged snapshot pixels, so the effect must follow all the coverage
// gathered so far. With the dab's own mask alone, a faint dab over a strong one would bring nearly
// unchanged pixels back.
void CEffectStrokeEngine::Cover(const RectL& targetRect, ImageHeader* mask,
                                const RectL& maskRect) {
  // Work mask pixels outside the document stay 0, as does the whole mask when there is no
  // coverage.
  ImgFill(m_workMask, 0);
  if (m_coverage == nullptr) return;
  const RectL whole = {0, m_coverage->height - 1, m_coverage->width - 1, 0};
  RectL inside;
  if (!RectIntersect(&inside, &targetRect, &whole)) return;
  const int w = RectWidth(inside), h = RectHeight(inside);
  // With maskRect.x0 = 0 and targetRect.x0 = -3, document column 0 is read from mask column 3.
  const int x = maskRect.x0 + inside.x0 - targetRect.x0;
  const int y = maskRect.bottom + inside.bottom - targetRect.bottom;
  const ColorRec covered = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ImgPaintColorMasked(m_ctx, m_coverage, inside.x0, inside.bottom, w, h, mask, x, y, &covered);
  ImgComposite(nullptr, m_workMask, x, y, w, h, nullptr, m_coverage, inside.x0, inside.bottom, w,
               h, nullptr, COMP_PLAIN);
}

// The mask is the one m_work carries at the moment, so this is valid for an effect only between
// the two ImgSetMask calls in PaintDab.
DabEffectArea CEffectStrokeEngine::Area() const {
  return {m_work, m_work->mask, m_firstColumn, m_firstRow, m_lastColumn, m_lastRow};
}

DrawContext* CEffectStrokeEngine::PaintContext() const {
  return m_owner && m_owner->m_ctx ? m_owner->m_ctx : m_ctx;
}

void CEffectStrokeEngine::PaintDab(POINT, const RectL&, POINT, const RectL& targetRect,
                                   ImageHeader* mask, const RectL& maskRect, int) {
  if (m_work == nullptr || m_source == nullptr || m_target == nullptr) return;
  if (!SameSize(m_work, mask->width, mask->height) && !FitWork(mask->width, mask->height)) return;
  if (!FindInside(targetRect)) return;
  if (m_liveSource) {
    DocRender(m_work, 0, 0, m_source, &targetRect, DOC_RENDER_EDITABLE, DAB_SOURCE_BACK);
  } else {
    if (Snapshot() == nullptr) return;
    CopySnapshot(m_work, targetRect);
    Cover(targetRect, mask, maskRect);
  }
  MarkChanged(targetRect);
  ImageHeader* previous = nullptr;
  RectL previousRect;
  // The live source already shows what earlier dabs did, so the dab mask alone weighs the effect;
  // the snapshot needs the gathered coverage.
  ImgSetMask(&previous, &previousRect, m_work, m_liveSource ? mask : m_workMask, nullptr);
  Hook(PaintContext());
  const uint32_t flags = DAB_COMPOSITE_FLAGS | uint32_t(MergeModeFromStringId(m_mergeModeId));
  const POINT origin = {targetRect.x0 - maskRect.x0, targetRect.bottom - maskRect.bottom};
  // The dab mask limits where pixels are laid back, even though the effect may have been weighed
  // by the coverage. The work image's mask is swapped again inside this call and returned before
  // the next line puts back the first one.
  DabCompositeImage(m_ctx, m_target, m_work, origin, targetRect, mask, maskRect, flags);
  ImgSetMask(nullptr, nullptr, m_work, previous, &previousRect);
}

// An engine that does not override this, such as CPixelBlendStrokeEngine, lays its source pixels
// back unchanged.
void CEffectStrokeEngine::Hook(void*) {}

void CDiffuseStrokeEngine::Hook(void*) { DabDiffuse(Area(), m_amount); }

void CBrightnessStrokeEngine::Hook(void*) { DabBrightness(Area(), m_amount); }

void CContrastStrokeEngine::Hook(void*) { DabContrast(Area(), m_amount); }

void CHueShiftStrokeEngine::Hook(void*) { DabHueShift(Area(), m_amount); }

void CColorizeStrokeEngine::Hook(void* ctx) {
  DabColorize(Area(), m_amount, DabHueOf(PaintColour(ctx)));
}

void CSaturationStrokeEngine::Hook(void*) { DabSaturation(Area(), m_amount); }

// Two contexts: the colour comes from the one PaintContext chose, while the painting runs under
// the engine's own.
void CTintStrokeEngine::Hook(void* ctx) { DabTint(Area(), m_ctx, m_amount, PaintColour(ctx)); }

void CAverageStrokeEngine::Hook(void*) { DabAverage(Area(), m_amount); }

void CColorReplaceStrokeEngine::Hook(void* ctx) {
  // The colour tolerance lives in the state, so without one the pixels stay as they were read.
  if (m_state) DabColorReplace(Area(), m_state, PaintColour(ctx), PaperColour(ctx));
}
