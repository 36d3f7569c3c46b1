// Offscreen images for the fill renderers: one interface over an image of the raster engine and
// a device-independent bitmap section, each with a blit onto a device context. The store is the
// object's and goes with it.
#pragma once
#include <cstdint>

#include "platform/base/dib.h"
#include "platform/gdi/gdi_types.h"

struct DisplayContext;
struct ImageHeader;

class COffscreenImage {
 public:
  COffscreenImage(int32_t width, int32_t height) : width(width), height(height) {}
  COffscreenImage(const COffscreenImage&) = delete;
  COffscreenImage& operator=(const COffscreenImage&) = delete;
  virtual ~COffscreenImage();
  // The rect of w x h pixels at (sx, sy), rows counted from the top, onto (x, y) of the device
  // context with the raster operation; nonzero on success.
  virtual int Blit(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                   DWORD rop) = 0;

  int32_t width;
  int32_t height;
  uint8_t* bits = nullptr;         // the first pixel row; null for a tiled engine image
  int32_t rowBytes = 0;
  RGBQUAD* colorTable = nullptr;   // 256 colours of a paletted bitmap section
  int32_t colorCount = 0;          // entries of colorTable in use, set by its user
};

// A 24-bit engine image in tiles, drawn through the display record of a colour context.
class COffscreenEngineImage : public COffscreenImage {
 public:
  COffscreenEngineImage(DisplayContext* display, int32_t width, int32_t height);
  ~COffscreenEngineImage() override;
  int Blit(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
           DWORD rop) override;

  ImageHeader* image = nullptr;
  DisplayContext* display = nullptr;
};

// A bitmap section of 8 (paletted) or 24 bits, rows stored bottom-up.
class COffscreenDib : public COffscreenImage {
 public:
  COffscreenDib(int32_t width, int32_t height, bool paletted);
  ~COffscreenDib() override;
  int Blit(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
           DWORD rop) override;

  HBITMAP section = 0;
};
