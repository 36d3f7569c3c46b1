/*
 * Keeps its own copy of the installed hooks and forwards each call to its hook, skipping null
 * ones.
 */
#include "foundation/wait_steps.h"

namespace {

WaitStepHooks g_hooks = {};

}  // namespace

void WaitStepsSet(const WaitStepHooks* hooks) { g_hooks = hooks ? *hooks : WaitStepHooks{}; }

void WaitStepsBegin() {
  if (g_hooks.begin) g_hooks.begin();
}

void WaitStep() {
  if (g_hooks.step) g_hooks.step();
}

void WaitStepsEnd() {
  if (g_hooks.end) g_hooks.end();
}
