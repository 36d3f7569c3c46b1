// The item side of the property bar's controls: each control is a window of its kind and a bar
// item, so that its toolbar lays it out, shows, enables and focuses it like a button, with a
// text or glyph label on either side. While the bar is customised, presses on a control drag
// the item and its other mouse input is swallowed. The bar owns the items; deleting an item
// destroys its control.
#pragma once
#include "framework/wnd/wnd.h"
#include "ui/frame/toolbars/app_toolbar.h"

class CPropBarItem;

// What the property bar hears from its items.
class IPropBarSink {
 public:
  virtual void ItemCommitted(CPropBarItem* item) = 0;
  virtual void ItemCancelled(CPropBarItem* item) = 0;

 protected:
  ~IPropBarSink() = default;
};

inline constexpr int LABEL_GAP = 2;  // between a label and its control

class CPropBarItem : public CFocusBarItem {
 public:
  CPropBarItem();

  // Bar item operations.
  void GetRect(RECT* out, int side) const override;
  void MoveTo(int x, int y) override;
  void SetTextWidth(int width) override { SetItemWidth(width); }
  void SetSize(int, int) override {}
  void Show(BOOL show) override;
  void Draw(CDC* dc) override;
  void Enable(BOOL enable) override;
  BOOL IsEnabled() const override;
  BOOL IsVisible() const override;
  void SetText(const char* text) override;
  void SetFont(HFONT font) override;
  void TakeFocus() override { FocusItem(); }
  BOOL HasInnerFocusParts() const override { return TRUE; }
  BOOL MoveInnerFocus(BOOL forward) override { return FocusStep(forward); }
  int OnButtonDown(UINT, int x, int y) override { return PressLabel(x, y); }

  // The item's own operations.
  virtual void SetItemWidth(int width);
  virtual void DrawLabels(CDC* dc);
  virtual void MeasureLabels();
  virtual void InvalidateLabels();
  virtual int LabelsWidth() const;
  virtual BOOL HasItemFocus() const;
  virtual void FocusItem();
  // Moves the focus between the control's parts; 1 when it did.
  virtual int FocusStep(BOOL forward) { (void)forward; return 0; }
  // A press on a label (bar coordinates) goes to the bar as a press of its own; 1 when it was.
  int PressLabel(int x, int y);
  void NotifyItemCommit();
  void NotifyItemCancel();
  bool Horizontal() const { return !SideIsVertical(orientation); }
  bool HasLeftLabel() const { return leftText || leftImage; }
  bool HasRightLabel() const { return rightText || rightImage; }
  RECT LeftLabelRect() const;
  RECT RightLabelRect() const;

  CWnd* control = nullptr;
  const char* leftText = nullptr;
  const char* rightText = nullptr;
  const RECT* leftImage = nullptr;
  const RECT* rightImage = nullptr;
  SIZE leftSize = {0, 0};
  SIZE rightSize = {0, 0};

 protected:
  // Stores the control window, then the bar item's start and the labels' sizes.
  void InitItem(CAppToolbar* bar, HFONT font, CWnd* window);
  // The labels' extra width on the left and right (each with its gap), horizontal kinds only.
  int LeftExtra() const;
  int RightExtra() const;
};

// The customising rule: true when the message was taken (a left press handed to the bar's
// customise press, the set-cursor request sent to `cursorTo`, other mouse input swallowed).
bool BarCustomizeFilter(HWND window, CAppToolbar* bar, HWND cursorTo, UINT message,
                        WPARAM wParam, LPARAM lParam, LRESULT* result);

// Text in the label's look: single line, centred vertically, embossed when disabled.
void DrawLabelText(HDC dc, HFONT font, const char* text, RECT r, UINT align, bool enabled);
// The shared glyph list's `glyph` part drawn into `r`.
void DrawLabelGlyph(HDC dc, const RECT& glyph, const RECT& r, bool enabled);
