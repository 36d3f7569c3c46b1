// The base of every mouse tool: the view's mouse, key, focus, timer, scroll and size input
// turned into a small protocol of virtual operations (a press, captured moves with start,
// previous and current points, a release, a double click and numbered action codes), with what
// all tools share: the mapping between view and image points, the mouse capture, nudging the
// pointer by the arrow keys while dragging, scrolling the view while dragging at its edge, the
// brush outline drawn with XOR at the pointer, the image undo record of a stroke and the random
// seed of each press. The application holds the one current tool and deletes it; the tool
// owns its drawing context, its outline bitmap and its undo record until a command takes it.
// GUI thread only.
#pragma once
#include "document/commands/command_tool.h"
#include "raster/rect.h"

class CToolView;
struct DocDisplayState;

// The action codes of OnAction.
enum ToolAction {
  TOOL_PRESSED = 1,
  TOOL_RELEASED = 2,
  TOOL_MOVED = 3,
  TOOL_DOUBLE_CLICK = 4,
  TOOL_KEY_DELETE = 5,
  TOOL_KEY_LEFT = 6,
  TOOL_KEY_RIGHT = 7,
  TOOL_KEY_HOME = 8,
  TOOL_KEY_END = 9,
  TOOL_KEY_UP = 10,
  TOOL_KEY_DOWN = 11,
  TOOL_KEY_TAB = 12,
  TOOL_KEY_PLUS = 13,
  TOOL_KEY_MINUS = 14,
  TOOL_KEY_ESCAPE = 15,
  TOOL_KEY_ENTER = 16,
  TOOL_VIEW_SIZED = 17,
  TOOL_VIEW_MOVED = 18,
  TOOL_VIEW_SCROLLED = 19,
  TOOL_FOCUS_IN = 20,
  TOOL_FOCUS_OUT = 21,
  TOOL_KEY_S = 22,
  TOOL_SHIFT_DOWN = 23,
  TOOL_SHIFT_UP = 24,
  TOOL_KEY_PAGE_DOWN = 25,
  TOOL_KEY_PAGE_UP = 26,
  TOOL_KEY_RELEASED = 27,
  TOOL_CTRL_DOWN = 29,
  TOOL_CTRL_UP = 30,
  TOOL_KEY_BACKSPACE = 31,
};

// Modifier bits of the tools.
inline constexpr int TOOL_MOD_LEFT = 1;
inline constexpr int TOOL_MOD_RIGHT = 2;
inline constexpr int TOOL_MOD_SHIFT = 4;
inline constexpr int TOOL_MOD_CTRL = 8;
inline constexpr int TOOL_MOD_ALT = 0x20;

// The timers of the view window the base runs.
inline constexpr UINT TOOL_TIMER_OUTLINE = 99;   // watches the brush outline, 250 ms
inline constexpr UINT TOOL_TIMER_SCROLL = 116;   // repeats the auto-scroll, 50 ms
inline constexpr UINT TOOL_OUTLINE_MS = 250;
inline constexpr UINT TOOL_SCROLL_MS = 50;
// Auto-scrolling starts this many device pixels inside the view's edge.
inline constexpr int TOOL_SCROLL_MARGIN = 5;

class CToolBase : public CCommandTool {
  DECLARE_DYNAMIC(CToolBase)
 public:
  explicit CToolBase(int undoTextId = 0);
  ~CToolBase() override;

