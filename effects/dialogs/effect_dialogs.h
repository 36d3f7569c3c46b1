// The effect dialogs as the program installs them: the image view's window class for start-up to
// register, and the runner that shows the parameter dialog of a template for an effect command.
#pragma once
#include "platform/base/types.h"

class CEffectCommand;

void EffectDialogsInstall();
// The dialog of the template run modally over the command: FX_DIALOG_OK, FX_DIALOG_CANCEL or
// FX_DIALOG_SWITCH; FX_DIALOG_CANCEL for a template without a dialog here.
int EffectDialogRun(CEffectCommand* command, UINT templateId);
