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
    g_backend.compare_exchange_strong(expected, HeadlessBackend());
    b = g_backend.load();
  }
  return b;
}

void BackendInstall(Backend* backend) { g_backend = backend; }

SIZE BackendSurfaceSize(const RECT& rect) {
  int64_t w = std::clamp<int64_t>((int64_t)rect.right - rect.left, 1, BACKEND_MAX_SURFACE_SIDE);
  int64_t h = std::clamp<int64_t>((int64_t)rect.bottom - rect.top, 1, BACKEND_MAX_SURFACE_SIDE);
  if (w * h > BACKEND_MAX_SURFACE_PIXELS) h = std::max<int64_t>(1, BACKEND_MAX_SURFACE_PIXELS / w);
  return {(LONG)w, (LONG)h};
}

bool BackendFitPixels(Surface* pixels, const RECT& rect) {
  const SIZE size = BackendSurfaceSize(rect);
  if (pixels->width == size.cx && pixels->height == size.cy) return true;
  Surface fitted;
  if (!SurfaceInit(&fitted, size.cx, size.cy, 32)) return false;
  const int width = std::min<int>(size.cx, pixels->width);
  for (int y = 0; y < std::min<int>(size.cy, pixels->height); ++y)
    std::memcpy(SurfaceRow(fitted, y), SurfaceRow(*pixels, y), sizeof(uint32_t) * (size_t)width);
  *pixels = std::move(fitted);
  return true;
}
