// The Customize sheet as the main frame opens it: one row a page (the command that opens the
// sheet there and the page's maker), the start page by command, and the application's modal
// flag while the sheet runs. A page still to come has no maker; its command stays greyed.
// GUI thread only.
#pragma once
#include "platform/base/types.h"

class CMainFrame;

inline constexpr UINT ID_CUSTOMIZE_TOOLBARS = 0xD066;
inline constexpr UINT ID_CUSTOMIZE_MENUS = 0xD067;
inline constexpr UINT ID_CUSTOMIZE_KEYS = 0xD068;
inline constexpr UINT ID_CUSTOMIZE_ROLLUPS = 0xD069;
inline constexpr UINT ID_CUSTOMIZE_PALETTE_BAR = 0xD06A;
inline constexpr UINT CUSTOMIZE_STR_CAPTION = 7740;

// Whether the sheet has the page the command opens.
bool CustomizeHasPage(UINT command);
// The index in the sheet of the page the command opens (0 for any other command).
int CustomizeStartPage(UINT command);
// Builds the pages, takes the plug-in filters out of the main menu and runs the sheet at the
// command's page with the modal flag set; while a sheet is open it does nothing.
void CustomizeRun(CMainFrame* frame, UINT command);
