// Device escapes: a code and its bytes handed to the driver behind a device context. Display,
// memory and surface contexts support none; a printer driver, once registered, answers for the
// contexts it made.
#pragma once
#include "platform/gdi/gdi_types.h"

#define NEWFRAME 1
#define QUERYESCSUPPORT 8
#define GETSCALINGFACTOR 14
#define PASSTHROUGH 19
#define SETCOPYCOUNT 17
// The PostScript escapes: a printer that takes PostScript supports them.
#define POSTSCRIPT_DATA 37
#define POSTSCRIPT_IGNORE 38
#define POSTSCRIPT_PASSTHROUGH 4115

// For PASSTHROUGH (and POSTSCRIPT_DATA, POSTSCRIPT_PASSTHROUGH) the bytes taken, for NEWFRAME
// > 0 when the page was ended (see printer.h), for QUERYESCSUPPORT 1 when the code held in `in` is
// supported, for GETSCALINGFACTOR (a POINT of the x and y scaling exponents written to `out`)
// nonzero; 0 when the context has no such escape.
typedef int (*GdiEscapeProc)(HDC dc, int code, int inBytes, LPCSTR in, LPVOID out);

// A handler that takes every escape before the printer driver does (null: none), as a
// stand-in printer; answers the one it replaces.
GdiEscapeProc GdiSetPrinterEscape(GdiEscapeProc proc);
int Escape(HDC dc, int code, int inBytes, LPCSTR in, LPVOID out);
