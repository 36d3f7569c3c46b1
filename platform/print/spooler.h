// The spooler over CUPS: printers opened by name, their level-2 information (port, driver,
// comment, status word, waiting documents, default device mode) and driver information, the
// list of every printer, and the device mode a printer's driver makes or checks. Answers are
// packed into the caller's buffer; a buffer too small answers FALSE with
// ERROR_INSUFFICIENT_BUFFER and the size needed.
#pragma once
#include "platform/base/types.h"
#include "platform/print/dev_mode.h"

// Status word bits.
inline constexpr DWORD PRINTER_STATUS_PAUSED = 0x00000001;
inline constexpr DWORD PRINTER_STATUS_ERROR = 0x00000002;
inline constexpr DWORD PRINTER_STATUS_PENDING_DELETION = 0x00000004;
inline constexpr DWORD PRINTER_STATUS_PAPER_JAM = 0x00000008;
inline constexpr DWORD PRINTER_STATUS_PAPER_OUT = 0x00000010;
inline constexpr DWORD PRINTER_STATUS_MANUAL_FEED = 0x00000020;
inline constexpr DWORD PRINTER_STATUS_PAPER_PROBLEM = 0x00000040;
inline constexpr DWORD PRINTER_STATUS_OFFLINE = 0x00000080;
inline constexpr DWORD PRINTER_STATUS_IO_ACTIVE = 0x00000100;
inline constexpr DWORD PRINTER_STATUS_BUSY = 0x00000200;
inline constexpr DWORD PRINTER_STATUS_PRINTING = 0x00000400;
inline constexpr DWORD PRINTER_STATUS_OUTPUT_BIN_FULL = 0x00000800;
inline constexpr DWORD PRINTER_STATUS_NOT_AVAILABLE = 0x00001000;
inline constexpr DWORD PRINTER_STATUS_WAITING = 0x00002000;
inline constexpr DWORD PRINTER_STATUS_PROCESSING = 0x00004000;
inline constexpr DWORD PRINTER_STATUS_INITIALIZING = 0x00008000;
inline constexpr DWORD PRINTER_STATUS_WARMING_UP = 0x00010000;
inline constexpr DWORD PRINTER_STATUS_TONER_LOW = 0x00020000;
inline constexpr DWORD PRINTER_STATUS_NO_TONER = 0x00040000;
inline constexpr DWORD PRINTER_STATUS_PAGE_PUNT = 0x00080000;
inline constexpr DWORD PRINTER_STATUS_USER_INTERVENTION = 0x00100000;
inline constexpr DWORD PRINTER_STATUS_OUT_OF_MEMORY = 0x00200000;
inline constexpr DWORD PRINTER_STATUS_DOOR_OPEN = 0x00400000;
inline constexpr DWORD PRINTER_STATUS_SERVER_UNKNOWN = 0x00800000;

struct PRINTER_INFO_2A {
  LPSTR pPrinterName;
  LPSTR pPortName;
  LPSTR pDriverName;
  LPSTR pComment;
  DEVMODEA* pDevMode;  // the printer's defaults
  DWORD Status;
  DWORD cJobs;  // documents waiting or printing
};

struct DRIVER_INFO_2A {
  DWORD cVersion;
  LPSTR pName;
  LPSTR pDriverPath;  // its file name (without the extension) names the driver's kind
};

inline constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
inline constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;

// A handle of a printer the server has, or FALSE (ERROR_INVALID_PRINTER_NAME).
BOOL OpenPrinterA(LPCSTR name, HANDLE* printer, LPVOID defaults);
BOOL ClosePrinter(HANDLE printer);
// Level 2 only; FALSE with ERROR_INVALID_PRINTER_NAME when the printer has gone.
BOOL GetPrinterA(HANDLE printer, DWORD level, LPBYTE buf, DWORD size, LPDWORD needed);
BOOL GetPrinterDriverA(HANDLE printer, LPCSTR environment, DWORD level, LPBYTE buf, DWORD size,
                       LPDWORD needed);
// Every printer of the server at level 2, whatever the flags and name ask; none when the server
// cannot be reached.
BOOL EnumPrintersA(DWORD flags, LPCSTR name, DWORD level, LPBYTE buf, DWORD size, LPDWORD needed,
                   LPDWORD returned);

// DocumentPropertiesA modes.
inline constexpr DWORD DM_OUT_BUFFER = 2;
inline constexpr DWORD DM_IN_PROMPT = 4;
inline constexpr DWORD DM_IN_BUFFER = 8;

// Mode 0 answers the device mode's size. DM_OUT_BUFFER writes the printer's defaults into
// `out`, with DM_IN_BUFFER taking over each setting of `in` (which may be `out`) that the
// printer can do; IDOK then. DM_IN_PROMPT first shows the driver's properties dialog on those
// settings (driver_dialog.h) and writes the user's settings on IDOK; IDCANCEL writes nothing.
// -1 for a printer that cannot be reached, an `in` that is no device mode, or a dialog that
// cannot be shown.
LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPCSTR device, DEVMODEA* out,
                         const DEVMODEA* in, DWORD mode);
