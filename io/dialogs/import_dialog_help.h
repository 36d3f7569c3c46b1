// The help of the filter layer's dialogs: the context-help button on the frame of the import
// crop and resample dialogs, F1 and a right click on a control through the dialog's help table,
// and their Help button, like the settings sheet's, at the filter dialogs' topic.
#pragma once
#include "platform/base/types.h"

inline constexpr int ID_IMPORT_HELP = 60049;
inline constexpr DWORD FLT_HELP_TOPIC = 36300;

// Adds the context-help button style to the dialog's frame.
void ImportHelpInit(HWND dialog);
// Handles WM_HELP, WM_CONTEXTMENU and the Help button's command for the template; false for
// any other message.
bool ImportHelpMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int templateId,
                       INT_PTR* result);
// PSN_HELP, which the settings sheet's Help button sends to the page shown: the topic opened
// for `page`. False for any other notification.
bool FltPageHelpNotify(HWND page, LPARAM lParam);
