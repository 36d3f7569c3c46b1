/*
 * Serves both tick counts from one 64-bit reading, taken from the monotonic clock or a settable
 * one; the 32-bit count is its low half.
 */
#include "platform/base/tick.h"

#include <atomic>
#include <ctime>

namespace {
std::atomic<bool> g_virtual{false};
std::atomic<ULONGLONG> g_virtualNow{0};

ULONGLONG MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (ULONGLONG)ts.tv_sec * 1000u + (ULONGLONG)ts.tv_nsec / 1000000u;
}
}  // namespace

ULONGLONG GetTickCount64() { return g_virtual ? g_virtualNow.load() : MonotonicMs(); }

DWORD GetTickCount() { return (DWORD)GetTickCount64(); }

void TickSetVirtual(DWORD now) {
  g_virtualNow = now;
  // Set after the time, so a reader that sees the switch finds `now` already in place.
  g_virtual = true;
}

void TickAdvance(DWORD ms) { g_virtualNow += ms; }

void TickUseRealClock() { g_virtual = false; }
