// The two-axis scale dialog: edits the screen's dots per metre of each axis, each shown per metre
// or per foot by its flag, with two rulers around a preview area that follow the values as they
// are typed. One dialog is open at a time. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

inline constexpr int SCALE_TEMPLATE = 20560;

// Compared as a whole, byte by byte.
struct ScaleSettings {
  double x;        // dots per metre of the horizontal axis
  double y;        // of the vertical axis
  int32_t xFlag;   // nonzero: shown per metre; zero: per foot
  int32_t yFlag;
};

// The controls of the template.
enum : int { SCALE_ID_X = 100, SCALE_ID_X_LABEL = 101, SCALE_ID_Y = 110, SCALE_ID_Y_LABEL = 111,
             SCALE_ID_PREVIEW = 700 };

// Copies settings to result and runs the dialog on result; 1 when it ended with OK and result
// differs from settings, else 0.
int ScaleDlgRun(HWND parent, const ScaleSettings* settings, ScaleSettings* result);
// Both value fields read back into settings.
void ScaleDlgRead(HWND dialog, ScaleSettings* settings);
INT_PTR CALLBACK ScaleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the field of an axis shows for a value, and the value a shown number stands for; the
// second never gives a value that shows less than the number.
double ScaleShown(double value, int32_t flag);
double ScaleFromShown(double shown, int32_t flag);
