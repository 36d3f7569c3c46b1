// The option dialogs of a stroke's brush: each edits a copy of the tool's settings, draws the
// stroke again with them in its preview whenever one changes, and saves them on OK. 12200 for
// the brush families (nib page 12201, texture and dynamics page 12202), 12203 for the image
// stamp, 12204 for the eraser and the colour replacer. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

class CStrokeCommand;
struct ImageHeader;
struct RectL;
struct ToolState;

inline constexpr UINT DLG_BRUSH_OPTIONS = 12200, PAGE_BRUSH_OPTIONS_NIB = 12201,
                      PAGE_BRUSH_OPTIONS_TEXTURE = 12202, DLG_STAMP_OPTIONS = 12203,
                      DLG_STROKE_TOOL_OPTIONS = 12204;
enum : int {
  SOD_ROUND = 100,  // the nib shape buttons: attribute 7101 is the id less 100
  SOD_SQUARE = 101,
  SOD_FLATNESS = 104,  // 100 less the roundness
  SOD_ANGLE = 106,
  SOD_SIZE = 114,
  SOD_TRANSPARENCY = 122,
  SOD_FADE = 126,
  SOD_SPACING = 134,
  SOD_SOFTNESS = 274,
  SOD_BRISTLES = 276,
  SOD_SCATTER = 278,
  SOD_TEXTURE_EDGE = 280,
  SOD_TEXTURE_CORE = 282,
  SOD_PICKUP = 284,
  SOD_MERGE = 286,
  SOD_JITTER_1 = 290,  // the sliders of the first, third and second tool value
  SOD_JITTER_3 = 291,
  SOD_JITTER_2 = 292,
  SOD_COLOR_MIX = 295,
  SOD_EXTRA_STEP = 296,
  SOD_ANTI_ALIAS = 299,
  SOD_LIVE_SOURCE = 301,
  SOD_SIMILARITY = 308,  // the colour replacer's similarity controls
  SOD_TOLERANCE = 311,
  SOD_TOLERANCE_3 = 312,
  SOD_TOLERANCE_4 = 313,
  SOD_ONE_TOLERANCE = 314,
  SOD_PER_COMPONENT = 315,
  SOD_TOLERANCE_LABEL = 318,
  SOD_TOLERANCE_3_LABEL = 319,
  SOD_TOLERANCE_4_LABEL = 320,
  SOD_TABS = 400,
  SOD_PREVIEW = 456,
  SOD_STAMP_ORDER = 501,  // strings 7815..7817, stored as 0..2
  SOD_STAMP_FIRST = 503,
  SOD_STAMP_LAST = 505,
};

// The template of a tool's option dialog.
UINT StrokeOptionTemplate(int toolId);
// Runs the option dialog of the state's tool over `parent` on `state`, previewing through the
// command over `area` of the active document (in image pixels) unless `noBackground`. 1 for OK
// with the state saved to the settings file, 0 for Cancel or when the dialog cannot start. The
// command's private tool is made anew from the settings file when the dialog ends.
int RunStrokeOptionDialog(CStrokeCommand* command, ToolState* state, int noBackground,
                          const RectL& area, HWND parent);
INT_PTR StrokeOptionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the open option dialog edits, and its preview (null: none).
const ToolState* StrokeOptionState(HWND dialog);
ImageHeader* StrokeOptionPreview(HWND dialog);
