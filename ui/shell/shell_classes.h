// The window classes of the shell that start-up registers: the image view (the range slider's
// is in range_slider.h, the ruler's in ui/controls/ruler.h). The image view's class comes from
// the effect dialogs' library, which hands its registration over (ShellSetImageViewClass).
#pragma once
#include "platform/base/types.h"

inline constexpr char IMAGE_VIEW_CLASS[] = "LimnerImageView";
inline constexpr char RANGE_SLIDER_CLASS[] = "LimnerRangeSlider";

// The image view's registration; without one handed over, registering it fails.
void ShellSetImageViewClass(BOOL (*registerClass)(), BOOL (*unregisterClass)());
BOOL ShellRegisterImageView();
void ShellUnregisterImageView();

// The view preferences: the default zoom (key 2613, 100) and the view flag of key 23 (1).
struct ViewPrefs {
  int zoomPercent;
  int flag23;
};
extern ViewPrefs g_viewPrefs;
// 1.
int ViewPrefsLoad();
