/*
 * Turns test pictures into a verdict string, where empty means a match. A window is first captured
 * into a surface, then takes the same path as any other picture: written to a temporary PNG, read
 * back as RGB and compared with the stored PNG. Both sides thus pass through the same decoder. The
 * environment is read again on each comparison, so update mode needs no setup call.
 */
#include "tests/platform/user/golden.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gdi/png.h"
#include "platform/user/snapshot.h"

namespace {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

bool ReadPng(const std::string& path, RgbImage* image) {
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Forces three bytes a pixel whatever the file holds; the zeroed buffer below is the black that
  // transparent pixels blend onto.
  png.format = PNG_FORMAT_RGB;
  image->width = (int)png.width;
  image->height = (int)png.height;
  image->rgb.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace

std::string CompareGolden(const Surface& picture, const std::string& folder, const std::string& name) {
  const std::string golden = std::string(LIMNER_TEST_DATA) + "/" + folder + "/" + name + ".png";
  const char* update = std::getenv("LIMNER_UPDATE_GOLDEN");
  // Only the exact value "1" counts. This returns before the golden is read, so a new one can be
  // created.
  if (update && std::string(update) == "1")
    return SurfaceWritePng(picture, golden.c_str()) ? "" : "cannot write " + golden;
  RgbImage expected;
  if (!ReadPng(golden, &expected)) return "cannot read " + golden;
  // Through the PNG writer, so that every comparison also reads what it writes.
  const char* tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  // The process id keeps test processes running at once from overwriting each other's file.
  const std::string path = std::string(tmp) + "/limner-golden-" + std::to_string(getpid()) + ".png";
  RgbImage actual;
  if (!SurfaceWritePng(picture, path.c_str()) || !ReadPng(path, &actual)) return "cannot dump " + name;
  std::remove(path.c_str());
  if (actual.width == expected.width && actual.height == expected.height && actual.rgb == expected.rgb)
    return "";
  // A relative path, so it lands in the current directory. Written before the size check, so a
  // size mismatch leaves a picture too.
  SurfaceWritePng(picture, (name + ".actual.png").c_str());
  if (actual.width != expected.width || actual.height != expected.height)
    return name + ": differs from the golden image in size";
  for (size_t i = 0; i < actual.rgb.size(); i += 3)
    if (actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
        actual.rgb[i + 2] != expected.rgb[i + 2]) {
      // Byte offset to pixel index: at width 200, i = 1215 gives p = 405, reported as (5, 2).
      const int p = (int)(i / 3);
      return name + ": differs from the golden image first at (" + std::to_string(p % actual.width) +
             ", " + std::to_string(p / actual.width) + ")";
    }
  return name + ": differs";
}

bool ReadGolden(const std::string& folder, const std::string& name, Surface* out) {
  RgbImage image;
  if (!ReadPng(std::string(LIMNER_TEST_DATA) + "/" + folder + "/" + name + ".png", &image) ||
      !SurfaceInit(out, image.width, image.height, 32))
    return false;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Rows are packed without padding. Bytes 12 34 56 (hex) become 0x00123456.
      const uint8_t* p = &image.rgb[(size_t(y) * image.width + x) * 3];
      SurfaceRow(*out, y)[x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  return true;
}

std::string CompareWindowGolden(HWND window, const std::string& folder, const std::string& name) {
  Surface picture;
  if (!WindowSnapshot(window, false, &picture)) return "cannot take a picture for " + name;
  return CompareGolden(picture, folder, name);
}

Surface SurfaceCrop(const Surface& surface, const RECT& rect) {
  Surface out;
  if (!SurfaceInit(&out, rect.right - rect.left, rect.bottom - rect.top, 32)) return out;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const int sx = rect.left + x, sy = rect.top + y;
      // The rectangle may reach past the source: with left = -2, columns 0 and 1 keep what
      // SurfaceInit left there.
      if (sx >= 0 && sy >= 0 && sx < surface.width && sy < surface.height)
        SurfaceRow(out, y)[x] = SurfaceRow(surface, sy)[sx];
    }
  return out;
}
