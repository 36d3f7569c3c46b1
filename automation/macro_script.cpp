#include "automation/macro_script.h"

MacroScript* g_macroScript = nullptr;
