// The document's menu commands that its own message map leaves to the shell (the Image menu's
// whole-image commands, the colour replacement over the whole image and the Effects menu's
// effects): one table of rows (command id, how the command is made, its run flags, its enable
// test), run on the document the command reached, beside the plug-in filters' placeholder and
// commands. The document class offers them through its shell hook.
#pragma once
#include "platform/base/types.h"

class CCommand;
class CImageDocument;

// Image menu commands without fixed ids, as res/ids.lrc names them (ID_CMD_IMAGE_*).
inline constexpr UINT CMD_ID_MODE_RGB = 34430;
inline constexpr UINT CMD_ID_MODE_GRAY = 34431;
inline constexpr UINT CMD_ID_MODE_BITS = 34432;
inline constexpr UINT CMD_ID_MODE_PALETTED = 34433;
inline constexpr UINT CMD_ID_MODE_CMYK = 34434;
inline constexpr UINT CMD_ID_MODE_INKS = 34435;
inline constexpr UINT CMD_ID_MODE_LAB = 34436;
inline constexpr UINT CMD_ID_ROTATE_90 = 34437;
inline constexpr UINT CMD_ID_ROTATE_180 = 34438;
inline constexpr UINT CMD_ID_ROTATE_270 = 34439;
inline constexpr UINT CMD_ID_ROTATE_ANY = 34440;
inline constexpr UINT CMD_ID_MIRROR = 34441;
inline constexpr UINT CMD_ID_FLIP = 34442;
inline constexpr UINT CMD_ID_CANVAS_SIZE = 34443;
inline constexpr UINT CMD_ID_RESAMPLE = 34444;
inline constexpr UINT CMD_ID_CROP_TO_MASK = 34445;
inline constexpr UINT CMD_ID_CROP_BORDER = 34446;
inline constexpr UINT CMD_ID_CROP_TO_CONTENT = 34447;
inline constexpr UINT CMD_ID_DUPLICATE = 34448;
inline constexpr UINT CMD_ID_CROP_TOOL = 34449;
inline constexpr UINT CMD_ID_SET_PALETTE = 38540;
// The Effects menu: 75 commands from ID_CMD_EFFECT_FIRST in the order of the document's table.
inline constexpr UINT CMD_ID_EFFECT_FIRST = 34310;
inline constexpr UINT CMD_ID_EFFECT_COUNT = 75;

// The shell hook: with `onlyAsk` whether a row takes the id; else the row's update (code
// CN_UPDATE_COMMAND_UI, extra the CCmdUI) or its run (CN_COMMAND): the command made (a failed
// allocation reported with code 1000) and run with the row's flags when its test allows it.
int DocumentCommand(CImageDocument* doc, UINT id, int code, void* extra, int onlyAsk);
// A row's run once its command is made: run with the flags (deleted when the run leaves it to
// its maker); a command that could not be made (null) is reported as out of memory (1000).
void DocumentCommandRunMade(CCommand* command, int flags);
