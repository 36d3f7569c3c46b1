// The application's own commands, which belong to no document: full screen and its preview,
// the palette bar, the screen dither, the monitor colour correction, the object option, the
// mask mode of the mask-making commands, help, the about box, the web page, the read-me file,
// the two helper programs, the launcher's programs, the preferences, the Toolbars dialog, print
// set-up, the job list window, the pen-pressure panel and the current tool's three operations of
// the Image menu.
// One table of rows (command, handler, update rule); every update greys its row while the
// Customize sheet runs. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

class CCmdUI;

// The commands (res/ids.lrc names them ID_CMD_APP_*).
inline constexpr UINT ID_APP_FULL_SCREEN = 34670;
inline constexpr UINT ID_APP_DITHER_1 = 34671;  // and 2, 3 after it
inline constexpr UINT ID_APP_CORRECTION_OFF = 34674;
inline constexpr UINT ID_APP_CORRECTION_FAST = 34675;      // mode 0x1
inline constexpr UINT ID_APP_CORRECTION_EXACT = 34676;     // mode 0x2
inline constexpr UINT ID_APP_CORRECTION_SIMULATE = 34677;  // option 0x4
inline constexpr UINT ID_APP_CORRECTION_GAMUT = 34678;     // option 0x8
inline constexpr UINT ID_APP_OBJECT_OPTION = 34679;
inline constexpr UINT ID_APP_HELP_CONTENTS = 34680;
inline constexpr UINT ID_APP_WEB_PAGE = 34681;
inline constexpr UINT ID_APP_README = 34682;
inline constexpr UINT ID_APP_COMPANION = 34683;
inline constexpr UINT ID_APP_AUXILIARY = 34684;
inline constexpr UINT ID_APP_TOOL_ACTION_1 = 34685;  // and 2, 3 after it: the current tool's
inline constexpr UINT ID_APP_PALETTE_BAR = 34688;
inline constexpr UINT ID_APP_TOOLBARS = 34803;  // View > Toolbars
inline constexpr UINT ID_APP_PREVIEW = 34805;   // View > Full Screen Preview
inline constexpr UINT ID_APP_PAINT_COLOR = 34811;  // Tools > Paint Colour
inline constexpr UINT ID_APP_PREFERENCES = 34812;  // Tools > Preferences
inline constexpr UINT ID_APP_JOB_LIST = 35900;     // Window > Background Jobs
inline constexpr UINT ID_APP_STROKE_VARIATION = 38980;  // Tools > Pen Pressure
inline constexpr UINT APP_COMMAND_FIRST = ID_APP_FULL_SCREEN, APP_COMMAND_LAST = ID_APP_PALETTE_BAR;
// The mask modes: 33275 replaces the mask, 33276 to 33278 combine with it.
inline constexpr UINT ID_MASK_MODE_FIRST = 33275, ID_MASK_MODE_LAST = 33278;

// The main window's rectangle before full screen: left, top, width, height.
struct SavedWindowRect {
  int32_t left, top, width, height;
};
extern SavedWindowRect g_savedWindowRect;

// Screen dither 1 wants a 15 or 16-bit screen (the display's kind), 2 and 3 a 4 or 8-bit one
// as well.
bool DitherEnabled(int mode, int screenKind);
// The correction word (CmsIsCorrecting: modes 0x1 and 0x2, option 0x4 with a mode, 0x8 with
// 0x4) a correction command makes of the current one; -1 when it changes nothing.
int CorrectionNextWord(UINT id, int word);
struct CommandState {
  bool enabled, checked;
};
// A correction command's state by the word, the screen's correction abilities (CmsDeviceCaps)
// and the display's kind.
CommandState CorrectionState(UINT id, int word, int caps, int screenKind);

// Runs the row of the command; false when no row takes it.
bool AppCommandRun(UINT id);
// The row's update; false when no row takes it.
bool AppCommandUpdate(CCmdUI* commandUi);

// The path of the read-me file: the program folder's parent, then the file name of string 277;
// false when the program folder is unknown.
bool ReadMePath(char* out, int size);
