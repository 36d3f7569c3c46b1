// Pages of plain text lines in PostScript for a printer context that takes PostScript by
// pass-through: each page in the context's device pixels (y down from the printable area's
// corner), clipped to a rectangle, with show strings in the context's selected font by name.
#pragma once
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
