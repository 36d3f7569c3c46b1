// Every step of start-up and shut-down, and the save of the tool settings when another tool is
// selected, passes through one hook by its name before it runs, so that a test can see the
// order of the steps and fail one of them; an undo of a started step passes through it as
// "undo <name>". Without a hook every step runs.
#pragma once
#include <type_traits>

// Answers 0 to fail the step without running it.
using ShellStepHook = int (*)(const char* step);

// The hook before, null for none.
ShellStepHook ShellSetStepHook(ShellStepHook hook);
// Whether the step may run (the hook's answer, 1 without a hook).
int ShellStep(const char* step);

// Runs the step when the hook lets it: its result, 0 when the hook failed it.
template <class F>
int ShellRun(const char* step, F&& run) {
  if (!ShellStep(step)) return 0;
  if constexpr (std::is_void_v<decltype(run())>) {
    run();
    return 1;
  } else {
    return static_cast<int>(run());
  }
}
