// The program's toolbar: a control bar that holds no platform control but bar items of its own,
// which it lays out, paints, updates and feeds with input itself. It keeps one button set per
// context (a context-sensitive bar shows the set of the current context), docks on a side of
// its frame or floats. The bar owns its sets and their items.
#pragma once
#include <functional>

#include "framework/bars/control_bar.h"
#include "framework/core/array.h"
#include "framework/core/map.h"
#include "framework/wnd/cmd_ui.h"
#include "ui/frame/toolbars/bar_item.h"

class CFrameWnd;
struct TOOLINFO;

using CBarItemArray = CArray<CBarItem*, CBarItem*>;
// Context id to button set; a bar that is not context-sensitive keeps its one set at key 0.
using CButtonMap = CMap<int, int, CBarItemArray*, CBarItemArray*>;

// Calls `each` with every set of `sets`.
template <class Each>
void ForEachButtonSet(const CButtonMap& sets, Each each) {
  POSITION pos = sets.GetStartPosition();
  while (pos) {
    int key;
    CBarItemArray* set;
    sets.GetNextAssoc(pos, key, set);
    each(key, set);
  }
}

// Bar flags.
inline constexpr UINT BAR_FIXED_ITEMS = 0x2;       // no reset, no item resizing
inline constexpr UINT BAR_PRESS_TRACKING = 0x4;    // a press tracks across the items
inline constexpr UINT BAR_MENU_WHEN_VISIBLE = 0x8;  // in the bar menu only while shown
inline constexpr UINT BAR_BUILT_IN = 0x10;          // registered: may be reset, not deleted
inline constexpr UINT BAR_CONTEXT_SETS = 0x1000;    // one button set per context

inline constexpr UINT BAR_HOLD_TIMER = 913;  // press-and-hold of a flyout button

// The command state of one item slot.
class CToolCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on = TRUE) override;
  void SetCheck(int check = 1) override;
  void SetRadio(BOOL on = TRUE) override;
  void SetText(const char* text) override;
  virtual void SetValue(int value);

  CBarItem* item = nullptr;
};

class CAppToolbar : public CControlBar {
  DECLARE_DYNAMIC(CAppToolbar)
 public:
  CAppToolbar();
  ~CAppToolbar() override;

  // A child of `frame` with the bar style `style` (plus flyby), listed with the frame's
  // toolbars; FALSE when the window cannot be made.
  BOOL Create(CFrameWnd* frame, int id, DWORD style, UINT windowId);
  // FALSE when another toolbar of the bar's frame has `id`.
  BOOL SetBarId(int id);

