/*
 * Builds the window-filter descriptors and fills their weight grids. The factories go through
 * MakeDesc, which creates a descriptor and hangs a window object on it; FxWindowFilterCreate
 * derives the mode from the id and, in kernel mode, also allocates the weight block. The kernel
 * factories fill that block afterwards, so they must first check that MakeDesc succeeded. On
 * success the descriptor carries the object together with the function that frees it, and callers
 * handle the descriptor alone.
 */
#include "effects/engine/window_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/window_rows.h"

namespace {

int32_t ModeOf(int32_t id) {
  switch (id) {
    case FX_ID_MAXIMUM:
    case FX_ID_MINIMUM:
      return FX_WINDOW_EXTREMES;
    case FX_ID_MEDIAN:
    case FX_ID_DESPECKLE:
      return FX_WINDOW_RANK;
    case FX_ID_USER_KERNEL:
    case FX_ID_RING:
    case FX_ID_RECT_BLUR:
    case FX_ID_RELIEF:
      return FX_WINDOW_KERNEL;
    default:
      // The ids not listed above, such as sharpen, mean and high pass, work from window sums; a
      // new id lands here too unless it gets its own case.
      return FX_WINDOW_SUMS;
  }
}

// The lower bound of 1 keeps the window at 3 x 3 or larger.
int32_t HoldRadius(int32_t radius) { return std::clamp(radius, 1, FX_WINDOW_MAX_RADIUS); }

// A descriptor of the id with its window object, or both null.
struct Made {
  EffectDesc* desc;
  FxWindowFilter* filter;
};

// Strength is stored as given, so each factory has to bring it into the range its filter expects.
Made MakeDesc(int32_t id, int32_t type, int32_t radius, int32_t strength) {
  EffectDesc* desc = FxCreate(id, type);
  if (!desc) return {nullptr, nullptr};
  FxWindowFilter* filter = FxWindowFilterCreate(desc, HoldRadius(radius));
  // FxWindowFilterCreate has already freed the descriptor when it answers null; freeing it here as
  // well would free it twice.
  if (!filter) return {nullptr, nullptr};
  filter->strength = strength;
  if (filter->mode == FX_WINDOW_RANK && filter->radius == 1)
    desc->tileRowKernel = FxWindowTileRowKernel;
  return {desc, filter};
}

int32_t* Weights(FxWindowFilter* filter) { return filter->kernel; }
int32_t Side(const FxWindowFilter* filter) { return 2 * filter->radius + 1; }
// The two numbers sit directly behind the n x n weights: for radius 2 the weights fill 0 to 24,
// the divisor is at 25 and the offset at 26.
void SetDivisorOffset(FxWindowFilter* filter, int32_t divisor, int32_t offset) {
  const int32_t n = Side(filter);
  filter->kernel[n * n] = divisor;
  filter->kernel[n * n + 1] = offset;
}

EffectDesc* MakeUserKernel(int32_t type, const int32_t values[27], int32_t strength) {
  if (!values) return nullptr;
  bool outerZero = true;
  for (int32_t r = 0; r < 5; ++r) {
    for (int32_t c = 0; c < 5; ++c) {
      if ((r == 0 || r == 4 || c == 0 || c == 4) && values[r * 5 + c]) outerZero = false;
    }
  }
  const int32_t radius = outerZero ? 1 : 2;
  Made made = MakeDesc(FX_ID_USER_KERNEL, type, radius, strength);
  if (!made.desc) return nullptr;
  const int32_t n = 2 * radius + 1;
  // With radius 1 the skip is 1, so the first weight comes from values[6], the second row and
  // column of the grid; with radius 2 the skip is 0 and the grid is copied whole.
  const int32_t skip = 2 - radius;  // the outer ring left out for a 3 x 3 kernel
  for (int32_t r = 0; r < n; ++r) {
    for (int32_t c = 0; c < n; ++c) Weights(made.filter)[r * n + c] = values[(r + skip) * 5 + c + skip];
  }
  SetDivisorOffset(made.filter, std::max(values[25], 1), values[26]);
  return made.desc;
}

}  // namespace

