// The pick tools' five transform pages (12065 position, 12066 rotation, 12067 scale, 12068
// size, 12069 skew): the numbers of one transform of the selection (the selected objects for
// the object pick tool, the mask for the mask pick tool), shown from the selection and applied
// as the document's transform commands. Values are whole pixels, degrees or percent, read from
// the fields rounded half away from zero; the positions, the centre and the size are shown in the
// document's measuring units. GUI thread only.
#pragma once
#include "platform/base/types.h"
#include "raster/rect.h"

struct ToolState;

inline constexpr UINT PAGE_TRANSFORM_FIRST = 12065, PAGE_TRANSFORM_LAST = 12069;
inline constexpr int TRANSFORM_PAGES = 5;
// The page kinds: the template less 11820.
inline constexpr int TRANSFORM_KIND_MOVE = 245, TRANSFORM_KIND_ROTATE = 246,
                     TRANSFORM_KIND_SCALE = 247, TRANSFORM_KIND_SIZE = 248,
                     TRANSFORM_KIND_SKEW = 249, TRANSFORM_KIND_BASE = 11820;
inline constexpr int PAGE_TRANSFORM_TITLE = 252, PAGE_TRANSFORM_X = 254, PAGE_TRANSFORM_Y = 257,
                     PAGE_TRANSFORM_OPTION = 259, PAGE_TRANSFORM_APPLY = 260,
                     PAGE_TRANSFORM_COMMAND = 261, PAGE_TRANSFORM_FINISH = 262,
                     PAGE_MIRROR_X = 265, PAGE_MIRROR_Y = 266, PAGE_CENTRE_X = 269,
                     PAGE_CENTRE_Y = 271;
// The pages' titles: 4306-4310 for the object pick tool, 4311-4315 for the mask pick tool.
inline constexpr UINT STR_TRANSFORM_TITLE_OBJECTS = 4306, STR_TRANSFORM_TITLE_MASK = 4311;

// What one transform page asks of the document: a move by (dx, dy) in image rows (y up), a
// rotation by `angle` tenths of a degree about (cx, cy), a scale by (sx, sy) about (cx, cy), or
// a skew of (skewX, skewY) tenths of a degree. `none` when it would change nothing.
struct TransformOp {
  int kind;
  int dx, dy;
  int cx, cy;
  int angle;
  double sx, sy;
  int skewX, skewY;
  bool none;
};

// The transform page `kind` describes with the state's values over selection `sel` (top the
// larger row) of an image `imageHeight` rows high.
TransformOp TransformPageOp(const ToolState* state, int kind, const RectL& sel, int imageHeight);
// The state's fields of page `kind` taken from the selection: the position (or 0, 0 when
// relative), the rotation centre from the pick pivot, 100 %, the selection's size, no skew.
void TransformPageDefaults(ToolState* state, int kind, const RectL& sel, int imageHeight);

// Applies the page of `kind` to the active document's selection: added to the current pick
// tool's transform under way, or without one (or with `command` 1) as the document's move,
// rotate, scale or skew command. 1 when it was added or a command ran; 0 without a selection
// or when nothing changes.
int ToolApplyTransformPage(HWND page, ToolState* state, int command, int kind);
// The current pick tool's transform under way committed as one undoable command; without one
// nothing happens.
void ToolFinishTransform();
// Shows page `kind` from the selection; without one every page shows 0 and cannot apply.
void ToolShowTransformPage(int kind);
// The pages take their defaults from the selection from now on.
void ToolTransformPagesFirstShow();

INT_PTR ToolPage12065Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12066Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12067Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12068Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12069Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12065, g_page12066, g_page12067, g_page12068, g_page12069;
