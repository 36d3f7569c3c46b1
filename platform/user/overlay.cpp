#include "platform/user/overlay.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/region.h"
#include "platform/gdi/screen.h"
#include "platform/user/user_internal.h"

namespace {

// The overlay's pixels (the screen's size, 0 where nothing is drawn) and its surface, made
// when first drawn on; guarded by the window layer's lock.
struct Overlay {
  Surface pixels;
  BackendSurface surface = 0;
};

Overlay& TheOverlay() {
  static Overlay* overlay = new Overlay;  // lives until the process ends
  return *overlay;
}

// Whether anything shows in the box: a pixel other than 0 (the alpha byte aside). Rows are
// read whole, eight pixels a step into four words: the box is often the whole screen.
bool AnyDrawn(const Surface& pixels, const RECT& box) {
  for (int y = box.top; y < box.bottom; ++y) {
    const uint32_t* row = SurfaceRow(pixels, y);
    uint32_t seen[4] = {};
    int x = box.left;
    for (; x + 8 <= box.right; x += 8)
      for (int k = 0; k < 4; ++k) seen[k] |= row[x + 2 * k] | row[x + 2 * k + 1];
    for (; x < box.right; ++x) seen[0] |= row[x];
    if ((seen[0] | seen[1] | seen[2] | seen[3]) & 0xFFFFFF) return true;
  }
  return false;
}

}  // namespace

HDC OverlayContextLocked(bool throughLock) {
  if (GdiScreenBits() != 32) return 0;
  Overlay& o = TheOverlay();
  if (o.pixels.pixels == nullptr) {
    const SIZE screen = GdiScreenSize();
    if (!SurfaceInit(&o.pixels, screen.cx, screen.cy, 32)) return 0;
  }
  UserState& u = UserStateGet();
  PixelRegion region;
  if (u.locked == u.desktop && !throughLock)
    RgnSetEmpty(&region);
  else
    RgnSetRect(&region, {0, 0, o.pixels.width, o.pixels.height});
  const HDC dc = GdiCreateSurfaceDC(&o.pixels, {0, 0}, &region);
  if (dc == 0) return 0;
  DcRecord record;
  record.dc = dc;
  record.window = u.desktop->handle;
  record.box = region.box;
  record.overlay = true;
  u.dcs.push_back(record);
  return dc;
}

void OverlayPresentLocked(const RECT& box) {
  Overlay& o = TheOverlay();
  if (box.right <= box.left || box.bottom <= box.top) return;
  Backend* b = BackendGet();
  if (o.surface == 0) {
    // A context of the screen that drew nothing (one that only made a compatible bitmap)
    // makes no surface.
    if (!AnyDrawn(o.pixels, box)) return;
    BackendSurfaceDesc desc;
    desc.frame = BF_OVERLAY;
    desc.rect = {0, 0, o.pixels.width, o.pixels.height};
    desc.topmost = true;
    o.surface = b->CreateSurface(desc);
    b->ShowSurface(o.surface, true, false);
  }
  b->Present(o.surface, o.pixels, &box, 1);
}

HDC GetDCEx(HWND window, HRGN, DWORD flags) {
  UserGuard lk = UserLock();
  return WindowContextLocked(window, !(flags & DCX_WINDOW), (flags & DCX_LOCKWINDOWUPDATE) != 0);
}
