// The program's colour context: made at start-up over the settings file, given the main window
// once there is one, freed at exit.
#pragma once
#include "platform/base/types.h"

struct ColorContext;

// A context over the settings file with the palette kind `paletteKind`, or null.
ColorContext* ClrContextStartup(const char* settingsPath, int paletteKind);
// The main window receives the context's notifications; the table flag is set. The display
// context the program keeps is the context itself.
ColorContext* ClrContextAttachWindow(ColorContext* context, HWND window);
void ClrContextShutdown(ColorContext* context);
