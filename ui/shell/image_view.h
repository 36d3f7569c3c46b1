// The drawing view: one document's image in its document window at the view's zoom, with the
// scroll bars of its pane frame, the frame sized to the image, the zoom and grid commands, and
// its mouse, key, focus, timer, scroll and size input handed to the current tool (nothing while
// a background job runs on the document; Esc then cancels it), with the view's own shortcuts
// for the keys the tool leaves. Painting goes through PaintDocumentView
// (ui/shell/view_paint.h) under the view's lock, between the tool's feedback hidden and shown;
// large repaints are cut into bands.
#pragma once
#include <mutex>

#include "raster/screen/blit_geometry.h"
#include "tools/tool_view.h"
#include "ui/shell/zoom_steps.h"

class CImageDocument;
class CPaneFrameWnd;
class CToolBase;
struct DisplayContext;
struct DrawContext;
struct DocRecord;
struct FillRec;
struct SCROLLINFO;

// The view commands: zoom to a fixed step, to fit, to actual size, in and out; the rulers, the
// grid, the guides and the outlines.
// The drop menu's choices after a right-button drag of a selection: drop as a move, as a copy,
// or not at all.
inline constexpr UINT ID_DROP_MOVE = 33044;
inline constexpr UINT ID_DROP_COPY = 33045;
inline constexpr UINT ID_DROP_CANCEL = 33046;
inline constexpr UINT ID_VIEW_ZOOM_25 = 33900;
inline constexpr UINT ID_VIEW_ZOOM_33 = 33901;
inline constexpr UINT ID_VIEW_ZOOM_50 = 33902;
inline constexpr UINT ID_VIEW_ZOOM_100 = 33903;
inline constexpr UINT ID_VIEW_ZOOM_200 = 33904;
inline constexpr UINT ID_VIEW_ZOOM_300 = 33905;
inline constexpr UINT ID_VIEW_ZOOM_400 = 33906;
inline constexpr UINT ID_VIEW_ZOOM_600 = 33907;
inline constexpr UINT ID_VIEW_ZOOM_1600 = 33908;
inline constexpr UINT ID_VIEW_ZOOM_FIT = 33909;
inline constexpr UINT ID_VIEW_ZOOM_ACTUAL = 33910;
inline constexpr UINT ID_VIEW_ZOOM_IN = 33911;
inline constexpr UINT ID_VIEW_ZOOM_OUT = 33912;
inline constexpr UINT ID_VIEW_GRID = 33913;
inline constexpr UINT ID_VIEW_SNAP_GRID = 34590;  // res/ids.lrc
inline constexpr UINT ID_VIEW_RULERS = 34453;       // res/ids.lrc
inline constexpr UINT ID_VIEW_GUIDES = 34961;
inline constexpr UINT ID_VIEW_SNAP_GUIDES = 34962;
inline constexpr UINT ID_VIEW_GUIDE_DIALOG = 34963;
// The animated outlines of the document mask and of the objects, shown or hidden.
inline constexpr UINT ID_VIEW_MASK_OUTLINE = 35345;     // res/ids.lrc
inline constexpr UINT ID_VIEW_OBJECT_OUTLINES = 35346;  // res/ids.lrc

// The current colour changed (wParam 0 paper, 1 paint), sent to the active view.
inline constexpr UINT WM_APP_COLOR_CHANGED = 0x4806;

// The lines of a page at the least, and the lines a notch of the wheel scrolls.
inline constexpr int VIEW_LINES_A_PAGE = 10;
inline constexpr int VIEW_WHEEL_LINES = 3;

// The view's own scroll-bar bits of SetScrollStyle.
inline constexpr int VIEW_HSCROLL = 1;
inline constexpr int VIEW_VSCROLL = 2;

class CImageView : public CToolView {
  DECLARE_DYNCREATE(CImageView)
 public:
  CImageView();
  ~CImageView() override;

