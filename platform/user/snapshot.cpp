#include "platform/user/snapshot.h"

#include <algorithm>

#include "platform/gdi/png.h"
#include "platform/user/user_internal.h"

BOOL WindowSnapshot(HWND window, bool client, Surface* out) {
  if (out == nullptr) return FALSE;
  Lk lk = UserLock();
  Window* w = W(window);
  if (w == nullptr || w->parent == nullptr) return FALSE;
  Window* root = RootOf(w);
  if (!root->top) return FALSE;
  const RECT r = client ? ScreenClientRect(w) : ScreenWindowRect(w);
  const POINT o = SurfaceOffset(w, client);
  const SIZE size = BackendSurfaceSize(r);
  const int width = size.cx, height = size.cy;
  if (!SurfaceInit(out, width, height, 32)) return FALSE;
  const Surface& src = root->top->pixels;
  for (int y = 0; y < height; ++y) {
    const int sy = o.y + y;
    if (sy < 0 || sy >= src.height) continue;
    for (int x = 0; x < width; ++x) {
      const int sx = o.x + x;
      if (sx >= 0 && sx < src.width) SurfaceRow(*out, y)[x] = SurfaceRow(src, sy)[sx];
    }
  }
  return TRUE;
}

BOOL WindowWritePng(HWND window, bool client, LPCSTR path) {
  Surface s;
  return WindowSnapshot(window, client, &s) && SurfaceWritePng(s, path);
}

BackendSurface WindowDisplaySurface(HWND window) {
  Lk lk = UserLock();
  Window* w = W(window);
  return w && IsTopLevel(w) && w->top ? w->top->surface : 0;
}
