// Path helpers. Paths use '/', and '\' is taken as a separator too (it is never part of a
// name). A path that does not fit its buffer is an error (ERROR_FILENAME_EXCED_RANGE), never
// cut short.
#pragma once
#include <string>

#include "platform/base/types.h"

BOOL PathIsSeparator(char c);

// The path with every '\' turned into '/'.
std::string PathToHost(LPCSTR path);

// Copies `src` into `dst` of `size` bytes; FALSE, with `dst` untouched, when it does not fit.
BOOL PathCopy(LPSTR dst, int size, LPCSTR src);

// `folder`, one separator when it has none at its end, then `name`, into `dst`; FALSE, with
// `dst` untouched, when the result does not fit.
BOOL PathJoin(LPSTR dst, int size, LPCSTR folder, LPCSTR name);

// The name after the last separator (the whole path when it has none).
LPCSTR PathFileName(LPCSTR path);

// Whether a path fits a MAX_PATH buffer with its terminator.
BOOL PathFitsMax(LPCSTR path);
