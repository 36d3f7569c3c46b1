// The printer list of the print dialogs: an entry for every installed printer on each of its
// ports, the job moved to the chosen entry, and the texts that describe the chosen printer (its
// state, driver, port and comment). Also the comparison of two device modes' page settings.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DEVMODEA;
struct PrintJob;

// Controls of the print dialogs.
inline constexpr int PRN_ID_PRINTER_COMBO = 5000;
inline constexpr int PRN_ID_STATUS = 5034;
inline constexpr int PRN_ID_DRIVER = 5035;
inline constexpr int PRN_ID_PORT = 5036;
inline constexpr int PRN_ID_COMMENT = 5037;

// String ids of the status texts: the default printer, the separator, no state, the documents
// waiting; the 24 states come after PRN_STR_NO_STATE.
inline constexpr UINT PRN_STR_NO_STATE = 12896;
inline constexpr UINT PRN_STR_SEPARATOR = 12921;
inline constexpr UINT PRN_STR_DEFAULT_PRINTER = 12922;
inline constexpr UINT PRN_STR_DOCUMENTS_WAITING = 12923;  // takes the number (%d)
inline constexpr UINT PRN_STR_ONE_DOCUMENT = 12924;

inline constexpr int PRN_STATUS_BYTES = 80;
inline constexpr UINT PRN_STR_NO_PRINTER = 12295;

// The entry of one printer on one port.
void PrnFormatEntry(const char* device, const char* port, char* out, int size);
typedef void (*PrnEntryProc)(void* object, const char* entry);
// Hands every entry to `proc`, printers and ports in profile order; 0 when none is installed.
int PrnEnumPrinterEntries(void* object, PrnEntryProc proc);
// The state text of a printer: whether it is the default printer, its states, the documents
// waiting (`out` holds PRN_STATUS_BYTES).
void PrnStatusText(const char* printer, DWORD status, DWORD jobs, char* out);

// Fills the combo with the entries and selects the job's printer (entry 0 when it is not
// there); 1 when at least one printer is installed.
int PrintDlgFillPrinters(HWND combo, const char* device, const char* port);
// Moves the job to the entry: its printer and port, no driver, so that the capability read
// starts from the driver's settings. The entry of the job's own printer leaves it as it is.
void PrnSetDeviceFromEntry(HWND combo, int index, PrintJob* job);
// A job whose printer is not the entry the combo shows moves to that entry (its capabilities
// read again), so that OK never keeps a printer the user did not see.
void PrintDlgTakeShownEntry(HWND combo, PrintJob* job);
// Fills the dialog's printer combo on the job's printer; without any printer it says so to the
// owner, enables the owner again and ends the dialog cancelled (0).
int PrintDlgStartPrinters(HWND dialog, PrintJob* job);
// Texts 5034 to 5037 of the dialog for the job's printer, each written only when it changed;
// empty when the printer cannot be read.
void PrintDlgUpdateStatus(PrintJob* job, HWND dialog);

// 1 when the page settings (orientation, paper size, length, width, scale) differ where both
// carry them, or when either is missing.
int DevModeLayoutChanged(const DEVMODEA* a, const DEVMODEA* b);
