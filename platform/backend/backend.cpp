#include "platform/backend/backend.h"

#include <algorithm>
#include <atomic>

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
