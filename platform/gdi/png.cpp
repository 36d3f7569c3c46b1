#include "platform/gdi/png.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/gdi_internal.h"

namespace {

bool WriteRows(FILE* file, const Surface& s) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<size_t>(s.width) * 3);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height),
               8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < s.height; ++y) {
    const uint32_t* from = SurfaceRow(s, y);
    for (int x = 0; x < s.width; ++x) {
      const uint32_t rgb = SurfaceValueToRgb(s, from[x]);
      row[3 * x] = static_cast<png_byte>(rgb >> 16);
      row[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
      row[3 * x + 2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SurfaceWritePng(const Surface& surface, const char* path) {
  if (path == nullptr || surface.pixels == nullptr) return false;
  const std::string temporary = std::string(path) + ".new";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = WriteRows(file, surface);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

BOOL GdiWriteBitmapPng(HBITMAP bitmap, LPCSTR path) {
  BitmapObject* b = GdiGet<BitmapObject>(bitmap, HK_BITMAP);
  if (b == nullptr) return FALSE;
  DibSectionPull(b);
  return SurfaceWritePng(b->surface, path) ? TRUE : FALSE;
}

BOOL GdiWriteDcPng(HDC dc, LPCSTR path) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  SurfaceUse use(d, false);
  return SurfaceWritePng(*d->surface, path) ? TRUE : FALSE;
}
