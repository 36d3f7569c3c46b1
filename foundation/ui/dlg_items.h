// Showing and enabling a dialog's items by id; an id the dialog lacks is passed over.
#pragma once
#include "platform/user/messages.h"

void DlgItemShow(HWND dialog, int id, bool shown);
void DlgItemEnable(HWND dialog, int id, bool enabled);
