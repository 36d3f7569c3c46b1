// Formatting of the layer's printf form: %d %i %u %x %X %c %s %% with flags '-' and '0',
// a width, a precision for %s, and 'l' or 'h' size letters (a long is 32 bits here, as the
// formats expect). No floating point. At most 1024 characters are written, then the
// terminator.
#pragma once
#include <cstdarg>

#include "platform/base/types.h"

int wsprintfA(LPSTR buffer, LPCSTR format, ...);
int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args);
