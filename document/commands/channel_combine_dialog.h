// The channels dialog (12013): the user picks a colour kind and, for each of its channels, one
// of the open grey documents; OK combines them into a new untitled document in a window of its
// own. The dialog starts on the kind of the last split; its choices live while it runs. GUI
// thread.
#pragma once
#include "platform/base/types.h"

// Image > Combine Channels...
inline constexpr UINT CMD_ID_COMBINE_CHANNELS = 39060;

// The channel buttons take the letters of the kind (a SPLIT_KIND_*); button 108 is shown for
// CMYK only. Any other kind hides and disables 108 and changes nothing else.
void ChannelsDlgSetLabels(HWND dialog, int kind);
INT_PTR CALLBACK ChannelsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog over the main window: 1 when it ended with OK, else 0.
INT_PTR RunChannelsDialog12013();
// Whether an open document is grey, so that there is something to combine.
bool GreyDocumentOpen();
