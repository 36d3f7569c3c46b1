// What the ruler control's files share: the process-wide metrics, the painting of the three
// windows, the XOR feedback, and sending a notification.
#pragma once
#include "platform/comctl/imagelist.h"
#include "ui/controls/ruler.h"

inline constexpr POINT RULER_NO_POINT = {-1, -1};

struct RulerMetrics {
  HIMAGELIST strips[3];  // 8, 12 and 17 pixels an image
  HFONT font;
  HFONT vertFont;
  HPEN feedbackPen;
  int baseHeight;  // e
  int labelGap;
  int thickness;
  int majorTick;  // L
  int liveStates;
  int registrations;
};
extern RulerMetrics g_rulerMetrics;

// The record and kind a ruler window keeps in its window data.
RulerState* RulerStateOf(HWND window);
int RulerKindOf(HWND window);

void RulerPaintWindow(HWND window, RulerState* state, int kind);
// Draws the indicator or the drag feedback anew for the axes of `flags` (XOR: the old shape
// goes, the new one comes).
void RulerUpdateFeedback(RulerState* state, int flags);
// Stores the value and sends the code; nothing without a window to notify.
void RulerNotify(RulerState* state, int code, int value);