  // The bar's own operations, in their order.
  virtual void ToggleDocking();
  virtual void UpdateItems(CFrameWnd* target, BOOL disableIfNoHandler);
  virtual void SetButtonSizeFromFont(int cx, int cy);
  virtual void GetButtonSize(int& cx, int& cy) const;
  virtual void ApplyButtonSize();
  // Moves the bar from the screen point on: runs the drag to its drop or its cancel.
  virtual void StartDrag(POINT screen);
  // A press on an item at the screen point while customising: the item dragged (or resized on
  // the selected item's end) until the drop or the cancel.
  virtual void BeginItemDrag(POINT screen);
  // The selected item's free end follows the mouse from the screen point until the release.
  virtual void ToolbarBeginItemResize(POINT screen);
  virtual void ToolbarBeginPressTracking(UINT flags, POINT point);
  virtual CSize CalcSize(int kind);
  virtual CBarItem* NextEnabledItem(CBarItem* start, BOOL forward);
  virtual CBarItem* FirstEnabledItem();
  virtual void ToolbarPressTrackingRelease(UINT flags, POINT client);
  virtual void ToolbarPressTrackingMove(UINT flags, POINT client);
  virtual void ToolbarPressTrackingEnd();
  // True when it ended by the release.
  virtual BOOL ToolbarPressTrackingLoop();
  virtual void UnsettledSlot() {}
  virtual void EndDrag();
  virtual void MoveDrag(POINT screen);
  // Ends the drag: the feedback erased, the capture, the cursor clip and the desktop freed.
  virtual void CancelDrag();
  // The drag's message loop: 1 dropped, 0 cancelled.
  virtual int TrackDrag();
  virtual void ToolbarDropItem(POINT screen);
  virtual void ToolbarDragMove(POINT screen);
  // Ends the item drag with nothing changed: feedback, marks, capture, clip, cursor, desktop.
  virtual void ToolbarDragCleanup();
  // 1 dropped, 0 cancelled.
  virtual int ToolbarDragLoop();
  // The insertion marks of the drop place under the screen point, drawn on `dc`.
  virtual void ToolbarDropFeedback(POINT screen, HDC dc);
  virtual void ToolbarEraseDropFeedback(HDC dc);
  // The marks (client rectangles, empty for none) shown on `dc`, each redrawn only when it
  // changed.
  void SetInsertMarks(RECT marks[2], HDC dc);
  // Inserting: a separator before the item, else the one after it gone; removing: the one
  // before it gone, else one after it; the bar laid out again after a change.
  virtual void ToolbarToggleSeparator(BOOL insert, CBarItem* item);
  // A copy of `dragged` at the drop place of the client point, made the customise selection,
  // with the separators its group asks for.
  virtual CBarItem* ToolbarDropInsert(POINT client, CBarItem* dragged);
  // The item out of the current set and deleted, with the separator after it when one stands
  // on each side, then the separators left at either end.
  virtual void ToolbarRemoveItem(CBarItem* item);
  // The cursor for dropping on `target` (null: off every bar), set and returned.
  virtual HCURSOR ToolbarDragCursor(CAppToolbar* target);
  // The items before and after the drop place of the client point.
  virtual void ToolbarNeighboursAt(POINT client, CBarItem** before, CBarItem** after);
  // The indexes before and after the drop place (-1 for none).
  virtual void ToolbarInsertIndexAt(POINT client, int* before, int* after);
  virtual void ToolbarItemNeighbours(CBarItem* item, CBarItem** before, CBarItem** after);
  virtual void ToolbarEndItemResize();
  virtual void ToolbarItemResizeMove(POINT screen);
  virtual void ToolbarItemResizeCleanup();
  // True when the release ended it.
  virtual BOOL ToolbarItemResizeLoop();
  virtual CBarItem* ItemFromPoint(int x, int y);
  virtual int IndexOfItem(CBarItem* item);
  virtual CBarItemArray* GetCurrentSet(int context = 0);
  // Arranges the current set in rows inside `rect` for `side`; without `commit` it only
  // measures and gives back the rectangle needed.
  virtual void LayoutItems(RECT& rect, BOOL commit, int side);
  // The floating layout's rectangle for an edge of its frame dragged, measured in 7-pixel
  // steps of width: for a given height the narrowest width whose rows are no higher (one row
  // at most); for a given width the narrowest that keeps its height.
  void FitWidthToHeight(RECT& rect);
  void FitHeightToWidth(RECT& rect);

  // Flyout bars (the toolbox's) answer true; they close after a button ran.
  virtual bool IsFlyoutBar() const { return false; }
  // Whether the bar goes into its frame's list of toolbars (which deletes it with the frame).
  virtual bool IsListedBar() const { return !IsFlyoutBar(); }
  // Closes an open flyout and opens the one of `item` (a button of this bar) floating at the
  // screen point, kept on the screen, titled `name`, with buttons of `ids` of the given size;
  // null when its window cannot be made.
  CAppToolbar* OpenFlyout(CBarItem* item, int x, int y, UINT groupBarId, bool horizontal,
                          bool oneRow, int buttonWidth, int buttonHeight, const char* name,
                          const int* ids, int count);

  // Deletes every set and its items (both twins).
  void DeleteSets();
  // Attaches the slot's twins with the bar's font and marks them placed.
  void AttachItemPair(CBarItem* item);
  // Every slot to its twin for the orientation.
  void SwitchOrientation(BOOL horizontal);
  // Shows the set of the UI manager's current context; true when it changed.
  BOOL SwitchContext();
  void SetFloatWidth(int width) { floatWidthLimit = width; }
  CString GetBarTitle() const;
  // The full relayout: orientation for the side, the items in the client rectangle, a repaint
  // and the frame's layout.
  void RelayoutBar();
  // Lays the items out in the client rectangle less 2 pixels, for the bar's side.
  void LayoutInClient();
  bool IsVertical() const { return SideIsVertical(dockSide); }

  // Input (the mouse goes to the item that holds it, else to the item under it).
  HWND CaptureItem(CBarItem* item);
  CBarItem* GetCaptureItem() const { return captureItem; }
  void ReleaseItem();
  BOOL StartHoldTimer(CBarItem* item);
  BOOL StopHoldTimer();
  // The customise selection of all toolbars becomes `item` (null: none; a separator is not
  // taken), the old and the new one repainted with `redraw`.
  void SetCustomizeItem(CBarItem* item, BOOL redraw);

