// The slider's state and the operations its files share.
#pragma once
#include "foundation/ui/slider.h"
#include "platform/gdi/gdi_types.h"

struct SliderState {
  int min = 0;
  int max = 100;
  int value = 50;
  int step = 10;
  int tickInterval = 10;
  HWND edit = 0;
  int dragging = 0;
  RECT track = {0, 0, 0, 0};   // the client area left for the track
  RECT travel = {0, 0, 0, 0};  // where the thumb's centre moves
  int thumbHalf = 0;           // half the thumb's length along the track
  int thumbDepth = 0;          // half its extent across the track
  int autoTicks = 0;
  int editWidth = 0;  // at least this wide a buddy edit, so that sliders of one dialog line up
};

// The buddy edit's styles.
inline constexpr DWORD SLIDER_EDIT_STYLE = 0x50800000;  // WS_CHILD | WS_VISIBLE | WS_BORDER
inline constexpr DWORD SLIDER_EDIT_EXSTYLE = 0x200;     // WS_EX_CLIENTEDGE

SliderState* SliderStateOf(HWND window);
bool SliderIsVertical(HWND window);

// The edit's and the track's rectangles in the client `client`; `measure` takes the edit's
// width from the limits rather than from the edit.
// The client width the buddy edit needs for the limits, at least editWidth.
int SliderEditWidth(const SliderState& s);
void SliderLayout(const SliderState& s, const RECT& client, DWORD style, RECT* editOut,
                  RECT* trackOut, bool measure);
// Lays the slider out in its client area: edit (when `measure`), track, thumb sizes, travel.
void SliderArrange(HWND window, SliderState* s, bool measure);
RECT SliderThumbRect(const SliderState& s, bool vertical);
int SliderTickCount(const SliderState& s, DWORD style);

// Stores the value held to the limits, writes it into the edit when asked, and repaints the
// thumb's old and new places at once.
void SliderSetPos(HWND window, SliderState* s, int value, bool updateEdit);
// The value of a pointer position along the track, as a drag or as a click on the track.
int SliderDragValue(const SliderState& s, bool vertical, POINT p);
int SliderClickValue(const SliderState& s, bool vertical, POINT p);

void SliderPaint(HWND window);
