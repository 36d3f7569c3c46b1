// The printer a job prints on: found in the system profile, its device mode kept in the job,
// and what it can do (resolution, paper, printable area, PostScript, colour, copies, two-sided
// printing) read into the job's printer fields and capability bits.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct PrintJob;

// String ids.
inline constexpr UINT PRN_STR_NO_DEVICE_MODE = 13013;
inline constexpr UINT PRN_STR_EXT_DRIVER = 13728;

// The system profile's printer sections and keys.
inline constexpr char PRN_PROFILE_WINDOWS[] = "windows";
inline constexpr char PRN_PROFILE_DEVICE[] = "device";
inline constexpr char PRN_PROFILE_DEVICES[] = "devices";
inline constexpr char PRN_PROFILE_PORTS[] = "PrinterPorts";

// Driver extension query kinds and codes.
inline constexpr int32_t PRN_EXT_ASK = 2;
inline constexpr int32_t PRN_EXT_COLOR_49 = 49;
inline constexpr int32_t PRN_EXT_COLOR_50 = 50;
typedef int32_t (*PrnDriverExtQueryProc)(const char* device, int32_t kind, void* deviceMode,
                                         int32_t code, int32_t, int32_t, int32_t, int32_t,
                                         int32_t, int32_t);

// The profile names a default printer.
int PrnPrinterExists();
// Takes the default printer, or the first installed one, into the job's printer text; 1 found.
int PrnFindDefaultPrinter(PrintJob* job);
// Finds driver and port for the job's device name; the job's port stays when it has one.
int PrnFindPrinterDriver(PrintJob* job);
// Reads the printer's device mode and capabilities into the job; 0 when there is no printer or
// it cannot be reached, the job's other printer fields then as they were.
int PrnReadPrinterCaps(PrintJob* job, int refreshResolution);
int PrnIsPostScriptDriver(PrintJob* job, HDC informationContext);
// The driver extension is loaded and the job's driver is the one it belongs to.
int PrnDriverExtApplies(const PrintJob* job);
void PrnDriverExtQueryCaps(PrintJob* job);
void PrnUpdateColorOutput(PrintJob* job);
// The driver's properties dialog on the job's device mode; 1 when the printer was reached.
int PrnEditDeviceMode(HWND owner, PrintJob* job);
// Gives the target the source's printer choice and paper values.
void PrnJobCopyPrinter(PrintJob* target, const PrintJob* source);
// The resolution override the print run reads when a job begins (0: none): with it the stored
// resolution measures the page.
void PrnSetResolutionOverride(int32_t value);
