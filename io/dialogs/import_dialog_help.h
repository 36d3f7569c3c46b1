// The help of the import crop and resample dialogs: the context-help button on the frame, F1
// and a right click on a control through the dialog's help table, the Help button at their
// topic.
#pragma once
#include "platform/base/types.h"

inline constexpr int ID_IMPORT_HELP = 60049;
inline constexpr DWORD IMPORT_HELP_TOPIC = 36300;

// Adds the context-help button style to the dialog's frame.
void ImportHelpInit(HWND dialog);
// Handles WM_HELP, WM_CONTEXTMENU and the Help button's command for the template; false for
// any other message.
bool ImportHelpMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int templateId,
                       INT_PTR* result);
