// The pane bar along the bottom edge of the main frame that the status bar is made of: a toolbar
// whose items stand in four regions (1 and 3 packed from the right end leftwards on the first and
// second row, 2 and 4 from the left end rightwards), a menu or button prompt in their place, a
// window at its right end (the zoom box) and hosted pane windows packed from the right end
// leftwards. The bar owns its items. A pane window that fills the bar (the progress pane) hides
// the items, the right window and every other pane window while it is hosted; prompts are not
// shown meanwhile. The bar's layout (regions, position, rows, shown) is kept in the pane-bar
// layout stream between runs. The bar's context menu hides it, moves it to
// the top or the bottom of the frame, makes it one or two rows high and passes Customize to the
// frame; the mouse drags the bar to either edge, or by its outer edge to one or two rows.
#pragma once
#include <vector>

#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/pane_windows.h"

class CFrameWnd;

// The regions, the keys of the bar's button sets.
inline constexpr int PANE_REGION_ROW1_RIGHT = 1;
inline constexpr int PANE_REGION_ROW1_LEFT = 2;
inline constexpr int PANE_REGION_ROW2_RIGHT = 3;
inline constexpr int PANE_REGION_ROW2_LEFT = 4;

class CPaneBar : public CAppToolbar {
  DECLARE_DYNAMIC(CPaneBar)
 public:
  CPaneBar();
  ~CPaneBar() override;
  // A visible bar at the bottom of the frame `parent` with the framework's status bar id, so
  // that the frame's prompts come to it. The bar is not one of the frame's listed toolbars.
  BOOL Create(CWnd* parent);
  // The four regions emptied, then filled from `ids` in order: each id a button of its command
  // in the current region, -1 moving on to the next region. Ids without an item make nothing.
  void DescFromIds(const int* ids, int count);
  // The layout from the user's file (with `loadUser`), else from the built-in layout, else from
  // `ids` (kept, not owned: the reset takes them again). A damaged stream keeps what was read
  // before the damage, after message 21779.
  void LoadLayout(const int* ids, int count, int loadUser);
  // The layout from the built-in layout or the kept ids again.
  void ResetLayout() { LoadLayout(m_defaultIds, m_defaultCount, 0); }
  // The pane bar's description: one row at the bottom, shown, 16 x 16, four empty regions.
  static void DefaultDesc(CToolbarDesc* desc);
  // A description of the stream's `version` into `desc`: the current form from version 30,
  // the older record before; raises on damage, `desc` keeping what was read.
  static void ReadDesc(CArchive& ar, int version, CToolbarDesc* desc);
  // Every item of the regions, in region order; `each` takes the region and the item.
  template <class Each>
  void ForEachItem(Each each) {
    for (int region = PANE_REGION_ROW1_RIGHT; region <= PANE_REGION_ROW2_LEFT; ++region)
      if (CBarItemArray* set = GetCurrentSet(region))
        for (INT_PTR i = 0; i < set->GetSize(); ++i) each(region, set->GetAt(i));
  }
  // The last shown item of `set`, or null.
  static CBarItem* LastVisibleItem(const CBarItemArray* set);
  // Shows the items that fit: none while a prompt is shown or a hosted window fills the bar,
  // else those of the right regions left of every hosted window and the right limit, and those
  // of the left regions up to the right region before them, all within the rows the bar has.
  void UpdateItemVisibility();
  // A menu or button prompt instead of the bar's text; the idle prompt (or null) takes it back.
  // FALSE while a pane window is hosted: nothing is shown then.
  BOOL SetMessageText(LPCSTR text);
  // The layout into the user's pane-bar file; false when it could not be written (21778 shown).
  bool SaveLayout(CFrameWnd* frame);
  // The bar's description as it is now (its rows, visibility, button size, position and
  // regions) in the current form: the body of the pane-bar stream. Raises the archive's
  // exceptions.
  void WriteDesc(CArchive& ar);
  // From the bottom to the top of the frame, or back.
  void TogglePosition();
  // One or two rows high.
  void SetRows(int rows);
  bool AtTop() const { return m_position == 3; }

