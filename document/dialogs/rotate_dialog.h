// The rotate dialog: an angle in whole degrees and its direction, whether the canvas keeps its
// size, whether the pixels are smoothed and, for the whole image, the colour of the uncovered
// area.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

// Dialog 12006. The angle and the smooth flag are read at the start and written at OK; the
// keep-size flag and the colour only at OK. The colour starts as the paper colour in the model
// of the active document's image; with `hideKeepSize` the keep-size box is hidden (objects).
// The field takes 0 to 360; the angle comes back counter-clockwise, the entered a reduced to
// 0..359, or, in the clockwise direction (selected at the start), 360 minus that (so 360 and 0
// clockwise give 360, a whole turn). 1 on OK, 0 on Cancel.
int RotateImageDialog(int32_t* angle, int32_t* keepSize, int32_t* smooth, int hideKeepSize,
                      ColorRec* background);

INT_PTR CALLBACK RotateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
