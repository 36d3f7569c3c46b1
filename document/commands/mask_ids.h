// Ids of the Mask menu's commands, as res/ids.lrc names them (ID_CMD_MASK_*), and the fixed ids
// of the float and merge item, the mask's quarter turns, its mirror and flip, and the channels.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT ID_CMD_MASK_FIRST = 33180;
inline constexpr UINT ID_CMD_MASK_LOAD = 33180;
inline constexpr UINT ID_CMD_MASK_SAVE = 33181;
inline constexpr UINT ID_CMD_MASK_REMOVE = 33182;
inline constexpr UINT ID_CMD_MASK_INVERT = 33183;
inline constexpr UINT ID_CMD_MASK_COLOR_LIST = 33184;
inline constexpr UINT ID_CMD_MASK_ALL = 33185;
inline constexpr UINT ID_CMD_MASK_BORDER = 33186;
inline constexpr UINT ID_CMD_MASK_GROW = 33187;
inline constexpr UINT ID_CMD_MASK_SHRINK = 33188;
inline constexpr UINT ID_CMD_MASK_BY_COLOR = 33189;
inline constexpr UINT ID_CMD_MASK_SIMILAR = 33190;
inline constexpr UINT ID_CMD_MASK_FILL_HOLES = 33191;
inline constexpr UINT ID_CMD_MASK_THRESHOLD = 33192;
inline constexpr UINT ID_CMD_MASK_FEATHER = 33193;
inline constexpr UINT ID_CMD_MASK_BLUR = 33194;
inline constexpr UINT ID_CMD_MASK_FROM_OBJECTS = 33195;
inline constexpr UINT ID_CMD_MASK_STROKE_PATH = 33196;
inline constexpr UINT ID_CMD_MASK_EDIT = 33197;
inline constexpr UINT ID_CMD_MASK_OVERLAY = 33198;
inline constexpr UINT ID_CMD_MASK_TO_CHANNEL = 33199;
inline constexpr UINT ID_CMD_MASK_LAST = 33199;
inline constexpr UINT ID_CMD_MASK_FLOAT_MERGE = 33267;
inline constexpr UINT ID_MASK_TURN_FIRST = 35133;  // 270, 90 and 180 degrees
inline constexpr UINT ID_MASK_TURN_LAST = 35135;
inline constexpr UINT ID_MASK_MIRROR = 35141;
inline constexpr UINT ID_MASK_FLIP = 35142;
// The saved channels listed in the Mask menu, the first 20 of them: loaded into the mask from
// 33750 on, replaced by the mask from 33770 on; the first id of each is the list's placeholder.
inline constexpr UINT ID_CHANNEL_TO_MASK_FIRST = 33750;
inline constexpr UINT ID_CHANNEL_REPLACE_FIRST = 33770;
inline constexpr UINT ID_CHANNEL_MENU_LAST = 33789;
inline constexpr int CHANNEL_MENU_ITEMS = 20;
