// Printer contexts: the printer driver a platform module registers, the contexts it opens for
// a device name, and the document calls that frame a job on one of them.
#pragma once
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

#define DT_RASPRINTER 2
#define SP_ERROR (-1)

struct DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
};

// The page of a printer whose pages the program renders, in device pixels: the paper, where
// device (0, 0) lies on it, the printable area's size, and whether the printer prints colour.
struct GdiPageSetup {
  int width, height;
  POINT origin;
  SIZE printable;
  bool color;
};

// What a printer driver does for the contexts it opened; `printer` is its own record.
struct GdiPrinterDriver {
  // The printer of that name set up by the device mode `initData` (null: its defaults), or
  // null when there is none.
  void* (*open)(LPCSTR device, const void* initData);
  void (*close)(void* printer);
  // A job id > 0, or SP_ERROR.
  int (*startDoc)(void* printer, const DOCINFOA* info);
  // > 0 when the job was handed over (ended) or withdrawn (aborted).
  int (*endDoc)(void* printer);
  int (*abortDoc)(void* printer);
  // As Escape answers (platform/gdi/escape.h).
  int (*escape)(void* printer, int code, int inBytes, LPCSTR in, LPVOID out);
  // GetDeviceCaps of its contexts: true with `value` set for the indices the printer answers.
  bool (*caps)(void* printer, int index, int* value);
  // A printer whose pages the program renders: true with its page (null, or false: the pages
  // go by escapes).
  bool (*pageSetup)(void* printer, GdiPageSetup* setup);
  // Hands a finished page (0x00RRGGBB pixels, the page of pageSetup) to the open document;
  // > 0 when it went.
  int (*sendPage)(void* printer, const Surface& page);
};

// The driver behind every context that is not the display (null: none); answers the one it
// replaces. The driver outlives the contexts it opened.
const GdiPrinterDriver* GdiSetPrinterDriver(const GdiPrinterDriver* driver);
// The driver's record behind a printer context, or null.
void* GdiPrinterOf(HDC dc);

// A document on a printer context: StartDocA answers the job id (SP_ERROR when the context
// is not a printer's, is an information context or holds a document already); the others
// answer > 0, or SP_ERROR outside a document. DeleteDC aborts an open document.
// On a printer whose pages the program renders, StartPage gives the context a white page of
// the paper's size that every drawing call lands on, held to the printable area, and EndPage
// hands it to the document (SP_ERROR without an open page, or when it could not be made or
// sent). The new-frame escape ends the page as EndPage does and opens the next one, which a
// following EndPage drops when nothing was drawn on it. EndDoc ends an open page first.
int StartDocA(HDC dc, const DOCINFOA* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
