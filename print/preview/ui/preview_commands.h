// The print preview's commands: their ids, the job bits they work on, and the table of their
// prompts that the menu and the tool tips show. The commands themselves are CPrintPreview's
// (preview_commands.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/types.h"

struct PrintJob;

enum : UINT {
  PRV_CMD_CLOSE = 53601,
  PRV_CMD_PRINT_DIALOG = 53602,
  PRV_CMD_OPTIONS_PAGE = 53603,
  PRV_CMD_PREV = 53604,
  PRV_CMD_NEXT = 53605,
  PRV_CMD_SAVE_STYLE = 53606,
  PRV_CMD_SAVE_STYLE_AS = 53607,
  PRV_CMD_DELETE_STYLE = 53608,
  PRV_CMD_PRINT_NOW = 53609,
  PRV_CMD_PRINT = 53610,
  PRV_CMD_PRINTER_SETUP = 53611,
  PRV_CMD_PLATES_SHOWN = 53612,
  PRV_CMD_PLATES_MIXED = 53613,
  PRV_CMD_PLATES_OFF = 53614,
  PRV_CMD_PLATES_AUTO = 53615,
  PRV_CMD_PLATES_MANUAL = 53616,
  PRV_CMD_DISPLAY_28 = 53618,
  PRV_CMD_DISPLAY_31 = 53621,
  PRV_CMD_TOOL_BAR = 53624,
  PRV_CMD_STATUS_BAR = 53625,
  PRV_CMD_RULERS = 53626,
  PRV_CMD_FULL_SCREEN = 53627,
  PRV_CMD_ZOOM_DIALOG = 53628,
  PRV_CMD_GO_TO = 53629,
  PRV_CMD_LAYOUT_PAGE = 53630,
  PRV_CMD_LAYOUT_5258 = 53631,
  PRV_CMD_LAYOUT_5266 = 53632,
  PRV_CMD_SEPARATIONS_PAGE = 53633,
  PRV_CMD_SCREENS = 53634,
  PRV_CMD_PLATES_DIALOG = 53635,
  PRV_CMD_REQUEST_DIALOG = 53636,
  PRV_CMD_HELP = 53637,
  PRV_CMD_EXTRA = 53639,
  PRV_CMD_PICK = 53640,
  PRV_CMD_ZOOM_TOOL = 53641,
  PRV_CMD_STYLE_LIST = 53642,
  PRV_CMD_ZOOM_BOX = 53643,
  PRV_CMD_MARKS_DIALOG = 53644,
  PRV_CMD_MIRROR = 53645,
  PRV_CMD_NEGATIVE = 53646,
  PRV_CMD_MARK_17 = 53647,
  PRV_CMD_MARK_8 = 53652,
  PRV_CMD_NOTHING = 53653,
  PRV_CMD_COMPANION = 53654,
  PRV_CMD_SHOW_BAR = 53655,
  PRV_CMD_BAR_TO_VIEW = 53656,
  PRV_CMD_REQUEST_PAGE = 53657,
  PRV_CMD_OPTION_BAR = 53658,
  PRV_CMD_MARGINS = 53659,
  PRV_CMD_AUTO_PLATES = 53660,
  PRV_CMD_COMPOSITE = 53701,
  PRV_CMD_ALL_PLATES = 53702,
  PRV_CMD_PLATE_FIRST = 53703,
  PRV_CMD_PLATE_LAST = 53727,
};

// The notification of a combo box whose choice the user accepted.
inline constexpr UINT PRV_NOTE_ACCEPTED = 9;

// callerOptions: the request brings a dialog-bar page of its own; command 53636 has a dialog.
inline constexpr uint32_t PRV_CALLER_OWN_PAGE = 1u << 2;
inline constexpr uint32_t PRV_CALLER_REQUEST_DIALOG = 1u << 6;

// markFlags bits the preview shows and switches.
inline constexpr uint32_t PRV_MARK_SIX_COLOUR = 1u << 0;
inline constexpr uint32_t PRV_MARK_PLATES_ON = 1u << 21;
inline constexpr uint32_t PRV_MARK_PLATES_MIXED = 1u << 22;
inline constexpr uint32_t PRV_MARK_PLATES_MANUAL = 1u << 23;
inline constexpr uint32_t PRV_MARK_PRINT_DIALOG = 1u << 26;
inline constexpr uint32_t PRV_MARK_27 = 1u << 27;
// colorFlags: the margins shown, and a print made from the preview.
inline constexpr uint32_t PRV_COLOR_MARGINS = 1u << 0;
inline constexpr uint32_t PRV_COLOR_FROM_PREVIEW = 1u << 1;
// deviceFlags: printing chooses the shown plates itself.
inline constexpr uint32_t PRV_DEV_AUTO_PLATES = 1u << 24;
inline constexpr int32_t PRV_LAYOUT_KIND_9 = 9;
inline constexpr int32_t PRV_PLATE_NUMBER_COMPOSITE = 100;

// The plate field of deviceFlags: 0 to 9 a plate, 10 the spot plate of the plate number, 11
// composite.
int32_t PrvPlateField(const PrintJob* job);
void PrvSetPlateField(PrintJob* job, int32_t field);

// A row of the prompt table: a command, its tool tip and its status text (string ids, 0 for
// none).
struct PreviewCommandText {
  UINT id;
  UINT tooltip;
  UINT status;
};
// The row of `id`, or null.
const PreviewCommandText* PrvCommandText(UINT id);
// Part 0 (the status text, before the first new line) or 1 (the tool tip, after it) of a
// command's prompt string.
std::string PrvPromptPart(const char* prompt, int part);
// The string shown in the status bar for menu items of plates the table does not hold.
inline constexpr UINT PRV_STR_PLATE_STATUS = 13498;
