// The pages of the two graded-fill tools: object transparency (12089: the kind of graded
// transparency, its start and end, the fill of the pattern kinds, live preview and combining)
// and graded fill (12090: the kind, the colour order, transparency and merge mode), each with
// the preview well 483 and a button that applies the pending fill. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ImageHeader;
struct ToolState;

inline constexpr UINT PAGE_TRANSPARENCY_FILL = 12089, PAGE_GRADED_FILL = 12090;
enum : int {
  GFP_COMBINE = 479,
  GFP_KIND = 480,
  GFP_START = 481,
  GFP_END = 482,
  GFP_PREVIEW = 483,
  GFP_EDIT_FILL = 484,
  GFP_APPLY = 485,
  GFP_LIVE = 486,
  GFP_COLOUR_ORDER = 487,
  GFP_TRANSPARENCY = 488,
  GFP_FILL_APPLY = 489,
};
// The kinds' names (the first eight for the graded fill) and the colour orders' names.
inline constexpr UINT STR_GRADED_KIND_FIRST = 7800, STR_COLOUR_ORDER_FIRST = 7810;
inline constexpr int GRADED_KINDS_34530 = 10, GRADED_KINDS_34532 = 8, COLOUR_ORDERS = 5,
                     COLOUR_ORDERS_GREY = 3;

// The preview of the state's tool (34530 or 34532) with its kind laid over a w x h image: an
// 8-bit mask graded between the levels of the start and end transparencies for 34530; for 34532
// an image like the active document's (24-bit without one) graded from the paint colour to the
// paper colour as the tool lays them (the other way for colour order 2, round the hue circle for
// 3 and 4). Null for kind 0
// or when it cannot be made (no memory: reported). The caller frees it.
ImageHeader* GradedFillPreview(const ToolState* state, int w, int h);

INT_PTR ToolPage12089Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12090Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12089, g_page12090;
