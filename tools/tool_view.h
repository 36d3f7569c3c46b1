// The drawing view as the tools see it: a framework view of one image document with the drawing
// context that maps its pixels to image pixels, the scroll positions of its pane, the pen data
// of the present press and the snap options. The application's drawing view derives from it;
// the view owns its context.
#pragma once
#include "framework/doc/view.h"
#include "raster/rect.h"

class CImageDocument;
struct DocRecord;
struct DrawContext;
struct SCROLLINFO;

// Whether the view holds the mouse capture: a drag on it is under way.
bool ToolViewCaptured(const CView* view);
// The deepest visible window under a screen point (0 over the desktop alone), disabled ones
// among them: a modal dialog's owner, and with it the document's view, is disabled while the
// dialog picks from the view.
HWND DeepestWindowAt(POINT screen);

class CToolView : public CView {
  DECLARE_DYNAMIC(CToolView)
 public:
  // The image document shown, and its record; null without.
  CImageDocument* GetImageDocument() const;
  DocRecord* GetRecord() const;

  // Scrolls to the positions of the axes asked, held to the bars' ranges; 1 when it moved.
  virtual int ScrollBy(int x, int y, int doX, int doY) = 0;
  // The client rect with the space of the scroll bars the pane shows.
  virtual void GetClientWithBars(RECT* rect) const = 0;
  // The position of the pane's bar (SB_HORZ or SB_VERT); 0 without one.
  virtual int GetBarPos(int bar) const = 0;
  // The whole state of the pane's bar (SB_HORZ or SB_VERT): FALSE without one, as in a view
  // that has no pane.
  virtual BOOL GetBarInfo(int bar, SCROLLINFO* info) const;
  // The rulers follow the context's scale and origin.
  virtual void UpdateRulers() = 0;
  // Invalidates the device rect that covers whole pixels of an image rect (null: all); 1.
  virtual int InvalidateDocRect(const RectL* rect, int erase) = 0;

  DrawContext* m_ctx = nullptr;
  // Pen data: set while the pen hook has given a pressure for this press or drag; the pressure
  // of the current point, 0 to 10000 (0 without a pen).
  int m_penSeen = 0;
  int m_penPressure = 0;
  int m_showGuides = 1;  // the document's guides are drawn in this view
  int m_snapGuides = 0;  // points snap to the guides
  int m_snapGrid = 0;    // points snap to the grid

 protected:
  CToolView() = default;
};
