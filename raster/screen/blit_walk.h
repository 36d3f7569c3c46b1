// The walk of a drawing plan's cells in the order the transfer sends them: the top band, the
// whole rows from the top down, the bottom band, each as its left strip, whole columns and
// right strip.
#pragma once
#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_transfer.h"

// Calls visit() with the device and image rects of each cell filled in `band` (its other fields
// left as they are); stops at the first visit that answers false and answers false then.
template <typename Visit>
bool BlitWalkPlan(const BlitPlan* plan, BlitBand& band, Visit visit) {
  auto across = [&](int32_t deviceX, int32_t deviceWidth, int32_t imageX, int32_t imageWidth) {
    band.deviceX = deviceX;
    band.deviceWidth = deviceWidth;
    band.imageX = imageX;
    band.imageWidth = imageWidth;
  };
  auto down = [&](int32_t deviceY, int32_t deviceHeight, int32_t imageY, int32_t imageHeight) {
    band.deviceY = deviceY;
    band.deviceHeight = deviceHeight;
    band.imageY = imageY;
    band.imageHeight = imageHeight;
  };
  // One row of cells: the left strip, the whole columns, the right strip.
  auto row = [&]() {
    if (plan->leftStrip) {
      const RectL &device = plan->leftDevice, &image = plan->leftImage;
      across(device.x0, RectWidth(device), image.x0, RectWidth(image));
      if (!visit()) return false;
    }
    for (int32_t c = 0; c < plan->columns; ++c) {
      across(plan->wholeCellDeviceRect.x0 + c * plan->deviceCellWidth, plan->deviceCellWidth,
             plan->wholeCellImageRect.x0 + c * plan->imageCellWidth, plan->imageCellWidth);
      if (!visit()) return false;
    }
    if (!plan->rightStrip) return true;
    const RectL &device = plan->rightDevice, &image = plan->rightImage;
    across(device.x0, RectWidth(device), image.x0, RectWidth(image));
    return visit();
  };
  // Device rects keep their upper edge in `bottom`, image rects their lowest row.
  auto edge = [&](const RectL& device, const RectL& image) {
    down(device.bottom, RectHeight(device), image.bottom, RectHeight(image));
    return row();
  };
  if (plan->topBand && !edge(plan->topDevice, plan->topImage)) return false;
  for (int32_t r = 0; r < plan->rows; ++r) {
    down(plan->wholeCellDeviceRect.bottom + r * plan->deviceCellHeight, plan->deviceCellHeight,
         plan->wholeCellImageRect.top - (r + 1) * plan->imageCellHeight + 1,
         plan->imageCellHeight);
    if (!row()) return false;
  }
  return !plan->bottomBand || edge(plan->bottomDevice, plan->bottomImage);
}
