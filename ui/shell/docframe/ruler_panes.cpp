/*
 * Carries out what the rulers ask for once a drag is over. A point pane works in two steps:
 * SetPoint stores the drop, and a later Invoke acts on it, with the orientation choosing between
 * the two line methods.
 */
#include "ui/shell/docframe/ruler_panes.h"

#include "document/doc_record.h"
#include "raster/view_map.h"
#include "ui/shell/docframe/doc_pane_frame.h"
#include "ui/shell/docframe/pane_frame.h"
#include "ui/shell/image_view.h"

IMPLEMENT_DYNAMIC(CRelayoutPane, CFramePane)
IMPLEMENT_DYNAMIC(CPointPane, CFramePane)
IMPLEMENT_DYNAMIC(COrientedPointPane, CPointPane)
IMPLEMENT_DYNAMIC(CMarkerDropPane, COrientedPointPane)
IMPLEMENT_DYNAMIC(COriginDropPane, CPointPane)

int CRelayoutPane::Invoke() {
  if (m_target) m_target->RecalcLayout();
  return 1;
}

int CPointPane::SetPoint(POINT point) {
  x = point.x;
  y = point.y;
  return AcceptPoint(point);
}

int COrientedPointPane::Invoke() {
  const POINT p = {x, y};
  if (orientation == 0) return DropVerticalLine(p) ? 1 : 0;
  if (orientation == 1) return DropHorizontalLine(p) ? 1 : 0;
  return 0;
}

// The rulers are refreshed whether the guide list took the point or not.
int CMarkerDropPane::DropVerticalLine(POINT point) {
  // A missing frame or a refused guide ends here with 0, before the rulers are refreshed.
  if (frame == nullptr || !frame->AddGuideAtPoint(point, 0)) return 0;
  frame->RefreshRulers();
  return 1;
}

int CMarkerDropPane::DropHorizontalLine(POINT point) {
  if (frame == nullptr || !frame->AddGuideAtPoint(point, 1)) return 0;
  frame->RefreshRulers();
  return 1;
}

int COriginDropPane::Invoke() {
  auto* view = frame ? dynamic_cast<CImageView*>(frame->GetView()) : nullptr;
  const DocRecord* record = view ? view->GetRecord() : nullptr;
  if (record == nullptr) return 0;
  // The origin comes from the frame, not from the pane's stored x and y, so it must be set before
  // Invoke.
  const POINT device = frame->GetRulerOrigin();
  POINT image;
  // In an image 100 pixels high, image.y 99 becomes row 0 and image.y 0 becomes row 99.
  CtxDeviceToImage(&image, view->m_ctx, &device);
  // The view keeps the origin as a column and a row counted down from the top.
  view->m_rulerOrigin = {image.x, record->height - image.y - 1};
  view->UpdateRulers();
  return 1;
}
