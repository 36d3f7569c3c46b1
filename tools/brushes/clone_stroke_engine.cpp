/*
 * Copies source pixels into the target, dab by dab, through the dab mask. CaptureSource decides
 * what is read (an own rendering, the record's composite, or nothing stored for a live source) and
 * is run by Hook, BeginStroke and EndStroke. PaintDab cuts the three rects together, attaches the
 * mask to the chosen image and hands both to CopyToTargets. m_pictureOwned governs every release
 * of m_picture: while it is 0 the image belongs to the source record.
 */
#include "tools/brushes/clone_stroke_engine.h"

#include <algorithm>

#include "document/composite.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "document/render.h"
#include "document/selection.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "tools/brushes/dab_paint.h"
#include "tools/effect_brush_tool.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CCloneStrokeEngine, CDabStrokeEngine)

namespace {

// Both ends are inclusive and y grows upward: 100 by 50 pixels give x 0..99, bottom 0, top 49.
RectL Bounds(const DocRecord* record) { return {0, record->height - 1, record->width - 1, 0}; }

// The rect with each side moved inward by its cut.
RectL Cut(const RectL& r, int left, int top, int right, int bottom) {
  return {r.x0 + left, r.top - top, r.x1 - right, r.bottom + bottom};
}

}  // namespace

// One common cut per side keeps the three rects equally large and aligned. They are changed even
// when the answer is 0.
int CloneCutDab(RectL* source, RectL* target, RectL* mask, const RectL& sourceBounds,
                const RectL& targetBounds) {
  // With both bounds starting at 0, a source at -3 and a target at -5 give a cut of 5: the source
  // then starts at 2, the target at 0 and a mask rect from 0 at 5.
  const int left = std::max({0, sourceBounds.x0 - source->x0, targetBounds.x0 - target->x0});
  const int right = std::max({0, source->x1 - sourceBounds.x1, target->x1 - targetBounds.x1});
  const int bottom =
      std::max({0, sourceBounds.bottom - source->bottom, targetBounds.bottom - target->bottom});
  const int top = std::max({0, source->top - sourceBounds.top, target->top - targetBounds.top});
  *source = Cut(*source, left, top, right, bottom);
  *target = Cut(*target, left, top, right, bottom);
  *mask = Cut(*mask, left, top, right, bottom);
  return mask->x0 <= mask->x1 && mask->bottom <= mask->top;
}

CCloneStrokeEngine::~CCloneStrokeEngine() { FreeImages(); }

// A composite that is not owned is only forgotten, never freed. The ownership flag itself stays as
// it was.
void CCloneStrokeEngine::FreeImages() {
  if (m_pictureOwned) ImgFree(m_picture);
  m_picture = nullptr;
  ImgFree(m_dabCopy);
  m_dabCopy = nullptr;
}

void CCloneStrokeEngine::Setup(ToolState* s) {
  CDabStrokeEngine::Setup(s);
  if (s) {
    m_mergeModeId = s->nib.mergeModeId;
    m_liveSource = s->nib.liveSource;
  }
  FreeImages();
  // Set only after FreeImages, which still needs the old flag to know whether the picture may be
  // freed.
  m_pictureOwned = 1;
}

void CCloneStrokeEngine::Release() {
  FreeImages();
  CDabStrokeEngine::Release();
}

// The old source's images go before the new capture. With a null document m_source is null, the
// capture returns at once and PaintDab paints nothing.
void CCloneStrokeEngine::Hook(void* document) {
  auto* doc = static_cast<CImageDocument*>(document);
  m_source = doc ? doc->record : nullptr;
  FreeImages();
  CaptureSource(m_owner);
}

void CCloneStrokeEngine::BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) {
  CDabStrokeEngine::BeginStroke(tool, source, target);
  // The capture works with m_source and m_owner as the base call leaves them.
  CaptureSource(m_owner);
}

void CCloneStrokeEngine::EndStroke() {
  CaptureSource(m_owner);
  CDabStrokeEngine::EndStroke();
}

