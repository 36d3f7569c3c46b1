// The effects' parameter dialogs as the commands reach them: one runner, installed by the
// dialog library above (or by a test), that shows the dialog of a template for a command, and
// the composite mode a dialog hands over when it switches to another effect.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

class CEffectCommand;

// Results of a dialog.
enum : int {
  FX_DIALOG_OK = 1,
  FX_DIALOG_CANCEL = 2,
  FX_DIALOG_SWITCH = 3,  // the user went on to another effect
};

// Runs the dialog of `templateId` modally over the command's fields.
using EffectDialogRunner = int (*)(CEffectCommand* command, UINT templateId);

// Installs the runner (null: none); answers the one before.
EffectDialogRunner EffectSetDialogRunner(EffectDialogRunner runner);
// The runner's answer; FX_DIALOG_CANCEL without a runner.
int EffectRunDialog(CEffectCommand* command, UINT templateId);

// The composite mode a dialog that switched to another effect hands over: -1 when none.
extern int32_t g_effectSwitchComposite;
