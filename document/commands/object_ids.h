// Ids of the object commands: the texts they and their undo records show and the object menu's
// commands (in the resource module), and the dispatch ids of their recording calls.
#pragma once
#include "platform/base/types.h"
#include "platform/ole/dispatch.h"

inline constexpr UINT OBJ_STR_FLOATING_NAME = 267;   // the floating object's default name
inline constexpr UINT OBJ_STR_CANNOT_LIFT = 1309;    // warning: the area cannot be lifted
inline constexpr UINT OBJ_STR_OUTSIDE_IMAGE = 1363;  // question: objects reach outside the image
inline constexpr UINT OBJ_STR_CHANNELS_DISAGREE = 2045;  // warning: the group cannot be made
inline constexpr UINT OBJ_STR_CANNOT_COMBINE = 2046;     // warning: the objects cannot be combined
inline constexpr UINT OBJ_STR_CANNOT_REPAIR = 2074;      // error: the areas cannot be repaired
inline constexpr UINT OBJ_STR_NOT_FOUND = 2075;          // warning: objects to move back are gone

// The first and last merge mode's names; the recording calls count the modes from the first.
inline constexpr int OBJ_MERGE_NAME_FIRST = 6350;
inline constexpr int OBJ_MERGE_NAME_LAST = 6373;

// The panels' notifications: the object list, the document, the floating object changed.
inline constexpr UINT PANEL_OBJECTS_CHANGED = 1226;
inline constexpr UINT PANEL_DOCUMENT_CHANGED = 1227;
inline constexpr UINT PANEL_FLOATING_CHANGED = 1236;

// Undo texts.
inline constexpr UINT OBJ_STR_DELETE = 5112;
inline constexpr UINT OBJ_STR_MERGE = 5113;
inline constexpr UINT OBJ_STR_MERGE_ALL = 5124;
inline constexpr UINT OBJ_STR_COMBINE = 5125;
inline constexpr UINT OBJ_STR_FLOAT_TO_OBJECT = 5140;
inline constexpr UINT OBJ_STR_ALIGN = 5141;
inline constexpr UINT OBJ_STR_GROUP = 5166;
inline constexpr UINT OBJ_STR_UNGROUP = 5167;
inline constexpr UINT OBJ_STR_REPAIR_AREAS = 5168;
inline constexpr UINT OBJ_STR_FEATHER_MASKS = 5169;
inline constexpr UINT OBJ_STR_MASK_TO_IMAGE = 5170;
inline constexpr UINT OBJ_STR_CLIP_TO_MASK = 5171;
inline constexpr UINT OBJ_STR_THRESHOLD_MASKS = 5191;
inline constexpr UINT OBJ_STR_TO_FRONT = 5192;
inline constexpr UINT OBJ_STR_TO_BACK = 5193;
inline constexpr UINT OBJ_STR_FORWARD = 5194;
inline constexpr UINT OBJ_STR_BACKWARD = 5195;
inline constexpr UINT OBJ_STR_REVERSE = 5196;
inline constexpr UINT OBJ_STR_DUPLICATE = 5198;
inline constexpr UINT OBJ_STR_VISIBLE = 5213;
inline constexpr UINT OBJ_STR_EDITABLE = 5214;
inline constexpr UINT OBJ_STR_ALL_EDITABLE = 5222;
inline constexpr UINT OBJ_STR_PICK_OBJECT = 7949;
inline constexpr UINT OBJ_STR_TOGGLE_PICK = 7950;
inline constexpr UINT OBJ_STR_SHADOW = 7944;
inline constexpr UINT OBJ_STR_SHADOW_NAME = 6442;  // the name's end of an object's shadow
inline constexpr UINT OBJ_STR_MOVE_GROUP = 34950;  // ID_STR_UNDO_MOVE_OBJECTS

