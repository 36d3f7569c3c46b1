// The crop tool's page (12085): the tool's rectangle as width, height, distance of its top edge
// from the image's top row and left edge, kept in pixels of the active document's image and
// shown in the unit chosen beside the fields (the horizontal one for the width and the left
// edge, the vertical one for the others; the document's units to begin with). GUI thread only.
#pragma once
#include "platform/base/types.h"
#include "raster/rect.h"

inline constexpr UINT PAGE_CROP = 12085;
inline constexpr int PAGE_CROP_WIDTH = 114, PAGE_CROP_HEIGHT = 324, PAGE_CROP_TOP = 410,
                     PAGE_CROP_LEFT = 411, PAGE_CROP_UNIT_X = 412, PAGE_CROP_UNIT_Y = 413;

// The four values the page shows for `rect` (top the larger row number) in an image
// `imageHeight` rows high: width, height, top distance, left; all 0 when not `valid`.
void CropPageShown(const RectL& rect, int valid, int32_t imageHeight, int32_t shown[4]);
// Field `id` edited to `value` (pixels): the rectangle sized or moved, held inside the image;
// `*shown` the value the field shows after the hold.
void CropPageEdit(RectL* rect, int id, int32_t value, int32_t imageWidth, int32_t imageHeight,
                  int32_t* shown);

INT_PTR ToolPage12085Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12085;
