// A dockable control bar whose size the derived class decides: it docks and floats through the
// frame's framework operations, with a drag of its own whose dock targets are the outer
// one-pixel edges of the frame's dock bars. Floating, it lives in a CBarFloatFrame.
#pragma once
#include "framework/bars/control_bar.h"

class CFrameWnd;

class CPaletteBar : public CControlBar {
  DECLARE_DYNAMIC(CPaletteBar)
 public:
  // A nonzero `id` replaces `dockId`, a given `rect` (screen) `dockRect`; then the frame
  // docks the bar there.
  virtual void DockAt(UINT id, LPCRECT rect);
  virtual void FloatAt(int x, int y, DWORD style);
  virtual void StartDrag(POINT screen);
  virtual void EndDrag();
  virtual void MoveDrag(POINT screen);
  virtual void CancelDrag();
  virtual CSize CalcVertSize() = 0;
  virtual CSize CalcHorzSize() = 0;
  virtual CSize CalcFloatSize(BOOL horizontal) = 0;
  // The client rectangle (screen) a floating frame's resize offers, adjusted by the bar;
  // `commit` 0 for the final one.
  virtual void AdjustFloatClient(RECT* rect, BOOL commit) = 0;

  void FloatAtSaved(DWORD style) { FloatAt(floatPoint.x, floatPoint.y, style); }
  CSize CalcDockedSize(BOOL horizontal) { return horizontal ? CalcHorzSize() : CalcVertSize(); }
  bool IsHorizontalSide() const { return dockId == 0xE81B || dockId == 0xE81E; }
  void RecalcParent(BOOL notify);
  // The frame's inside rectangle of a vertical or a horizontal bar.
  void InsideRectVert(CRect& rect) const { CalcInsideRect(rect, FALSE); }
  void InsideRectHorz(CRect& rect) const { CalcInsideRect(rect, TRUE); }

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

  HDC desktopDC = 0;
  int nearStart = 0;
  POINT startPoint = {0, 0}, curPoint = {0, 0};
  RECT lastDrawnRect = {0, 0, 0, 0};
  SIZE lastDrawnSize = {0, 0};
  int forceFloat = 0;
  int lastDrawnDithered = 0;
  RECT horzDragRect = {0, 0, 0, 0}, vertDragRect = {0, 0, 0, 0}, floatDragRect = {0, 0, 0, 0};
  int dragging = 0;
  UINT hitDockId = 0xE81F;
  RECT savedCursorClip = {0, 0, 0, 0};
  CFrameWnd* dockSiteFrame = nullptr;
  UINT dockId = 0;
  POINT floatPoint = {0, 0};
  RECT dockRect = {0, 0, 0, 0};
  int holdFrameHidden = 1;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT HitTestEdges();
  void DrawFeedback(BOOL remove);
  int TrackLoop();
};
