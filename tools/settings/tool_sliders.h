// The property bar's sliders of the current tool's settings and of the selected object's
// opacity: a trackbar with its number box whose moves write the value at once (keyboard steps
// plainly, page clicks and a released thumb then end the edit as Enter would), and whose idle
// refresh shows the value again. The nib size runs on a logarithmic scale of sizes 1 to 999,
// its box showing the size. The bar owns each slider.
#pragma once
#include "ui/controls/bar/bar_slider.h"

// Nib sizes 1..max on trackbar positions 1..max: position = max log(size) / log(max), and back,
// rounded half away from zero and kept within 1..max.
int NibSizeToPosition(int size, int max);
int NibPositionToSize(int position, int max);

// The frame slider's step between ticks over the frames first..last: a tick at each frame up
// to 20 frames, about ten ticks over more.
int FrameTickFrequency(int first, int last);

class CToolSlider : public CBarSlider {
  DECLARE_DYNAMIC(CToolSlider)
 public:
  CToolSlider(int width, int iconRow, int iconColumn);

  // Makes the trackbar and sets its range and steps.
  void Attach(CAppToolbar* bar, HFONT font) override;
  void Refresh() override;

  void OnLineUp() override { Apply(); }
  void OnLineDown() override { Apply(); }
  void OnTop() override { Apply(); }
  void OnBottom() override { Apply(); }
  void OnPageUp() override { ApplyAndEnter(); }
  void OnPageDown() override { ApplyAndEnter(); }
  void OnThumbPosition(int) override { ApplyAndEnter(); }

  // The class's range, tick frequency and page size.
  virtual void Configure();
  // Whether the slider acts now (its tool current, or what it shows exists).
  virtual bool Active() const = 0;
  // Writes the trackbar's value.
  virtual void Apply() = 0;
  // The value the slider shows now.
  virtual int Current() const = 0;

 protected:
  void ApplyAndEnter();
  void ShowPosition(int position);

  int minimum = 0, maximum = 100, tickFrequency = 25, pageSize = 5;
  RECT icon;
};

// Tool 34530's start (key 7173) or end (key 7174) transparency.
class CTool34530Slider : public CToolSlider {
 public:
  explicit CTool34530Slider(bool end);
  bool Active() const override;
  void Apply() override;
  int Current() const override;

 private:
  bool end_;
};

class CTool34530Slider1 : public CTool34530Slider {
 public:
  CTool34530Slider1() : CTool34530Slider(false) {}
};
class CTool34530Slider2 : public CTool34530Slider {
 public:
  CTool34530Slider2() : CTool34530Slider(true) {}
};

// Tool 34533's level (key 7173), 0..255.
class CTool34533Slider : public CToolSlider {
 public:
  CTool34533Slider();
  bool Active() const override;
  void Apply() override;
  int Current() const override;
};

// The opacity of the topmost selected object, set through an undoable command.
class CObjectOpacitySlider : public CToolSlider {
 public:
  CObjectOpacitySlider();
  bool Active() const override;
  void Apply() override;
  int Current() const override;
  void Refresh() override;
};

// The current frame of the active document's frames, made current through a go-to command:
// while the thumb is dragged each frame under it shows at once, without a history entry, and
// the release makes one undoable go-to from the frame the drag began at.
class CFrameSlider : public CToolSlider {
 public:
  CFrameSlider();
  void Configure() override;
  void Refresh() override;
  bool Active() const override;
  void Apply() override;
  int Current() const override;
  void OnThumbTrack(int) override;
  // The left button went down on the slider, and came up.
  void Pressed();
  void Released();

  int pressPosition = 0;
  int tracked = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Runs a go-to of the frame with the run flags.
  void GoTo(int frame, int flags);
};

class CNibSizeSlider;

// The nib size box: a typed number is a size.
class CNibSizeEdit : public CBarTrackbarCtrl {
 public:
  explicit CNibSizeEdit(CNibSizeSlider* owner);
  // The typed size: clamped, shown and applied.
  void TakeTypedSize();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CNibSizeSlider : public CToolSlider {
 public:
  static constexpr int MAX_SIZE = 999;
  CNibSizeSlider();
  CBarTrackbarCtrl* MakeNumberBox() override;
  void RefreshBox(int pos = -1) override;
  void Refresh() override;
  bool Active() const override;
  void Apply() override;
  int Current() const override;
  void Configure() override;
  // The size a typed text stands for, clamped; the position follows.
  void SetTypedSize(int size);

  int size = 0;  // what the position stands for
  int textHoldsSize = 0;
};

CBarItem* CreateNibSizeSlider();
CBarItem* CreateTool34530Slider1();
CBarItem* CreateTool34530Slider2();
CBarItem* CreateTool34533Slider();
CBarItem* CreateObjectOpacitySlider();
CBarItem* CreateFrameSlider();