  // Makes the drawing context for the document (first on need) with the zoom setting's ratio;
  // the zoomed image size held to the available area goes out. 0 when it cannot be made.
  int SetupContext(int32_t* width, int32_t* height);
  void ReleaseContext();
  // The zoom as device : image.
  ZoomRatio GetRatio() const;
  // The device rect covering whole pixels of an image rect (null: the whole client) is
  // invalidated: 1.
  int InvalidateDocRect(const RectL* rect, int erase) override;
  // Maps the view onto the record's image as it now is, sizes the frame to the image when the
  // preference asks for it, then lays out the scroll bars at the origin (null: the present one).
  void FitFrame(int enable, const POINT* origin);
  // The frame rectangle (in the MDI client) that shows the zoomed image whole where it can.
  void ComputeFrameRect(RECT* rect);
  int LayoutScrollBars(const POINT* origin);
  int ScrollBy(int x, int y, int doX, int doY) override;
  // The client rect with the space of the shown scroll bars.
  void GetClientWithBars(RECT* rect) const override;
  int GetBarPos(int bar) const override;
  // The whole state of a bar (SB_HORZ or SB_VERT): FALSE without one.
  BOOL GetBarInfo(int bar, SCROLLINFO* info) const override;
  void UpdateRulers() override;
  // The pane's page tabs and splitter box shown while the document has a frame sequence (its
  // tabs relabelled for the frames, the current one chosen), hidden otherwise; 1 with one.
  int UpdatePageBar();
  // The pane frame when the view is its view, else null.
  CPaneFrameWnd* GetPaneWnd() const;
  // One scroll code on one bar (SB_HORZ or SB_VERT): the position the code asks for.
  int ScrollTarget(int bar, UINT code, int thumb);
  // One line of a bar in device pixels.
  int LineStep(int bar) const;
  // Scrolls a bar by whole lines (negative: up or left), held to its range.
  void ScrollLines(int bar, int lines);
  // Scrolls a bar to a position with the tool's feedback hidden around it; the tool, the
  // panels and the rulers hear of it.
  void ScrollWithTool(int bar, int to, UINT code, HWND barWindow);
  // The pane's bar window of SB_HORZ or SB_VERT.
  HWND BarWindow(int bar) const;
  // The current colour changed: 0 paper, 1 paint.
  LRESULT OnColorChanged(WPARAM which, LPARAM);
  // A recorded switch (Snap to Grid, Snap to Guides) set as a played script asks; any other
  // command changes nothing.
  void SetRecordedSetting(UINT command, int value);

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;

