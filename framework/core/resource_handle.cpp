/*
 * Keeps one module handle in an atomic, so threads can read it without a lock while another sets
 * it.
 */
#include "framework/core/resource_handle.h"

#include <atomic>

namespace {

std::atomic<HMODULE> g_fwResourceHandle{0};

}  // namespace

HMODULE FwGetResourceHandle() { return g_fwResourceHandle.load(std::memory_order_acquire); }

void FwSetResourceHandle(HMODULE module) { g_fwResourceHandle.store(module, std::memory_order_release); }
