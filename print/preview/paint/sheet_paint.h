// The print preview's sheet painter: the paper with its shadow, the printable area, every slot
// of the job's current sheet (page images, placeholders, plate and sheet marks), tile lines, the
// placed items with their handles, the negative and the crop rectangle, drawn in sheet units of
// 254000 an inch (y up, centred on the sheet) through the device layer. The same slot loop runs
// as a layout pass that draws nothing and rebuilds the placed items. The preview's client window
// holds the painter record and gives it the rectangles of its zoom state before each pass.
#pragma once
#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "platform/user/paint.h"
#include "print/print_rect.h"

class CPreviewItemList;
struct DevRecord;
struct PreviewEditState;
struct PrintJob;

// The texts of a preview with no sheet to show: plate view on, off.
inline constexpr UINT PRN_STR_PREVIEW_NO_PLATE = 13587;
inline constexpr UINT PRN_STR_PREVIEW_NO_SHEET = 13588;

struct PreviewPainter {
  PrintJob* job;
  HWND window;
  // From the preview: its plate entries (navigation of the sheet's plates), nothing to show,
  // items shown, and the zoom state's mode.
  const CPreviewItemList* plates;
  int blank;
  int framesShown;
  int zoomMode;
  // From the zoom state: the window pixels that show the sheet, and the part of the sheet they
  // show (sheet units, top > bottom; left and right exchanged when the job mirrors).
  RECT paperRect;
  RECT logicalRect;
  // Sheet units, y up: left = -(W / 2), right = W - W / 2, top = H / 2, bottom = H / 2 - H.
  PrnRect sheetRect;
  DevRecord* device;  // the device being drawn on
  DevRecord* paintDevice;
  PAINTSTRUCT paint;
  HBITMAP offscreen;
  int offscreenOn;
  int offscreenWidth, offscreenHeight;
  HRGN pendingRegion;  // window parts whose paint was interrupted, 0 when none
  int busy;
  int painted;  // a paint began since the last layout pass
};

// The job's sheet rectangle (its paper, or all its tiles) centred on the origin.
PrnRect PreviewSheetRect(const PrintJob* job);

// The layout pass over the painter's rectangles: the sheet rectangle, the placed items rebuilt
// on a device of the window and their reference rectangles. Nothing while busy, for an empty
// paper rectangle or a blank preview. The window shows the placement on the layout page when
// the edit state says it changed.
void PreviewUpdateLayout(PreviewPainter* painter);
// The paint pass on the window's paint device (BeginPaint to EndPaint).
void PreviewPaintSheet(PreviewPainter* painter);
// The paint pass between BeginSheetPaint and EndSheetPaint, on the painter's current device.
void PreviewPaintSheetOn(PreviewPainter* painter);
// Begins the paint on the window, with an off-screen buffer for the negative.
void PreviewBeginSheetPaint(PreviewPainter* painter);
// Copies the buffer to the window, keeps the pending region and ends the paint.
void PreviewEndSheetPaint(PreviewPainter* painter);
// The device's mapping of sheet units onto the paper rectangle; fitted to the printable area
// by the job's option unless `noFit`.
void PreviewSetSheetMapping(PreviewPainter* painter, int noFit);
// Invalidates the selected items' old and new places, or the whole window where the layout
// moves more than the items.
void PreviewInvalidateFrames(PreviewPainter* painter);
void PreviewFlushPendingRegion(PreviewPainter* painter);
// The frames or the crop rectangle drawn at once on a device of the window.
void PreviewDrawFramesNow(PreviewPainter* painter);
void PreviewDrawCropRectNow(PreviewPainter* painter);
