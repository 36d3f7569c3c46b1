// A tool's own cursor shown over the view while the pointer hovers: a cursor of the resource
// module, or a standard one, made current with the view's class cursor cleared so that it
// stays until the view cursor is refreshed. GUI thread only.
#pragma once
#include "platform/base/types.h"

// Cursor resources of the tools, and the standard cursors they show.
inline constexpr UINT TOOL_CURSOR_MOVE = 8;
inline constexpr UINT CURSOR_ARROW = 32512;
inline constexpr UINT CURSOR_SIZE_NWSE = 32642;
inline constexpr UINT CURSOR_SIZE_NESW = 32643;
inline constexpr UINT CURSOR_SIZE_WE = 32644;
inline constexpr UINT CURSOR_SIZE_NS = 32645;
inline constexpr UINT CURSOR_SIZE_ALL = 32646;
inline constexpr UINT CURSOR_NO = 32648;
inline constexpr UINT CURSOR_CROSS = 32515;

// Ids from 32512 up are the standard cursors, the rest the resource module's. Nothing without
// a window or when the cursor cannot be loaded.
void ToolShowCursor(HWND view, UINT id);
