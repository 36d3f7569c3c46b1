/*
 * Builds a grey image of repeatable noise and keeps it as the one shared image that UiNoiseImage
 * hands out, null until one is made and after it is freed.
 */
#include "ui/options/noise_image.h"

#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

constexpr int32_t IMG_TYPE_GREY = 5;
constexpr int32_t STORAGE_STRIP = 2;
constexpr int32_t NOISE_SIDE = 50;
constexpr uint32_t NOISE_SEED = 1;

ImageHeader* g_noise = nullptr;

// The run time's classic generator (15 bits a number), so the noise is the same everywhere.
struct Noise {
  uint32_t state = NOISE_SEED;
  uint8_t Next() {
    // The product wraps at 32 bits as the generator needs. From seed 1 the first number is 16838,
    // which gives the byte 198.
    state = state * 1103515245u + 12345u;
    return static_cast<uint8_t>(((state >> 16) & 0x7FFF) % 256);
  }
};

}  // namespace

ImageHeader* UiNoiseImageMake(int32_t width, int32_t height) {
  // The old image goes first, so pointers to it end here, and after a failure there is none.
  UiNoiseImageFree();
  ImageHeader* image =
      ImgCreate(IMG_TYPE_GREY, width, height, 0, 0, STORAGE_STRIP, nullptr, nullptr);
  // Stays null without an image or with a width of 0 or less, which leads to the failure branch.
  auto* row = image && width > 0 ? static_cast<uint8_t*>(MemAllocZero(size_t(width))) : nullptr;
  Noise noise;
  bool made = row != nullptr;
  for (int32_t y = 0; made && y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) row[x] = noise.Next();
    made = ImgWriteRect(image, 0, y, width, 1, width, row, 0) != 0;
  }
  MemRelease(row);
  if (!made) {
    ImgFree(image);
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  return g_noise = image;
}

void UiNoiseImageInit() { UiNoiseImageMake(NOISE_SIDE, NOISE_SIDE); }

void UiNoiseImageFree() {
  ImgFree(g_noise);
  // Cleared so that a later call cannot free or hand out the released image.
  g_noise = nullptr;
}

ImageHeader* UiNoiseImage() { return g_noise; }
