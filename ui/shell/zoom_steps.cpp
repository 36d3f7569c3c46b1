/*
 * Computes zooms as ratios of whole numbers, keeping no state between calls. A new view gets its
 * ratio from ZoomRatioOfSetting, which ends by holding the terms to 200. For an open view the
 * step, fit and typed-percentage functions only propose a zoom; SetZoom passes it through
 * ZoomLimit before the context takes it. Divisions truncate, and several choices below depend on
 * that.
 */
#include "ui/shell/zoom_steps.h"

#include <algorithm>
#include <cmath>

namespace {

// A new view never starts with a term above 200: the larger becomes 200.
ZoomRatio HoldTerms(ZoomRatio r) {
  const int32_t larger = std::max(r.device, r.image);
  if (larger <= 200) return r;
  // 320:1000 becomes 64:200. The products are 64-bit so that large terms do not overflow, and the
  // floor of 1 keeps a tiny term from truncating to 0.
  return {std::max<int32_t>(1, (int32_t)((int64_t)r.device * 200 / larger)),
          std::max<int32_t>(1, (int32_t)((int64_t)r.image * 200 / larger))};
}

int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

ZoomRatio FitRatio(int32_t availW, int32_t availH, int32_t imageW, int32_t imageH) {
  if (availW <= 0 || availH <= 0 || imageW <= 0 || imageH <= 0) return {1, 1};
  if (imageW <= availW && imageH <= availH) return {1, 1};
  // Up to about twice the space, the zoom goes in tenths: 1000 x 800 into 800 x 600 gives min(7,
  // 8), so 7:10. An even count is reduced, 6 tenths to 3:5.
  if (imageW / 2 <= availW && imageH / 2 <= availH) {
    const int32_t g = std::min((int32_t)((int64_t)availH * 10 / imageH),
                               (int32_t)((int64_t)availW * 10 / imageW));
    return g % 2 == 0 ? ZoomRatio{g / 2, 5} : ZoomRatio{g, 10};
  }
  // Rounded up so that the image fits: 2500 x 1000 into 800 x 600 needs max(4, 2), so 1:4. Past
  // 1:10 it no longer fits.
  return {1, std::min(10, std::max(CeilDiv(imageW, availW), CeilDiv(imageH, availH)))};
}

}  // namespace

ZoomRatio ZoomRatioOfSetting(int setting, int32_t availableWidth, int32_t availableHeight,
                             int32_t imageWidth, int32_t imageHeight, ZoomRatio actual) {
  ZoomRatio r;
  switch (setting) {
    case 10: case 25: case 33: case 50: case 100:
      // Truncation makes 33 an exact third, 1:3.
      r = {1, 100 / setting};
      break;
    case 200: case 300: case 400: case 600: case 1600:
      r = {setting / 100, 1};
      break;
    case ZOOM_ACTUAL_SIZE: {
      r = actual;
      const int percent = ZoomPercent(r);
      if (percent > 1600) r = {16, 1};
      else if (percent <= 9) r = {1, 10};
      break;
    }
    case ZOOM_FIT:
      r = FitRatio(availableWidth, availableHeight, imageWidth, imageHeight);
      break;
    default:
      // Another positive setting is a plain percentage: 250 gives 250:100, then 200:80 from
      // HoldTerms.
      r = setting > 0 ? ZoomRatio{setting, 100} : ZoomRatio{1, 1};
      break;
  }
  return HoldTerms(r);
}

ZoomRatio ZoomActualRatio(int32_t imageWidth, double screenResolution, double imageResolution) {
  if (screenResolution <= 0 || imageResolution <= 0 || imageWidth <= 0) return {1, 1};
  const double device = std::round(imageWidth * screenResolution / imageResolution);
  // Clamped while still a double, as a value beyond int32_t cannot be cast. The ratio is not
  // reduced; ZoomLimit or HoldTerms does that later.
  return {(int32_t)std::clamp(device, 1.0, 2.0e9), imageWidth};
}

ZoomRatio ZoomLimit(ZoomRatio r) {
  if (r.image == 0) r.image = 1;
  if (r.device <= 0 || r.image < 0) return {1, 1};
  const int64_t percent = (int64_t)r.device * 100 / r.image;
  if (percent > 1600) return {16, 1};
  if (percent < 10) return {1, 10};
  // Scaling both terms keeps the proportion, 320:1000 to 200:625, so the larger may stay above
  // 200.
  if (r.device > 200 && r.image > 200) {
    const int32_t smaller = std::min(r.device, r.image);
    const int32_t f = 200 / smaller;
    // 200 / smaller truncates to 0 here: the smaller term becomes 200 by proportion instead.
    if (f == 0)
      return {(int32_t)((int64_t)r.device * 200 / smaller),
              (int32_t)((int64_t)r.image * 200 / smaller)};
    return {r.device * f, r.image * f};
  }
  return r;
}

ZoomRatio ZoomStepIn(ZoomRatio r) {
  const int32_t a = r.device, b = r.image;
  if (a == b) return {2, 1};
  if (a < b) {
    if (b / a > 4) return {1, 4};
    // An exact 1:3 moves on to 1:2; 2:5 lies between steps, and its truncated quotient 2 is
    // already the next one, 1:2.
    return {1, b / a - (b % a == 0 ? 1 : 0)};
  }
  const int32_t q = a / b;
  if (q <= 3) return {q + 1, 1};
  if (q <= 5) return {6, 1};
  return {16, 1};
}

bool ZoomStepOut(ZoomRatio* ratio) {
  const int32_t a = ratio->device, b = ratio->image;
  if (a == b) {
    *ratio = {1, 2};
    return true;
  }
  if (a < b) {
    // The quotient plus one is the next smaller step for exact and uneven ratios alike: 1:3 and
    // 2:7 both give 1:4.
    if (b / a <= 3) {
      *ratio = {1, b / a + 1};
      return true;
    }
    if (a == 1 && b == 10) return false;
    *ratio = {1, 10};
    return true;
  }
  const int32_t q = a / b;
  // Quotients 5 and 6 go to 4:1, larger ones to 6:1. Below that, 3:1 gives 2:1 and 5:2 also drops
  // to 2:1.
  if (q > 4)
    *ratio = {q < 7 ? 4 : 6, 1};
  else
    *ratio = {a % b == 0 ? q - 1 : q, 1};
  if (ratio->device == 0) *ratio = {1, 1};
  return true;
}

int ZoomFitPercent(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth,
                   int32_t imageHeight) {
  if (clientWidth <= 0 || clientHeight <= 0 || imageWidth <= 0 || imageHeight <= 0) return 0;
  int h = (int)((int64_t)clientWidth * 100 / imageWidth);
  int v = (int)((int64_t)clientHeight * 100 / imageHeight);
  if (h > 100) h -= h % 10;
  if (v > 100) v -= v % 10;
  // At least 1, since 0 tells the caller that there is no size to fit.
  return std::max(1, std::min(h, v));
}

ZoomRatio ZoomRatioOfTypedPercent(int percent) {
  const int n = std::clamp(percent, 10, 1600);
  switch (n) {
    case 25: case 33: case 50:
      return {1, 100 / n};
    case 100: case 200: case 300: case 400: case 600: case 1600:
      return {n / 100, 1};
    default:
      // 155 gives 150:100, while 66 stays 66:100.
      return {n > 100 ? n / 10 * 10 : n, 100};
  }
}
