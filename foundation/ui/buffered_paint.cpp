/*
 * Paints into an off-screen bitmap and copies it over in one blit; `client` must start at 0, 0, as
 * its right and bottom serve as the size.
 */
#include "foundation/ui/buffered_paint.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

void UiPaintBuffered(HDC target, const RECT& client, const std::function<void(HDC, const RECT&)>& draw) {
  const HDC memory = CreateCompatibleDC(target);
  const HBITMAP bitmap = memory ? CreateCompatibleBitmap(target, client.right, client.bottom) : 0;
  if (bitmap) {
    const HGDIOBJ old = SelectObject(memory, bitmap);
    draw(memory, client);
    BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // A bitmap still selected into a context cannot be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
  } else {
    draw(target, client);
  }
  if (memory) DeleteDC(memory);
}
