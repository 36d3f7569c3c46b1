// Ids of the texts and menu commands the command layer shows or names, in the resource module.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT CMD_STR_UNDO = 5100;            // the Undo item's prefix
inline constexpr UINT CMD_STR_REDO = 5101;            // the Redo item's prefix
inline constexpr UINT CMD_STR_TOGGLE_FAILED = 5102;   // a step could not be undone or redone
inline constexpr UINT CMD_STR_UNDO_NO_MEMORY = 5106;  // undo switched off for lack of memory
inline constexpr UINT CMD_STR_UNDO_NOT_SAVED = 5201;  // the state before a change was not kept
inline constexpr UINT CMD_STR_REPEAT = 5203;          // the repeat item's prefix
inline constexpr UINT CMD_STR_REPEAT_NONE = 5204;     // what it names without a command to repeat
inline constexpr UINT CMD_STR_REPEAT_KEPT = 7948;     // the repeat-kept item's prefix
inline constexpr UINT CMD_STR_MERGE_FLOATING = 5108;  // undo texts of the floating selection
inline constexpr UINT CMD_STR_FLOAT_COPY = 5138;
inline constexpr UINT CMD_STR_FLOAT = 5139;
inline constexpr UINT CMD_STR_MOVE_PASTE = 5224;
inline constexpr UINT CMD_STR_JOB_SUSPENDED = 21955;
inline constexpr UINT CMD_STR_PRIORITY_NORMAL = 21956;
inline constexpr UINT CMD_STR_PRIORITY_OTHER = 21957;
inline constexpr UINT CMD_STR_PRIORITY_LOWEST = 21958;
inline constexpr UINT CMD_STR_PRIORITY_IDLE = 21959;

// Settings: the section and the keys of the undo mode and depth.
inline constexpr UINT CMD_STR_UNDO_SECTION = 2604;
inline constexpr UINT CMD_STR_UNDO_MODE_KEY = 2612;
inline constexpr UINT CMD_STR_UNDO_DEPTH_KEY = 2646;

// Menu commands whose shortcuts the Undo, Redo and repeat items show.
inline constexpr UINT CMD_ID_UNDO = 33050;
inline constexpr UINT CMD_ID_REDO = 33068;
inline constexpr UINT CMD_ID_REPEAT = 33065;
inline constexpr UINT CMD_ID_REPEAT_KEPT = 33170;
// File Revert.
inline constexpr UINT CMD_ID_FILE_REVERT = 34800;
// File Histogram, and File Information (also the document window's system-menu item).
inline constexpr UINT CMD_ID_FILE_HISTOGRAM = 38820;
inline constexpr UINT CMD_ID_FILE_INFORMATION = 33115;
// The Edit menu's checkpoint and history commands.
inline constexpr UINT CMD_ID_CHECKPOINT = 33062;
inline constexpr UINT CMD_ID_RESTORE_CHECKPOINT = 33063;
inline constexpr UINT CMD_ID_REPLAY_HISTORY = 33066;
inline constexpr UINT CMD_ID_REPEAT_HISTORY = 33067;
// Edit Fill.
inline constexpr UINT CMD_ID_EDIT_FILL = 33179;