// Takes over the descriptor on failure: it is freed on both error paths, so the caller must not
// touch it after a null answer.
FxWindowFilter* FxWindowFilterCreate(EffectDesc* desc, int32_t radius) {
  auto* filter = static_cast<FxWindowFilter*>(FxAllocZero(sizeof(FxWindowFilter)));
  if (!filter) {
    FxFree(desc);
    return nullptr;
  }
  filter->id = desc->id;
  filter->mode = ModeOf(desc->id);
  filter->radius = radius;
  filter->strength = 100;
  filter->type = desc->type;
  filter->bytesPerPixel = desc->bytesPerPixel;
  if (filter->mode == FX_WINDOW_KERNEL) {
    const int32_t n = 2 * radius + 1;
    // Two more entries than weights, for the divisor and offset that SetDivisorOffset writes.
    filter->kernel = static_cast<int32_t*>(FxAllocZero(sizeof(int32_t) * size_t(n * n + 2)));
    if (!filter->kernel) {
      // The descriptor does not own the filter yet, so both have to be released separately here.
      FxWindowFilterFree(filter);
      FxFree(desc);
      return nullptr;
    }
  }
  desc->rowKernel = FxWindowRowKernel;
  desc->mapping = FxWindowMapping;
  desc->ownedKind = FX_OWN_WINDOW;
  desc->owned = filter;
  desc->releaseOwned = [](void* owned) { FxWindowFilterFree(static_cast<FxWindowFilter*>(owned)); };
  return filter;
}

void FxWindowFilterFree(FxWindowFilter* filter) {
  if (!filter) return;
  FxFreeBlock(filter->kernel);
  FxFreeBlock(filter);
}

void FxWindowMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds,
                     RectL* out) {
  const auto* filter = static_cast<const FxWindowFilter*>(desc->owned);
  FxGrowWithin(area, bounds, filter->radius, filter->radius, out);
}

// Null passes through, so a factory's answer can be handed in unchecked. The window object stays
// attached, because MaskedBlock reads the mode, radius and strength from it.
EffectDesc* FxSetWholeImage(EffectDesc* desc) {
  if (!desc) return nullptr;
  desc->rowKernel = nullptr;
  desc->tileRowKernel = nullptr;
  desc->wholeImage = FxWindowMaskedImage;
  desc->fillsBlocks = 0;
  return desc;
}

EffectDesc* FxMakeWindowSharpen(int32_t type, int32_t radius, int32_t strength) {
  return MakeDesc(FX_ID_SHARPEN, type, radius, std::clamp(strength, 0, 100)).desc;
}

EffectDesc* FxMakeWindowMean(int32_t type, int32_t radius, int32_t strength) {
  EffectDesc* desc = MakeDesc(FX_ID_MEAN, type, radius, std::clamp(strength, 0, 100)).desc;
  if (desc) desc->fillsBlocks = 1;
  return desc;
}

EffectDesc* FxMakeHighPass(int32_t type, int32_t radius, int32_t strength) {
  return MakeDesc(FX_ID_HIGH_PASS, type, radius, std::clamp(strength, 0, 100)).desc;
}

EffectDesc* FxMakeMaximum(int32_t type, int32_t radius, int32_t strength) {
  return MakeDesc(FX_ID_MAXIMUM, type, radius, std::clamp(strength, 0, 100)).desc;
}

EffectDesc* FxMakeMinimum(int32_t type, int32_t radius, int32_t strength) {
  return MakeDesc(FX_ID_MINIMUM, type, radius, std::clamp(strength, 0, 100)).desc;
}

EffectDesc* FxMakeMedian(int32_t type, int32_t radius) {
  return MakeDesc(FX_ID_MEDIAN, type, radius, 100).desc;
}

EffectDesc* FxMakeDespeckle(int32_t type, int32_t radius, int32_t threshold) {
  // The strength field carries a difference in byte values here, not a percentage: the median
  // replaces a value only when the two differ by at least this much.
  return MakeDesc(FX_ID_DESPECKLE, type, radius, std::clamp(threshold, 0, 255)).desc;
}

EffectDesc* FxCreateUserKernel(int32_t type, const int32_t values[27]) {
  return MakeUserKernel(type, values, 100);
}

EffectDesc* FxMakeUserKernelStrength(int32_t type, const int32_t values[27], int32_t strength) {
  return MakeUserKernel(type, values, std::clamp(strength, 0, 100));
}

EffectDesc* FxMakeRingKernel(int32_t type, int32_t amount) {
  static constexpr int32_t RING[25] = {0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1,
                                       0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0};
  // The percentage is stored on a scale of 255: an amount of 20 becomes 51.
  Made made = MakeDesc(FX_ID_RING, type, 2, std::clamp(amount, 0, 100) * 255 / 100);
  if (!made.desc) return nullptr;
  std::memcpy(Weights(made.filter), RING, sizeof(RING));
  // The grid holds thirteen ones, so this divisor leaves a flat area unchanged.
  SetDivisorOffset(made.filter, 13, 0);
  return made.desc;
}

