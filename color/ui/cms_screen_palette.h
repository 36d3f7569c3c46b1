// Screen palettes for colour management on 4- and 8-bit palette screens: the standard palette
// with its colours corrected for the display, or as the output device prints them, made once
// for each choice and kept until the module resets or stops.
#pragma once
#include "platform/base/types.h"

struct CmsProfileTable;

// Selects the palette the table's display slot asks for into the device context, realises it
// and selects the old one back; the entries realised, 0 on other screens (nothing selected).
// The palette is handed out through out when asked; it stays the cache's.
UINT CmsScreenPalette(HDC dc, const CmsProfileTable* table, HPALETTE* out);
// A new logical palette of the standard colours of the screen (16 on a 4-bit screen, else
// 236), corrected when asked, and as the output device prints them with simulate (through
// the second slot set for set 1, the first for set 0). The caller deletes it.
HPALETTE CmsCreateScreenPalette(int set, int correct, int simulate);

// The module's upkeep: CMS_PALETTES_RECREATE makes the corrected palettes that exist again,
// CMS_PALETTES_DELETE deletes every cached palette.
void CmsKeepScreenPalettes(int event);
