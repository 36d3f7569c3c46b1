// Logical palettes and the system palette. On the true-colour screen palettes only name
// colours (realisation maps nothing); on the emulated 8-bit palette screen realising a
// palette places its entries into the system palette, in the foreground from the first free
// entry, in the background only into entries left free.
#pragma once
#include "platform/gdi/gdi_types.h"

HPALETTE CreatePalette(const LOGPALETTE* palette);
// Returns the previous palette; `forceBackground` realises it as a background palette.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// The number of entries newly placed in the system palette; 0 on the true-colour screen.
UINT RealizePalette(HDC dc);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
// The system palette of the palette screen; 0 entries on the true-colour screen.
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
// The colour the context shows for `color`: itself on true colour, the nearest of black and
// white on a monochrome bitmap, the palette entry it maps to on the palette screen.
COLORREF GetNearestColor(HDC dc, COLORREF color);
// Nothing to redraw on a surface that keeps colours; TRUE.
BOOL UpdateColors(HDC dc);