  // The pop-up menu of m_contextMenu at the packed screen point; 0.
  virtual int OnContextMenu(HWND window, LPARAM point);
  // Tracks pop-up `number` of the customisable menus with the right button at the packed
  // screen point over the active frame, which gets the chosen command; the command, or 0 when
  // the menu was dismissed without a choice.
  UINT TrackToolMenu(int number, LPARAM point);
  // The press sequence.
  virtual void OnButtonDown(UINT flags, int x, int y);
  virtual void OnViewSize(UINT type, int cx, int cy);
  virtual void OnViewMouse(UINT /*flags*/, int /*x*/, int /*y*/) {}
  virtual void OnViewVScroll(UINT code, UINT position, HWND bar);
  virtual void OnViewHScroll(UINT code, UINT position, HWND bar);
  // The current colours changed (0 paper, 1 paint): the view context's colours are taken; 0.
  virtual int OnColorChanged(int which, LPARAM data);
  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  virtual void OnViewReleased() {}
  // 1 when the tool handled the event; 0 lets the view apply its own shortcuts to a key.
  virtual int OnAction(int /*code*/) { return 0; }
  // A character typed in the view (its code, repeat count and key flags).
  virtual void OnCharacter(UINT /*code*/, UINT /*repeat*/, UINT /*flags*/) {}
  // Status text 404 with the current image point.
  virtual void OnActionFeedback(int code);
  // Code 1 captures the mouse for the view, codes 2 and 4 release it.
  virtual void OnAfterAction(int code);
  // Constrains the current point (ConstrainPoint mode 7); the points may be changed.
  virtual void OnTrack(POINT* start, POINT* previous, POINT* current);
  virtual void OnTimer(UINT /*id*/) {}
  virtual void OnDropCopy() {}
  virtual void OnDropMove() {}
  virtual int OnDropCancel() { return 0; }
  virtual void OnAltLeft() {}
  virtual void OnAltUp() {}
  virtual void OnAltRight() {}
  virtual void OnAltDown() {}
  // The view moved by a scroll: the device points follow.
  virtual void ScrollPoints(int dx, int dy);
  virtual void OnHover(int /*x*/, int /*y*/) {}
  // The three operations of the Image menu that a tool may offer; none in the base.
  virtual void MenuAction1() {}
  virtual void MenuAction2() {}
  virtual void MenuAction3() {}
  void StartAtImagePoint(POINT point) override;
  void MoveToImagePoint(POINT point) override;
  void EndImagePoints() override;
  virtual POINT GetPrevImagePoint() const;
  virtual POINT GetStartImagePoint() const;
  virtual POINT GetCurrentImagePoint() const;
  // Nonzero: the tool paints with the nib group's brush, so the outline follows its
  // anti-aliasing. 0 in the base.
  virtual int UsesCentredOutline() { return 0; }
  // In the active view only; before drawing or scrolling.
  virtual void HideFeedback(CToolView* view, HDC dc);
  virtual void HideFeedbackDC(HDC dc);
  virtual void HideToolFeedback();
  // In the active view only; after drawing or scrolling.
  virtual void ShowFeedback(CToolView* view, HDC dc);
  virtual void ShowFeedbackDC(HDC dc);
  virtual void ShowToolFeedback();
  // What the view's paint adds over the image.
  virtual void DrawFeedback(HDC /*dc*/) {}
  // The pointer left the frame during a drag: whether the drag ends (0 in the base).
  virtual int StopOutside() { return 0; }
  // Whether a key nudges the pointer: the left button down and a page, end, home or arrow key.
  virtual int FilterKey(UINT key);
  virtual int WantsAutoScroll() { return 1; }
  // After StopOutside ended a drag: whether the button counts as released (1 in the base).
  virtual int IdleAfterLeave() { return 1; }
  virtual void BeforeAutoScroll() {}
  virtual void AfterAutoScroll() {}
  // Whether the tool shows its own cursor shape under the user's cursor kind.
  virtual int UsesOwnCursor() { return 0; }
  // A settings page asks the tool to take a change at once: 1 when the tool agrees (the base
  // does), 0 when it refuses and the page puts its control back.
  virtual int OnPageApply(int /*a*/, int /*b*/) { return 1; }

  // Entry functions of the view; each does nothing without an attached view.
  void ViewSetFocus() { Notify(TOOL_FOCUS_IN); }
  void ViewKillFocus() { Notify(TOOL_FOCUS_OUT); }
  void ViewNotify18() { Notify(TOOL_VIEW_MOVED); }
  int ViewKeyDown(UINT key, UINT repeat, UINT flags);
  int ViewKeyUp(UINT key, UINT repeat, UINT flags);
  void ViewLButtonDown(UINT flags, int x, int y);
  void ViewRButtonDown(UINT flags, int x, int y);
  void ViewMouseMove(UINT flags, int x, int y);
  void ViewLButtonUp(UINT flags, int x, int y);
  void ViewRButtonUp(UINT flags, int x, int y);
  void ViewDoubleClick(UINT flags, int x, int y);
  void ViewRButtonDblClk(UINT flags, int x, int y);
  void ViewTimer(UINT id);

  // Stores the flags, with TOOL_MOD_ALT while Alt is down.
  void SetModifiers(UINT flags);
  int GetModifiers() const { return m_modifiers; }
  POINT GetPrevDevicePoint() const;
  POINT GetStartDevicePoint() const;
  POINT GetCurrentDevicePoint() const;
  // The start device point (and the current one when asked) with their image twins.
  void SetStartPoint(int x, int y, int alsoCurrent);
  // A painted rect: into the undo record (made when the tool records undo data and has none
  // yet) and into the record's dirty area.
  void AddChangedArea(const RectL& rect);
  // The tool records undo data and the undo mode keeps it.
  int IsUndoEnabled() const;
  void SetAutoScroll(int on) { m_autoScroll = on; }

