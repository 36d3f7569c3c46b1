// The path stamp tool's pages: its figure files, the figure and the copies' scale and count
// (12087, with the menu of the figure files), the copies' angle (12088) and colour (12004); and
// the tool's two roll-up buttons, which run the copies along the document's paths (446) and
// choose the brush that paints the figure (453). GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT PAGE_PATH_STROKE_FIGURE = 12087, PAGE_PATH_STROKE_ANGLE = 12088,
                      PAGE_PATH_STROKE_COLOUR = 12004;
enum : int {
  PSP_SCALE = 434,
  PSP_COPIES = 435,
  PSP_ANGLE = 436,
  PSP_ANGLE_VARY = 437,
  PSP_FROM_IMAGE = 438,
  PSP_HUE = 439,
  PSP_SATURATION = 440,
  PSP_LIGHTNESS = 441,
  PSP_TURN = 445,
  PSP_FOLLOW = 447,
  PSP_PAINT_COLOUR = 448,
  PSP_FILES = 450,
  PSP_FILES_MENU = 454,
  PSP_SCALE_VARY = 455,
  PSP_FIGURE = 456,
  PSP_FIGURE_SIZE = 457,
  PSP_TURN_LABEL = 458,
};
// The brush button's caption prefix and the figure size's labels.
inline constexpr UINT STR_PATH_STROKE_BRUSH = 156, STR_FIGURE_WIDTH = 7704,
                      STR_FIGURE_HEIGHT = 7705;

// The roll-up's buttons of the tool: 453 captioned with the figure's brush and enabled while
// there are figure files and a figure; 446 while there are files and the active document has a
// current path.
void PathStrokeButtonsUpdate(HWND panel);

INT_PTR ToolPage12087Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12088Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12004Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12087, g_page12088, g_page12004;
