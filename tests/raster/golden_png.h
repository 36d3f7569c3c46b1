// Reviewed pictures of golden tests: RGB PNG files read and written through libpng's simplified
// interface, rows top-down, red, green, blue.
#pragma once
#include <png.h>

#include <cstdint>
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
