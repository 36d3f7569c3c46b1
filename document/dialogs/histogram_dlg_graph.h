// The graph of the document's histogram dialog: a window subclassed onto a dialog item that
// draws one table of 256 counts as black bars inside a sunken frame, tells its parent the level
// under the mouse, and lets the user drag a range of levels, drawn inverted while it is dragged.
// The table belongs to the caller; the graph keeps its address.
#pragma once
#include <cstdint>

#include "framework/wnd/wnd.h"

// Sent to the parent when the level under the mouse or the dragged range changed.
inline constexpr UINT HISTOGRAM_MSG_SELECTION = 1124;

class CHistogramDlgGraph : public CWnd {
 public:
  // The scale mode and the clip percentage from the settings.
  CHistogramDlgGraph();

  // The table shown, its sum and largest count taken and the scale computed; the selection
  // becomes 0 to `count`. The caller repaints.
  void SetData(const uint32_t* table, int32_t count);
  void SetAverageScale(int32_t on);
  void SetClipPercent(int32_t percent);
  void SetInteractive(int32_t on) { interactive = on; }
  bool IsHovering() const { return dragging == 0; }
  int32_t GetSelStart() const { return selStart; }
  int32_t GetSelEnd() const { return selEnd; }
  int32_t ScaleMax() const;
  void SaveSettings() const;
  // Paints and shows the change at once.
  void RepaintNow();

  const uint32_t* bins = nullptr;
  uint32_t maxCount = 0;
  int32_t scaleMax = 0;
  int32_t count = 0;
  int64_t total = 0;
  int32_t anchor = 0;
  int32_t selStart = 0, selEnd = 0;
  int32_t dragging = 0;
  int32_t interactive = 0;
  int32_t averageScale;
  int32_t clipPercent;

 protected:
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The level of a client x, held to the table; whether the point lies inside the frame.
  int32_t LevelAt(int x) const;
  bool InsideFrame(CPoint point) const;
  void Notify();
};
