// PNG files of golden tests: 8-bit RGB pictures, rows top-down, read and written whole through
// libpng's simple interface, and the golden file of a test read, or with LIMNER_UPDATE_GOLDEN=1
// written anew (look at it before committing it).
#pragma once
#include <png.h>

#include <cstdint>
#include <cstdlib>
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

// What a test compares its picture with.
enum class GoldenFile { kRead, kWritten, kMissing };

// With LIMNER_UPDATE_GOLDEN=1 writes the picture to `path` (kWritten, or kMissing when that
// fails); else reads the golden picture into `expected` (kMissing when it cannot be read or has
// another size).
inline GoldenFile LoadGolden(const std::string& path, int32_t width, int32_t height,
                         const std::vector<uint8_t>& rgb, std::vector<uint8_t>* expected) {
  const char* update = std::getenv("LIMNER_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    return WritePng(path, width, height, rgb) ? GoldenFile::kWritten : GoldenFile::kMissing;
  }
  int32_t w = 0, h = 0;
  if (!ReadPng(path, &w, &h, expected) || w != width || h != height) return GoldenFile::kMissing;
  return GoldenFile::kRead;
}
