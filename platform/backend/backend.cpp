/*
 * Keeps the one backend the program talks to, and does size and pixel work on surfaces: limiting a
 * size, fitting pixels to it and copying clipped rectangles. Fitting is built from the other two.
 */
#include "platform/backend/backend.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/backend/headless/headless.h"

namespace {
std::atomic<Backend*> g_backend{nullptr};
}  // namespace

Backend* BackendGet() {
  Backend* b = g_backend.load();
  if (b == nullptr) {
    Backend* expected = nullptr;
    // The exchange succeeds only while no backend is set, so one installed meanwhile by another
    // thread is kept; the second load returns whichever won.
    g_backend.compare_exchange_strong(expected, HeadlessBackend());
    b = g_backend.load();
  }
  return b;
}

void BackendInstall(Backend* backend) { g_backend = backend; }

SIZE BackendSurfaceSize(const RECT& rect) {
  int64_t w = std::clamp<int64_t>((int64_t)rect.right - rect.left, 1, BACKEND_MAX_SURFACE_SIDE);
  int64_t h = std::clamp<int64_t>((int64_t)rect.bottom - rect.top, 1, BACKEND_MAX_SURFACE_SIDE);
  // 8192 by 5000 is 40,960,000 pixels, above the limit of 33,554,432, so the height drops to 4096;
  // the width is kept.
  if (w * h > BACKEND_MAX_SURFACE_PIXELS) h = std::max<int64_t>(1, BACKEND_MAX_SURFACE_PIXELS / w);
  return {(LONG)w, (LONG)h};
}

bool BackendFitPixels(Surface* pixels, const RECT& rect) {
  const SIZE size = BackendSurfaceSize(rect);
  if (pixels->width == size.cx && pixels->height == size.cy) return true;
  Surface fitted;
  // The new pixels are made aside, so a failure leaves the old ones whole.
  if (!SurfaceInit(&fitted, size.cx, size.cy, 32)) return false;
  BackendCopyPixels(*pixels, {0, 0}, &fitted, {0, 0, size.cx, size.cy});
  *pixels = std::move(fitted);
  return true;
}

void BackendCopyPixels(const Surface& src, POINT at, Surface* dst, const RECT& area) {
  const int64_t x0 = std::max<int64_t>({area.left, at.x, 0});
  const int64_t y0 = std::max<int64_t>({area.top, at.y, 0});
  const int64_t x1 = std::min<int64_t>({area.right, (int64_t)at.x + src.width, dst->width});
  const int64_t y1 = std::min<int64_t>({area.bottom, (int64_t)at.y + src.height, dst->height});
  // A negative width would turn into a huge size_t in the memcpy; an empty height just skips the
  // loop.
  if (x1 <= x0) return;
  for (int64_t y = y0; y < y1; ++y)
    std::memcpy(SurfaceRow(*dst, (int)y) + x0, SurfaceRow(src, (int)(y - at.y)) + (x0 - at.x),
                sizeof(uint32_t) * (size_t)(x1 - x0));
}
