// The base of the tools that paint through sub-pixel positions: a second drawing context that
// mirrors the view's with image units of 1/256 pixel, through which the tool's image points
// map. The tool owns the context.
#pragma once
#include "tools/tool_base.h"

class CPaintToolBase : public CToolBase {
  DECLARE_DYNAMIC(CPaintToolBase)
 public:
  explicit CPaintToolBase(int undoTextId = 0);
  ~CPaintToolBase() override;

  void OnRefresh(ToolState* state) override;
  void OnAttachView(CView* view) override;
  void OnViewVScroll(UINT code, UINT position, HWND bar) override;
  void OnViewHScroll(UINT code, UINT position, HWND bar) override;
  void OnViewSize(UINT type, int cx, int cy) override;
  void ScrollPoints(int dx, int dy) override;

  // The paint context follows the view's scale and origins.
  void SyncContext();
  // A rect in 1/256 pixels as whole pixels.
  static RectL RectFromSubPixel(const RectL& rect);

  DrawContext* m_paintCtx = nullptr;
  int m_usePaintCtx = 1;  // the image points map through m_paintCtx

 protected:
  const DrawContext* PointContext() const override;
};
