// Reviewed pictures of golden tests: RGB PNG files read and written through libpng's simplified
// interface, rows top-down, red, green, blue.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

inline bool ReadPng(const std::string& path, int32_t* width, int32_t* height,
                    std::vector<uint8_t>* rgb) {
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  *width = int32_t(png.width);
  *height = int32_t(png.height);
  rgb->assign(PNG_IMAGE_SIZE(png), 0);
  const bool ok = png_image_finish_read(&png, nullptr, rgb->data(), 0, nullptr);
  png_image_free(&png);
  return ok;
}

inline bool WritePng(const std::string& path, int32_t width, int32_t height,
                     const std::vector<uint8_t>& rgb) {
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  png.width = uint32_t(width);
  png.height = uint32_t(height);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr);
}

// Compares a picture with the reviewed PNG file at `path` byte for byte; LIMNER_UPDATE_GOLDEN=1
// writes the file anew instead. The first differing pixel is reported as where(x, y) (picture
// coordinates, rows top-down), and the picture is written as `actual` for review.
inline void ExpectGoldenPng(const std::string& path, int32_t width, int32_t height,
                            const std::vector<uint8_t>& rgb,
                            const std::function<std::string(int32_t x, int32_t y)>& where,
                            const std::string& actual) {
  const char* update = std::getenv("LIMNER_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(WritePng(path, width, height, rgb)) << path;
    return;
  }
  int32_t w = 0, h = 0;
  std::vector<uint8_t> expected;
  ASSERT_TRUE(ReadPng(path, &w, &h, &expected)) << "cannot read " << path;
  ASSERT_EQ(w, width);
  ASSERT_EQ(h, height);
  for (size_t i = 0; i < rgb.size(); ++i) {
    if (rgb[i] == expected[i]) continue;
    const int32_t p = int32_t(i / 3);
    ADD_FAILURE() << "differs first " << where(p % width, p / width);
    WritePng(actual, width, height, rgb);
    return;
  }
}