  // Recording strokes as commands, while strokes are recorded: the first dab opens a stroke
  // command with its point (and its brush values for a tool that paints with a nib): 1, or 0
  // after an out-of-memory report; each later dab adds its point (0 when no command is open);
  // the end finishes the undo record and commits the command to the history, the undo list and
  // the recorded script. A whole figure at once: one command of all its points. Each 1.
  virtual int BeginRecordSegment(int x, int y, int strokeValue, int pressure);
  virtual int AddRecordSegment(int x, int y, int strokeValue, int pressure);
  virtual int EndRecording();
  // The stroke command of the tool's interaction was committed; it is finished next.
  virtual void OnStrokeCommitted(CCommand* command) { (void)command; }
  int RecordPoints(const POINT* points, int count);

  // XOR feedback on a view DC (null: the view's own): the white stock pen, the hollow brush.
  // The rect and ellipse order their corners and include both; a corner value rounds the
  // rect with a diameter of corner x the smaller side / 100.
  void DrawXorRect(HDC dc, int x0, int y0, int x1, int y1, int corner);
  void DrawXorEllipse(HDC dc, int x0, int y0, int x1, int y1);
  void DrawXorPixel(HDC dc, int x, int y);
  void DrawXorLine(HDC dc, int x0, int y0, int x1, int y1);
  void DrawXorPolyline(HDC dc, const POINT* points, int count);
  // The steps of a rectangle dragged as a rubber band, as OnAction gets them: `band` (as OnTrack
  // left it) is drawn at the press and follows the pointer; the release, or Escape, which ends
  // the drag (`cancelled`), takes the band last drawn (`lastBand`) off the view. `xorBand` draws
  // a band in XOR. False, with nothing done, for the other codes.
  bool BandStep(int code, const RectL& band, RectL* lastBand, int* cancelled,
                void (*xorBand)(CToolBase* tool, const RectL& band));

  // The brush outline at the pointer.
  void ShowNibOutline(HDC dc);
  void HideNibOutline(HDC dc);
  void BuildNibOutline();
  void DrawNibOutline(HDC dc);
  // Whether the cursor preferences show the outline for this tool.
  bool OutlineWanted() const;

  void CheckAutoScroll();
  // Scrolls by (dx, dy) and leaves there what the view actually moved.
  void AutoScrollBy(int* dx, int* dy);
  // 0 outside the view's client rect met with the active frame's, 1 within the edge margin,
  // 2 inside it (device point).
  int PointerZone(int x, int y) const;

  CToolView* ToolView() const;

  DocDisplayState* m_docDisplay = nullptr;
  int m_nibCursorMode2 = 0;  // the outline shows under cursor style 2 too
  int m_stepImagePoints = 1;  // drags come as image-point steps; click-driven tools clear it
  int m_keyDown = 0;
  int m_keyRepeat = 0;
  int m_contextMenu = 0;  // the tool's pop-up of the customisable menus; 0 none
  int m_modifiers = 0;
  int m_imagePointsLive = 0;
  int m_rightButton = 0;   // the tool accepts the right button
  int m_liveRefresh = 1;   // the stroke tools refresh the views during a stroke
  int m_needsNoFloating = 0;
  int m_pageLock = 0;      // the settings pages may not ask the tool to apply a change
  POINT m_startDevice = {0, 0};
  POINT m_prevDevice = {0, 0};
  POINT m_curDevice = {0, 0};
  POINT m_startImage = {0, 0};
  POINT m_prevImage = {0, 0};
  POINT m_curImage = {0, 0};
  int m_buttonState = 2;  // 2 idle, 1 pressed
  CToolView* m_outlineView = nullptr;
  int m_outlineCount = 0;  // 1 while the outline is drawn
  POINT m_outlinePos = {0, 0};
  HBITMAP m_outlineBitmap = 0;
  SIZE m_outlineSize = {0, 0};
  int m_cursorDirty = 0;
  int m_outlineValid = 0;
  int m_autoScroll = 1;
  int m_scrolled = 0;
  int m_autoScrollTimer = 0;
  int m_autoScrollRepeat = 1;
  POINT m_autoScrollStep = {0, 0};

 protected:
  // The context the image points map through: the view's (the paint tools' own in 1/256
  // image pixels).
  virtual const DrawContext* PointContext() const;
  // The press ended by a button release.
  void EndPress(UINT flags);
  void StopScrollTimer();
  // OnAction with the code when a view is attached.
  void Notify(int code);
  POINT ToImage(POINT device) const;
  POINT ToDevice(POINT image) const;
};

// The image point of the last pointer move, shared by all tools.
extern POINT g_lastMoveImagePoint;
// What the tests see: the brush outline's XOR drawings so far.
extern int g_nibOutlineDraws;
