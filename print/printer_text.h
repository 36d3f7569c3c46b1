// The job's printer text: the printer's names joined by the delimiter of the system profile's
// printer lines, split in place into the job's name pointers.
#pragma once

struct PrintJob;

inline constexpr char PRN_PRINTER_DELIMITER = ',';

// Splits `text` at its first `count` - 1 delimiters into `fields` (blanks around each field
// dropped); a field that is empty or missing is none. The last field ends at a further
// delimiter.
void PrnSplitFields(char* text, char** fields, int count);
// `printerText` := the parts joined by the delimiter (0 when they do not fit, the text then
// unchanged), split into device, driver and port names.
int PrnSetPrinterText(PrintJob* job, const char* device, const char* driver, const char* port);
