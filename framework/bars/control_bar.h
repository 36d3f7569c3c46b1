// Control bars: windows along a side of a frame (docked in one of the frame's dock bars, or
// placed on the frame itself) or in a small floating frame. A bar says how big it wants to be
// (CalcFixedLayout, CalcDynamicLayout), takes its side of the frame when the frame lays out
// (WM_SIZEPARENT), updates the command state of its items at idle time from its frame's
// command route (WM_IDLEUPDATECMDUI), and paints its borders. Dock bars hold rows of bars.
#pragma once
#include "framework/core/array.h"
#include "framework/wnd/gdi.h"
#include "framework/wnd/wnd.h"

class CDockBar;
class CFrameWnd;
struct TOOLINFO;

// Bar styles (the CBRS_ bits of the style given to Create; the window keeps the rest).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_FLYBY 0x0020L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_ALL 0x0000FFFFL
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)

// Modes of CalcDynamicLayout.
#define LM_STRETCH 0x01   // as long as the side allows
#define LM_HORZ 0x02      // horizontal
#define LM_MRUWIDTH 0x04  // the width it had last while floating
#define LM_HORZDOCK 0x08  // docked on a horizontal side
#define LM_VERTDOCK 0x10  // docked on a vertical side
#define LM_LENGTHY 0x20   // `length` is a height
#define LM_COMMIT 0x40    // keep the result

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  ~CControlBar() override;

  // A child of `parent` (a frame, or a dock bar) with the window styles of `style` and its
  // CBRS_ bits as the bar style. On a frame it joins the frame's bars.
  BOOL Create(CWnd* parent, DWORD style, UINT id);

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style & CBRS_ALL; }
  // The sides (CBRS_ALIGN_ bits) the bar may dock on; its owner becomes its parent of now.
  void EnableDocking(DWORD dockStyle);
  BOOL IsFloating() const;
  // Visible, or about to be shown at the next layout.
  BOOL IsVisible() const;
  // The frame the bar is docked or floating in.
  CFrameWnd* GetDockingFrame() const;
  // The frame whose message bar shows the bar's prompts: the frame the bar docks in, also
  // while it floats in a frame of its own.
  CFrameWnd* GetPromptFrame() const { return m_pDockSite ? m_pDockSite : GetDockingFrame(); }
  virtual BOOL IsDockBar() const { return FALSE; }
  // What the bar's controls tell their parent and the bar does not handle goes on to the
  // bar's owner, so that their commands take the frame's route.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The size the bar wants: its borders, the full length of its side with `stretch`.
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
  // The same for a length and LM_ mode; the base asks CalcFixedLayout.
  virtual CSize CalcDynamicLayout(int length, DWORD mode);
  // Updates the command state of the bar's items from `target`'s route; the base updates the
  // bar's child controls as a dialog's.
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);
  virtual void DoPaint(CDC* dc);

  // Flyby prompts of bars with CBRS_FLYBY: while the mouse moves over the bar, the prompt of
  // what OnToolHitTest finds there (-1: nothing) shows in the frame's message bar, and a check
  // timer (FLYBY_TIMER) puts the idle prompt back once the mouse has left the bar, as the
  // bar's destruction does.
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const;
  // The prompt of `hit` (a command id here), or with -1 the idle prompt; TRUE when shown.
  virtual BOOL SetStatusText(INT_PTR hit);
  BOOL PreTranslateMessage(MSG* msg) override;
  // The borders of the bar style, drawn inside `rect`, which then excludes them.
  void DrawBorders(CDC* dc, CRect& rect);
  // `rect` less the borders.
  void CalcInsideRect(CRect& rect, BOOL horz) const;

  // Shows or hides the bar at its frame's next layout.
  void DelayShow(BOOL show);
  // Carries out a delayed show or hide; the window style as it then stands.
  DWORD RecalcDelayShow();

  BOOL m_bAutoDelete = FALSE;        // deletes itself with its window
  DWORD m_dwStyle = 0;               // bar style
  DWORD m_dwDockStyle = 0;           // sides it may dock on
  CFrameWnd* m_pDockSite = nullptr;  // the frame whose bar it is
  CDockBar* m_pDockBar = nullptr;    // the dock bar it sits in

 protected:
  CControlBar() = default;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  void PostNcDestroy() override;

  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnPaint();
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

  void OnTimer(UINT_PTR id);

  enum StateFlags { delayHide = 1, delayShow = 2, statusSet = 4 };
  UINT m_nStateFlags = 0;
  // Only measuring: the bar's parts stay where they are.
  bool m_bLayoutQuery = false;

  DECLARE_MESSAGE_MAP()
};

inline constexpr UINT FLYBY_TIMER = 0xE001;
inline constexpr UINT FLYBY_CHECK_MS = 200;
// The bar whose flyby prompt shows, and the hit it shows (-1: none).
extern CControlBar* g_flybyOwner;
extern INT_PTR g_flybyLastHit;

// A frame's dock bar: one side's rows of bars (or the bars of a floating frame). Rows are
// kept in m_arrBars as runs of bars separated by null, with a null first and last.
class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)
 public:
  explicit CDockBar(BOOL floating = FALSE);

  // Docks `bar` here: into the row at `rect` (screen), or a new last row with a null rect.
  // The bar leaves the dock bar it sat in; a floating frame left empty goes.
  void DockControlBar(CControlBar* bar, LPCRECT rect = nullptr);
  BOOL RemoveControlBar(CControlBar* bar);
  int GetDockedCount() const;
  int GetDockedVisibleCount() const;
  // The rows laid out one after the other; the dock bar's size is theirs (nothing when no
  // bar shows), the full length of its side with `stretch`.
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  BOOL IsDockBar() const override { return TRUE; }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

  BOOL m_bFloating;
  CPtrArray m_arrBars;

 private:
  INT_PTR InsertPosition(CControlBar* bar, const CRect& rect) const;
  bool RemoveFromRows(CControlBar* bar);
};
