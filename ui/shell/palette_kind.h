// The palette kind the palette bar shows, chosen by the palette commands of the main frame:
// the command in force (33387: no palette shown) and the last kind chosen to come back to.
#pragma once
#include <cstdint>

inline constexpr int PALETTE_CMD_NONE = 33387;
inline constexpr int PALETTE_CMD_DEFAULT = 33388;
inline constexpr int PALETTE_CMD_DOCUMENT = 33398;
inline constexpr int PALETTE_CMD_CUSTOM = 33423;

extern int g_paletteCommand;
extern int g_lastPaletteCommand;

// Makes the kind of `command` current in the colour context and shows it, or hides the bar
// (33387); ids that are no palette command change nothing.
void MainFrameSelectPaletteKind(int command);
