// The status bar as the frames and views use it so far: its colour panes marked for repainting,
// the progress of the active document's work (with Esc noted), the document indicators and the
// status text. It holds no window yet; what it was asked is kept for the frames to show later.
#pragma once
#include "platform/base/types.h"

// Status bar panes to repaint, bits: 1 paint colour, 2 paper colour, 4 fill.
void StatusBarInvalidate(int panes);
// The progress to the percentage; 0 when Esc was pressed since the progress began.
int StatusProgressStep(int percent);
void StatusProgressEnd();
int StatusProgressCancelled();
void StatusBarUpdateIndicators();
void SetStatusTextId(UINT id);

// What the bar holds: the panes marked since the last look, the progress percentage (-1 none),
// the text id.
struct StatusBarState {
  int invalidPanes;
  int progress;
  int escPressed;
  UINT textId;
  int indicatorUpdates;
};
extern StatusBarState g_statusBar;
