#include "platform/backend/backend.h"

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
