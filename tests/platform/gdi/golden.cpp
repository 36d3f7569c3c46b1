/*
 * Turns a drawing surface into something a test can check: RGB bytes held against a stored PNG, or
 * rows of text. CompareGolden reads the stored file first, then gets the surface through DcImage,
 * which dumps it to a temporary PNG and decodes that with ReadPng. Both sides thus pass through
 * the same decoder before their bytes are compared.
 */
#include "golden.h"

#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/png.h"

bool ReadPng(const std::string& path, RgbImage* image) {
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Set between the two read steps: it selects conversion to 8-bit RGB, and PNG_IMAGE_SIZE below
  // depends on it.
  png.format = PNG_FORMAT_RGB;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->rgb.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  return true;
}

RgbImage DcImage(HDC dc) {
  // Through the PNG dump, so that every golden comparison also reads what it writes.
  static int counter = 0;
  const char* folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  // The process id keeps parallel test runs apart, the counter separates calls within one process.
  const std::string path = std::string(folder) + "/limner-gdi-" + std::to_string(getpid()) +
                           "-" + std::to_string(++counter) + ".png";
  RgbImage image;
  // A failed dump leaves the image 0 x 0, which CompareGolden reports as a difference in size.
  if (GdiWriteDcPng(dc, path.c_str())) ReadPng(path, &image);
  std::remove(path.c_str());
  return image;
}

std::string CompareGolden(HDC dc, const std::string& name, const std::string& folder) {
  const std::string golden = std::string(LIMNER_TEST_DATA) + "/" + folder + "/" + name + ".png";
  const char* update = std::getenv("LIMNER_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    return GdiWriteDcPng(dc, golden.c_str()) ? "" : "cannot write " + golden;
  }
  RgbImage expected;
  if (!ReadPng(golden, &expected)) return "cannot read " + golden;
  const RgbImage actual = DcImage(dc);
  if (actual.width == expected.width && actual.height == expected.height &&
      actual.rgb == expected.rgb)
    return "";
  GdiWriteDcPng(dc, (name + ".actual.png").c_str());
  std::string report = name + ": differs from the golden image";
  if (actual.width != expected.width || actual.height != expected.height)
    return report + " in size";
  for (size_t i = 0; i < actual.rgb.size(); i += 3) {
    if (actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
        actual.rgb[i + 2] != expected.rgb[i + 2]) {
      // Byte 75 of a picture 10 wide belongs to pixel 25, reported as (5, 2).
      const int p = static_cast<int>(i / 3);
      return report + " first at (" + std::to_string(p % actual.width) + ", " +
             std::to_string(p / actual.width) + ")";
    }
  }
  return report;
}

std::string DcPicture(HDC dc, int x, int y, int width, int height,
                      const std::vector<std::pair<COLORREF, char>>& legend) {
  std::string out;
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const COLORREF c = GetPixel(dc, x + i, y + j);
      char ch = '?';
      // The last matching legend entry wins, as the loop does not stop at a match.
      for (const auto& [color, mark] : legend)
        if (color == c) ch = mark;
      out += ch;
    }
    out += '\n';
  }
  return out;
}
