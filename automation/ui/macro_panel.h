// The macro panel (roll-up page 12025): the application's recorded script as a numbered list
// with a marker at the current record, and tape-recorder buttons that record commands into it,
// play it on the play document segment by segment, step through it one record at a time, go to
// its first and last record and stop. Selected records are switched on and off or deleted; the
// menu starts a new script, opens a script of either kind, saves it as a script text, expands
// the panel and keeps two options. One panel at a time. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CCommandHistory;

inline constexpr int MACRO_TOGGLE = 103;
inline constexpr int MACRO_DELETE = 104;
inline constexpr int MACRO_LIST = 118;
inline constexpr int MACRO_FIRST = 120;
inline constexpr int MACRO_PLAY = 121;
inline constexpr int MACRO_STEP = 123;
inline constexpr int MACRO_LAST = 124;
inline constexpr int MACRO_STOP = 125;
inline constexpr int MACRO_RECORD = 126;
inline constexpr int MACRO_INSERT = 127;
inline constexpr int MACRO_MENU = 130;
inline constexpr int MACRO_TITLE = 150;
inline constexpr int MACRO_MENU_NEW = 140;
inline constexpr int MACRO_MENU_OPEN = 141;
inline constexpr int MACRO_MENU_SAVE = 143;
inline constexpr int MACRO_MENU_EXPANDED = 144;
inline constexpr int MACRO_MENU_FRAME_RANGE = 145;
inline constexpr int MACRO_MENU_SECOND_OPTION = 146;

INT_PTR MacroRollupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The play segment that starts at record `from`: it ends just before the next enabled record
// after it that begins work on another image (a new image, an open file or an open temporary
// file), or at the last record. 1 when the record at `from` is such a record itself, so that the
// segment needs a new document; else 0.
int MacroFindSegment(const CCommandHistory* script, int* first, int* last, int from);

// The panel's button mode (the id of the button held down) and its marker.
int MacroPanelMode();
int MacroPanelPosition();
