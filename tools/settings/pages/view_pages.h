// The pages of the eyedropper (12064: how it samples, what the right button does), the zoom
// tool (12086: the right button) and the colour replace tool (12074: the nib and the colour
// similarity). GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT PAGE_EYEDROPPER = 12064, PAGE_ZOOM = 12086, PAGE_REPLACE = 12074;
inline constexpr int PAGE_SAMPLE = 244, PAGE_RIGHT_BUTTON = 430, PAGE_REPLACE_COMMAND = 108;
inline constexpr UINT STR_SAMPLE_FIRST = 4302;
// The menu command that stands for the colour replace tool, posted by button 108.
inline constexpr int CMD_REPLACE_TOOL = 34000;

INT_PTR ToolPage12064Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12086Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12074Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12064, g_page12086, g_page12074;
