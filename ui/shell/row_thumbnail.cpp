/*
 * Paints a row's two thumbnail states one above the other through a memory DC; the caller owns the
 * returned bitmap.
 */
#include "ui/shell/row_thumbnail.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "ui/shell/thumbnails.h"

HBITMAP RowThumbnailBitmap(int w, int h, ImageHeader* image, int channel, ImageHeader* mask,
                           const RowThumbnailHalf halves[2], int option) {
  const HDC screen = GetDC(0);
  const HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC, because a new memory DC would yield a monochrome bitmap.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, w, 2 * h - 2);
  ReleaseDC(0, screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  // With h = 20 the bitmap is 38 high, and the halves run from 0 to 17 and from 19 to 35.
  const RECT rects[2] = {{0, 0, w - 1, h - 3}, {0, h - 1, w - 1, 2 * h - 5}};
  for (int i = 0; i < 2; ++i) {
    if (image) {
      DrawImageThumbnailEx(dc, &rects[i], channel, image, mask, nullptr, halves[i].background, 5,
                           halves[i].inset, option);
    } else {
      const HBRUSH grey = CreateSolidBrush(RGB(200, 200, 200));
      FillRect(dc, &rects[i], grey);
      DeleteObject(grey);
    }
  }
  // The bitmap must leave this DC before the caller can select it into another.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}
