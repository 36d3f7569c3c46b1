// The brush of a stroke along a path or a mask outline (dialog 12052): a paint or effect brush
// by variant and named brush, or one of the stroke tools, with a preview of a sample stroke over
// the part of the image concerned; and the mode of a mask-outline stroke (dialog 12205): on the
// outline, inside it or outside it. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

class CStrokeCommand;
struct DocRecord;
struct DRAWITEMSTRUCT;
struct ImageHeader;
struct RectL;
struct StrokeBrushChoice;

inline constexpr UINT DLG_STROKE_BRUSH = 12052, PAGE_STROKE_PAINT = 12053,
                      PAGE_STROKE_EFFECT = 12054, PAGE_STROKE_TOOLS = 12055,
                      DLG_STROKE_MODE = 12205;
enum : int {
  SBD_TABS = 160,
  SBD_VARIANT_FIRST = 161,  // sixteen variant buttons of the brush pages
  SBD_VARIANT_LAST = 176,
  SBD_NAMES = 178,          // the named brushes, or the stroke tools' settings choice
  SBD_VARIANT_NAME = 181,
  SBD_STAMP = 183,          // the stroke tools' buttons
  SBD_ERASER = 184,
  SBD_REPLACE = 185,
  SBD_PREVIEW = 190,
  SBD_OPTIONS = 191,
  SMD_ON = 100,             // the mode dialog's radio buttons
  SMD_INSIDE = 101,
  SMD_OUTSIDE = 102,
};
// The tabs' captions, the stroke tools' settings choices.
inline constexpr UINT STR_STROKE_PAINT_TAB = 6644, STR_STROKE_EFFECT_TAB = 6645,
                      STR_STROKE_TOOLS_TAB = 6646, STR_STROKE_SETTINGS_FIRST = 6641;
// The area modes: the current path's bounds, no area; any other mode is the mask's rectangle.
// Each is also the string of the dialog's caption.
inline constexpr int32_t STROKE_AREA_PATH = 7821, STROKE_AREA_NONE = 7822,
                         STROKE_AREA_MASK = 7820;

// Edits the choice, previewing it through the command (null: a sample stroke over the area of
// the active document, which the dialog makes); with background 0 the effect brushes and the
// eraser and colour replacer are previewed over the image. 1 for OK with the choice written
// back, 0 for Cancel or when there is neither a document nor a command (reported).
int RunDialog12052(StrokeBrushChoice* choice, CStrokeCommand* command, int32_t areaMode,
                   int background);
// Ticks the radio button of the mode (0, 1, 2; none for another value): 1 for OK with the
// ticked button's value stored (the mode kept without a tick), 0 for Cancel.
int RunDialog12205(int32_t* mode);

// The dialogs' procedures: the parameter of 12052 is its call record, of 12205 the mode.
INT_PTR StrokeBrushDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR StrokeModeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the open dialog 12052 holds: its choice, and the preview it shows (null: none).
const StrokeBrushChoice* StrokeBrushDialogChoice(HWND dialog);
ImageHeader* StrokeBrushDialogPreview(HWND dialog);

// The area of the record's visible image scaled into a new image of w x h like its base
// bitmap; null (reported) when it cannot be made.
ImageHeader* StrokeAreaImage(DocRecord* record, const RectL& area, int32_t w, int32_t h);
// The owner-drawn well of a stroke's preview: the image fitted into a sunken frame.
void StrokeDrawPreviewWell(const DRAWITEMSTRUCT* item, ImageHeader* preview);
// An owner-drawn button showing cell `cell` of the stroke tools' faces (bitmap 200, 23 x 23
// cells) in a raised or, pressed, sunken well.
void StrokeDrawFaceButton(const DRAWITEMSTRUCT* item, int cell, bool pressed);
