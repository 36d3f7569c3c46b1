// The ruler host of a pane frame: it owns the rulers' record and their three windows (made
// hidden over the frame, with the view as the owner of every point), passes the view's units,
// resolutions, scales and origin on to them, gives the frame their thickness and crossing for
// its layout, and turns the rulers' notifications into drags, drops and hooks. What a drop
// finally does is the business of the action panes the host is given, which it owns; the
// document's host adds its own answers to double clicks.
#pragma once
#include "framework/wnd/wnd.h"
#include "ui/controls/ruler.h"

class CFramePane;
class CPaneFrameWnd;
class CPointPane;
class CRulerHost;

// The notifications' id in a pane frame.
inline constexpr int RULER_HOST_ID = 1124;

// One ruler window of the host; the corner window takes the notifications and keeps the
// crossing the rulers had before they last moved or docked.
class CRulerHostWnd : public CWnd {
 public:
  explicit CRulerHostWnd(CRulerHost* owner) : host(owner) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CRulerHost* host;
  POINT saved = {0, 0};
};

class CRulerHost : public CFwObject {
  DECLARE_DYNAMIC(CRulerHost)
 public:
  CRulerHost();
  ~CRulerHost() override;

  // The three windows over the frame, docked at its edges and shown; 1 when all were made.
  int CreateWindows(CPaneFrameWnd* frame, CWnd* view);
  void Show();
  void Hide();
  int IsShown() const { return shown; }
  void Resize();
  SIZE GetThickness() const;
  POINT GetCrossing() const;
  void PlaceAt(POINT crossing);
  void MoveVertical(const RECT& rect);
  void MoveHorizontal(const RECT& rect);
  void Redraw();
  void TrackPoint(POINT point);
  // The owner position of the value 0 on both axes; the rulers repaint when it moved.
  void SetOrigin(double x, double y);
  POINT GetOrigin() const;
  int SetUnitX(int unit);
  int SetUnitY(int unit);
  void SetResolutionX(double value);
  void SetResolutionY(double value);
  void SetScaleX(double value);
  void SetScaleY(double value);
  int GetLabelStyle() const;
  void SetLabelStyle(int style);
  int GetSubdivisions() const;
  void SetSubdivisions(int count);

  // The host owns the panes it is given; a pane given again replaces (and deletes) the last.
  void SetRelayoutHandler(CFramePane* pane);
  void SetOriginHandler(CPointPane* pane, RulerPointFilter filter);
  void SetDropHandlers(CPointPane* vertical, CPointPane* horizontal, CFramePane* extra,
                       CFramePane* vertMenu, CFramePane* horzMenu, CFramePane* cornerMenu);

  void Relayout();
  void DropOrigin(POINT point);
  void DropFromVertical(POINT point);
  void DropFromHorizontal(POINT point);
  void InvokeExtra();
  void InvokeMenuPane();

  // A notification of the rulers; FALSE for another id (the caller's default then runs).
  BOOL OnRulerNotify(WPARAM wParam, LPARAM lParam);

  // Hooks, nonzero for handled.
  virtual int OnRulerDoubleClick();
  virtual int OnMenuCommand1();
  virtual int OnMenuCommand2();
  virtual int OnCornerDoubleClick();

  RulerState* rulerState = nullptr;
  int unitX = 1, unitY = 1;
  double resolutionX = 0, resolutionY = 0;
  double scaleX = 0, scaleY = 0;
  int shown = 0;
  CRulerHostWnd* horzWnd = nullptr;
  CRulerHostWnd* vertWnd = nullptr;
  CRulerHostWnd* cornerWnd = nullptr;
  CPaneFrameWnd* frame = nullptr;
  CFramePane* relayoutPane = nullptr;
  CPointPane* horzDropPane = nullptr;
  CPointPane* vertDropPane = nullptr;
  CFramePane* extraPane = nullptr;
  CFramePane* vertMenuPane = nullptr;
  CFramePane* horzMenuPane = nullptr;
  CFramePane* cornerMenuPane = nullptr;
  CPointPane* originPane = nullptr;

 private:
  // The unit of the ruler of `flag`; the ruler repaints when it changed.
  int SetUnit(int unit, int flag);
  // Reads the crossing for the axes of `flags` into the corner window's saved point.
  POINT SaveCrossing(int flags);
};
