// Where the status bar's text stands in the main frame, as the headless and the X11 runs of
// the program both show it: a strip at the frame's bottom left that both compare with one
// golden.
#pragma once

inline constexpr int STATUS_STRIP_LEFT = 4;  // from the frame's left edge
inline constexpr int STATUS_STRIP_UP = 29;   // from the frame's bottom edge to the bar's top
inline constexpr int STATUS_STRIP_WIDTH = 200, STATUS_STRIP_HEIGHT = 25;
// The bar two rows high: rows of h are h + 1 high alone, 2h + 2 together.
inline constexpr int STATUS_TWO_ROWS_HEIGHT = 2 * STATUS_STRIP_HEIGHT;
inline constexpr int STATUS_TWO_ROWS_UP = STATUS_STRIP_UP + STATUS_STRIP_HEIGHT;
