// Spin fields: a one-line edit that paints a pair of arrows with a thin drag bar in its
// non-client area, steps while an arrow is held (after a delay, on a repeat timer), steps as the
// bar is dragged up and down and on the Up and Down keys. The base holds no value: stepping and
// reading text are operations a derived field supplies. The field's maker owns it unless a
// derived class says otherwise. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/controls.h"

// Style bits.
inline constexpr uint32_t SPIN_VARIANT0 = 0x1;  // one of three: the step column of a unit field
inline constexpr uint32_t SPIN_VARIANT1 = 0x2;
inline constexpr uint32_t SPIN_VARIANT2 = 0x4;
inline constexpr uint32_t SPIN_SIDEBYSIDE = 0x8;   // down left, up right, over a bar; twice as wide
inline constexpr uint32_t SPIN_LEFT = 0x10;        // the arrows left of the text
inline constexpr uint32_t SPIN_ACCEL = 0x20;       // the bar steps on the timer, faster further off
inline constexpr uint32_t SPIN_CTRLDRAG = 0x40;    // Ctrl + left button in the text drags
inline constexpr uint32_t SPIN_NOUNITMENU = 0x80;  // the menu lists no units
inline constexpr uint32_t SPIN_NOUNITNAME = 0x100; // the number alone
inline constexpr uint32_t SPIN_NOBUTTONS = 0x200;  // no arrows, no space for them
inline constexpr uint32_t SPIN_KEEPZEROS = 0x400;  // trailing zeros of the fraction stay

// The parts, also the hit-test codes of the non-client area.
inline constexpr int SPIN_PART_UP = 100;
inline constexpr int SPIN_PART_DOWN = 101;
inline constexpr int SPIN_PART_BAR = 102;

inline constexpr UINT_PTR SPIN_TIMER_DELAY = 1013;   // one shot, 500 ms
inline constexpr UINT_PTR SPIN_TIMER_REPEAT = 1014;  // every 100 ms
inline constexpr UINT SPIN_DELAY_MS = 500;
inline constexpr UINT SPIN_REPEAT_MS = 100;
inline constexpr UINT SPIN_CURSOR_ACCEL = 21761;
inline constexpr UINT SPIN_CURSOR_PLAIN = 21762;

// UiDrawButton flags of the arrows.
inline constexpr UINT SPIN_DRAW_UP = 0x830;
inline constexpr UINT SPIN_DRAW_DOWN = 0x230;

class CSpinEditWnd : public CEdit {
  DECLARE_DYNAMIC(CSpinEditWnd)
 public:
  CSpinEditWnd();

  virtual void DrawButtons(int part);
  // The part under a window point: 100, 101, 102, HTVSCROLL elsewhere in the button area, else 0.
  virtual int HitTest(POINT windowPoint);
  virtual void StepUp(int) {}
  virtual void StepDown(int) {}
  virtual int CommitText() { return 1; }
  virtual void RevertText() {}
  virtual void Press(int part);
  virtual void Release(int part);
  // Posts WM_COMMAND (id, code) with the field's window to the parent.
  virtual void NotifyParent(UINT code);
  virtual void SetupFont();
  virtual void NotifyChange() {}
  virtual void BeginStep() {}
  virtual void EndChange() {}
  virtual void BeginKey() {}
  // FALSE without a parent; the window is made hidden.
  virtual BOOL Create(uint32_t style, const RECT& rect, CWnd* parent, int id);
  virtual void SetBlank(int) {}
  virtual int IsBlank() const { return 0; }
  virtual void SetStyle(uint32_t style);
  virtual void ApplyStyle();
  // After the window is made: the font.
  virtual void OnCreated();

  // The rectangles from the window's size and style (window coordinates).
  void Layout();
  // One step of the held part.
  void Step();
  static uint32_t NormaliseStyle(uint32_t style);

  RECT areaRect = {0, 0, 0, 0};
  RECT upRect = {0, 0, 0, 0};
  RECT downRect = {0, 0, 0, 0};
  RECT barRect = {0, 0, 0, 0};
  int32_t id = 0;
  uint32_t style = SPIN_VARIANT0;
  int32_t part = 0;
  int32_t buttonWidth;
  int32_t speed = 1;
  int32_t notifyOnChange = 0;
  int32_t sideGap = 0;
  int32_t sideInset = 0;
  int32_t barHeight = 2;
  int32_t edgeX = 0, edgeY = 0;
  int32_t layoutValid = 0;
  POINT dragPrev = {0, 0};

  // The font every field shares, made from the first parent's font.
  static HFONT s_font;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The messages of the spin machinery; true when `result` answers the message.
  bool OnSpinMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The drag cursor of the current mode.
  HCURSOR DragCursor() const;
  void PaintBar(HDC dc);
};
