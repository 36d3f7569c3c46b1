// Values of the preferences section (string 2604) of the settings file by the string id of
// their key.
#pragma once
#include <string>

#include "platform/base/types.h"

inline constexpr UINT PREFS_STR_SECTION = 2604;

int PrefsGetInt(UINT key, int def);
void PrefsSetInt(UINT key, int value);
std::string PrefsGetString(UINT key, const char* def);
void PrefsSetString(UINT key, const char* value);
