// Helpers of the screen display tests: owned display contexts and images, display contexts of
// the depths the virtual screen has no emulation for, test images, and a hook that records the
// cells a transfer sends.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "raster/convert/dither.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_transfer.h"
#include "tests/raster/raster_test_util.h"

using DisplayPtr = std::unique_ptr<DisplayContext, Releaser<DisplayContext, ImgDisplayFree>>;

// A display context of the true-colour screen turned into one of `depth` bits (1, 4, 8, 15, 16
// or 24) with the palette and a converter of the dither mode for it, as the screen query would
// have made them.
inline DisplayPtr DisplayOfDepth(int32_t depth, int32_t mode) {
  DisplayPtr display(ImgDisplayCreate());
  if (!display) return display;
  display->bitsPerPixel = display->depth = depth;
  display->colorCount = depth > 24 ? 0x1000000 : 1 << depth;
  ImgDisplayMakePalette(display.get());
  ImgDitherFree(display->dither);
  display->dither = nullptr;
  if (!ImgDisplaySetDither(display.get(), mode)) display.reset();
  return display;
}

// A strip image whose pixel (x, y) gets fill(x, y, first byte of the pixel).
inline ImagePtr TestImage(int32_t type, int32_t width, int32_t height,
                          const std::function<void(int32_t, int32_t, uint8_t*)>& fill) {
  ImagePtr image(ImgCreate(type, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) fill(x, y, Px(image.get(), x, y));
  return image;
}

// The cells of one transfer, in the order they came, with the transfer's choices.
struct RecordedCells {
  std::vector<BlitBand> bands;
  DisplayCellFn routine = nullptr;
  bool draw = false;  // also send them through the chosen routine
  std::function<void(DisplayTransfer*)> inspect;

  static int Hook(DisplayTransfer* t, BlitBand* band, void* data) {
    auto* self = static_cast<RecordedCells*>(data);
    if (self->bands.empty() && self->inspect) self->inspect(t);
    self->bands.push_back(*band);
    self->routine = t->cellRoutine;
    return self->draw ? t->cellRoutine(t, band) : 1;
  }
  void Attach(DisplayContext* display) {
    display->cellHook = Hook;
    display->cellHookData = this;
  }
};
