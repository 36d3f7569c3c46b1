// The photo of the main road's screen comparisons: a photo-like picture (light across it, a
// disc, a seeded grain in 8-pixel patches) written as a PNG of 96 dots per inch, which a 96 dpi
// screen shows pixel for pixel at actual size; and where a screen shows its top-left corner.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gdi/surface.h"
#include "tests/tool_run.h"

// 0x00RRGGBB.
inline uint32_t PhotoPixel(int x, int y, int width, int height) {
  const uint32_t patch = uint32_t(y / 8) * 1000u + uint32_t(x / 8);
  const int grain = int(((patch * 2654435761u) ^ 777u) >> 27) - 16;
  const int dx = x - width / 2, dy = y - height / 2;
  const bool disc = dx * dx + dy * dy < (height / 3) * (height / 3);
  const int r = std::clamp(30 + 200 * x / width + grain, 0, 255);
  const int g = std::clamp(50 + 160 * y / height + grain, 0, 255);
  const int b = std::clamp((disc ? 210 : 70) + grain, 0, 255);
  return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Through a PPM file beside it and ImageMagick; true when the PNG was written.
inline bool WritePhoto(const std::string& path, int width, int height) {
  const std::string ppm = path + ".ppm";
  FILE* f = std::fopen(ppm.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t p = PhotoPixel(x, y, width, height);
      const unsigned char rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
      std::fwrite(rgb, 1, 3, f);
    }
  std::fclose(f);
  const int converted = RunTool({"convert", ppm, "-units", "PixelsPerInch", "-density", "96",
                                 "-define", "png:exclude-chunks=date,time", path});
  std::remove(ppm.c_str());
  return converted == 0;
}

// Where the screen shows the photo's top-left corner, found by the 8 x 8 pixels from `block`
// (the corner's own by default; another where something covers the corner); {-1, -1} when
// nowhere.
inline POINT FindPhoto(const Surface& screen, int width, int height, POINT block = {0, 0}) {
  auto at = [&](int sx, int sy) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if ((SurfaceRow(screen, sy + y)[sx + x] & 0xFFFFFF) !=
            PhotoPixel(block.x + x, block.y + y, width, height))
          return false;
    return true;
  };
  for (int y = 0; y + 8 <= screen.height; ++y)
    for (int x = 0; x + 8 <= screen.width; ++x)
      if (at(x, y)) return {x - block.x, y - block.y};
  return {-1, -1};
}
