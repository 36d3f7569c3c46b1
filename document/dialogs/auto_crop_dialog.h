// The auto-crop dialog: the colour of the border to crop away (the paper colour, the paint
// colour, a colour chosen in a list, or one picked from the image with an eyedropper) and how
// far a pixel may differ from it and still count as border.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct DocRecord;

struct AutoCropParams {
  int32_t toleranceMode;  // 0 one tolerance, 1 one a component (hue, saturation, brightness)
  int32_t tolerance;      // percent, mode 0
  int32_t tolerance1;     // percent, mode 1
  int32_t tolerance2;
  int32_t tolerance3;
  ColorRec borderColor;
};

// Dialog 12030 over the parameters (the tolerances start from the current tool's, the colour
// as white in the record's colour model): 1 on OK with the parameters filled, 0 on Cancel.
int RunAutoCropDialog(DocRecord* record, AutoCropParams* params);

INT_PTR CALLBACK AutoCropDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
