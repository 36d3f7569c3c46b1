// The brush library's shared routines: an entry drawn into a cell, the selected entry picked
// for the current tool, an entry moved, and the library's menu commands (menu 10224). They
// serve the library roll-up's scroll panel (control 100) and the brush pages' item list
// (control 109); the property bar's picker draws its cells here too. Every change of the
// library is told to the roll-ups that show it and to the property bar. GUI thread only.
#pragma once
#include <climits>

#include "platform/base/types.h"

class CBrushLibrary;
struct ToolState;

inline constexpr int LIBRARY_PANEL = 100;
inline constexpr UINT LIBRARY_MSG_CHANGED = 1230;  // lParam the library's path
inline constexpr int LIBRARY_CURRENT_BRUSH = INT_MAX;  // the entry that draws the tool's brush
inline constexpr int LIBRARY_NOTIFY_SELECTED = 1;
inline constexpr UINT LIBRARY_CMD_ADD = 34011, LIBRARY_CMD_DELETE = 34012,
                      LIBRARY_CMD_OPEN = 34013, LIBRARY_CMD_SAVE_AS = 34014,
                      LIBRARY_CMD_MERGE = 34015, LIBRARY_CMD_RESTORE = 34016,
                      LIBRARY_CMD_HELP = 34019;
// The brush page's library button and the commands of its menu (10217).
inline constexpr int LIBRARY_PAGE_BUTTON = 297;
inline constexpr UINT LIBRARY_CMD_FROM_MASK = 34010, LIBRARY_CMD_THRESHOLD = 34018;

// Draws entry `index` of the record's library (a BrushLibraryListCtx: its value 1 draws the
// nib with its transparency, 0 in the threshold form) into `cell`: the nib dark on white,
// centred within 2 pixels of the edge and scaled down to fit, with the entry's size written in
// red at the bottom of a cell more than 24 pixels high when it was scaled. LIBRARY_CURRENT_BRUSH
// draws the tool state's brush; an index below -1 or not below the count draws nothing.
void LibraryDrawEntry(HDC dc, const RECT* cell, int index, void* record);

// On the selection notification, the entry selected in the dialog's panel (`usePanel`) or
// list becomes the tool state's brush, the current tool follows, the property bar and the
// panels are told.
void LibrarySelect(HWND dialog, int notification, int usePanel, CBrushLibrary* library,
                   ToolState* state);

// Runs a command of menu 10224 on the library shown in the dialog's panel or list; whether the
// id was one. Failures show their messages; the list and every view follow each change.
bool LibraryCommand(HWND dialog, UINT id, int usePanel, CBrushLibrary* library,
                    ToolState* state);

// The brush page's library commands: its button opens menu 10217 (the brush from the mask only
// for a document with a mask and no frames, the nib threshold not for the tools that paint
// with the nib settings); the brush from the document's masked area becomes the tool state's,
// and the threshold dialog repaints the page's list after OK. Whether the id was one.
bool LibraryContextCommand(HWND dialog, UINT id, ToolState* state);

// Moves entry `from` to `to` (nothing when equal) and tells every view; 1 or 0.
int LibraryMoveEntry(HWND dialog, int usePanel, CBrushLibrary* library, int from, int to);

// The dialog's panel or list takes the library's count (at least 1) and keeps its selection,
// cut to the last entry.
void LibraryUpdateList(HWND dialog, int usePanel, const CBrushLibrary* library);
