/*
 * Keeps one process-wide runner pointer through which dialog requests pass; while none is
 * installed, a request comes back as cancelled.
 */
#include "effects/effect_dialog.h"

int32_t g_effectSwitchComposite = -1;

namespace {

EffectDialogRunner g_runner = nullptr;

}  // namespace

EffectDialogRunner EffectSetDialogRunner(EffectDialogRunner runner) {
  const EffectDialogRunner before = g_runner;
  g_runner = runner;
  return before;
}

int EffectRunDialog(CEffectCommand* command, UINT templateId) {
  return g_runner ? g_runner(command, templateId) : FX_DIALOG_CANCEL;
}
