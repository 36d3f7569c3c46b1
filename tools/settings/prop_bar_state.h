// What the property bar shares with the bars' items: the document indicators (set from the
// active document, read by the indicator items) and the swatch refresh flags (set when a
// current colour or the fill changes, cleared by the swatch items once they rendered again),
// and the frame whose bars the forced updates reach.
#pragma once

class CFrameWnd;

struct PropBarState {
  int maskPresent;
  int frameSeqPresent;
  int linkedPresent;
  int paintDirty;
  int paperDirty;
  int fillDirty;
};
extern PropBarState g_propBarState;

// The frame that owns the bars: the one set, else the main window (null without one).
CFrameWnd* GetBarFrame();
// Null: the main window again.
void SetBarFrame(CFrameWnd* frame);
