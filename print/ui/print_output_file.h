// The print file's question: before a print to a file, the program's save dialog asks where the
// file goes, proposing the document's name in its folder with the extension of a print file.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct PrintJob;

inline constexpr UINT PRN_STR_OUTPUT_FILE_TITLE = 12468;
inline constexpr UINT PRN_STR_OUTPUT_FILE_FILTER = 12470;

// 1 to go on: at once when the job does not print to a file, else once the user chose the file,
// whose name and folder are then the job's `outputName` and `outputFolder`. 0 when the user
// cancelled or the dialog could not run. The print dialog passes 1 as the third argument.
int32_t PrnAskOutputFile(HWND window, PrintJob* job, int ask);
