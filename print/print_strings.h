// String ids of the print engine's messages and progress texts.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT PRN_STR_PROGRESS_A = 12288;
inline constexpr UINT PRN_STR_PROGRESS_B = 12289;
inline constexpr UINT PRN_STR_NO_LIST_MEMORY = 12292;
inline constexpr UINT PRN_STR_NO_MEMORY = 12294;
inline constexpr UINT PRN_STR_PROGRESS_C = 12296;
inline constexpr UINT PRN_STR_PROGRESS_D = 12297;
inline constexpr UINT PRN_STR_PROGRESS_E = 12298;
inline constexpr UINT PRN_STR_PROGRESS_F = 12299;
inline constexpr UINT PRN_STR_MEASURING = 12301;
inline constexpr UINT PRN_STR_MANY_SPOTS = 12305;  // takes the number of spot plates (%d)
inline constexpr UINT PRN_STR_HELP_ITEM = 12671;  // the dialogs' system-menu help item
