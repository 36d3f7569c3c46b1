/*
 * Holds the one step hook, which ShellStep asks by name; ShellSetStepHook returns the replaced
 * hook so that a caller can put it back.
 */
#include "ui/shell/startup_steps.h"

namespace {

ShellStepHook g_hook = nullptr;

}  // namespace

ShellStepHook ShellSetStepHook(ShellStepHook hook) {
  ShellStepHook before = g_hook;
  g_hook = hook;
  return before;
}

int ShellStep(const char* step) { return g_hook ? g_hook(step) : 1; }
