// The small floating frame of a cell-list bar: a tool-window caption over the bar, whose caption
// press drags the bar, whose border resizes it in whole cells, whose caption double click docks
// it again and whose close only hides it. Its caption follows the bar's text.
#pragma once
#include "framework/bars/mini_frame.h"

class CCellListBar;

// The style flag that leaves the frame without the move frame.
inline constexpr DWORD CELL_FLOAT_NO_MOVE_FRAME = 0x4;

class CCellListFloatFrame : public CMiniFrameWnd {
  DECLARE_DYNAMIC(CCellListFloatFrame)
 public:
  // A visible frame owned by `parent` at the window rectangle `rect`; FALSE when it cannot be
  // made.
  BOOL Create(CWnd* parent, DWORD flags, const RECT& rect);
  // The bar fills the client area; the caption takes the bar's text.
  void RecalcLayout(BOOL notify = TRUE) override;
  // The window style the frame is made with for `flags`.
  static DWORD FrameStyle(DWORD flags);

  CCellListBar* m_bar = nullptr;

 protected:
  void ActivateOwner();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
