// The paper size dialog (12012) of Canvas Size: the new width and height (pixels, shown in a
// unit of the user's choice, the proportions kept when asked), where the old image lies on the
// new paper (one of nine anchors, or dragged freely in the preview) and the colour of the paper
// it leaves uncovered. The document is not changed; OK makes the paper colour current. GUI
// thread only.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"
#include "platform/user/messages.h"

struct DisplayContext;
struct DocRecord;
struct ImageHeader;

// The anchors, strings 5675 to 5684: top left, top, top right, left, centre, right, bottom
// left, bottom, bottom right, and free (the offsets as dragged).
inline constexpr UINT PAPER_ANCHOR_FIRST = 5675;
inline constexpr UINT PAPER_ANCHOR_CENTRE = 5679;
inline constexpr UINT PAPER_ANCHOR_FREE = 5684;
inline constexpr int32_t PAPER_MAX_PIXELS = 30000;

struct PaperSizeState {
  int32_t newWidth, newHeight;
  int32_t oldWidth, oldHeight;
  int32_t xOffset, yOffset;  // the old image's corner on the new paper, from the left and the top
  ImageHeader* thumbnail;    // the record's flat image, owned
  UINT anchor;
  DisplayContext* display;   // owned
  ColorRec paper;
  WNDPROC previousProc;      // the preview control's own
};

// The offsets of the anchor: dx = new width - old width and dy likewise, halved toward zero
// for the middle anchors; the free anchor (and any other) leaves them.
void PaperSizePlaceByAnchor(PaperSizeState* state);
// The anchor of the 3 x 3 cell of a preview w x h under (x, y).
UINT PaperAnchorAt(int32_t w, int32_t h, int32_t x, int32_t y);

struct PaperSizeAnswer {
  int32_t width, height;
  int32_t xOffset;
  int32_t yOffset;  // measured from the bottom: new height - old height - the offset from the top
  ColorRec paper;
};

// 1 when the user chose OK (the answer filled), 0 otherwise, also for a null record. The sizes
// show in `unit`, the measuring unit of the record's document (pixels for 0).
int RunPaperSizeDialog(DocRecord* record, int unit, PaperSizeAnswer* answer);

INT_PTR CALLBACK PaperSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PaperPreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
