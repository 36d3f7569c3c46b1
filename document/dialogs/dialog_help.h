// What the plain dialog procedures of the document's dialogs share: the dialog font on every
// control and the saved placement when the dialog opens, the placement saved when it closes,
// What's This help on F1 and a right click, the help button (9) and the colour messages.
#pragma once
#include <functional>

#include "platform/base/types.h"

// Handles those messages of the dialog of `templateId`; `handled` says whether it did (the
// answer is then the procedure's). WM_INITDIALOG is never reported handled, so that the
// procedure goes on to fill its controls.
INT_PTR DialogCommonMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int templateId,
                            bool* handled);

// A WM_COMMAND of OK runs `onOk` and ends the dialog with 1, one of Cancel ends it with 0; false
// for any other command.
bool DialogEndOnOkCancel(HWND dialog, WPARAM wParam, const std::function<void()>& onOk);
