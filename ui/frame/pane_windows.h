// Windows hosted in a pane bar: the base, which tells its width for a height and whether it
// fills the bar, and the progress pane, a label with a percentage, a progress control and,
// when it fills the bar, a second text (how to cancel) at its left. The bar owns what it hosts.
#pragma once
#include "framework/wnd/wnd.h"

class CPaneBar;

// Progress pane flags.
inline constexpr UINT PROGRESS_ESC_CANCELS = 0x1;  // second text 21894
inline constexpr UINT PROGRESS_ESC_NOTED = 0x2;    // second text 21896
inline constexpr UINT PROGRESS_LABEL = 0x4;        // the default label 21971
inline constexpr UINT PROGRESS_PERCENT = 0x8;      // the percentage after the label

inline constexpr UINT PANE_WINDOW_ID = 10;
inline constexpr UINT PROGRESS_CONTROL_ID = 13;
inline constexpr int PROGRESS_CONTROL_WIDTH = 150, PROGRESS_CONTROL_HEIGHT = 12;

// What a pane window is created with: the progress pane's flags, its label and second-text
// string ids (0: none, or by the flags), and whether it fills the bar.
struct PaneCreateParams {
  UINT flags;
  UINT labelId;
  UINT secondId;
  int fill;
};

// A window hosted in a pane bar. A button press on it is swallowed; a double click moves the
// bar to the other edge of its frame.
class CBarPaneWnd : public CWnd {
  DECLARE_DYNCREATE(CBarPaneWnd)
 public:
  virtual BOOL Create(CPaneBar* bar, const PaneCreateParams* params);
  BOOL FillsBar() const { return m_fill; }
  // The width the pane wants at `height` (0: its own height); -1: whatever it is given.
  virtual int GetWidth(int height);
  // Placed at (left, top, right, bottom) of the bar's client area, at the top of its siblings.
  void MoveTo(int left, int top, int right, int bottom);

  int m_fill = 0;
  RECT m_pane = {0, 0, 0, 0};

 protected:
  void OnLButtonDown(UINT, CPoint) {}
  void OnLButtonDblClk(UINT, CPoint);
  DECLARE_MESSAGE_MAP()
};

class CProgressPaneWnd : public CBarPaneWnd {
  DECLARE_DYNCREATE(CProgressPaneWnd)
 public:
  CProgressPaneWnd();
  // Flags 12 (default label and percentage) and not filling without `params`.
  BOOL Create(CPaneBar* bar, const PaneCreateParams* params) override;
  void SetTexts(UINT labelId, UINT secondId);
  // The rectangles of the control and the texts for the pane's size, the control moved there.
  void Layout();
  void SetRange(int low, int high);
  // The control's previous position (16 bits), also kept as the last one; -1 without a control.
  int SetPos(int position);
  // The control's position; -1 without a control.
  int GetPos() const;
  int GetWidth(int height) override;
  void StopProgress();

  UINT m_flags = 0;
  CString m_label, m_second, m_percent;
  CWnd m_control;
  RECT m_controlRect = {0, 0, 0, 0}, m_labelRect = {0, 0, 0, 0}, m_secondRect = {0, 0, 0, 0};
  int m_span = 0;
  int m_lastPos = 0;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT, int, int) { Layout(); }
  DECLARE_MESSAGE_MAP()

 private:
  // Lays out for a pane of `width` x `height`; the width a pane that does not fill needs.
  int LayoutFor(int width, int height);
};
