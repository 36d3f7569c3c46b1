// The path stamp tool's commands of the application: placing its copies along the document's
// paths, saving the stroke of the newest placement as a figure file, adding and deleting figure
// files, and its three option flags (the first shown as a two-half button), each with the state
// its button shows. A command while the tool is not current does nothing. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CCmdUI;

inline constexpr UINT CMD_PATH_STROKE_FIRST = 35147;
inline constexpr UINT CMD_PATH_STROKE_FLAG2_USE = 35147;   // usable while the second flag is set
inline constexpr UINT CMD_PATH_STROKE_PATHS_USE = 35148;   // usable with a second path collection
inline constexpr UINT CMD_PATH_STROKE_RUN = 35149;
inline constexpr UINT CMD_PATH_STROKE_SAVE_LAST = 35150;
inline constexpr UINT CMD_PATH_STROKE_ADD = 35151;
inline constexpr UINT CMD_PATH_STROKE_FLAG1_ON = 35152;   // the two halves of the first flag
inline constexpr UINT CMD_PATH_STROKE_FLAG1_OFF = 35153;
inline constexpr UINT CMD_PATH_STROKE_DELETE = 35154;
inline constexpr UINT CMD_PATH_STROKE_LAST = 35154;
inline constexpr UINT CMD_PATH_STROKE_FLAG3 = 35201;

// Runs one of the commands above; nothing for another id.
void PathStrokeCommand(UINT id);
// Enables and checks the command's button.
void PathStrokeUpdate(CCmdUI* ui);
