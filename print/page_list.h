// The job's page list: built from its page-range kind, parsed from a typed range text, and the
// current page for the preview and the page-number marks. The lists returned are the caller's,
// freed with MemFree.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct PrintJob;
struct PrintPageRec;

inline constexpr int PRN_RANGE_DIGITS = 5;
inline constexpr int32_t PRN_RANGE_FIRST_LIST = 1000;

void PrnJobBuildPageList(PrintJob* job);
// The pages a range text names, at most `*count` (in) each; `*count` (out) the pages found.
// Null, with a count of 0, for an invalid text or no page.
int32_t* PrnParsePageRange(HWND owner, PrintJob* job, const char* text, int32_t* count,
                           int32_t parity);
// One number (its digits into `digits`, at most `maxDigits`) and its separator (0 at the end or
// before a further digit); the position after the token.
const char* PrnRangeToken(const char* text, char* digits, int maxDigits, char* separator);
int PrnPageParityOk(int32_t page, int32_t parity);
PrintPageRec* PrnCurrentPageRec(PrintJob* job);
int32_t PrnCurrentPagePosition(const PrintJob* job);
int32_t PrnCellPageNumber(const PrintJob* job);
