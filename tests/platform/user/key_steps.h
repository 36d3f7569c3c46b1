// Input for modal loops: steps run one a tick of a thread timer, which a modal loop serves only
// once its queue is empty, so each step's keys reach the window that is up after the step
// before (a dialog, a box over it). Each step gets the foreground window.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

using KeyStep = std::function<void(HWND)>;

inline std::vector<KeyStep>& PendingKeySteps() {
  static std::vector<KeyStep> steps;
  return steps;
}

inline void RunNextKeyStep(HWND, UINT, UINT_PTR id, DWORD) {
  std::vector<KeyStep>& steps = PendingKeySteps();
  if (steps.empty()) {
    KillTimer(0, id);
    return;
  }
  const KeyStep step = steps.front();
  steps.erase(steps.begin());
  step(GetForegroundWindow());
}

// Starts the steps; they run while the caller's next modal loop does.
inline void Steps(std::vector<KeyStep> steps) {
  PendingKeySteps() = std::move(steps);
  SetTimer(0, 0, 1, RunNextKeyStep);
}

inline KeyStep Type(const char* text) {
  return [text](HWND) { HeadlessType(text); };
}

inline KeyStep Press(UINT vk) {
  return [vk](HWND) { HeadlessPress(vk); };
}

// The caption of the window that is up, into `out`.
inline KeyStep NoteCaption(std::string* out) {
  return [out](HWND shown) {
    char text[256] = {};
    GetWindowTextA(shown, text, sizeof text);
    *out = text;
  };
}
