// The page set of each tool in the tool settings roll-up: the pages' templates, procedures and
// tab images by tool, and the builders that make a set and prepare its pages. A tool without
// a set of its own gets the empty page. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct TabPageDesc;

inline constexpr int TOOL_PAGES_MAX = 5;

// The pages of `toolId`'s set in tab order; the count, 0 for a tool without its own set.
int ToolPageSetOf(int toolId, TabPageDesc* pages);
// The set of `toolId` in the roll-up `window`, its first page the roll-up's current page; 1,
// or 0 when the set cannot be made.
int ToolPagesBuild(HWND window, int toolId);
