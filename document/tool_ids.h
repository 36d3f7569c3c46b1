// The tool ids, which are also the commands that choose the tools: known to the document's
// commands as well as to the tools.
#pragma once

// Numbers the tools as one run of command ids, 34501 to 34534, so a range check against the first
// and last can pick out a tool command; 34507, 34512 and 34520 lie inside that range without a
// name here.
inline constexpr int TOOL_FIRST = 34501;
// Has to equal the highest id below, now TOOL_LASSO_MASK: a tool numbered 34535 would fall outside
// a check against this bound until it is raised.
inline constexpr int TOOL_LAST = 34534;
inline constexpr int TOOL_OBJECT_PICK = 34501;
inline constexpr int TOOL_RECT_MASK = 34502;
inline constexpr int TOOL_ELLIPSE_MASK = 34503;
inline constexpr int TOOL_POLYGON_MASK = 34504;
inline constexpr int TOOL_COLOR_MASK = 34505;
inline constexpr int TOOL_WAND = 34506;
inline constexpr int TOOL_PATH_EDIT = 34508;
inline constexpr int TOOL_MASK_PICK = 34509;
inline constexpr int TOOL_CROP = 34510;
inline constexpr int TOOL_ZOOM = 34511;
inline constexpr int TOOL_HAND = 34513;
inline constexpr int TOOL_EYEDROPPER = 34514;
inline constexpr int TOOL_RESTORE_BRUSH = 34515;
inline constexpr int TOOL_ERASER = 34516;
// Shares 34516 with TOOL_ERASER, so the two compare equal and cannot both be case labels of one
// switch.
inline constexpr int TOOL_HOOK_DEFAULT = 34516;
inline constexpr int TOOL_COLOR_REPLACE = 34517;
inline constexpr int TOOL_LINE = 34518;
inline constexpr int TOOL_CURVE = 34519;
inline constexpr int TOOL_RECTANGLE = 34521;
inline constexpr int TOOL_ELLIPSE = 34522;
inline constexpr int TOOL_POLYGON = 34523;
inline constexpr int TOOL_TEXT = 34524;
inline constexpr int TOOL_FILL = 34525;
inline constexpr int TOOL_PAINT_FAMILY = 34526;
inline constexpr int TOOL_EFFECT_FAMILY = 34527;
inline constexpr int TOOL_CLONE_FAMILY = 34528;
inline constexpr int TOOL_PATH_STAMP = 34529;
inline constexpr int TOOL_TRANSPARENCY = 34530;
inline constexpr int TOOL_IMAGE_STAMP = 34531;
inline constexpr int TOOL_INTERACTIVE_FILL = 34532;
inline constexpr int TOOL_OBJECT_BRUSH = 34533;
inline constexpr int TOOL_LASSO_MASK = 34534;
