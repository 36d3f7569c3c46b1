// The zoom box of the status bar: a drop-down combo of the fit and actual-size choices and
// nine percentages that shows the active view's zoom and zooms it to a choice picked from the
// list or to the text typed and ended with Enter.
#pragma once
#include "framework/wnd/controls.h"

inline constexpr UINT ID_ZOOM_BOX = 0xE901;

class CZoomBox : public CComboBox {
  DECLARE_DYNAMIC(CZoomBox)
 public:
  // The box in `bar`, filled; FALSE when the window cannot be made.
  BOOL Create(CWnd* bar);
  // Zooms the active view to the entry picked from the list.
  void ApplyChoice();
  // Enter zooms the active view to the typed text; Esc shows its zoom again.
  BOOL PreTranslateMessage(MSG* msg) override;
};

// The choices: the fit text, the actual-size text and nine percentages; the active view's zoom
// selected (added when it is none of them), entry 4 without a view. 1.
int FillZoomCombo(CComboBox* combo);
// Shows the active view's zoom (entry 4 without a view) in `combo`, or when null in the status
// bar's zoom box and the property bar's zoom combos. 1.
int ShowZoomInCombo(CComboBox* combo);
