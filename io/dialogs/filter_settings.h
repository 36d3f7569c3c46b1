// The filter settings sheet that the settings button of the filter layer's open and save
// dialogs opens: which formats those dialogs offer and in which order, and which file types
// open with the program. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr int ID_FILTER_SETTINGS = 60058;  // the file dialogs' button
inline constexpr UINT FLT_STR_SETTINGS_CAPTION = 24983;
inline constexpr UINT FLT_STR_NO_MANAGER = 24984;

// Turns both pages of the sheet on (the filter manager's page switches).
void FilterSettingsOfferPages();
// Whether the sheet has a page to show (the filter manager's page switches).
bool FilterSettingsAvailable();
// Runs the sheet modally over `owner` with the pages whose switches are on, the format list
// first; without a filter manager an error box instead. IDOK or IDCANCEL, -1 when nothing ran.
INT_PTR ShowFilterSettingsSheet(HWND owner);