EffectDesc* FxMakeRectBlur(int32_t type, int32_t height, int32_t width) {
  const int32_t b = std::clamp(height, 1, 2 * FX_WINDOW_MAX_RADIUS + 1);
  const int32_t w = std::clamp(width, 1, 2 * FX_WINDOW_MAX_RADIUS + 1);
  // The window is square and must hold the longer side; the minimum of 1 covers a 1 x 1 rectangle.
  const int32_t radius = std::max(std::max(b, w) / 2, 1);
  Made made = MakeDesc(FX_ID_RECT_BLUR, type, radius, 100);
  if (!made.desc) return nullptr;
  const int32_t n = 2 * radius + 1;
  int32_t* weights = Weights(made.filter);
  // The rectangle lies around the centre cell; an even side reaches one cell further towards the
  // start. A height of 4 in a radius of 2 covers rows 0 to 3, with the centre in row 2.
  for (int32_t r = radius - b / 2; r < radius - b / 2 + b; ++r) {
    for (int32_t c = radius - w / 2; c < radius - w / 2 + w; ++c) weights[r * n + c] = 1;
  }
  // The centre counts twice, which is why the divisor is one more than the cell count: height 3
  // and width 5 give 14 ones and one 2, divided by 16.
  weights[radius * n + radius] = 2;
  SetDivisorOffset(made.filter, w * b + 1, 0);
  return made.desc;
}

EffectDesc* FxMakeRelief(int32_t type, int32_t radius, int32_t amount, int32_t angle,
                         int32_t colourMode, const ColorRec& colour) {
  Made made = MakeDesc(FX_ID_RELIEF, type, radius, amount);
  if (!made.desc) return nullptr;
  FxWindowFilter* filter = made.filter;
  FxReliefKernel(angle, Side(filter), Weights(filter));
  // This is 256, the total weight of one relief point, times 100, so a strength of 100 passes on
  // the full difference between the two points.
  SetDivisorOffset(filter, 25600, 0);
  filter->colourMode = std::clamp(colourMode, 0, 3);
  if (filter->colourMode) {
    // Mode 1 lays the relief on grey 128, mode 2 on grey 0 and mode 3 on the caller's colour; mode
    // 0 stores no colour, and the pixel itself is the base.
    const ColorRec grey = ClrPlain(CLR_GRAY, filter->colourMode == 1 ? 128 : 0, 0, 0, 0);
    FxColorToPixel(filter->colourMode == 3 ? colour : grey, filter->colour,
                   filter->bytesPerPixel, FxColorForm(type));
  }
  return made.desc;
}

void FxReliefKernel(int32_t angle, int32_t size, int32_t* out) {
  std::memset(out, 0, sizeof(int32_t) * size_t(size) * size);
  const double radians = std::fmod(static_cast<double>(angle), 360.0) * M_PI / 180.0;
  const double centre = (size - 1) / 2;
  const double distance = (size - 1) / 2;
  for (int sign : {1, -1}) {
    // The clamp keeps rounding in the sine and cosine from pushing a point off the grid.
    const double px = std::clamp(centre + sign * distance * std::cos(radians), 0.0, size - 1.0);
    const double py = std::clamp(centre + sign * distance * std::sin(radians), 0.0, size - 1.0);
    const int32_t cx = std::min(static_cast<int32_t>(px), size - 1);
    const int32_t cy = std::min(static_cast<int32_t>(py), size - 1);
    const double fx = px - cx;
    const double fy = py - cy;
    struct Cell {
      int32_t x, y;
      double w;
    };
    // Bilinear shares that add up to 1. At 45 degrees and size 3 the positive point lies at about
    // (1.71, 1.71), and its cells get 22, 53, 53 and 128.
    const Cell cells[4] = {{cx, cy, (1 - fx) * (1 - fy)},
                           {cx + 1, cy, fx * (1 - fy)},
                           {cx, cy + 1, (1 - fx) * fy},
                           {cx + 1, cy + 1, fx * fy}};
    int32_t sum = 0;
    int32_t nearest = 0;
    for (int32_t i = 0; i < 4; ++i) {
      if (cells[i].w > cells[nearest].w) nearest = i;
      // A point on the last row or column has neighbours beyond the grid; their share is 0, so
      // leaving them out loses nothing.
      if (cells[i].x >= size || cells[i].y >= size) continue;
      const int32_t w = static_cast<int32_t>(std::lround(cells[i].w * 256));
      // Adding instead of assigning matters because the points can share a cell: in the 45 degree
      // case the centre gets +22 and then -22.
      out[cells[i].y * size + cells[i].x] += sign * w;
      sum += w;
    }
    // Makes each point total exactly 256, so the grid sums to 0 and a flat area shows no relief.
    out[cells[nearest].y * size + cells[nearest].x] += sign * (256 - sum);
  }
}
