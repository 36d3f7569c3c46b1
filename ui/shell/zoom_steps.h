// The zoom arithmetic of the drawing view: a ratio of device pixels to image pixels, the ratio
// a zoom setting chooses for a new view, the steps of zooming in and out, the limits every zoom
// keeps and the percentage that fits an image into a client area.
#pragma once
#include <cstdint>

struct ZoomRatio {
  int32_t device;
  int32_t image;
};

// Zoom settings besides a percentage.
inline constexpr int ZOOM_FIT = -1;
inline constexpr int ZOOM_ACTUAL_SIZE = -2;

// The ratio a view's context starts with. `available` is the space a new document window may
// take; `actual` is the ratio of actual size (ZoomActualRatio), used for ZOOM_ACTUAL_SIZE.
ZoomRatio ZoomRatioOfSetting(int setting, int32_t availableWidth, int32_t availableHeight,
                             int32_t imageWidth, int32_t imageHeight, ZoomRatio actual);
// Actual size: the image width at the screen resolution against the image width; both
// resolutions in one unit. 1:1 when a resolution is not positive.
ZoomRatio ZoomActualRatio(int32_t imageWidth, double screenResolution, double imageResolution);
// The limits of an asked zoom: an image term of 0 reads as 1, above 1600 percent gives 16:1,
// below 10 percent 1:10, and when both terms exceed 200 the smaller becomes 200.
ZoomRatio ZoomLimit(ZoomRatio ratio);
// The next step up and down through 10, 25, 33, 50, 100, 200, 300, 400, 600 and 1600 percent
// (other ratios go to the neighbouring step). ZoomStepOut answers false at 1:10.
ZoomRatio ZoomStepIn(ZoomRatio ratio);
bool ZoomStepOut(ZoomRatio* ratio);
// The percentage at which the image fits the client on both axes, each above 100 rounded down
// to tens; 0 when the client or the image has no size.
int ZoomFitPercent(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth,
                   int32_t imageHeight);
// The ratio of a percentage typed into the zoom box: held to 10 .. 1600; 25, 33 and 50 give
// 1 : (100 / n), the whole hundreds of the steps n / 100 : 1, any other n above 100 goes down
// to tens, and n gives n : 100.
ZoomRatio ZoomRatioOfTypedPercent(int percent);
inline int ZoomPercent(ZoomRatio ratio) {
  return ratio.image ? ratio.device * 100 / ratio.image : 0;
}
