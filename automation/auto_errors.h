// The errors of the automation methods: their codes, the message string of each, and the raise,
// which the dispatch interface turns into the exception record its caller receives.
#pragma once
#include "framework/core/exceptions.h"
#include "platform/ole/dispatch.h"

inline constexpr int AUTO_ERROR_MEMORY = 1000;       // memory ran out (reported first)
inline constexpr int AUTO_ERROR_NO_DOCUMENT = 1002;  // no document, view or tool where needed
inline constexpr int AUTO_ERROR_NOT_AVAILABLE = 1003;  // the document does not offer the command
inline constexpr int AUTO_ERROR_REFUSED = 1004;      // refused, cancelled, or a checked run failed
inline constexpr int AUTO_ERROR_SEQUENCE = 1005;     // a continuing call without its begin call

// The message string of a code: 1001 to 1006 give 16400, 16401, 16402, 16405, 16403, 16404;
// every other code 0.
UINT AutoErrorStringId(int code);
// Raises COleDispatchException with the code, its message's text (empty without one) and help
// context 0.
[[noreturn]] void AutoThrow(int code);
// Reports code 1000 for the source line (the program's error box), then raises 1000.
[[noreturn]] void AutoThrowMemory(const char* sourceFile, int line);
// Fills an exception record from a raised dispatch exception, the application named as its
// source; the record's strings are the caller's to free.
void AutoFillException(EXCEPINFO* info, const COleDispatchException& raised);
