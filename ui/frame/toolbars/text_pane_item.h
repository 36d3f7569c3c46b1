// Text panes: bar items that show a line of text in a sunken frame instead of a button, the
// base of the status bar's read-outs. A pane is never disabled by a command update and grows
// along its bar to fit its text.
#pragma once
#include "ui/frame/toolbars/bar_item.h"

class CWideButtonItem : public CToolButtonItem {
 public:
  CWideButtonItem();
  // As a button, then as long as the text needs.
  void Attach(CAppToolbar* bar, HFONT font) override;
  void Enable(BOOL) override { enabled = 1; }
  // A changed text is stored and, while shown, repainted.
  void SetText(const char* text) override;
  // The length along the bar: `width`, or the text's width + 4 when that is more.
  void SetTextWidth(int width) override;
  // The thickness across the bar in size classes of 16, 30 and 38 (32 and 40 wide).
  void SetSize(int cx, int cy) override;
  void GetRect(RECT* out, int side) const override { *out = RectFor(side); }
  void Draw(CDC* dc) override;

  void GetText(CString& out) const { out = paneText; }
  // The text's width in the bar window's font; 0 without a bar window.
  int MeasureText() const;
  // As a button, then the text's width + 30 long.
  void AttachFitText(CAppToolbar* bar, HFONT font);
  // As Draw with the text 4 pixels from the pane's start.
  void DrawLeftText(CDC* dc);
  // The text without a repaint.
  void SetTextString(const char* text) { paneText = text ? text : ""; }

  CString paneText;

 protected:
  // The text centred (or from the start), greyed while disabled, in a sunken frame.
  void DrawPane(CDC* dc, bool fromStart, bool on);
  // The length along the bar for the item's orientation.
  void SetLength(int length);
};
