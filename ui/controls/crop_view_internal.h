// The crop preview control's window state and the geometry its window procedure and calls
// share: hit codes, the drag rules, the minimum size, the byte budget, jumps and the conversion
// between client and image pixels. Rectangles are inclusive client pixels.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

struct DisplayContext;
struct ImageHeader;

// Hit codes: 0 inside, 1 top left, 2 top, 3 top right, 4 left, 5 bottom left, 6 bottom,
// 7 bottom right, 8 right, 9 outside.
enum : int {
  CV_HIT_INSIDE = 0,
  CV_HIT_TOP_LEFT = 1,
  CV_HIT_TOP = 2,
  CV_HIT_TOP_RIGHT = 3,
  CV_HIT_LEFT = 4,
  CV_HIT_BOTTOM_LEFT = 5,
  CV_HIT_BOTTOM = 6,
  CV_HIT_BOTTOM_RIGHT = 7,
  CV_HIT_RIGHT = 8,
  CV_HIT_OUTSIDE = 9,
};
inline constexpr int CV_MIN_SIDE = 20;  // client pixels
inline constexpr int CV_HANDLE = 5;     // half the side of a handle's box

struct CropViewState {
  RECT selection;
  RECT bounds;  // the preview's place; the selection stays inside it
  RECT client;
  RECT cell;  // grid mode: the whole current cell; plain mode: the last accepted selection
  int32_t originX, originY;
  double aspect;  // width / height, counted right - left + 1
  double scaleX, scaleY;  // image pixels per client pixel
  ImageHeader* preview;   // owned
  int32_t imageWidth, imageHeight;
  int32_t selWidth, selHeight, selX, selY;  // image pixels
  int32_t gridMode;
  int32_t resizable;
  int32_t markerShown;
  int32_t budget;  // bytes at preview scale
  int32_t limited;
  int32_t bitsPerPixel;  // of the preview (of the source when none could be made)
  DisplayContext* display;  // borrowed
  HCURSOR cursor;
};

// Conversions; nearest(v) adds 0.5 and drops the fraction.
int32_t CvNearest(double v);
int32_t CvToClientLength(int32_t length, double scale);
int32_t CvToImageLength(int32_t length, double scale);
int32_t CvClientXToImage(const CropViewState& s, int32_t x);
int32_t CvClientYToImage(const CropViewState& s, int32_t y);
int32_t CvImageXToClient(const CropViewState& s, int32_t x);
int32_t CvImageYToClient(const CropViewState& s, int32_t y);

int CropViewHitTest(const CropViewState& s, POINT p);
// One mouse move of a drag with the hit code from the previous pointer position `last`, which
// moves and edge drags update.
void CropViewDragHandle(CropViewState* s, int code, POINT p, POINT* last);
// The rules after a change from `previous` by the hit code.
void CropViewConstrain(CropViewState* s, const RECT& previous, int code);
void CropViewEnforceMinSize(CropViewState* s, int code);
void CropViewEnforceBudget(CropViewState* s, const RECT& previous, int code);
// The selection shifted (not cut) back inside the bounds, the aspect recomputed.
void CropViewShiftInside(CropViewState* s);
// A click at p: plain mode centres the selection there, grid mode moves the cell by whole
// cells to it. Ignored outside the bounds.
void CropViewJumpTo(CropViewState* s, POINT p);
// selX, selY, selWidth, selHeight from the selection as far as the hit code changes them.
void CropViewClientToArea(CropViewState* s, int code);
void CvRecomputeAspect(CropViewState* s);
