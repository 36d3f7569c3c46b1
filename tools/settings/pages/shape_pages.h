// The pages of the line tool (12076), the curve tool (12078) and the shape tools (12072:
// rectangle, ellipse, polygon): outline width, joins, fill, merge mode and anti-aliasing.
// GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ToolState;

inline constexpr UINT PAGE_LINE = 12076, PAGE_CURVE = 12078, PAGE_SHAPE = 12072;
inline constexpr int PAGE_AS_OBJECT = 112, PAGE_JOIN = 115, PAGE_JOIN_LABEL = 116,
                     PAGE_CORNER_LABEL = 215, PAGE_CORNER = 216, PAGE_NO_FILL = 316,
                     PAGE_SHAPE_KIND_FIRST = 330, PAGE_SHAPE_KIND_LAST = 333,
                     PAGE_SHAPE_EDIT_FILL = 337, PAGE_MERGE_LABEL = 285, PAGE_PREVIEW = 217;
// Asks the shapes page to draw its preview again.
inline constexpr UINT PAGE_REDRAW_PREVIEW = 2024;
inline constexpr UINT STR_JOIN_FIRST = 601, STR_JOIN_LAST = 604;

// The fill button drawn pressed: no fill (316) for an outline only, else the fill's kind's.
int ShapePagePressedButton(const ToolState* state);

INT_PTR ToolPage12076Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12078Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12072Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12076, g_page12078, g_page12072;
