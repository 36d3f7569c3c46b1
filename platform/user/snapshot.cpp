/*
 * Copies a window's area out of its root window's pixels into a 32-bit surface while holding the
 * user lock. WindowWritePng takes that copy first and writes the file after the lock is released.
 * WindowDisplaySurface makes no copy and returns 0 unless the top-level window has its `top`.
 */
#include "platform/user/snapshot.h"

#include "platform/gdi/png.h"
#include "platform/user/user_internal.h"

BOOL WindowSnapshot(HWND window, bool client, Surface* out) {
  if (out == nullptr) return FALSE;
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->parent == nullptr) return FALSE;
  Window* root = RootOf(w);
  if (!root->top) return FALSE;
  const RECT r = client ? ScreenClientRect(w) : ScreenWindowRect(w);
  const POINT o = SurfaceOffset(w, client);
  const SIZE size = BackendSurfaceSize(r);
  if (!SurfaceInit(out, size.cx, size.cy, 32)) return FALSE;
  BackendCopyPixels(root->top->pixels, {-o.x, -o.y}, out, {0, 0, size.cx, size.cy});
  return TRUE;
}

BOOL WindowWritePng(HWND window, bool client, LPCSTR path) {
  Surface s;
  return WindowSnapshot(window, client, &s) && SurfaceWritePng(s, path);
}

BackendSurface WindowDisplaySurface(HWND window) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  return w && IsTopLevel(w) && w->top ? w->top->surface : 0;
}
