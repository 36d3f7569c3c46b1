// The halftone screen dialog: a screen record's kind (the default screen, the two built-in ones
// or a screen of the PostScript definitions' list), frequency and angle, changed only on OK.
// The list beyond the first three entries comes from a source the shell installs.
#pragma once
#include "color/ui/color_dialog.h"

inline constexpr int SCREEN_DIALOG_TEMPLATE = 14336;
enum : int { SCREEN_LIST = 11, SCREEN_FREQUENCY = 12, SCREEN_ANGLE = 16 };
inline constexpr int SCREEN_DEFAULT_ANGLE = 45000000, SCREEN_DEFAULT_FREQUENCY = 60;

// The screens of the definitions' list: calls `add` for each with its string id and text.
using ScreenListAdd = void (*)(void* list, int stringId, const char* text);
using ScreenListSource = void (*)(ScreenListAdd add, void* list);
void ScreenDialogSetSource(ScreenListSource source);

// True on OK, with the record replaced.
bool ScreenDialogRun(HWND owner, ScreenRec* screen, int notSpot, int threeD);
