/*
 * Keeps three process-wide values in separate atomics, so threads read them without a lock. A
 * thread that sees a newly stored value also sees what the storing thread wrote before it.
 */
#include "framework/core/module_state.h"

#include <atomic>

#include "platform/kernel/modules.h"

namespace {

std::atomic<HINSTANCE> g_fwInstance{0};
std::atomic<HINSTANCE> g_fwResourceHandle{0};
std::atomic<CWinApp*> g_fwApp{nullptr};

}  // namespace

HINSTANCE AfxGetInstanceHandle() {
  // An instance of 0 counts as unset; the fallback is looked up on each such call and not stored.
  const HINSTANCE instance = g_fwInstance.load(std::memory_order_acquire);
  return instance ? instance : GetModuleHandleA(nullptr);
}

void AfxSetInstanceHandle(HINSTANCE instance) {
  g_fwInstance.store(instance, std::memory_order_release);
}

HINSTANCE AfxGetResourceHandle() { return g_fwResourceHandle.load(std::memory_order_acquire); }

void AfxSetResourceHandle(HINSTANCE module) {
  g_fwResourceHandle.store(module, std::memory_order_release);
}

CWinApp* AfxGetApp() { return g_fwApp.load(std::memory_order_acquire); }

void AfxSetApp(CWinApp* app) { g_fwApp.store(app, std::memory_order_release); }
