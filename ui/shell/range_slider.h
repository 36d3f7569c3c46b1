// The two-thumb range slider: a drawn control on its own window class that chooses a sub-range
// of a range. Either thumb is dragged, both together with Ctrl, and a click beside them pages
// the nearer one; the parent hears of every change by a notification with the two ends. The
// slider object lives in its dialog and takes over the template's control at the first data
// exchange.
#pragma once
#include <cstdint>

#include "framework/wnd/wnd.h"
#include "platform/user/messages.h"

class CDataExchange;

inline constexpr UINT RSN_CHANGED = 25;

// What the parent receives with WM_NOTIFY.
struct RangeSliderNotify {
  NMHDR header;  // the slider's window, its id, RSN_CHANGED
  int32_t lower;
  int32_t upper;
};

enum : int32_t { RS_DRAG_BOTH = 0, RS_DRAG_LOWER = 1, RS_DRAG_UPPER = 2, RS_DRAG_NONE = 3 };

class CRangeSliderWnd : public CWnd {
 public:
  CRangeSliderWnd() = default;

  // The range, and the whole of it selected; no redraw.
  void SetRange(int32_t minimum, int32_t maximum);
  // The upper end: at most the maximum and above the lower end.
  void SetSelStart(int32_t value);
  // The lower end: at least the minimum and below the upper end.
  void SetSelEnd(int32_t value);
  int32_t GetLower() const { return lower; }
  int32_t GetUpper() const { return upper; }
  void SetFilledThumbs(int32_t flag) { filled = flag; }
  void SetThumbsDown(int32_t flag) { thumbsDown = flag; }
  // Between values and client x, rounded half away from zero.
  int32_t ValueToX(int32_t value) const;
  int32_t XToValue(int32_t x) const;
  // The thumbs' half-width from the client height.
  void MeasureThumb();

  int32_t dragMode = RS_DRAG_NONE;
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t upper = 0;
  int32_t lower = 0;
  int32_t anchor = 0;
  int32_t half = 0;
  int32_t filled = 1;
  int32_t thumbsDown = 1;

 protected:
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnHelp(WPARAM wParam, LPARAM lParam);
  LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int32_t ClientWidth() const;
  void Notify();
};

// Binds the slider to the dialog's control of that id on the first exchange (the framework's
// not-supported exception when it cannot); later exchanges do nothing.
void RangeSliderExchange(CDataExchange* dx, int id, CRangeSliderWnd& slider);
// Registers the slider's class once for the resource module and for `module`: the class atom,
// or, when a class of that name exists already, whether it is the slider's (0 when not).
ATOM RangeSliderRegister(HINSTANCE module);
// Answers 1 until an object owns the window, then gives the default handling.
LRESULT RangeSliderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
