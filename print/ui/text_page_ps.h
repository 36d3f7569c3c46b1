// Pages of plain text lines in PostScript for a printer context that takes PostScript by
// pass-through: each page in the context's logical units as its mapping mode has them when the
// page opens (y down from the printable area's corner), clipped to a rectangle, with show
// strings in the context's selected font by name, re-encoded to ISO Latin-1 so that the
// program's texts print with their accented letters.
#pragma once
#include <string_view>

#include "platform/base/types.h"

// True when the context takes PostScript by pass-through (its pages are not rendered by us).
bool PsTextPrinter(HDC dc);
// Opens page `page` (from 1) of the stream, drawing held to `clip`; false when a write failed.
bool PsTextPageBegin(HDC dc, int page, const RECT& clip);
// Shows `count` bytes of `text` with the left of its baseline at (x, baseline), in the face,
// weight and size of the context's selected font.
bool PsTextShow(HDC dc, int x, int baseline, const char* text, int count);
// Closes the page and puts it out.
bool PsTextPageEnd(HDC dc);
// Passes PostScript through to the printer as it stands, in the units of the open page.
bool PsTextWrite(HDC dc, std::string_view text);
// A PostScript string of UTF-8 text: the delimiters escaped, controls as blanks, the characters
// of Latin-1 beyond ASCII as octal escapes and every other character as a question mark.
std::string PsTextString(const char* text, int count);
