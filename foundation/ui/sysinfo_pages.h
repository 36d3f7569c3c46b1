// The five pages of the system information dialog as lines of a list box: each page's tab
// stops and its filler, which adds the page's lines (columns apart by tabs) and answers the
// horizontal extent the widest of them needs.
#pragma once
#include "platform/base/types.h"

enum SysInfoPage { SYSINFO_SYSTEM, SYSINFO_DISPLAY, SYSINFO_PRINTERS, SYSINFO_PROGRAM_FILES,
                   SYSINFO_SYSTEM_FILES, SYSINFO_PAGE_COUNT };

// The page's tab stops in dialog units; their count.
int SysInfoTabStops(int page, const int** stops);
// Adds the page's lines to the (emptied) list box; the widest line's extent in pixels.
int SysInfoFillPage(HWND list, int page);
// The files of `folder` matching `pattern` that hold nothing but the read-only and archive
// attributes, a line each (name, version, date, size) in sorted place; the wider of `width`
// and the widest line's extent.
int SysInfoListFiles(HWND list, HDC dc, LPCSTR folder, LPCSTR pattern, int width);