// The object menu's commands; the first eight are those the objects panel sends too.
inline constexpr UINT OBJ_ID_DELETE = 33272;
inline constexpr UINT OBJ_ID_FORWARD = 33300;
inline constexpr UINT OBJ_ID_BACKWARD = 33301;
inline constexpr UINT OBJ_ID_FLOAT_TO_OBJECT = 33337;
inline constexpr UINT OBJ_ID_OBJECT_MODE = 33339;
inline constexpr UINT OBJ_ID_SINGLE_EDITABLE = 33340;
inline constexpr UINT OBJ_ID_NEW_OBJECT = 33341;   // also the new object's undo text
inline constexpr UINT OBJ_ID_ALL_OBJECTS = 33342;  // the object modes back to 0
inline constexpr UINT OBJ_ID_GROUP = 34570;        // ID_OBJ_GROUP ...
inline constexpr UINT OBJ_ID_UNGROUP = 34571;
inline constexpr UINT OBJ_ID_DUPLICATE = 34572;
inline constexpr UINT OBJ_ID_SELECT_ALL = 34573;
inline constexpr UINT OBJ_ID_DESELECT_ALL = 34574;
inline constexpr UINT OBJ_ID_TO_FRONT = 34575;
inline constexpr UINT OBJ_ID_TO_BACK = 34576;
inline constexpr UINT OBJ_ID_REVERSE = 34577;
inline constexpr UINT OBJ_ID_ALIGN = 34578;
inline constexpr UINT OBJ_ID_ALL_EDITABLE = 34579;
inline constexpr UINT OBJ_ID_NONE_EDITABLE = 34580;
inline constexpr UINT OBJ_ID_LINKS = 34581;  // ... ID_OBJ_LINKS
inline constexpr UINT OBJ_ID_MENU_DELETE = 34806;     // ID_CMD_OBJ_DELETE: as OBJ_ID_DELETE
inline constexpr UINT OBJ_ID_MERGE_SELECTED = 34807;  // ID_CMD_OBJ_MERGE_SELECTED
inline constexpr UINT OBJ_ID_MERGE_ALL = 34808;       // ID_CMD_OBJ_MERGE_ALL
inline constexpr UINT OBJ_ID_FLIP_HORIZONTAL = 34809;  // ID_CMD_OBJ_FLIP_HORIZONTAL
inline constexpr UINT OBJ_ID_FLIP_VERTICAL = 34810;
// The commands on the selected objects' masks (ID_CMD_OBJ_FEATHER_MASKS ...).
inline constexpr UINT OBJ_ID_FEATHER_MASKS = 35490;
inline constexpr UINT OBJ_ID_THRESHOLD_MASKS = 35491;
inline constexpr UINT OBJ_ID_MASK_TO_IMAGE = 35492;
inline constexpr UINT OBJ_ID_MASK_TO_IMAGE_INVERSE = 35493;
inline constexpr UINT OBJ_ID_REPAIR_AREAS = 35494;
// The quarter and half turns (90 degrees counter-clockwise, 180, 90 clockwise), group or
// ungroup, combine to a new object, and the pick tool's seven transform modes in the order of
// their codes (ID_OBJ_ROTATE_90 ...).
inline constexpr UINT OBJ_ID_ROTATE_90 = 35940;
inline constexpr UINT OBJ_ID_ROTATE_180 = 35941;
inline constexpr UINT OBJ_ID_ROTATE_270 = 35942;
inline constexpr UINT OBJ_ID_GROUP_OR_UNGROUP = 35943;
inline constexpr UINT OBJ_ID_COMBINE_TO_NEW = 35944;
inline constexpr UINT OBJ_ID_PICK_MODE_FIRST = 35945;
inline constexpr UINT OBJ_ID_PICK_MODE_LAST = 35951;
// The selected objects cut down to the mask (ID_CMD_OBJ_CLIP_TO_MASK).
inline constexpr UINT OBJ_ID_CLIP_TO_MASK = 36340;
// The shadows of the selected objects (ID_CMD_OBJ_SHADOW).
inline constexpr UINT OBJ_ID_SHADOW = 38860;
// The Edit menu's Delete.
inline constexpr UINT OBJ_ID_EDIT_DELETE = 33057;

// The settings keys of the object mask commands, in their own section.
inline constexpr UINT OBJ_KEY_FEATHER_COUNT = 6401;
inline constexpr UINT OBJ_KEY_FEATHER_MODE = 6403;
inline constexpr UINT OBJ_KEY_THRESHOLD_LEVEL = 6404;
inline constexpr UINT OBJ_KEY_REPAIR_STRENGTH = 6441;

// Recording calls.
inline constexpr DISPID AUTO_ID_FLOAT_TO_OBJECT = 18;
inline constexpr DISPID AUTO_ID_ARRANGE = 19;
inline constexpr DISPID AUTO_ID_GROUP = 20;
inline constexpr DISPID AUTO_ID_UNGROUP = 21;
inline constexpr DISPID AUTO_ID_DUPLICATE_OBJECTS = 22;
inline constexpr DISPID AUTO_ID_DELETE_OBJECTS = 23;
inline constexpr DISPID AUTO_ID_CLIP_TO_MASK = 24;
inline constexpr DISPID AUTO_ID_FEATHER_OBJECTS = 25;
inline constexpr DISPID AUTO_ID_REPAIR_OBJECT_AREAS = 26;
inline constexpr DISPID AUTO_ID_SET_OPACITY = 27;
inline constexpr DISPID AUTO_ID_MASK_TO_IMAGE = 29;
inline constexpr DISPID AUTO_ID_SELECT_OBJECTS = 28;
inline constexpr DISPID AUTO_ID_MERGE_INTO_BASE = 30;
inline constexpr DISPID AUTO_ID_ALIGN = 31;
inline constexpr DISPID AUTO_ID_COMBINE_TO_NEW = 32;
inline constexpr DISPID AUTO_ID_SELECT_OBJECT = 80;
inline constexpr DISPID AUTO_ID_ALL_EDITABLE = 81;
inline constexpr DISPID AUTO_ID_LOCK_UNSELECTED = 82;
inline constexpr DISPID AUTO_ID_SET_EDITABLE = 84;
inline constexpr DISPID AUTO_ID_SET_VISIBLE = 85;
inline constexpr DISPID AUTO_ID_SET_MERGE_MODE = 89;
inline constexpr DISPID AUTO_ID_RENAME_OBJECT = 90;
inline constexpr DISPID AUTO_ID_DESELECT_OBJECTS = 136;
inline constexpr DISPID AUTO_ID_NONE_EDITABLE = 180;
inline constexpr DISPID AUTO_ID_THRESHOLD_OBJECT_MASKS = 311;
inline constexpr DISPID AUTO_ID_NEW_OBJECT = 321;
inline constexpr DISPID AUTO_ID_PICK_OBJECT = 322;
inline constexpr DISPID AUTO_ID_TOGGLE_PICK = 323;
inline constexpr DISPID AUTO_ID_OBJECT_SHADOW = 297;
