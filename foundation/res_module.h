// The resource module: loaded once at start-up from the installation folder, kept until exit.
// The string loader and the reporter read from it.
#pragma once
#include "platform/base/types.h"

// The module file's name in the installation folder.
inline constexpr const char RES_MODULE_NAME[] = "limner.res";

// The loaded resource module; 0 until ResLoadModule succeeds.
extern HMODULE g_resModule;

// Loads the resource module at `path` (a name without a folder is looked for in the
// installation folder, ../share/limner/ beside the executable) and makes it g_resModule. On
// failure shows the fixed message with the path in a task-modal box and returns 0; the
// program then ends its start-up.
HMODULE ResLoadModule(LPCSTR path);
