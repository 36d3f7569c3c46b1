// The effect dialogs' name prompt for a preset (template 12116) and its edit.
#pragma once
#include "ui/shell/preset_name_dlg.h"

inline constexpr UINT FXD_PRESET_PROMPT = 12116;
inline constexpr int FXD_PRESET_NAME = 220;  // the prompt's edit