  // The bar's drag (the side under the pointer, the feedback, where the bar stood).
  int HitTestDockSites();
  // Draws the feedback for `hitSide` (or erases it with `remove`); true when dithered.
  BOOL DrawDragRect(BOOL remove);
  void ComputeDragSizes();
  void SaveDockedRect();
  int SetDockSide(UINT dockBarId);
  // The frame the bar docks in.
  CFrameWnd* DragSite() const;

  // The status prompt of the item (a CBarItem*, or -1 to reset); tooltips by hit test.
  BOOL SetStatusText(INT_PTR hit) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  void DoPaint(CDC* dc) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int pressTracking = 0;
  int barId = 0;
  UINT barFlags = 0;
  CFrameWnd* dockSite = nullptr;
  int buttonWidth = 24, buttonHeight = 22;
  int marginX, marginY;
  int floatWidthLimit = 0x7FFFFFFF;
  RECT dockedRect = {0, 0, 0, 0};
  POINT floatPos = {100, 100};
  int dockSide = SIDE_TOP;
  int prevDockSide = SIDE_FLOATING;
  SIZE floatSize = {300, 60};
  SIZE horzSize = {300, 30};
  SIZE vertSize = {30, 150};
  int wasVisible = 1;
  // The placement the toolbar was loaded with, by which the dock layout puts it back in its row.
  struct StoredPlacement {
    UINT dockBarId;
    int prevSide;
    RECT dockedRect;  // top NO_POSITION: none
    POINT floatPoint;
  } stored = {0xE81B, SIDE_FLOATING, {0, LONG(0x80000000), 0, 0}, {100, 100}};
  int holdTimerOn = 0;
  int holdDelay = 250;
  CBarItem* holdItem = nullptr;
  HDC desktopDC = 0;
  int nearStart = 0;
  POINT startPoint = {0, 0};
  POINT lastPoint = {0, 0};
  RECT lastDrawnRect = {0, 0, 0, 0};
  SIZE lastDrawnSize = {0, 0};
  int forceFloat = 0;
  int lastDrawnDithered = 0;
  RECT horzDragRect = {0, 0, 0, 0};
  RECT vertDragRect = {0, 0, 0, 0};
  RECT floatDragRect = {0, 0, 0, 0};
  int dragging = 0;
  RECT savedCursorClip = {0, 0, 0, 0};
  int hitSide = SIDE_FLOATING;
  int itemTracking = 0;
  // The item drag.
  int itemDragCopy = 0;
  CBarItem* dragItem = nullptr;
  POINT itemDragStart = {0, 0};  // client
  RECT itemDragRect = {0, 0, 0, 0};
  RECT itemDragDrawn = {0, 0, 0, 0};
  POINT itemDragLast = {0, 0};
  CAppToolbar* dropTarget = nullptr;
  RECT insertMarks[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
  HDC itemDragDC = 0;
  HCURSOR savedCursor = 0;
  RECT itemDragClip = {0, 0, 0, 0};
  UINT dragCursorId = 0;  // the cursor resource shown, 21763-21766
  CButtonMap buttonSets;
  int currentContext = 0;
  CBarItem* captureItem = nullptr;
  CBarItem* trackItem = nullptr;  // the item a press tracking is over
  // The item resize.
  int itemResizing = 0;
  CBarItem* resizeItem = nullptr;
  POINT resizeStart = {0, 0};
  RECT resizeRect = {0, 0, 0, 0};  // screen
  HDC resizeDC = 0;
  HCURSOR resizeSavedCursor = 0;

 protected:
  void PostNcDestroy() override;
  // Draws what DoPaint shows over the face and the borders (the items of the current set that
  // meet `clip`); true when the customise selection was among them.
  virtual bool DrawItems(CDC* dc, const RECT& clip);
  static bool DrawItemsOf(const CBarItemArray& set, CDC* dc, const RECT& clip);
  // Returns true when the message was handled; `result` then holds its answer.
  bool OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnKeyInBar(MSG* msg);
  LRESULT OnNeedText(NMHDR* header);
  bool OnResizeEdge(POINT client) const;
};

// Between a toolbar's client edges and the rectangle its items are laid out in.
inline constexpr int BAR_ITEM_INSET = 2;

// The toolbar globals.
extern int g_autoUpdateCmdUI;    // idle command-state updates run (on at start)
extern UINT g_updateGroupMask;   // the groups of a forced update
extern CAppToolbar* g_openFlyoutBar;  // a CFlyoutBar
// The main frame's pane bar, a toolbar that is not in the frame's list, while its window exists.
extern CAppToolbar* g_paneBar;
extern CBarItem* g_customizeItem;
extern int g_toolbarMargin;
extern int g_floatingCaptions;  // floating toolbars have captions (on at start)
extern int g_flybyPrompts;  // on at start
// The context whose button set context-sensitive bars show (the menu manager's, or the one
// the Customize dialog chose).
extern int g_barContext;

// A left press at a screen point handled as the bar's own (a press beside or on the label of
// a control): an item drag while customising, else the bar's drag when docked.
void BarPress(CAppToolbar* bar, POINT screen);
// A left press on one of the bar's controls while customising: the item's drag.
void BarCustomizePress(CAppToolbar* bar, POINT screen);

// The four characters whose height in a font decides the buttons it needs.
inline constexpr char BAR_FONT_SAMPLE[] = "Wxyz";
// The button size for a font whose sample text is `h` high, wanted (cx, cy): the wanted size
// when the text is lower, else the smallest standard size that fits it.
SIZE ButtonSizeForTextHeight(int h, int cx, int cy);

// The program's toolbar (window id 0xE800) or pane bar (0xE801) under the screen point, or
// null; BarNearPoint also tries points 7, 14, 21, ... pixels aside, within [left, right].
CAppToolbar* BarFromPoint(POINT screen);
CAppToolbar* BarNearPoint(int x, int y, int left, int right);
// A one-pixel frame inverted: the rectangle, then the rectangle one pixel inside it.
void InvertFrameRect(const RECT& rect, HDC dc);
// Whether `after` begins below the bottom of `before`.
bool ItemsOnDifferentRows(CBarItem* before, CBarItem* after);
// The insertion mark (client) of the separator `separator` on its bar.
void ToolbarInsertMarkRect(CAppToolbar* bar, CBarItem* separator, RECT* mark);

// The mouse modes' shared steps: the paints waiting in the queue dispatched first (false when
// the quit message came, which is posted again); the desktop locked and its context taken for
// the feedback, and given back. A mouse message queued before the capture began may have come
// in its non-client form: the loops take it as the client message, at its screen point.
bool DispatchPendingPaints();
HDC LockDesktopDC();
void UnlockDesktopDC(HDC dc);
UINT CapturedMessage(const MSG& msg);
POINT MessageScreenPoint(const MSG& msg);
// A mouse mode's loop on `wnd`, holding the capture and the cursor in the work area (the clip
// before kept in `savedClip`): `step` gets each message with its captured form and answers
// LOOP_GO to go on, else the loop's result. A quit message (posted again), the loss of the
// capture or a capture already held elsewhere end it through `cancel`, with 0.
inline constexpr int LOOP_GO = -1;
int RunCaptureLoop(CWnd* wnd, RECT* savedClip, const std::function<int(UINT, const MSG&)>& step,
                   const std::function<void()>& cancel);
// A bar's drag loop over RunCaptureLoop: Esc and the right button cancel (0), the left
// button's release moves to its point and drops (1), moves go to `move` at their screen point,
// Ctrl pressed or released tells `ctrl` whether it is held; other messages are dispatched.
int RunBarDragLoop(CWnd* wnd, RECT* savedClip, const std::function<void(bool held)>& ctrl,
                   const std::function<void(POINT)>& move, const std::function<void()>& drop,
                   const std::function<void()>& cancel);
// A drag's end: the capture given back, the cursor's clip restored, the desktop unlocked and
// its context forgotten.
void EndDragCapture(CWnd* wnd, const RECT& savedClip, HDC& desktopDC);
// The bars' drag feedback: the docked shape a 1 x 1 white frame, the floating (`dithered`)
// shape the halftone frame one pixel inside it, SM_CXFRAME - 1 by SM_CYFRAME - 1; the last
// one drawn (kept in the three `last` fields) is erased first. `remove` only erases.
void DrawBarFeedback(HDC dc, const RECT& shape, bool dithered, BOOL remove, RECT& lastRect,
                     SIZE& lastSize, int& lastDithered);
HBRUSH DitherBrush();  // the halftone brush
void CentreRectOn(RECT& r, POINT p);
// Makes `rect`, a client rect on the screen, the window rect of a floating frame of `site`
// around it, as a probe frame made and destroyed for it gives it. When making the probe throws,
// `*dragging` is cleared and the exception goes on.
void FloatFrameAround(CFrameWnd* site, RECT* rect, int* dragging);

// Three nested dotted frames, each only while the rectangle is not empty.
void DrawThickFocusFrame(HDC dc, RECT rect);
