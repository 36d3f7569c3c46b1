// The brush families' pages (34526-34528): 12060 the variant, the nib and the merge mode, 12061
// the brush's anti-aliasing, 12062 the stamps the nib lays down and the colour jitters. Every
// edit marks the brush modified and tells the panels. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT PAGE_BRUSH_NIB = 12060, PAGE_BRUSH_ATTRS = 12061, PAGE_BRUSH_MORE = 12062;
// The help topic of page 12062.
inline constexpr UINT PAGE_BRUSH_MORE_TOPIC = 12084;
// The colour jitter sliders of page 12062.
inline constexpr int PAGE_JITTER_HUE = 290, PAGE_JITTER_3 = 291, PAGE_JITTER_2 = 292;
// Page 12060's amount field and its label, which reads "Amount" or, with the airbrush on, "Rate".
inline constexpr int PAGE_AMOUNT = 218, PAGE_AMOUNT_LABEL = 219;
inline constexpr UINT STR_AMOUNT = 4322, STR_AMOUNT_RATE = 4323;

struct ToolState;

// Field 218 written into the item it shows (the airbrush rate, or the effect brush's amount)
// and the brush marked modified; nothing while the field stands for neither.
void ToolPageReadField218(HWND page, ToolState* state);
// Field 218 and its label of another window (attached already) set to the state: its range,
// label, enabling and value.
void ToolPageShowField218(HWND window, const ToolState* state);

INT_PTR ToolPage12060Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12061Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12062Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The page windows while they exist, else null.
extern HWND g_page12060, g_page12061, g_page12062;
