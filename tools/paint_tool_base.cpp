/*
 * Keeps a second draw context in step with the view's, but with 256 sub-pixels to an image pixel,
 * so that points can be taken finer than whole pixels. The handlers let the base act first and
 * then call SyncContext, which copies the view's new scale and origins.
 */
#include "tools/paint_tool_base.h"

#include "foundation/report.h"
#include "raster/draw_context.h"
#include "raster/view_map.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CPaintToolBase, CToolBase)

namespace {

constexpr int SUB = 256;  // sub-pixels a pixel

// Rounds down for negative values too, where plain division would go towards zero: -1 gives -1,
// -256 gives -1 and -257 gives -2.
int32_t FloorSub(int32_t v) { return v >= 0 ? v / SUB : -((-v + SUB - 1) / SUB); }

}  // namespace

CPaintToolBase::CPaintToolBase(int undoTextId) : CToolBase(undoTextId), m_paintCtx(CtxCreate()) {
  if (m_paintCtx == nullptr) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
}

CPaintToolBase::~CPaintToolBase() { CtxFree(m_paintCtx); }

const DrawContext* CPaintToolBase::PointContext() const {
  return m_usePaintCtx && m_paintCtx ? m_paintCtx : CToolBase::PointContext();
}

void CPaintToolBase::SyncContext() {
  const DrawContext* view = m_view ? ToolView()->m_ctx : nullptr;
  if (view == nullptr || m_paintCtx == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  int32_t dx, dy, ix, iy;
  CtxGetScale(view, &dx, &dy, &ix, &iy);
  // An axis without a ratio counts as 1 to 1 before the sub-pixel factor is applied.
  if (view->ratioKindX == CTX_RATIO_NONE) dx = ix = 1;
  if (view->ratioKindY == CTX_RATIO_NONE) dy = iy = 1;
  CtxSetScale(m_paintCtx, dx, dy, ix * SUB, iy * SUB);
  POINT image, device;
  CtxGetImageOrigin(&image, view);
  CtxGetDeviceOrigin(&device, view);
  // y is taken one pixel further: image origin (3, 10) becomes (768, 2816), just past row 10,
  // whose sub-pixels are 2560 to 2815.
  const POINT scaled = {image.x * SUB, image.y * SUB + SUB};
  CtxSetImageOrigin(nullptr, m_paintCtx, &scaled);
  CtxSetDeviceOrigin(nullptr, m_paintCtx, &device);
}

RectL CPaintToolBase::RectFromSubPixel(const RectL& r) {
  return {FloorSub(r.x0), FloorSub(r.top), FloorSub(r.x1), FloorSub(r.bottom)};
}

void CPaintToolBase::OnRefresh(ToolState* state) {
  CToolBase::OnRefresh(state);
  if (m_view) SyncContext();
}

void CPaintToolBase::OnAttachView(CView* view) {
  CToolBase::OnAttachView(view);
  // SyncContext reports an error without a view, hence the test.
  if (m_view) SyncContext();
}

void CPaintToolBase::OnViewVScroll(UINT code, UINT position, HWND bar) {
  CToolBase::OnViewVScroll(code, position, bar);
  SyncContext();
}

void CPaintToolBase::OnViewHScroll(UINT code, UINT position, HWND bar) {
  CToolBase::OnViewHScroll(code, position, bar);
  SyncContext();
}

void CPaintToolBase::OnViewSize(UINT type, int cx, int cy) {
  CToolBase::OnViewSize(type, cx, cy);
  if (m_view) SyncContext();
}

void CPaintToolBase::ScrollPoints(int dx, int dy) {
  CToolBase::ScrollPoints(dx, dy);
  SyncContext();
}
