// The help the print dialogs share: a Help item on the system menu that presses the dialog's
// help button, and What's This help on F1 and on a right click.
#pragma once
#include "platform/base/types.h"

// The separator and the Help item at the end of the dialog's system menu.
void PrnAddHelpToSystemMenu(HWND dialog);
// Handles the system menu's commands (its Help item pressing the help button), WM_HELP and
// WM_CONTEXTMENU of the dialog of `templateId` with help file `helpFile`: true with the
// procedure's answer in `answer`; false for any other message.
bool PrnDialogHelpMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                          LPCSTR helpFile, int templateId, INT_PTR* answer);
