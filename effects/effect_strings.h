// Ids of the texts the effect commands show and of the settings they keep, in the resource
// module: the parameters' section, the messages of the run protocol and of the engine's
// failures, and the notice setting.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT FX_STR_SECTION = 41;  // the section of every effect parameter
inline constexpr UINT FX_STR_NO_WORK_MASK = 1347;
inline constexpr UINT FX_STR_PALETTE_MASKED = 1356;
inline constexpr UINT FX_STR_PALETTE_LOCKED = 1357;
inline constexpr UINT FX_STR_SEVERAL_OBJECTS = 1358;  // the notice
inline constexpr UINT FX_STR_EMPTY_OBJECT = 1365;
inline constexpr UINT FX_STR_NOTICE_SECTION = 2604;  // the preferences
inline constexpr UINT FX_STR_NOTICE_KEY = 2634;
// Why the engine failed: ID_STR_FX_EMPTY_MAPPING, ID_STR_FX_MASKS_MISSING and
// ID_STR_FX_TILE_LOCK of res/ids.lrc.
inline constexpr UINT FX_STR_EMPTY_MAPPING = 34412;
inline constexpr UINT FX_STR_MASKS_MISSING = 34413;
inline constexpr UINT FX_STR_TILE_LOCK = 34414;