  // Makes a pane window of `cls` (a CBarPaneWnd) and hosts it; null when it cannot be made.
  CBarPaneWnd* AddPaneWindow(const CRuntimeClass* cls, const PaneCreateParams* params);
  // Removes and deletes the window; FALSE when the bar does not host it.
  BOOL RemovePaneWindow(CBarPaneWnd* window);
  int PaneWindowCount() const { return (int)m_panes.size(); }
  // Whether a hosted window fills the bar.
  bool PaneFillsBar() const;
  // Where the pane windows go: the client area less 4 at the left, 2 above and below, and
  // from the right limit on (and the right window).
  void GetPaneArea(RECT* rect) const;
  // The size grip's rectangle; its width counts against the right limit.
  void GetGripRect(RECT* rect) const;
  // The client right edge less the grip and 4.
  int RightLimit() const;
  // The window kept at the right end (the bar does not own it), its width.
  void SetRightWindow(CWnd* window, int width);
  // Places the pane windows and the right window and shows or hides them.
  void LayoutWindows();

  // The bar's drag from the screen point, a modal loop while the bar holds the mouse: begun on
  // the outer edge it makes the bar one or two rows high, elsewhere it moves the bar to the
  // frame's top or bottom. The rectangle the bar would take is shown on the desktop; Esc or
  // the right button cancels.
  void StartTracking(POINT screen);
  void MoveTracking(POINT screen);
  void StopTracking(POINT screen);
  // Draws the drag rectangle where the last one was drawn; erasing leaves none.
  void DrawTrackRect(BOOL erase);
  bool IsTracking() const { return m_trackDC != 0; }

  // The region of key `context` (0: the current one), null for any other key.
  CBarItemArray* GetCurrentSet(int context = 0) override;
  // Places the items of the regions in rows of the button height (grown to the tallest item)
  // under rect.top and gives rect the bar's height: one row h + 1, two rows 2h + 2.
  void LayoutItems(RECT& rect, BOOL commit, int side) override;
  void ApplyButtonSize() override;
  void UpdateItems(CFrameWnd* target, BOOL disableIfNoHandler) override;
  // The shown item under the client point, in any region.
  CBarItem* ItemFromPoint(int x, int y) override;
  // The item's index in its region, which becomes the current one; -1 when none holds it.
  int IndexOfItem(CBarItem* item) override;
  void ToggleDocking() override { TogglePosition(); }
  // The frame's member, not one of its listed toolbars.
  bool IsListedBar() const override { return false; }

  // Customise drops. The region under the client point (0 outside the bar), made the current
  // one, and the indexes in it before and after the drop place (-1 for none): the left or the
  // right region of the row by the middle between them, right regions counted from the right.
  int DropRegion(POINT client, int* before, int* after);
  void ToolbarInsertIndexAt(POINT client, int* before, int* after) override {
    DropRegion(client, before, after);
  }
  // As the toolbar's marks; an empty region shows the place of a first button at its packing
  // edge.
  void ToolbarDropFeedback(POINT screen, HDC dc) override;
  // Out of the region that holds it, as the toolbar removes its items.
  void ToolbarRemoveItem(CBarItem* item) override;
  // The separator beside the item in the region that holds it, as on the toolbar: the side
  // before the item is the one towards the region's packing edge.
  void ToolbarToggleSeparator(BOOL insert, CBarItem* item) override;

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  // Nothing while a prompt is shown, while idle updates are off or while the focus is in the
  // bar; the bar keeps its regions (no context switch).
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int m_messageShown = 0;
  CString m_message;
  int m_position = 2;  // 2 the bottom, 3 the top of the frame
  int m_rows = 1;
  int m_edgeDrag = 0;  // the drag began on the outer edge
  CRect m_trackRect, m_windowRect;

 protected:
  bool DrawItems(CDC* dc, const RECT& clip) override;
  void OnSize(UINT type, int cx, int cy);
  void OnContextMenu(CWnd*, CPoint point);
  LRESULT OnSetText(WPARAM, LPARAM text);
  // The vertical-size cursor over the 3 rows along the edge towards the frame's middle.
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int RightWindowLeft() const;
  // The regions, position, rows, size and visibility taken from `desc`, whose sets are moved.
  void ApplyDesc(CToolbarDesc* desc);
  bool OnOuterEdge(int clientY) const;
  // The right edge the first row's right region packs from: the pane area's right.
  int RightRegionEdge() const;
  // The rows' height h: the button height, or the tallest item's.
  int RowHeight();
  // Ends the drag: the capture, the rectangle shown and the desktop's lock go.
  void EndTracking();

  HDC m_trackDC = 0;
  HBRUSH m_trackBrush = 0;
  bool m_trackDrawn = false;
  CRect m_lastDrawn;

  const int* m_defaultIds = nullptr;
  int m_defaultCount = 0;
  std::vector<CBarPaneWnd*> m_panes;
  CWnd* m_right = nullptr;
  int m_rightWidth = 0;
};

// The font of the bar and of what it hosts.
HFONT PaneBarFont();