void CCloneStrokeEngine::CaptureSource(CToolBase* tool) {
  DocRecord* record = m_source;
  if (record == nullptr || record->objects == nullptr) return;
  // The class check has to come before the cast; other tools, or none, count as not using the
  // composite.
  const bool effectTool = tool && tool->IsKindOf(RUNTIME_CLASS(CEffectBrushTool));
  m_useComposite = effectTool ? static_cast<CEffectBrushTool*>(tool)->m_compositeFlag : 0;
  if (m_liveSource) {
    if (m_pictureOwned) ImgFree(m_picture);
    m_picture = nullptr;
    return;
  }
  if (m_useComposite) {
    // An own rendering is freed while the flag still says so. If building the composite then
    // fails, the picture stays null and dabs are skipped.
    if (m_pictureOwned) ImgFree(m_picture);
    m_picture = nullptr;
    m_pictureOwned = 0;
    if (DocBuildComposite(record, 1)) m_picture = record->composite;
    return;
  }
  // A composite left from an earlier capture is dropped here, or the size check below could free
  // an image of the record.
  if (!m_pictureOwned) m_picture = nullptr;
  const ImageHeader* base = record->objects->bitmap;
  // A rendering of the right type and size is reused and just drawn again.
  if (m_picture && (m_picture->type != base->type || m_picture->width != record->width ||
                    m_picture->height != record->height)) {
    ImgFree(m_picture);
    m_picture = nullptr;
  }
  if (m_picture == nullptr) m_picture = CreateImageLike(base, record->width, record->height);
  m_pictureOwned = 1;
  if (m_picture)
    DocRender(m_picture, 0, 0, record, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_PAPER);
}

ImageHeader* CCloneStrokeEngine::Picture() const {
  if (m_pictureOwned) return m_picture;
  // Here m_picture only tells that a capture succeeded; its address may be out of date, so the
  // record's current one is returned.
  return m_picture && m_source ? m_source->composite : nullptr;
}

void CCloneStrokeEngine::PaintDab(POINT, const RectL& sourceRect, POINT, const RectL& targetRect,
                                  ImageHeader* mask, const RectL& maskRect, int) {
  if (m_source == nullptr || m_target == nullptr || m_source->objects == nullptr) return;
  RectL s = sourceRect, d = targetRect, m = maskRect;
  if (!CloneCutDab(&s, &d, &m, Bounds(m_source), Bounds(m_target))) return;
  RectL whole;
  RectOfImage(&whole, mask);
  ImageHeader* image = nullptr;
  RectL from = s;
  if (m_liveSource) {
    // The source under the whole dab, its pixel (0, 0) at the source rect's corner.
    const ImageHeader* base = m_source->objects->bitmap;
    if (m_dabCopy == nullptr || m_dabCopy->width != mask->width ||
        m_dabCopy->height != mask->height || m_dabCopy->type != base->type) {
      ImgFree(m_dabCopy);
      m_dabCopy = CreateImageLike(base, mask->width, mask->height);
      if (m_dabCopy == nullptr) return;  // reported
    }
    DocRender(m_dabCopy, 0, 0, m_source, &sourceRect, DOC_RENDER_VISIBLE, DAB_SOURCE_BACK);
    image = m_dabCopy;
    // The copy is as large as the mask, so it is read at the mask's coordinates and the mask needs
    // no shift.
    from = m;
  } else {
    ImgFree(m_dabCopy);
    m_dabCopy = nullptr;
    image = Picture();
    if (image == nullptr) return;
    // Moves the mask over the picture: with the source at 40 and the mask rect at 5 the shift is
    // 35, which puts mask column 5 on picture column 40.
    RectOffset(&whole, s.x0 - m.x0, s.bottom - m.bottom);
  }
  ImageHeader* previous = nullptr;
  RectL previousRect;
  ImgSetMask(&previous, &previousRect, image, mask, &whole);
  CopyToTargets(d, image, from);
  // The image may be the record's own composite, so its earlier mask is put back.
  ImgSetMask(nullptr, nullptr, image, previous, &previousRect);
}

void CCloneStrokeEngine::CopyToTargets(const RectL& d, ImageHeader* image, const RectL& s) {
  if (m_source == nullptr || m_target == nullptr) return;
  MarkChanged(d);
  const uint32_t flags = DAB_COMPOSITE_FLAGS | uint32_t(MergeModeFromStringId(m_mergeModeId));
  if (ObjectNode* node = DocActiveObjectNode(m_target)) {
    ImgCompositeMasked(m_ctx, node->bitmap, d.x0 - node->rect.x0, d.bottom - node->rect.bottom,
                       RectWidth(d), RectHeight(d), node->nodeMask, 0, image, s.x0, s.bottom,
                       flags);
    return;
  }
  // The point is where the image's pixel (0, 0) lands in the target: target 100 and source 40 give
  // 60.
  DabCompositeInto(m_ctx, m_target, image, {d.x0 - s.x0, d.bottom - s.bottom}, d, flags);
}