  DisplayContext* m_display = nullptr;  // the shell's screen display, not owned
  BlitGeometry m_geometry = {};
  int m_ready = 0;
  int m_progressive = 0;
  int m_fitPending = 0;
  int m_showGrid = 0;
  int m_showOverlays = 1;
  POINT m_rulerOrigin = {0, 0};
  int m_vScrollShown = 0;
  int m_hScrollShown = 0;
  int m_inLayout = 0;
  int m_stateWord = 1;  // the document's progressive-drawing word
  int m_wheelRest[2] = {0, 0};  // parts of a notch not yet scrolled, across and down
  std::recursive_mutex m_lock;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CWnd* bar);
  void OnVScroll(UINT code, UINT pos, CWnd* bar);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  // A typed character goes to the tool attached to this view.
  void OnChar(UINT ch, UINT repeat, UINT flags);
  LRESULT OnSysKeyDown(WPARAM key, LPARAM flags);
  // The view's own shortcuts for a fresh key without Ctrl: true when the key was one.
  bool Shortcut(UINT key);
  // The keys that move about the image: true when the key was one of them.
  bool ScrollKey(UINT key, bool ctrl);
  // The tablet's pen data for a mouse message (WM_MOUSEMOVE or WM_LBUTTONDOWN).
  void ReadPen(UINT message);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  LRESULT OnRButtonDblClk(WPARAM flags, LPARAM point);
  LRESULT OnOtherMouse(WPARAM flags, LPARAM point);
  void OnTimer(UINT_PTR id);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next);
  void OnMove(int x, int y);
  void OnContextMenu(CWnd* window, CPoint point);
  // The current tool while the document is idle; null while busy or without one.
  CToolBase* InputTool() const;
  // The current tool when it is attached to this view.
  CToolBase* AttachedTool() const;
  // Esc cancels a busy document's job when its progress is of mode 1.
  void CancelJob();
  // A press takes the keyboard back from a field of a bar or panel that holds it.
  void TakeFocus();
  // The attached tool tells its prompt again, of the pixel now under the pointer.
  void TellPromptAgain(CToolBase* tool);
  LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseHWheel(WPARAM wParam, LPARAM lParam);
  void WheelScroll(int bar, int delta);
  void OnDestroy();
  // The drop menu's choice goes to the tool of this view.
  void OnDropChoice(UINT id);
  void OnZoomStep(UINT id);
  void OnUpdateZoomStep(CCmdUI* ui);
  void OnZoomFit();
  void OnZoomActual();
  void OnZoomIn();
  void OnZoomOut();
  void OnUpdateZoom(CCmdUI* ui);
  // The pane's rulers shown or hidden, then the frame fitted at the present origin.
  void OnToggleRulers();
  void OnUpdateRulers(CCmdUI* ui);
  void OnToggleGrid();
  void OnUpdateGrid(CCmdUI* ui);
  void OnToggleSnapGrid();
  void OnUpdateSnapGrid(CCmdUI* ui);
  // Flips the switch of a menu command (Snap to Grid, Snap to Guides) and records its new value
  // with the command; a played script sets it back through SetRecordedSetting.
  void ToggleRecorded(UINT command);
  // Guides shown and snapped to; the new snap value is recorded as the grid's is.
  void OnToggleGuides();
  void OnUpdateGuides(CCmdUI* ui);
  void OnToggleSnapGuides();
  void OnUpdateSnapGuides(CCmdUI* ui);
  // The guide dialog on the document.
  void OnGuideDialog();
  void OnUpdateGuideDialog(CCmdUI* ui);
  // The mask's or the objects' outline shown or hidden (a program-wide switch, so in every
  // view), then made anew in the view that shows the outlines.
  void OnToggleOutline(UINT id);
  void OnUpdateOutline(CCmdUI* ui);
  // The document runs a background job: input is not forwarded.
  bool Busy() const;
  // Geometry of the whole image through the context.
  void SyncDisplay();
  DECLARE_MESSAGE_MAP()

 private:
  // The flag of a recorded switch's menu command; null for any other command.
  int* RecordedSetting(UINT command);
  // The current fill the context was given to draw with: the fill settings', never the
  // context's to free, even once the settings have made another.
  FillRec* m_sharedFill = nullptr;
};

// A banded paint has bands still to come.
extern int g_bandPending;

// The program-wide zoom setting new views start with (percent, ZOOM_FIT or ZOOM_ACTUAL_SIZE).
int GetZoomSetting();
void SetZoomSetting(int value);

// Zooming a view about a device point (null: the client centre), which stays where it is.
int SetZoom(CImageView* view, int32_t device, int32_t image, const POINT* centre);
int ZoomIn(CImageView* view, const POINT* centre);
int ZoomOut(CImageView* view, const POINT* centre);
int ZoomToFit(CImageView* view);
void ZoomActualSize(CImageView* view);
// The actual-size ratio of the record's image on the screen as the preferences calibrate it.
ZoomRatio ZoomActualOnScreen(const DocRecord* record);
int ZoomToRect(CImageView* view, const RECT* rect);
// The zoom the zoom box's text asks for: the fit text, the actual-size text, or a percentage
// (the view's own when the text is empty); then the box shows the view's percentage.
void ZoomFromText(CImageView* view, const char* text);
// The zoom box's text: the active view's percentage after each zoom ("" without a view).
const char* ZoomBoxGetText();
void ZoomBoxSetText(const char* text);
void RefreshZoomBox();
// Invalidates an image rect (top the larger y) of the view as a window rect; null: all.
void InvalidateViewRectL(CView* view, const RectL* rect, int erase);
int HasActiveView();
void ActiveViewColorChanged(int which);

// The program's one screen display context, made on first need (null when it cannot be made)
// and freed with the colour context at exit, so that the next start queries the screen anew.
DisplayContext* ShellDisplay();
void ShellDisplayFree();
