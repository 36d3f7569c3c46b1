// The wait cursor of engine work that takes a while (reading a long file): begun, stepped once
// per unit of work and ended. The window layer installs the cursor; until then the calls do
// nothing.
#pragma once

struct WaitStepHooks {
  void (*begin)();
  void (*step)();
  void (*end)();
};

// Installs the hooks (null: none).
void WaitStepsSet(const WaitStepHooks* hooks);
void WaitStepsBegin();
void WaitStep();
void WaitStepsEnd();
