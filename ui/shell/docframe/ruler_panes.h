// The panes of the rulers: the one that lays the frame out again when they moved, and the point
// panes the rulers hand their drops to: a line dragged out of a ruler becomes a guide
// of the document (through the frame's guide hook), and a drop from the corner box becomes the
// view's ruler origin. Points are in the view's client coordinates. Owned by the ruler host.
#pragma once
#include "platform/user/window.h"
#include "ui/controls/frame_pane.h"

class CDocPaneFrame;
class CPaneFrameWnd;

// Lays its frame out again (the rulers moved).
class CRelayoutPane : public CFramePane {
  DECLARE_DYNAMIC(CRelayoutPane)
 public:
  explicit CRelayoutPane(CPaneFrameWnd* target) : m_target(target) {}
  int Invoke() override;

  CPaneFrameWnd* m_target;  // not owned
};

class CPointPane : public CFramePane {
  DECLARE_DYNAMIC(CPointPane)
 public:
  // Stores the point and offers it to AcceptPoint; its answer.
  int SetPoint(POINT point);
  virtual int AcceptPoint(POINT) { return 1; }
  virtual int DropVerticalLine(POINT) { return 0; }
  virtual int DropHorizontalLine(POINT) { return 0; }

  LONG x = 0, y = 0;
};

// Orientation 0 drops a vertical line, 1 a horizontal one; 1 when the drop was taken.
class COrientedPointPane : public CPointPane {
  DECLARE_DYNAMIC(COrientedPointPane)
 public:
  explicit COrientedPointPane(int kind) : orientation(kind) {}
  int Invoke() override;

  int orientation;
};

// A guide at the point, the rulers refreshed after; 0 when the document keeps no guides.
class CMarkerDropPane : public COrientedPointPane {
  DECLARE_DYNAMIC(CMarkerDropPane)
 public:
  CMarkerDropPane(CDocPaneFrame* owner, int kind) : COrientedPointPane(kind), frame(owner) {}
  int DropVerticalLine(POINT point) override;
  int DropHorizontalLine(POINT point) override;

  CDocPaneFrame* frame;
};

// The rulers' origin, as the image pixel under it, becomes the active view's ruler origin.
class COriginDropPane : public CPointPane {
  DECLARE_DYNAMIC(COriginDropPane)
 public:
  explicit COriginDropPane(CDocPaneFrame* owner) : frame(owner) {}
  int Invoke() override;

  CDocPaneFrame* frame;
};
