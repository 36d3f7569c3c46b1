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
  auto strip = [&](const RectL& device, const RectL& image) {
    band.deviceX = device.x0;
    band.deviceWidth = RectWidth(device);
    band.imageX = image.x0;
    band.imageWidth = RectWidth(image);
    return visit();
  };
  // One row of cells: the left strip, the whole columns, the right strip.
  auto row = [&]() {
    if (plan->leftStrip && !strip(plan->leftDevice, plan->leftImage)) return false;
    band.deviceWidth = plan->deviceCellWidth;
    band.imageWidth = plan->imageCellWidth;
    for (int32_t c = 0; c < plan->columns; ++c) {
      band.deviceX = plan->wholeCellDeviceRect.x0 + c * plan->deviceCellWidth;
      band.imageX = plan->wholeCellImageRect.x0 + c * plan->imageCellWidth;
      if (!visit()) return false;
    }
    return !plan->rightStrip || strip(plan->rightDevice, plan->rightImage);
  };
  auto edge = [&](const RectL& device, const RectL& image) {
    band.deviceY = device.bottom;
    band.deviceHeight = RectHeight(device);
    band.imageY = image.bottom;
    band.imageHeight = RectHeight(image);
    return row();
  };
  if (plan->topBand && !edge(plan->topDevice, plan->topImage)) return false;
  for (int32_t r = 0; r < plan->rows; ++r) {
    band.deviceY = plan->wholeCellDeviceRect.bottom + r * plan->deviceCellHeight;
    band.imageY = plan->wholeCellImageRect.top - (r + 1) * plan->imageCellHeight + 1;
    band.deviceHeight = plan->deviceCellHeight;
    band.imageHeight = plan->imageCellHeight;
    if (!row()) return false;
  }
  return !plan->bottomBand || edge(plan->bottomDevice, plan->bottomImage);
}
