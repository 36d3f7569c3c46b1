// The property bar's slider: a trackbar that is a bar item, with a number box right of it on
// horizontal bars that shows the position and takes a typed one. Each scroll code reaching the
// slider goes to an overridable handler of its own. The slider owns its number box.
#pragma once
#include "framework/wnd/controls.h"
#include "ui/controls/bar/prop_bar_item.h"

class CBarSlider;

inline constexpr int SLIDER_BOX_GAP = 3;

// The number box: digits, '-' and Backspace only; leaving it sets the slider to the number.
class CBarTrackbarCtrl : public CEdit {
 public:
  explicit CBarTrackbarCtrl(CBarSlider* owner) : slider(owner) {}
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);

  CBarSlider* slider;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CBarSlider : public CSliderCtrl, public CPropBarItem {
  DECLARE_DYNAMIC(CBarSlider)
 public:
  CBarSlider();
  ~CBarSlider() override;

  // Makes the trackbar (hidden, in the bar) when there is none, the box with `hasBox`, then
  // starts the item.
  void Attach(CAppToolbar* bar, HFONT font) override;
  virtual CBarTrackbarCtrl* MakeNumberBox() { return new CBarTrackbarCtrl(this); }

  void GetRect(RECT* out, int side) const override;
  void MoveTo(int x, int y) override;
  void Show(BOOL show) override;
  void SetItemWidth(int width) override;
  void Enable(BOOL enable) override;
  void SetFont(HFONT font) override;
  void SetOrientation(int side) override;
  BOOL HasItemFocus() const override;
  int LabelsWidth() const override;
  int FocusStep(BOOL forward) override;
  void FocusItem() override;

  virtual void OnLineUp() {}
  virtual void OnLineDown() {}
  virtual void OnPageUp() {}
  virtual void OnPageDown() {}
  virtual void OnThumbPosition(int) {}
  virtual void OnThumbTrack(int) {}
  virtual void OnTop() {}
  virtual void OnBottom() {}
  virtual void OnEndTrack() {}

  // The box shows `pos` (the slider's position for -1).
  virtual void RefreshBox(int pos = -1);
  // The box as wide as the range's ends printed, within boxPercent of the slider.
  void MeasureBox();
  bool BoxShown() const { return numberBox && numberBox->m_hWnd && Horizontal(); }

  CBarTrackbarCtrl* numberBox = nullptr;
  int32_t reserved = -1;
  int32_t sliderWidth = 50;
  int32_t sliderHeight = 22;
  int32_t boxWidth = 28;
  int32_t hasBox = 0;
  uint16_t boxPercent = 100;
  int32_t boxSized = 0;
  DWORD sliderStyle = TBS_HORZ;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void MakeBox();
  void PlaceBox();
  void OnScroll(UINT code, UINT pos);
  void HScroll(UINT code, UINT pos) { OnScroll(code, pos); }
  void VScroll(UINT code, UINT pos) { OnScroll(code, pos); }
  DECLARE_MESSAGE_MAP()
};
