// The wait pop-up the instrument code shows over the main window while it reads the system's
// settings.
#pragma once

struct PopupRecord;

// A pop-up record for the framework's main window (for no window without one); null when it
// cannot be made.
PopupRecord* CalBeginWaitPopup();
void CalEndWaitPopup(PopupRecord* popup);
