// Input for modal loops: steps run one a tick of a thread timer, which a modal loop serves only
// once its queue is empty, so each step's keys reach the window that is up after the step
// before (a dialog, a box over it). Each step gets the foreground window. Under a VirtualClock
// each tick moves the clock on to the next.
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
#include "tests/platform/user/virtual_clock.h"

using KeyStep = std::function<void(HWND)>;

inline std::vector<KeyStep>& PendingKeySteps() {
  static std::vector<KeyStep> steps;
  return steps;
}

// The caption the steps wait for before they go on (empty: none).
inline std::string& AwaitedCaption() {
  static std::string caption;
  return caption;
}

inline UINT_PTR& KeyStepTimer() {
  static UINT_PTR id = 0;
  return id;
}

// The steps' timer due again: on the virtual clock, moved on to its next tick (the shortest
// period a timer has).
inline void NextKeyStepTick() {
  if (KeyStepsMoveTheClock()) HeadlessClockAdvance(USER_TIMER_MINIMUM);
}

inline void RunNextKeyStep(HWND, UINT, UINT_PTR id, DWORD) {
  std::vector<KeyStep>& steps = PendingKeySteps();
  if (steps.empty()) {
    KillTimer(0, id);
    KeyStepTimer() = 0;
    return;
  }
  if (!AwaitedCaption().empty()) {
    char text[256] = {};
    GetWindowTextA(GetForegroundWindow(), text, sizeof text);
    if (AwaitedCaption() != text) return NextKeyStepTick();
    AwaitedCaption().clear();
  }
  const KeyStep step = steps.front();
  steps.erase(steps.begin());
  step(GetForegroundWindow());
  NextKeyStepTick();
}

// Starts the steps; they run while the caller's next modal loop does.
inline void Steps(std::vector<KeyStep> steps) {
  PendingKeySteps() = std::move(steps);
  AwaitedCaption().clear();
  // One timer drives the steps: one left from earlier steps goes first.
  if (KeyStepTimer() != 0) KillTimer(0, KeyStepTimer());
  KeyStepTimer() = SetTimer(0, 0, 1, RunNextKeyStep);
  NextKeyStepTick();
}

// The next steps wait until the window that is up has the caption.
inline KeyStep WaitFor(const char* caption) {
  return [caption](HWND) { AwaitedCaption() = caption; };
}

inline KeyStep Type(const char* text) {
  return [text](HWND) { HeadlessType(text); };
}

inline KeyStep Press(UINT vk) {
  return [vk](HWND) { HeadlessPress(vk); };
}

// A key with Alt held, as a mnemonic is pressed.
inline KeyStep Alt(UINT key) {
  return [key](HWND) {
    HeadlessKey(VK_MENU, true);
    HeadlessPress(key);
    HeadlessKey(VK_MENU, false);
  };
}

// The caption of the window that is up, into `out`.
inline KeyStep NoteCaption(std::string* out) {
  return [out](HWND shown) {
    char text[256] = {};
    GetWindowTextA(shown, text, sizeof text);
    *out = text;
  };
}
