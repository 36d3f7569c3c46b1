// The text tool's page (12082): the font's face and size with a sample in that font, the style
// and alignment buttons, the character and line spacing, and anti-aliasing. GUI thread only.
#pragma once
#include "platform/base/types.h"
#include "tools/text_layout.h"

inline constexpr UINT PAGE_TEXT = 12082;
inline constexpr int PAGE_FONT_FACE = 387, PAGE_FONT_SIZE = 389, PAGE_TEXT_SAMPLE = 220,
                     PAGE_BOLD = 380, PAGE_ITALIC = 381, PAGE_UNDERLINE = 382,
                     PAGE_ALIGN_LEFT = 383, PAGE_ALIGN_RIGHT = 385, PAGE_CHAR_SPACING = 390,
                     PAGE_LINE_SPACING = 391, PAGE_TEXT_OPTION = 392;
// Buttons 380-385 send the text tool's commands 35103-35108 to the active frame.
inline constexpr UINT CMD_TEXT_BOLD = 35103;
inline constexpr UINT STR_TEXT_SAMPLE = 4325, STR_TEXT_TIP_FIRST = 6730;
// The pictures of 380-385 (and of the property bar's buttons of their commands), 21 x 21 side by
// side in one bitmap.
inline constexpr UINT GLYPHS_TEXT_STYLES = 600;
inline constexpr int TEXT_STYLE_GLYPH = 21;
inline constexpr int FONT_SIZE_MIN = TEXT_POINTS_MIN, FONT_SIZE_MAX = TEXT_POINTS_MAX;

struct ToolState;

// Whether style or alignment button `id` (380-385) is drawn pressed: bold for the weight 700,
// italic, underline, and the alignment of the text.
bool TextPageButtonPressed(const ToolState* state, int id);

INT_PTR ToolPage12082Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12082;
