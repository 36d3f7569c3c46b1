// A memory context with a bitmap of its own, for the drawing tests.
#pragma once
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

struct Canvas {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previous = 0;

  // A 32-bit bitmap, or a monochrome one with `bits` 1, filled with `fill`.
  Canvas(int width, int height, int bits = 32, COLORREF fill = RGB(255, 255, 255)) {
    dc = CreateCompatibleDC(0);
    bitmap = CreateBitmap(width, height, 1, bits, nullptr);
    previous = SelectObject(dc, bitmap);
    Fill(0, 0, width, height, fill);
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void Fill(int x, int y, int width, int height, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    const RECT r = {x, y, x + width, y + height};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
};
