/*
 * Runs a small weighting kernel over the pixels under each dab and composites the result into the
 * target through a mask. The start of a stroke turns the subclass's weights into a descriptor and
 * sizes the bordered image. Each dab then fills that image, filters it in place and lays its inner
 * part down. A dab paints nothing while the descriptor or the image is absent; both are freed on
 * setup, release and destruction.
 */
#include "tools/brushes/filter_stroke_engines.h"

#include "document/doc_types.h"
#include "document/merge_names.h"
#include "document/render.h"
#include "effects/engine/effect_desc.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/window_filter.h"
#include "foundation/report.h"
#include "raster/image.h"
#include "tools/brushes/dab_paint.h"
#include "tools/brushes/edge_fill.h"

IMPLEMENT_DYNAMIC(CFilterStrokeEngine, CEffectStrokeEngine)
IMPLEMENT_DYNAMIC(CBlurStrokeEngine, CFilterStrokeEngine)
IMPLEMENT_DYNAMIC(CSharpenStrokeEngine, CFilterStrokeEngine)

namespace {

// The rect one pixel larger on every side.
RectL Grown(const RectL& r) { return {r.x0 - 1, r.top + 1, r.x1 + 1, r.bottom - 1}; }

// The 3 x 3 block around the centre of a 5 x 5 grid: the neighbours and the centre.
void CentreBlock(int weights[25], int neighbour, int centre) {
  for (int i = 0; i < 25; ++i) weights[i] = 0;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) weights[r * 5 + c] = neighbour;
  // The loop has also written the centre, index 2 x 5 + 2 = 12, so its own weight must come last.
  weights[12] = centre;
}

}  // namespace

CFilterStrokeEngine::~CFilterStrokeEngine() { FreeFilter(); }

void CFilterStrokeEngine::FreeFilter() {
  ImgFree(m_bordered);
  m_bordered = nullptr;
  if (m_desc) FxFree(m_desc);
  m_desc = nullptr;
}

void CFilterStrokeEngine::Setup(ToolState* s) {
  FreeFilter();
  CEffectStrokeEngine::Setup(s);
}

void CFilterStrokeEngine::Release() {
  FreeFilter();
  CEffectStrokeEngine::Release();
}

int CFilterStrokeEngine::FitBordered() {
  const int w = m_work->width + 2, h = m_work->height + 2;
  // Palette indexes cannot be weighted as colours, so a paletted work image is filtered as RGB.
  const int32_t type = m_work->type == IMG_PALETTED ? IMG_RGB24 : m_work->type;
  if (m_bordered && m_bordered->width == w && m_bordered->height == h && m_bordered->type == type)
    return 1;
  ImgFree(m_bordered);
  m_bordered = ImgCreate(type, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (m_bordered) return 1;
  ReportNoMemoryAt(__FILE__, __LINE__);
  return 0;
}

void CFilterStrokeEngine::BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) {
  if (m_desc) FxFree(m_desc);
  m_desc = nullptr;
  int values[27];
  Kernel(values);
  int sum = 0;
  for (int i = 0; i < 25; ++i) sum += values[i];
  // A blur of amount 50 has neighbours 5 and centre 10, so the sum is 8 x 5 + 10 = 50; 1 replaces
  // a sum of 0.
  values[25] = sum == 0 ? 1 : sum;
  values[26] = 0;
  const ImageHeader* base = target && target->objects ? target->objects->bitmap : nullptr;
  if (base) {
    m_desc = FxCreateUserKernel(base->type == IMG_PALETTED ? IMG_RGB24 : base->type, values);
    if (m_desc == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  }
  CEffectStrokeEngine::BeginStroke(tool, source, target);
  // The bordered size is taken from m_work, so this follows the base class's begin.
  if (m_work) FitBordered();
}

void CFilterStrokeEngine::PaintDab(POINT, const RectL& sourceRect, POINT, const RectL& targetRect,
                                   ImageHeader* mask, const RectL& maskRect, int) {
  if (m_work == nullptr || m_bordered == nullptr || m_desc == nullptr || m_source == nullptr ||
      m_target == nullptr)
    return;
  if (mask->width != m_work->width || mask->height != m_work->height) {
    if (!FitWork(mask->width, mask->height) || !FitBordered()) return;
  }
  if (!FindInside(targetRect)) return;
  const RectL read = Grown(sourceRect);
  if (m_liveSource) {
    DocRender(m_bordered, 0, 0, m_source, &read, DOC_RENDER_EDITABLE, DAB_SOURCE_BACK);
  } else {
    if (Snapshot() == nullptr) return;
    CopySnapshot(m_bordered, read);
    Cover(targetRect, mask, maskRect);
  }
  // The border beyond the document takes the nearest pixel inside, as the dab's own edge does.
  if (!StrokeEdgeFill(m_bordered, read, m_source->width, m_source->height)) return;
  MarkChanged(targetRect);
  const RectL whole = {0, m_bordered->height - 1, m_bordered->width - 1, 0};
  // For a 20 x 20 dab the bordered image is 22 x 22: whole spans 0 to 21 and inner 1 to 20, so the
  // border serves as neighbours and is not part of the result.
  const RectL inner = {1, m_bordered->height - 2, m_bordered->width - 2, 1};
  if (FxRun(m_bordered, m_bordered, &inner, &inner, &whole, m_desc, nullptr) != FX_DONE) return;
  ImageHeader* previous = nullptr;
  RectL previousRect;
  ImgSetMask(&previous, &previousRect, m_bordered, m_liveSource ? mask : m_workMask, &inner);
  const uint32_t flags = DAB_COMPOSITE_FLAGS | uint32_t(MergeModeFromStringId(m_mergeModeId));
  // The target position of the bordered image's pixel (0, 0). With targetRect.x0 = 100 and
  // maskRect.x0 = 3 it is 96: mask column 3 is bordered column 4, which lands on 100.
  const POINT origin = {targetRect.x0 - maskRect.x0 - 1, targetRect.bottom - maskRect.bottom - 1};
  const RectL area =
      RectOfBox(targetRect.x0, targetRect.bottom, RectWidth(maskRect), RectHeight(maskRect));
  DabCompositeInto(m_ctx, m_target, m_bordered, origin, area, flags);
  ImgSetMask(nullptr, nullptr, m_bordered, previous, &previousRect);
}

void CBlurStrokeEngine::Kernel(int weights[25]) const { CentreBlock(weights, m_amount / 10, 10); }

void CSharpenStrokeEngine::Kernel(int weights[25]) const {
  // Integer division truncates, so amount 57 gives neighbours -5 and centre 5 x 8 + 10 = 50. The
  // weights sum to 10 at every strength.
  CentreBlock(weights, m_amount / -10, m_amount / 10 * 8 + 10);
}
