// The virtual clock for a scope: the tick count stands still and timers fire only when the case
// moves the clock on, so that a timer that draws (the moving outlines, a caret's blink) changes
// no screen the case compares. Key steps (key_steps.h) that run meanwhile move it on by the
// shortest timer period a step, so that their own timer still drives a modal loop.
#pragma once
#include "platform/backend/headless/headless.h"

// Set while a VirtualClock stands: the key steps move the clock on.
inline bool& KeyStepsMoveTheClock() {
  static bool on = false;
  return on;
}

class VirtualClock {
 public:
  explicit VirtualClock(DWORD now = 1000) {
    HeadlessClockStart(now);
    KeyStepsMoveTheClock() = true;
  }
  ~VirtualClock() {
    KeyStepsMoveTheClock() = false;
    HeadlessClockStop();
  }
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;
};
