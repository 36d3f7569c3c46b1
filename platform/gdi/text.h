// Text output and measurement with the selected font (platform/gdi/font.h), in UTF-8: counts
// are bytes, advance arrays hold one entry per character. Text is drawn in the text colour
// (never through the raster operation), its cells filled with the background colour in
// opaque mode; a font with an escapement draws along its turned baseline.
#pragma once
#include "platform/gdi/gdi_types.h"

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

UINT SetTextAlign(HDC dc, UINT align);  // the previous alignment, GDI_ERROR for a bad context
UINT GetTextAlign(HDC dc);
// Extra space after every character, and space spread over the break characters of the
// next text output (logical units).
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
BOOL SetTextJustification(HDC dc, int breakExtra, int breakCount);

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
// ETO_OPAQUE fills `rect` with the background colour; ETO_CLIPPED keeps the text inside it;
// `advances` (logical units, may be null) replace the font's advances.
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* advances);
// Width (the sum of the advances) and height (the font's cell) in logical units.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size);

// Tabs jump to the given stops (one stop: every multiple of it; none: every 8 average
// character widths), measured from `origin`. Returns MAKELONG(width, height).
LONG TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int count, int stops,
                    const INT* stopPositions, int origin);
DWORD GetTabbedTextExtentA(HDC dc, LPCSTR text, int count, int stops, const INT* stopPositions);

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_EDITCONTROL 0x2000

// Lays the text out in `rect` (lines at line breaks, and at spaces with DT_WORDBREAK, with
// DT_EDITCONTROL as well inside a word wider than the rectangle; '&' underlines the next
// character unless DT_NOPREFIX, "&&" is one '&'). Horizontal placement
// x = left + (width - line width) / 2 for DT_CENTER; DT_VCENTER and DT_BOTTOM place a single
// line. DT_CALCRECT draws nothing and sets the rectangle's right and bottom to the text's.
// Returns the text height, or with DT_VCENTER or DT_BOTTOM the offset from the top of the
// rectangle to the bottom of the text.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
